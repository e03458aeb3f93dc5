// The program's one source of pseudo-random numbers: a 64-bit Mersenne Twister behind a lock,
// shared by every thread, seeded once from the operating system. SeededRange answers from a fresh
// engine seeded by the caller, so that the same input always gives the same choice (the corpse
// draws use it to keep a corpse's mirroring stable per map cell).
//
// The integer and float results are computed here, not with the standard distributions, so that
// they are the same on every build.
#pragma once
#include <cstdint>
#include <mutex>

// MT19937-64 with its published parameters.
class MersenneTwister64 {
public:
    static constexpr int kWords = 312;
    explicit MersenneTwister64(uint64_t seed = 5489) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // The first output of an engine seeded with `seed`, without building the whole state.
    static uint64_t FirstOutput(uint64_t seed);

private:
    void Twist();
    uint64_t state_[kWords];
    int position_ = kWords;
};

class RandomGenerator {
public:
    // Seeded from the operating system's random source.
    RandomGenerator();
    // Seeded with a known value (tests, tools).
    explicit RandomGenerator(uint32_t seed);
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    // The program-wide generator.
    static RandomGenerator& Get();

    void Seed(uint32_t seed);
    // Uniform in 0..n-1; 0 for n <= 0 without drawing.
    int32_t Below(int32_t n);
    // Uniform in 0..n-1; 0 for n == 0 without drawing.
    uint16_t BelowShort(uint16_t n);
    // Uniform in min..max, both included (min <= max).
    int32_t Range(int32_t min, int32_t max);
    // min (included) to max.
    float UniformFloat(float min, float max);
    // min..max from an engine seeded with `seed`; the same answer for the same arguments. The
    // shared engine is neither read nor advanced.
    int32_t SeededRange(uint32_t seed, int32_t min, int32_t max);

    // One integer in min..max from `engine`, by width modulo 2^32 (0: the whole 32-bit range).
    static int32_t DrawRange(MersenneTwister64& engine, int32_t min, int32_t max);

private:
    MersenneTwister64 engine_;
    std::mutex lock_;
};
