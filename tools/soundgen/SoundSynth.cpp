#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

namespace soundgen {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool HasAny(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// FNV-1a of the lower-case name: the per-name variation of an effect.
uint32_t NameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : Lower(name)) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_;
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A 4 ms rise, then the given decay.
double Pluck(double t, double decay) {
    if (t < 0) return 0.0;
    const double rise = std::min(1.0, t / 0.004);
    return rise * std::exp(-t / decay);
}

// Smooth start and end over `edge` seconds of a sound `length` long.
double Fade(double t, double length, double edge) {
    if (t < 0 || t > length) return 0.0;
    return std::min({1.0, t / edge, (length - t) / edge});
}

double Saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }

std::vector<float> Render(int rate, double seconds, const std::function<double(double t, Noise&)>& voice,
                          uint32_t seed) {
    Noise noise(seed);
    const size_t n = size_t(std::max(1.0, seconds * rate));
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = float(std::clamp(voice(double(i) / rate, noise), -1.0, 1.0));
    // The last few milliseconds fade out, so that no effect ends on a step.
    const size_t tail = std::min(n, size_t(rate / 200));
    for (size_t i = 0; i < tail; ++i) out[n - 1 - i] *= float(i) / float(tail);
    return out;
}

}  // namespace

EffectKind EffectKindOf(const std::string& name) {
    const std::string n = Lower(name);
    if (HasAny(n, {"na sound", "error"})) return EffectKind::kRefusal;
    if (HasAny(n, {"ui box"})) return EffectKind::kBlip;
    if (HasAny(n, {"button", "quantity", "drop item"})) return EffectKind::kClick;
    if (HasAny(n, {"door"})) return HasAny(n, {"open"}) ? EffectKind::kCreak : EffectKind::kKnock;
    if (HasAny(n, {"whoosh", "bow"})) return EffectKind::kWhoosh;
    if (HasAny(n, {"attacked", "hit"})) return EffectKind::kHit;
    if (HasAny(n, {"dying", "death", "die"})) return EffectKind::kDeath;
    if (HasAny(n, {"spark", "electric", "laser", "lightning", "stun"})) return EffectKind::kCrackle;
    if (HasAny(n, {"fire", "explosion", "blast"})) return EffectKind::kBlast;
    if (HasAny(n, {"heal", "mind shield", "gateway", "seraph", "bless", "curse", "entangle", "cloud"}))
        return EffectKind::kChime;
    if (HasAny(n, {"attack"})) return EffectKind::kGrowl;
    if (HasAny(n, {"plate", "sword", "axe", "equip", "mace", "hammer", "metal", "chain", "armor", "armour", "helm",
                   "dagger", "shield"}))
        return EffectKind::kClank;
    if (HasAny(n, {"wood", "staff", "club"})) return EffectKind::kKnock;
    if (HasAny(n, {"cloth", "leather", "pickup", "robe", "cape", "boot", "glove", "pouch", "bag"}))
        return EffectKind::kRustle;
    if (HasAny(n, {"potion", "gem", "ring", "jewel", "bottle", "glass", "necklace", "amulet"}))
        return EffectKind::kGlass;
    return EffectKind::kTone;
}

