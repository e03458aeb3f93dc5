// Helpers shared by the transport tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/DebugLog.h"
#include "tests/DebugLogCapture.h"

namespace nettest {

using LogCapture = DebugLogCapture;

// Polls `done` until it holds or `limitMs` of real time pass (a ceiling, not a pause).
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Deterministic bytes: compressible (a repeating text) or not (a generator's output).
inline std::vector<uint8_t> MakePayload(size_t size, uint32_t seed, bool compressible) {
    std::vector<uint8_t> p(size);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        if (compressible) {
            p[i] = static_cast<uint8_t>("the quick brown fox "[i % 20] + (seed & 3));
        } else {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            p[i] = static_cast<uint8_t>(x);
        }
    }
    return p;
}

}  // namespace nettest
