// What the test server's passer-by wears, in the order of the appearance message 68: body, feet,
// hands, head, legs, weapon, second hand, cape, hair. The stand-in data draws every layer of it.
#pragma once
#include <array>
#include <cstdint>

namespace worldplay {
// A tunic, boots, a hat, trousers, a short sword and a cape.
constexpr std::array<uint16_t, 9> kPasserbyOutfit = {285, 213, 0, 184, 284, 1, 0, 287, 0};
}  // namespace worldplay
