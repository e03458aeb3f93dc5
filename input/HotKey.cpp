#include "input/HotKey.h"

HotKey HotKey::Make(uint32_t key, bool ctrl, bool shift, bool alt) {
    HotKey k;
    k.Set(key, ctrl, shift, alt);
    return k;
}

void HotKey::Set(uint32_t key, bool ctrl, bool shift, bool alt) {
    if ((key >= 16 && key <= 18) || (key >= 160 && key <= 165)) return;
    value_ = key;
    if (ctrl) value_ |= kCtrl;
    if (alt) value_ |= kAlt;
    if (shift) value_ |= kShift;
}

namespace {
const char* KeyName(uint8_t code) {
    switch (code) {
        case 8: return "Backspace";
        case 9: return "Tab";
        case 12: return "Clear";
        case 13: return "Return";
        case 19: return "Pause";
        case 27: return "ESC";
        case 32: return "Space";
        case 33: return "PgUp";
        case 34: return "PgDown";
        case 35: return "End";
        case 36: return "Home";
        case 37: return "Left";
        case 38: return "Up";
        case 39: return "Right";
        case 40: return "Down";
        case 41: return "Select";
        case 42: return "Print";
        case 43: return "Exec";
        case 44: return "Print screen";
        case 45: return "Insert";
        case 46: return "Delete";
        case 47: return "Help";
        case 106: return "*";
        case 107: return "+";
        case 108: return ",";
        case 109: return "-";
        case 110: return ".";
        case 111: return "/";
        default: return nullptr;
    }
}
}  // namespace

std::string HotKey::ToText() const {
    std::string text;
    if (HasCtrl()) text += "CTRL-";
    if (HasAlt()) text += "ALT-";
    if (HasShift()) text += "SHIFT-";
    if (HasMenu()) text += "MENU-";
    const uint8_t code = GetKey();
    if (const char* name = KeyName(code)) {
        text += name;
    } else if (code >= 96 && code <= 105) {
        text += "NUM";
        text += static_cast<char>('0' + (code - 96));
    } else if (code >= 112 && code <= 135) {
        text += "F" + std::to_string(code - 111);
    } else if (code != 0) {
        text += static_cast<char>(code);
    }
    return text;
}
