// The colour ramps of the stand-in palette "Bright1": index 0 the key, 1-64 night blue, 65-128
// gold, 129-192 teal, 193-254 grey, 255 white. t runs from dark (0) to light (1).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace demodata::colours {

inline uint8_t Ramp(int first, int count, double t) {
    return uint8_t(first + int(std::lround(std::clamp(t, 0.0, 1.0) * (count - 1))));
}
inline uint8_t Blue(double t) { return Ramp(1, 64, t); }
inline uint8_t Gold(double t) { return Ramp(65, 64, t); }
inline uint8_t Teal(double t) { return Ramp(129, 64, t); }
inline uint8_t Grey(double t) { return Ramp(193, 62, t); }

}  // namespace demodata::colours
