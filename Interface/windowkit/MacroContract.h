// What a macro is to every window that makes or runs one: the icon control with its key and bar
// cells, the source that runs and stores the macros of its kind, the row the macro list shows, the
// saved record, and the book that keeps them. The macro window implements the book; the windows
// that own a kind of macro (the inventory, the spell book, the statistics window) make macros
// through it without knowing the window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "input/HotKey.h"
#include "ui/ButtonUi.h"

// The icon control of a macro: its key combination, the macro-bar slots it is placed in (one byte
// per slot, page x 12 + slot; any value but 0 counts as placed) and a flag for its source.
class MacroDataUI : public GraphUI {
public:
    static constexpr size_t kBarCells = 108;
    HotKey key{};
    std::array<uint8_t, kBarCells> barCells{};
    bool flag = false;
    // What the repeat guard of the macro keys compares: two runs of macros with the same non-zero
    // key within a short time count as one key held down. 0: the macro has no such key.
    virtual uint16_t RepeatKey() const { return 0; }
};

// What runs a macro and tells the count shown under its icon on the main bar.
class MacroHandler {
public:
    virtual ~MacroHandler() = default;
    virtual void RunMacro(MacroDataUI* icon) = 0;
    // The count shown under the icon; 0 or less shows none.
    virtual int64_t GetQuantity(MacroDataUI* icon) = 0;
};

// The source of one kind of macro (items, spells, skills): runs a macro, stores the macros of its
// kind while the character files are saved, and tells the count shown under a macro's icon.
class MacroEvent : public MacroHandler {
public:
    virtual void Run(MacroDataUI* macro) = 0;
    virtual void Store(const std::vector<MacroDataUI*>& macros) = 0;
    virtual int64_t GetCount(MacroDataUI* macro) = 0;
    // Adds the source's default macros to the book (the server's "default macros"); most sources
    // have none.
    virtual void AddDefaults() {}
    void RunMacro(MacroDataUI* icon) override { Run(icon); }
    int64_t GetQuantity(MacroDataUI* icon) override { return GetCount(icon); }
};

struct MacroSaveRecord;
// The saved form of a macro control: its icon and source ids, key, bar cells and name (cut to the
// 255 bytes the record holds), the rest zero. Every macro source stores through it.
MacroSaveRecord MacroRecordOf(const MacroDataUI& macro, uint32_t iconId, uint32_t sourceId, const std::string& name);
// Puts a saved record's key and bar cells back into a control and gives the record's name.
std::string RestoreMacroRecord(MacroDataUI& macro, const MacroSaveRecord& record);

// One macro row: the first cell of a list row. Every row built takes the next serial, never
// reused. A row made by the book owns its icon control; one made with the plain constructor only
// shows it.
class MacroItemUI : public ControlUi {
public:
    MacroItemUI(MacroDataUI* icon, std::string name, MacroHandler* handler);
    ~MacroItemUI() override;
    static MacroItemUI* NewOwning(MacroDataUI* icon, std::string name, MacroHandler* handler);

    int32_t GetSerial() const { return serial_; }
    MacroDataUI* GetIcon() const { return icon_; }
    const std::string& GetName() const { return name_; }
    MacroHandler* GetHandler() const { return handler_; }
    // The icon control drawn in the row's rectangle.
    void Draw(const DrawParams* params) override;

private:
    int32_t serial_;
    MacroDataUI* icon_;
    std::string name_;
    MacroHandler* handler_;
    bool owns_ = false;
};

// Where macros are kept. The macro window is the book: it makes itself the book when it is built,
// which the program does at start-up.
class MacroBook {
public:
    virtual ~MacroBook() = default;
    // Keeps a new macro of a source (or refuses it); the book takes the control either way.
    virtual bool AddMacro(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce) = 0;

    // The book, or null before the macro window was built.
    static MacroBook* Current();
    static void SetCurrent(MacroBook* book);
    // Hands a macro to the book; without a book the control is deleted and false answered.
    static bool Add(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce);

    // The sources that have default macros join this list when they are built; the book asks
    // each of them for its defaults when the server asks for the default macros.
    static void AddDefaultsSource(MacroEvent* source);
    static std::vector<MacroEvent*> DefaultsSources();
};
