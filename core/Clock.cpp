#include "core/Clock.h"

#include <chrono>
#include <thread>

namespace {
class SteadyClock final : public IClock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    uint32_t NowMs() const override { return static_cast<uint32_t>(NowMs64()); }
    uint64_t NowMs64() const override {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
    }
    void SleepMs(uint32_t ms) const override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    std::chrono::steady_clock::time_point start_;
};
}  // namespace

IClock& SystemClock() {
    static SteadyClock clock;
    return clock;
}
