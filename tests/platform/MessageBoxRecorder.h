// The platform started on its dummy drivers, with every message box it shows recorded from the
// box's trace line (its title and text as they reach SDL, control characters escaped: a line break
// is "\x0a"), and whether it was shown on the window thread.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/TraceLog.h"
#include "platform/WindowThread.h"

class MessageBoxRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        qyx::platform::PlatformConfig config;
        config.dummyDrivers = true;
        config.width = 32;
        config.height = 24;
        ASSERT_TRUE(qyx::platform::StartSdlOnWindow(config)) << qyx::platform::GetPlatformError();
        qyx::platform::SetTraceSink([this](const std::string& line) {
            if (line.rfind("message box ", 0) != 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            boxes_.push_back(line);
            onWindowThread_.push_back(qyx::platform::OnWindowThread());
        });
    }
    void TearDown() override {
        qyx::platform::SetTraceSink(nullptr);
        qyx::platform::StopPlatform();
    }

    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }
    std::vector<bool> OnWindowThread() {
        std::lock_guard<std::mutex> lock(mutex_);
        return onWindowThread_;
    }
    void ForgetBoxes() {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.clear();
        onWindowThread_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> boxes_;
    std::vector<bool> onWindowThread_;
};
