// The two colours the windows write their texts in (0x00BBGGRR): one for what names a part of a
// window (titles, button captions, column headers, the labels beside values), one for what the
// window shows (values, list rows, plain texts and tooltips).
#pragma once
#include <cstdint>

namespace windowcolour {

inline constexpr uint32_t kTitle = 0x4F8AB2;
inline constexpr uint32_t kValue = 0x7BA5CF;

}  // namespace windowcolour
