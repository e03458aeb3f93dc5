#include "input/DirectXInput.h"

#include <atomic>
#include <cstring>

#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/LocalizedTextTable.h"
#include "platform/Input.h"

namespace {

std::atomic<bool> g_created{false};

constexpr int kTextInputError = 155;

}  // namespace

const InputGuid GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const InputGuid GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

bool operator==(const InputGuid& a, const InputGuid& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

const std::array<DirectXInput::KeyEntry, DirectXInput::kKeyCount>& DirectXInput::KeyTable() {
    static const std::array<KeyEntry, kKeyCount> table = {{
        {' ', 0x39}, {'B', 0x0E}, {'S', 0x01}, {'+', 0x4E}, {'-', 0x4A}, {'E', 0x1C}, {'q', 0x10}, {'w', 0x11},
        {'e', 0x12}, {'r', 0x13}, {'t', 0x14}, {'y', 0x15}, {'u', 0x16}, {'i', 0x17}, {'o', 0x18}, {'p', 0x19},
        {'a', 0x1E}, {'s', 0x1F}, {'d', 0x20}, {'f', 0x21}, {'g', 0x22}, {'h', 0x23}, {'j', 0x24}, {'k', 0x25},
        {'l', 0x26}, {'z', 0x2C}, {'x', 0x2D}, {'c', 0x2E}, {'v', 0x2F}, {'b', 0x30}, {'n', 0x31}, {'m', 0x32},
        {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07}, {'7', 0x08}, {'8', 0x09},
        {'9', 0x0A}, {'0', 0x0B}, {'.', 0x34}, {',', 0x33},
    }};
    return table;
}

DirectXInput& DirectXInput::Instance() {
    static DirectXInput input;
    return input;
}

DirectXInput::DirectXInput() = default;

void DirectXInput::Create() { g_created.store(true); }
bool DirectXInput::IsCreated() const { return g_created.load(); }
void DirectXInput::Release() { g_created.store(false); }

void DirectXInput::CreateDevice(const InputGuid& guid) {
    if (guid == GUID_SysMouse)
        device_ = kMouseDevice;
    else if (guid == GUID_SysKeyboard)
        device_ = kKeyboardDevice;
    else
        device_ = kOtherDevice;
}

void DirectXInput::GetKeyboardState(uint8_t (&keys)[256]) {
    if (device_ != kKeyboardDevice) return;
    qyx::platform::ReadInputSnapshot(keys);
}

char DirectXInput::ReadKey() {
    if (device_ != kKeyboardDevice) return 0;
    qyx::platform::ReadInputSnapshot(keyBuffer_);
    if (heldKey_ != 0) {
        for (const KeyEntry& e : KeyTable()) {
            if (e.character == heldKey_ && keyBuffer_[e.scanCode] == 0) {
                heldKey_ = 0;
                return e.character;
            }
        }
        return 0;
    }
    for (const KeyEntry& e : KeyTable())
        if (keyBuffer_[e.scanCode] != 0) heldKey_ = e.character;
    return 0;
}

bool DirectXInput::GetMousePos(int32_t& x, int32_t& y) {
    if (device_ != kMouseDevice) return false;
    qyx::platform::InputState state;
    qyx::platform::ClearInputState(state);
    qyx::platform::GetInputState(state);
    x = state.x;
    y = state.y;
    return true;
}

void DirectXInput::SetMouseRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (device_ != kMouseDevice) return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // In 64 bits: a rectangle from one end of the range to the other does not overflow.
    width_ = static_cast<int32_t>(static_cast<int64_t>(right) - left);
    height_ = static_cast<int32_t>(static_cast<int64_t>(bottom) - top);
}

void DirectXInput::SetMouseGrid(const IdGrid* grid) {
    if (device_ != kMouseDevice) return;
    grid_ = grid;
    // A grid of one column or row would divide by zero: it gets no cell size.
    const int columns = grid ? grid->Width() - 1 : 0;
    const int rows = grid ? grid->Height() - 1 : 0;
    cellWidth_ = columns > 0 ? width_ / columns : 0;
    cellHeight_ = rows > 0 ? height_ / rows : 0;
}

bool DirectXInput::GetMouseCell(int32_t& cellX, int32_t& cellY, int32_t& button) {
    if (device_ != kMouseDevice || !grid_ || cellWidth_ == 0 || cellHeight_ == 0) return false;
    qyx::platform::InputState state;
    qyx::platform::ClearInputState(state);
    qyx::platform::GetInputState(state);
    for (int i = 0; i < 4; ++i)
        if (state.buttons[i] != 0) button = i + 1;
    const int64_t x = (static_cast<int64_t>(state.x) + 48) / cellWidth_;
    const int64_t y = (static_cast<int64_t>(state.y) - 8) / cellHeight_;
    const bool inside = x >= 0 && y >= 0 && x < grid_->Width() && y < grid_->Height();
    if (inside && grid_->At(static_cast<int>(x), static_cast<int>(y)) != 0) {
        cellX = static_cast<int32_t>(x);
        cellY = static_cast<int32_t>(y);
    } else {
        cellX = 0;
        cellY = 0;
    }
    return true;
}

std::string DirectXInput::InputErrorText(const std::string& text155, int32_t code, const std::string& detail,
                                         uint32_t value) {
    // The localized text is data: its placeholder is filled here, never read as a format.
    std::string text = FillPlaceholders(text155, {std::to_string(value)});
    text += " Input error ";
    text += std::to_string(code);
    if (!detail.empty()) {
        text += " Debug Information: ";
        text += detail;
    }
    return text;
}

void DirectXInput::ShowInputError(int32_t code, const std::string& detail, uint32_t value) {
    const std::string text = InputErrorText(LocalizedTextTable::Get(kTextInputError), code, detail, value);
    DEBUG_LOG("%s", text.c_str());
    ExitState::Instance().SetError(1, text);
    ExitState::Instance().RequestExit(true);
}
