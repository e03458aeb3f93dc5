// The macro window as the main bar and the other windows see it: nine pages of twelve slots, each
// holding a macro row or nothing. A macro row carries its icon control, its name and the handler of
// the window that made it (the spell book, the statistics window, the inventory), which runs the
// macro and tells the quantity to show under its icon. The window owns no row.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Interface/HudWindows.h"
#include "ui/ButtonUi.h"

// The icon control of a macro row; the macro window and the main bar share it.
class MacroDataUI : public GraphUI {};

class MacroItemUI;

// What a macro-making window does for its macro rows.
class MacroHandler {
public:
    virtual ~MacroHandler() = default;
    virtual void RunMacro(MacroDataUI* icon) = 0;
    // The count shown under the icon; 0 or less shows none.
    virtual int64_t GetQuantity(MacroDataUI* icon) = 0;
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

private:
    V3_MacroDlg();
    std::array<std::array<MacroItemUI*, kColumns>, kPages> slots_{};
};
