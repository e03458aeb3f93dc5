// The entry thread's view of the world for the flow's tests: it counts what the placement does and,
// while held, keeps the placement waiting on the entry thread until the test places the character
// (Place), so that the test decides when the enter-game reply's wait ends.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "game/EnterWorld.h"

class HeldEntry : public EntryWorld {
public:
    explicit HeldEntry(bool held = false) : held_(held) {}

    void UpdateOwnSkin() override {
        ++steps;
        std::unique_lock<std::mutex> l(mutex_);
        // Bounded: a test that never places the character fails on what it checks, not by hanging.
        changed_.wait_for(l, std::chrono::seconds(10), [this] { return !held_ || permits_ > 0; });
        if (permits_ > 0) --permits_;
    }
    void JumpTo(int32_t, int32_t, uint16_t) override { ++steps; }
    void SetOwnPlaced(uint8_t) override { ++steps; }
    void LoadLights() override { ++steps; }
    void UpdateLightLevel() override { ++steps; }

    void Hold(bool held) {
        {
            std::lock_guard<std::mutex> l(mutex_);
            held_ = held;
            permits_ = 0;
        }
        changed_.notify_all();
    }
    // Lets the waiting (or the next) placement go on and waits until the entry thread is done.
    void Place() {
        {
            std::lock_guard<std::mutex> l(mutex_);
            ++permits_;
        }
        changed_.notify_all();
        JoinEntergamePart2Thread();
    }

    std::atomic<int> steps{0};

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_;
    int permits_ = 0;
};