std::vector<float> EffectSamples(const std::string& name, int rate) {
    const uint32_t hash = NameHash(name);
    // Up to a fifth higher or lower, by name.
    const double vary = std::pow(2.0, (double(hash % 1001) / 1000.0 - 0.5) * 7.0 / 12.0);
    const double r = rate;
    switch (EffectKindOf(name)) {
        case EffectKind::kClick:
            return Render(
                rate, 0.05,
                [=](double t, Noise& n) {
                    return 0.5 * Pluck(t, 0.008) * (std::sin(2 * M_PI * 1800 * vary * t) + 0.3 * n.Next());
                },
                hash);
        case EffectKind::kBlip:
            return Render(
                rate, 0.16,
                [=](double t, Noise&) {
                    const double f = (t < 0.07 ? 660.0 : 990.0) * vary;
                    return 0.4 * Pluck(t < 0.07 ? t : t - 0.07, 0.04) * std::sin(2 * M_PI * f * t);
                },
                hash);
        case EffectKind::kRefusal:
            return Render(
                rate, 0.28,
                [=](double t, Noise&) {
                    const double f = t < 0.13 ? 180.0 : 140.0;
                    const double p = 2 * M_PI * f * t;
                    return 0.35 * Fade(t, 0.28, 0.01) * (std::sin(p) + 0.33 * std::sin(3 * p) + 0.2 * std::sin(5 * p));
                },
                hash);
        case EffectKind::kClank:
            return Render(
                rate, 0.4,
                [=](double t, Noise& n) {
                    static constexpr std::array<double, 4> kPartials = {1.0, 2.76, 5.4, 8.93};
                    double v = 0.0;
                    for (size_t k = 0; k < kPartials.size(); ++k)
                        v += std::sin(2 * M_PI * 900 * vary * kPartials[k] * t) * Pluck(t, 0.12 / double(k + 1)) /
                             double(k + 1);
                    return 0.4 * v + 0.3 * n.Next() * Pluck(t, 0.004);
                },
                hash);
        case EffectKind::kKnock:
            return Render(
                rate, 0.2,
                [=](double t, Noise& n) {
                    const double f = 180 * vary * (1.0 + 0.5 * std::exp(-t / 0.01));
                    return 0.6 * Pluck(t, 0.03) * std::sin(2 * M_PI * f * t) + 0.3 * n.Next() * Pluck(t, 0.006);
                },
                hash);
        case EffectKind::kCreak: {
            double phase = 0.0, low = 0.0;
            return Render(
                rate, 0.55,
                [=](double t, Noise&) mutable {
                    const double f =
                        (95 + 35 * std::sin(2 * M_PI * 2.3 * t) + 20 * std::sin(2 * M_PI * 7.1 * t)) * vary;
                    phase += f / r;
                    low += 0.25 * (Saw(phase) - low);
                    return 0.45 * Fade(t, 0.55, 0.05) * low;
                },
                hash);
        }
        case EffectKind::kRustle: {
            double low = 0.0, lower = 0.0;
            return Render(
                rate, 0.25,
                [=](double t, Noise& n) mutable {
                    const double x = n.Next();
                    low += 0.35 * (x - low);
                    lower += 0.04 * (x - lower);
                    return 0.5 * std::sin(M_PI * t / 0.25) * (low - lower);
                },
                hash);
        }
        case EffectKind::kGlass:
            return Render(
                rate, 0.35,
                [=](double t, Noise&) {
                    const double f = 2200 * vary;
                    return 0.3 * (std::sin(2 * M_PI * f * t) * Pluck(t, 0.09) +
                                  0.6 * std::sin(2 * M_PI * f * 2.32 * t) * Pluck(t, 0.05) +
                                  0.4 * std::sin(2 * M_PI * f * 1.5 * t) * Pluck(t - 0.06, 0.07));
                },
                hash);
        case EffectKind::kWhoosh: {
            double low = 0.0;
            return Render(
                rate, 0.3,
                [=](double t, Noise& n) mutable {
                    const double shape = std::sin(M_PI * t / 0.3);
                    low += (0.02 + 0.3 * shape * vary / 1.5) * (n.Next() - low);
                    return 1.6 * shape * low;
                },
                hash);
        }
        case EffectKind::kHit:
            return Render(
                rate, 0.2,
                [=](double t, Noise& n) {
                    return 0.5 * n.Next() * Pluck(t, 0.025) +
                           0.6 * std::sin(2 * M_PI * 110 * vary * t) * Pluck(t, 0.06);
                },
                hash);
        case EffectKind::kGrowl: {
            double phase = 0.0, low = 0.0;
            return Render(
                rate, 0.45,
                [=](double t, Noise& n) mutable {
                    const double f = 80 * vary * (1.0 + 0.08 * std::sin(2 * M_PI * 6 * t));
                    phase += f / r;
                    low += 0.15 * (Saw(phase) + 0.3 * n.Next() - low);
                    return 0.7 * Fade(t, 0.45, 0.03) * std::exp(-t / 0.3) * low;
                },
                hash);
        }
        case EffectKind::kDeath: {
            double phase = 0.0;
            return Render(
                rate, 0.8,
                [=](double t, Noise&) mutable {
                    const double f = (400 * vary) * std::pow(0.25, t / 0.8) * (1.0 + 0.03 * std::sin(2 * M_PI * 7 * t));
                    phase += f / r;
                    return 0.4 * Fade(t, 0.8, 0.01) * std::exp(-t / 0.5) *
                           (std::sin(2 * M_PI * phase) + 0.3 * Saw(phase));
                },
                hash);
        }
        case EffectKind::kBlast: {
            double low = 0.0;
            return Render(
                rate, 0.7,
                [=](double t, Noise& n) mutable {
                    low += 0.08 * (n.Next() - low);
                    return Pluck(t, 0.25) * (2.5 * low + 0.4 * std::sin(2 * M_PI * 60 * vary * t));
                },
                hash);
        }
        case EffectKind::kCrackle: {
            double last = 0.0;
            return Render(
                rate, 0.4,
                [=](double t, Noise& n) mutable {
                    const double x = n.Next();
                    const double spark = std::fabs(x) > 0.97 ? x : 0.0;
                    const double high = spark - last;
                    last = spark;
                    return Fade(t, 0.4, 0.01) * (0.8 * high + 0.15 * Saw(3000 * vary * t) * std::exp(-t / 0.15));
                },
                hash);
        }
        case EffectKind::kChime:
            return Render(
                rate, 0.75,
                [=](double t, Noise&) {
                    static constexpr std::array<double, 4> kSteps = {0, 4, 7, 12};
                    double v = 0.0;
                    for (size_t k = 0; k < kSteps.size(); ++k) {
                        const double f = Midi(76 + kSteps[k]) * vary;
                        v += std::sin(2 * M_PI * f * t) * Pluck(t - 0.08 * double(k), 0.3);
                    }
                    return 0.25 * v;
                },
                hash);
        case EffectKind::kTone: break;
    }
    return Render(
        rate, 0.2,
        [=](double t, Noise&) {
            const double f = 400 * vary;
            return 0.4 * Pluck(t, 0.06) * (std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t));
        },
        hash);
}

