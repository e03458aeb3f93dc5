#include "display/WideBlits.h"

#include <atomic>

namespace qyx::display {
namespace {
std::atomic<bool> g_wideOff{false};
}

bool WideBlitsAvailable() {
#if defined(QYX_HAS_WIDE_BLITS)
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi") &&
                            __builtin_cpu_supports("bmi2");
    return has;
#else
    return false;
#endif
}

bool WideBlitsEnabled() { return !g_wideOff.load(std::memory_order_relaxed) && WideBlitsAvailable(); }

void EnableWideBlits(bool on) { g_wideOff.store(!on, std::memory_order_relaxed); }

}  // namespace qyx::display
