// Item macros: a macro of the macro window that uses the first carried item of a layout key, made
// from an item dragged onto the inventory's macro button, kept in the character's macro file and
// given three defaults (F2 to F4) when the character has no macro at all. The inventory window
// owns the source and offers it to the macro book as a source of default macros.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Interface/windowkit/MacroContract.h"
#include "sprites/CV2Sprite.h"

class InventoryActions;

// A macro that uses the first carried item of its layout key.
class ItemMacroUI : public MacroDataUI {
public:
    std::string name;
    uint16_t layoutKey = 0;
    uint16_t itemType = 0;  // the key of its small icon
    // Runs of macros of one layout key close together count as one key held down.
    uint16_t RepeatKey() const override { return layoutKey; }
};

// The source of the item macros: runs them through the inventory's actions, stores them in the
// character's save and counts the carried items under their icons.
class ItemMacros : public MacroEvent {
public:
    static constexpr int kDefaultMacroCount = 3;

    explicit ItemMacros(InventoryActions& actions);

    void Run(MacroDataUI* macro) override;
    void Store(const std::vector<MacroDataUI*>& macros) override;
    int64_t GetCount(MacroDataUI* macro) override;
    // The three default item macros.
    void AddDefaults() override;

    // The saved item macros; the three defaults when the character has no macro of any kind.
    void Load();
    // The macro button released over a dragged item: a new item macro of it.
    void MakeMacroOfDragged();
    // Where the small icons come from (default: the small item icon registry).
    void SetSmallIconSource(std::function<CV2Sprite*(uint16_t type)> source) { smallIconSource_ = std::move(source); }

private:
    ItemMacroUI* NewMacro(uint16_t type, uint16_t layoutKey, const std::string& name);

    InventoryActions& actions_;
    std::function<CV2Sprite*(uint16_t)> smallIconSource_;
};
