#include "display/WideBlits.h"

#include <atomic>

namespace qyx::display {
namespace {
std::atomic<int> g_limit{int(BlitLevel::Avx512)};
}

BlitLevel BlitLevelAvailable() {
#if defined(QYX_HAS_WIDE_BLITS)
    static const BlitLevel level = [] {
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"))
            return BlitLevel::Avx512;
        if (__builtin_cpu_supports("avx2")) return BlitLevel::Avx2;
        return BlitLevel::Sse2;
    }();
    return level;
#else
    return BlitLevel::Sse2;
#endif
}

BlitLevel BlitLevelInUse() {
    const int limit = g_limit.load(std::memory_order_relaxed);
    const int available = int(BlitLevelAvailable());
    return BlitLevel(limit < available ? limit : available);
}

void LimitBlitLevel(BlitLevel level) { g_limit.store(int(level), std::memory_order_relaxed); }

}  // namespace qyx::display
