// The macro window as the main bar and the other windows see it: nine pages of twelve slots, each
// holding a macro row or nothing. A macro row carries its icon control, its name and the handler of
// the window that made it (the spell book, the statistics window, the inventory), which runs the
// macro and tells the quantity to show under its icon. The window owns no row.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/HudWindows.h"
#include "input/HotKey.h"
#include "ui/ButtonUi.h"

// The icon control of a macro row; the macro window and the main bar share it. It carries the
// macro's key combination and the macro-bar cells it is placed in (bar x 12 + position).
class MacroDataUI : public GraphUI {
public:
    static constexpr size_t kBarCells = 108;
    HotKey key{};
    std::array<uint8_t, kBarCells> barCells{};
    bool flag = false;
};

class MacroItemUI;

// What a macro-making window does for its macro rows.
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
    void RunMacro(MacroDataUI* icon) override { Run(icon); }
    int64_t GetQuantity(MacroDataUI* icon) override { return GetCount(icon); }
};

class MacroItemUI {
public:
    MacroItemUI(MacroDataUI* icon, std::string name, MacroHandler* handler)
        : icon_(icon), name_(std::move(name)), handler_(handler) {}
    MacroDataUI* GetIcon() const { return icon_; }
    const std::string& GetName() const { return name_; }
    MacroHandler* GetHandler() const { return handler_; }

private:
    MacroDataUI* icon_;
    std::string name_;
    MacroHandler* handler_;
};

class V3_MacroDlg : public LayoutWindow {
public:
    static constexpr int kPages = 9, kColumns = 12;
    static constexpr int32_t kWidth = 460, kHeight = 360;

    static V3_MacroDlg& GetInstance();
    // Hides the window when shown, else places and shows it.
    void Toggle(int unused = 0);
    // Under the UI lock. Null outside the grid or for an empty slot.
    MacroItemUI* GetSlot(int page, int column);
    // Under the UI lock: puts a row into a slot (null empties it) and re-links the main bar's
    // buttons. A slot outside the grid changes nothing.
    void SetSlot(int page, int column, MacroItemUI* item);
    // Empties every slot and re-links the main bar's buttons.
    void ClearSlots();

    // Under the UI lock: keeps a new macro of a source and places it in every bar cell it marks.
    // A second macro of the same name and source is refused (said in the chat log when
    // announcing) and its control deleted: the window owns every control handed to it. False
    // when refused.
    bool AddMacro(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce);
    // The macros of a source, in the order they were added.
    std::vector<MacroDataUI*> MacrosOf(MacroEvent* source);
    // Every source stores its macros (the character files' save).
    void StoreMacros();
    // Forgets every macro and empties the slots.
    void RemoveAllMacros();
    // Under the UI lock: true when a macro already uses the key combination (the empty
    // combination never counts).
    bool IsKeyBound(HotKey key);

private:
    V3_MacroDlg();
    std::vector<std::unique_ptr<MacroDataUI>> controls_;
    std::vector<std::unique_ptr<MacroItemUI>> rows_;
    std::array<std::array<MacroItemUI*, kColumns>, kPages> slots_{};
};
