#include "Interface/gm/GmDelayedRequests.h"

#include "core/Clock.h"
#include "core/KWTimerUtils.h"

GmDelayedRequests::GmDelayedRequests(Sender send) : send_(std::move(send)) {}

GmDelayedRequests::~GmDelayedRequests() { timer_.reset(); }

uint64_t GmDelayedRequests::Now() const {
    IClock* clock = clock_.load();
    return (clock ? *clock : SystemClock()).NowMs64();
}

void GmDelayedRequests::Schedule(uint32_t delayMs, uint16_t id) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        delayed_.push_back({Now() + delayMs, id});
    }
    std::call_once(timerStarted_, [this] {
        timer_ = std::make_unique<KWTimerUtils>();
        timer_->SetTimer(
            1, KWTimerUtils::kTickMs, [this](void*, int) { RunDue(); }, nullptr);
    });
}

void GmDelayedRequests::RunDue() {
    std::lock_guard<std::mutex> hold(lock_);
    const uint64_t now = Now();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        if (send_) send_(it->id);
        it = delayed_.erase(it);
    }
}
