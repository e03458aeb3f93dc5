// Synthesised sounds for the stand-in data: short effects made from a sound's name (its words
// choose the kind: a click for buttons, a clank for plate and blades, a whoosh, a hit, a fall
// of pitch for a death, ...) and looping tunes for the music folder. Everything is computed from
// fixed formulas and a fixed seed: the same call gives the same samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// What an effect name sounds like.
enum class EffectKind {
    kClick,    // buttons, quantities, the default drop sound
    kBlip,     // windows opening and closing
    kRefusal,  // "not available" and errors
    kClank,    // metal: plate, blades, axes, equipping
    kKnock,    // wood: weapons, doors closing
    kCreak,    // doors opening
    kRustle,   // cloth, leather, picking up
    kGlass,    // potions, gems, rings
    kWhoosh,   // swings
    kHit,      // blows taken
    kGrowl,    // a creature's attack
    kDeath,    // a creature dying
    kBlast,    // fire and explosions
    kCrackle,  // sparks, lightning, lasers
    kChime,    // healing, shields, gateways, blessings
    kTone,     // anything else
};

EffectKind EffectKindOf(const std::string& name);

// A mono effect of the name's kind (its pitch varied by the name), samples in [-1, 1].
std::vector<float> EffectSamples(const std::string& name, int rate);

// The tunes of the music folder: a calm piece in a minor key (the title screens), a brighter one
// for the open land and a slower, darker one for woods and caves. Mono, samples in [-1, 1], about
// `seconds` long and ending where they began, so that they loop.
enum class Tune { kCalm, kOpenLand, kWoods };
std::vector<float> TuneSamples(Tune tune, int rate, double seconds);

// Samples as 16-bit signed little-endian PCM (clipped to [-1, 1]).
std::vector<uint8_t> Pcm16(const std::vector<float>& samples);

}  // namespace soundgen
