// The debug log captured in a test: turned on for the life of the object, every line kept (the log
// calls its sink under its own lock; the lines are read from the test's thread under this one),
// and turned back on or off as it was at the end.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "core/DebugLog.h"

class DebugLogCapture {
public:
    DebugLogCapture() : wasEnabled_(DebugLog::IsEnabled()) {
        DebugLog::SetSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
        DebugLog::SetEnabled(true);
    }
    ~DebugLogCapture() {
        DebugLog::SetSink(nullptr);
        DebugLog::SetEnabled(wasEnabled_);
    }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.size();
    }
    // How many lines hold `part`.
    int CountContaining(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
        return n;
    }
    bool Contains(const std::string& part) const { return CountContaining(part) > 0; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    const bool wasEnabled_;
};