namespace {

struct TuneDesign {
    double beatsPerMinute;
    int beatsPerChord;
    std::vector<std::array<int, 3>> chords;  // MIDI notes of each chord, lowest first
    double pluckDecay;
    double padLevel, pluckLevel, bassLevel;
    int pluckEvery;  // plucks per beat
};

TuneDesign DesignOf(Tune tune) {
    switch (tune) {
        case Tune::kCalm:  // A minor: Am F C G
            return {72, 8, {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}, 0.45, 0.10, 0.22, 0.20, 2};
        case Tune::kOpenLand:  // C major: C G Am F
            return {100, 8, {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}, 0.3, 0.08, 0.24, 0.22, 2};
        case Tune::kWoods:  // D minor: Dm Bb F C
            return {60, 8, {{62, 65, 69}, {58, 62, 65}, {57, 60, 65}, {55, 60, 64}}, 0.7, 0.12, 0.2, 0.2, 1};
    }
    return {};
}

}  // namespace

std::vector<float> TuneSamples(Tune tune, int rate, double seconds) {
    const TuneDesign d = DesignOf(tune);
    const double beat = 60.0 / d.beatsPerMinute;
    const double cycle = beat * d.beatsPerChord * double(d.chords.size());
    const int cycles = std::max(1, int(std::lround(seconds / cycle)));
    const size_t length = size_t(std::lround(cycle * cycles * rate));
    std::vector<double> mix(length, 0.0);
    // Every note is added whole; what rings past the end is folded onto the beginning, which is
    // where the next time round would let it ring.
    auto add = [&](double start, double duration, const std::function<double(double)>& note) {
        const size_t first = size_t(std::lround(start * rate));
        const size_t count = size_t(duration * rate);
        for (size_t i = 0; i < count; ++i) mix[(first + i) % length] += note(double(i) / rate);
    };
    // The arpeggio walks up and down the chord over two octaves.
    static constexpr std::array<int, 6> kWalk = {0, 1, 2, 3, 2, 1};
    const double chordLength = beat * d.beatsPerChord;
    for (int c = 0; c < cycles; ++c) {
        for (size_t k = 0; k < d.chords.size(); ++k) {
            const std::array<int, 3>& chord = d.chords[k];
            const double start = (double(c) * double(d.chords.size()) + double(k)) * chordLength;
            for (int tone : chord) {  // the pad: slow swell and fall of the chord
                const double f = Midi(tone);
                add(start, chordLength + 0.6, [=](double t) {
                    const double swell =
                        std::min(1.0, t / 0.5) * std::min(1.0, std::max(0.0, (chordLength + 0.6 - t) / 0.6));
                    return d.padLevel * swell * (std::sin(2 * M_PI * f * t) + 0.25 * std::sin(4 * M_PI * f * t));
                });
            }
            const double bass = Midi(chord[0] - 24);
            for (int half = 0; half < 2; ++half)
                add(start + half * chordLength / 2, chordLength / 2 + 0.2, [=](double t) {
                    return d.bassLevel * Pluck(t, 0.9) *
                           (std::sin(2 * M_PI * bass * t) + 0.4 * std::sin(4 * M_PI * bass * t));
                });
            const int plucks = d.beatsPerChord * d.pluckEvery;
            for (int p = 0; p < plucks; ++p) {
                const int step = kWalk[size_t(p) % kWalk.size()];
                const double f = Midi(chord[size_t(step % 3)] + 12 * (1 + step / 3));
                add(start + p * beat / d.pluckEvery, d.pluckDecay * 5, [=](double t) {
                    return d.pluckLevel * Pluck(t, d.pluckDecay) *
                           (std::sin(2 * M_PI * f * t) + 0.2 * std::sin(6 * M_PI * f * t));
                });
            }
        }
    }
    double peak = 0.0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0.8 ? 0.8 / peak : 1.0;
    std::vector<float> out(length);
    for (size_t i = 0; i < length; ++i) out[i] = float(mix[i] * gain);
    return out;
}

std::vector<uint8_t> Pcm16(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0));
        out.push_back(uint8_t(uint16_t(v) & 0xFF));
        out.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return out;
}

}  // namespace soundgen
