// Collects the trace messages written while it lives, and sends the trace file to a temporary path.
#pragma once
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/TraceLog.h"

class TraceCapture {
public:
    TraceCapture() {
        path_ = "/tmp/morvane_trace_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".txt";
        std::remove(path_.c_str());
        qyx::platform::SetTraceLogPath(path_);
        qyx::platform::SetTraceSink([this](const std::string& m) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(m);
        });
    }
    ~TraceCapture() {
        qyx::platform::SetTraceSink(nullptr);
        qyx::platform::SetTraceLogPath("");
        std::remove(path_.c_str());
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    int Count(const std::string& text) {
        auto l = Lines();
        return static_cast<int>(std::count(l.begin(), l.end(), text));
    }
    int CountContaining(const std::string& part) {
        int n = 0;
        for (const auto& l : Lines()) n += l.find(part) != std::string::npos;
        return n;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    const std::string& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};
