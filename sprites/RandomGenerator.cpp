#include "sprites/RandomGenerator.h"

#include <sys/random.h>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr uint64_t kMatrixA = 0xB5026F5AA96619E9ULL;
constexpr uint64_t kUpperMask = 0xFFFFFFFF80000000ULL;  // bits above the separation point 31
constexpr uint64_t kLowerMask = 0x7FFFFFFFULL;
constexpr int kMiddle = 156;

uint32_t SystemSeed() {
    uint32_t seed = 0;
    ssize_t got = getrandom(&seed, sizeof seed, 0);
    if (got != ssize_t(sizeof seed)) {
        std::fputs("RandomGenerator: the system random source failed\n", stderr);
        std::abort();
    }
    return seed;
}
}  // namespace

void MersenneTwister64::Seed(uint64_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kWords; ++i)
        state_[i] = 6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + uint64_t(i);
    position_ = kWords;
}

void MersenneTwister64::Twist() {
    for (int i = 0; i < kWords; ++i) {
        const uint64_t x = (state_[i] & kUpperMask) | (state_[(i + 1) % kWords] & kLowerMask);
        uint64_t xa = x >> 1;
        if (x & 1) xa ^= kMatrixA;
        state_[i] = state_[(i + kMiddle) % kWords] ^ xa;
    }
    position_ = 0;
}

namespace {
uint64_t Temper(uint64_t x) {
    x ^= (x >> 29) & 0x5555555555555555ULL;
    x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
    x ^= (x << 37) & 0xFFF7EEE000000000ULL;
    x ^= x >> 43;
    return x;
}
}  // namespace

uint64_t MersenneTwister64::Next() {
    if (position_ >= kWords) Twist();
    return Temper(state_[position_++]);
}

uint64_t MersenneTwister64::FirstOutput(uint64_t seed) {
    // The first twisted word needs only words 0, 1 and the middle one of the seeded state.
    uint64_t w = seed, w0 = seed, w1 = 0;
    for (int i = 1; i <= kMiddle; ++i) {
        w = 6364136223846793005ULL * (w ^ (w >> 62)) + uint64_t(i);
        if (i == 1) w1 = w;
    }
    const uint64_t x = (w0 & kUpperMask) | (w1 & kLowerMask);
    uint64_t xa = x >> 1;
    if (x & 1) xa ^= kMatrixA;
    return Temper(w ^ xa);
}

RandomGenerator::RandomGenerator() : engine_(SystemSeed()) {}
RandomGenerator::RandomGenerator(uint32_t seed) : engine_(seed) {}

RandomGenerator& RandomGenerator::Get() {
    static RandomGenerator instance;
    return instance;
}

void RandomGenerator::Seed(uint32_t seed) {
    std::lock_guard<std::mutex> guard(lock_);
    engine_.Seed(seed);
}

int32_t RandomGenerator::DrawRange(MersenneTwister64& engine, int32_t min, int32_t max) {
    const uint32_t w = uint32_t(max) - uint32_t(min) + 1u;
    uint32_t r;
    if (w == 0) {
        r = uint32_t(engine.Next());
    } else {
        // Multiply and reject: the high half of x * w is uniform once the low half is not below t.
        unsigned __int128 p = (unsigned __int128)engine.Next() * w;
        uint64_t low = uint64_t(p);
        if (low < w) {
            const uint64_t t = (0 - uint64_t(w)) % w;
            while (low < t) {
                p = (unsigned __int128)engine.Next() * w;
                low = uint64_t(p);
            }
        }
        r = uint32_t(uint64_t(p >> 64));
    }
    return int32_t(uint32_t(min) + r);
}

int32_t RandomGenerator::Below(int32_t n) {
    if (n <= 0) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    return DrawRange(engine_, 0, n - 1);
}

uint16_t RandomGenerator::BelowShort(uint16_t n) {
    if (n == 0) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    // Width n in 16 bits, never 0 here.
    const uint64_t w = n;
    unsigned __int128 p = (unsigned __int128)engine_.Next() * w;
    uint64_t low = uint64_t(p);
    if (low < w) {
        const uint64_t t = (0 - w) % w;
        while (low < t) {
            p = (unsigned __int128)engine_.Next() * w;
            low = uint64_t(p);
        }
    }
    return uint16_t(uint64_t(p >> 64));
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
    std::lock_guard<std::mutex> guard(lock_);
    return DrawRange(engine_, min, max);
}

float RandomGenerator::UniformFloat(float min, float max) {
    uint64_t x;
    {
        std::lock_guard<std::mutex> guard(lock_);
        x = engine_.Next();
    }
    const float u = float(x >> 40) * 0x1p-24f;
    return u * (max - min) + min;
}

int32_t RandomGenerator::SeededRange(uint32_t seed, int32_t min, int32_t max) {
    std::lock_guard<std::mutex> guard(lock_);
    // Most answers need one output only: take it without building the whole engine, and build
    // the engine only when the width needs the whole output or a rejection is possible.
    const uint32_t w = uint32_t(max) - uint32_t(min) + 1u;
    if (w != 0) {
        const unsigned __int128 p = (unsigned __int128)MersenneTwister64::FirstOutput(seed) * w;
        if (uint64_t(p) >= w) return int32_t(uint32_t(min) + uint32_t(uint64_t(p >> 64)));
    }
    MersenneTwister64 engine(seed);
    return DrawRange(engine, min, max);
}
