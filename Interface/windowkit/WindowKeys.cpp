#include "Interface/windowkit/WindowKeys.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/UserSettings.h"

namespace {

// The window keys in the order qyx.ini's table registers them: when two share a letter, the later
// one holds it.
constexpr int kWindowKeyOrder[] = {
    UserSettings::kInventoryHotkey, UserSettings::kTradeHotkey,     UserSettings::kCharacterHotkey,
    UserSettings::kSpellHotkey,     UserSettings::kMacroHotkey,     UserSettings::kProfessionHotkey,
    UserSettings::kChatterHotkey,   UserSettings::kGroupPlayHotkey, UserSettings::kGuildHotkey,
    UserSettings::kOptionHotkey,    UserSettings::kSettingHotkey,   UserSettings::kShowWorldMapHotkey,
};

int WindowKeyRank(int settingsIndex) {
    const auto* at = std::find(std::begin(kWindowKeyOrder), std::end(kWindowKeyOrder), settingsIndex);
    return at == std::end(kWindowKeyOrder) ? -1 : int(at - std::begin(kWindowKeyOrder));
}

// The letter each window key holds in the hotkey registry (0: none).
std::array<uint8_t, UserSettings::kStoredHotkeyCount>& BoundLetters() {
    static std::array<uint8_t, UserSettings::kStoredHotkeyCount> letters{};
    return letters;
}

HotKey WindowKeyCombination(uint8_t letter) { return HotKey::Make(letter, true, false, false); }

}  // namespace

void BindWindowKey(int settingsIndex, HotKeyCallback callback) {
    const int rank = WindowKeyRank(settingsIndex);
    if (rank < 0) return;
    std::array<uint8_t, UserSettings::kStoredHotkeyCount>& bound = BoundLetters();
    HotKeyList& list = HotKeyList::Instance();
    if (!callback) {
        if (bound[settingsIndex]) list.Unregister(WindowKeyCombination(bound[settingsIndex]));
        bound[settingsIndex] = 0;
        return;
    }
    const UserSettings& s = UserSettings::Instance();
    const uint8_t letter = s.GetHotkey(settingsIndex);
    if (!s.IsHotkeyEnabled(settingsIndex) || letter == 0) return;
    for (int other = 0; other < UserSettings::kStoredHotkeyCount; ++other) {
        if (other == settingsIndex || bound[other] != letter) continue;
        if (WindowKeyRank(other) > rank) return;  // a later key of the table holds the letter
        bound[other] = 0;
    }
    list.Register(WindowKeyCombination(letter), callback, nullptr);
    bound[settingsIndex] = letter;
}

int BoundWindowKeyCount() {
    const std::array<uint8_t, UserSettings::kStoredHotkeyCount>& bound = BoundLetters();
    return int(std::count_if(bound.begin(), bound.end(), [](uint8_t letter) { return letter != 0; }));
}
