// A table of 215 pseudo-random unsigned 16-bit values from a seed, picked by map position so that
// each cell gets a stable variant.
#pragma once
#include <array>
#include <cstdint>

class VariantTable {
public:
    static constexpr int kEntries = 215;
    static constexpr int32_t kMultiplier = 7563921;

    VariantTable(int32_t minimum, int32_t maximum, uint32_t seed)
        : m_minimum(minimum), m_maximum(maximum), m_state(seed) {
        Fill();
    }
    // A non-zero multiplier replaces the current one; 0 keeps it.
    void Reseed(int32_t minimum, int32_t maximum, uint32_t seed, int32_t multiplier) {
        m_minimum = minimum;
        m_maximum = maximum;
        m_state = seed;
        if (multiplier != 0) m_multiplier = multiplier;
        Fill();
    }
    // Values in minimum .. maximum - 1 (minimum alone for an empty range).
    void Fill() {
        const uint32_t range = static_cast<uint32_t>(m_maximum - m_minimum);
        for (auto& e : m_entries) {
            m_state = m_state * static_cast<uint32_t>(m_multiplier) + 1u;
            e = static_cast<uint16_t>((range ? m_state % range : 0u) + static_cast<uint32_t>(m_minimum));
        }
    }
    // The entry of an index (taken as unsigned 32-bit) modulo 215.
    uint16_t Pick(int32_t index) const { return m_entries[static_cast<uint32_t>(index) % kEntries]; }
    int32_t Multiplier() const { return m_multiplier; }

private:
    int32_t m_minimum;
    int32_t m_maximum;
    uint32_t m_state;
    int32_t m_multiplier = kMultiplier;
    std::array<uint16_t, kEntries> m_entries{};
};
