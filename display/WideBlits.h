// Which vector forms the pixel loops of the blitters and sprite drawers use. SSE2 is the baseline
// every amd64 processor has; AVX2 (16 pixels a step) and AVX-512 (32 pixels a step, masked stores)
// are chosen at run time on processors that have them. Every form gives the same pixels.
#pragma once

namespace qyx::display {

enum class BlitLevel { Sse2 = 0, Avx2 = 1, Avx512 = 2 };

// The widest form the processor runs.
BlitLevel BlitLevelAvailable();
// The form in use: the widest available, at most the limit.
BlitLevel BlitLevelInUse();
// Caps the forms in use (tests compare each form with the baseline); Avx512 lifts the cap.
void LimitBlitLevel(BlitLevel level);

}  // namespace qyx::display

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QYX_HAS_WIDE_BLITS 1
// Mark functions compiled for the wider forms; call them only while BlitLevelInUse() allows.
#define QYX_AVX2_BLIT_TARGET __attribute__((target("avx2")))
#define QYX_WIDE_BLIT_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2")))
#endif
