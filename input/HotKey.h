// A key combination: a virtual-key code in the low byte and the modifier bits above it.
//   bits 0-7 key (0 = none), 16 Ctrl, 17 second Ctrl, 18 Alt, 19 Shift, 20 second Shift,
//   21 Menu, 22 second Menu; bits 23 and 24 are ignored when comparing.
// The value 0 is the empty combination. Saved macros keep the raw value.
#pragma once
#include <cstdint>
#include <string>

class HotKey {
public:
    static constexpr uint32_t kCtrl = 1u << 16;
    static constexpr uint32_t kCtrl2 = 1u << 17;
    static constexpr uint32_t kAlt = 1u << 18;
    static constexpr uint32_t kShift = 1u << 19;
    static constexpr uint32_t kShift2 = 1u << 20;
    static constexpr uint32_t kMenu = 1u << 21;
    static constexpr uint32_t kMenu2 = 1u << 22;
    static constexpr uint32_t kCompareMask = 0xFE7FFFFFu;

    HotKey() = default;
    explicit HotKey(uint32_t value) : value_(value) {}

    // Empty, then Set(key, ctrl, shift, alt).
    static HotKey Make(uint32_t key, bool ctrl, bool shift, bool alt);
    // A modifier key itself (16-18, 160-165) leaves the combination as it was; any other key
    // replaces the whole value with the key and the given modifiers.
    void Set(uint32_t key, bool ctrl, bool shift, bool alt);

    uint32_t GetValue() const { return value_; }
    void SetValue(uint32_t value) { value_ = value; }
    uint8_t GetKey() const { return static_cast<uint8_t>(value_ & 0xFF); }
    bool HasCtrl() const { return value_ & (kCtrl | kCtrl2); }
    bool HasAlt() const { return value_ & kAlt; }
    bool HasShift() const { return value_ & (kShift | kShift2); }
    bool HasMenu() const { return value_ & (kMenu | kMenu2); }
    bool IsCtrl() const { return value_ & kCtrl; }
    bool IsCtrl2() const { return value_ & kCtrl2; }
    bool IsShift() const { return value_ & kShift; }
    bool IsShift2() const { return value_ & kShift2; }
    bool IsMenu() const { return value_ & kMenu; }
    bool IsMenu2() const { return value_ & kMenu2; }
    void SetCtrl(bool on) { Bit(kCtrl, on); }
    void SetCtrl2(bool on) { Bit(kCtrl2, on); }
    void SetAlt(bool on) { Bit(kAlt, on); }
    void SetShift(bool on) { Bit(kShift, on); }
    void SetShift2(bool on) { Bit(kShift2, on); }
    void SetMenu(bool on) { Bit(kMenu, on); }
    void SetMenu2(bool on) { Bit(kMenu2, on); }
    void Clear() { value_ = 0; }

    bool operator==(const HotKey& other) const { return (value_ & kCompareMask) == (other.value_ & kCompareMask); }
    bool operator!=(const HotKey& other) const { return !(*this == other); }

    // "CTRL-", "ALT-", "SHIFT-", "MENU-" as held, then the key's name, or its byte.
    std::string ToText() const;

private:
    void Bit(uint32_t bit, bool on) { value_ = on ? (value_ | bit) : (value_ & ~bit); }
    uint32_t value_ = 0;
};
