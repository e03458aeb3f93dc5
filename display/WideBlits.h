// Whether the pixel loops of the blitters and sprite drawers may use AVX-512 (byte and word
// lanes with masked stores). SSE2 is the baseline every amd64 processor has; the wide forms are
// chosen at run time on processors that have them and give the same pixels.
#pragma once

namespace qyx::display {

// The processor has the instructions of the wide forms.
bool WideBlitsAvailable();
// The wide forms are in use: available and not turned off.
bool WideBlitsEnabled();
// Turns the wide forms off or back on (tests compare them with the baseline forms).
void EnableWideBlits(bool on);

}  // namespace qyx::display

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QYX_HAS_WIDE_BLITS 1
// Marks a function compiled for the wide forms; call it only while WideBlitsEnabled().
#define QYX_WIDE_BLIT_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2")))
#endif
