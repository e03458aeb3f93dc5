#include "core/LoadingThreads.h"

#include <chrono>

#include "core/DebugLog.h"
#include "platform/ThreadName.h"

std::atomic<uint8_t> g_boCatalogueReady{0};
std::atomic<uint8_t> g_boCatalogueFailed{0};
std::atomic<uint8_t> g_boSmoothTilesReady{0};

LoadingThread::~LoadingThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) thread_.detach();
}

bool LoadingThread::Start(std::function<void()> body) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_.load()) return false;
    if (thread_.joinable()) thread_.join();  // the earlier run has ended
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this, body = std::move(body)] {
        qyx::platform::NameThisThread(name_);
        try {
            body();
        } catch (...) {
            DEBUG_LOG_EXCEPTION();
        }
        std::lock_guard<std::mutex> l(mutex_);
        running_.store(false, std::memory_order_release);
        done_.notify_all();
    });
    return true;
}

bool LoadingThread::WaitDone(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !running_.load(); });
}

bool LoadingThread::Join(uint32_t timeoutMs) {
    const bool done = WaitDone(timeoutMs);
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        t = std::move(thread_);
    }
    if (!t.joinable()) return done;
    if (done) {
        t.join();
        return true;
    }
    DEBUG_LOG("a loading thread did not end within %u ms", timeoutMs);
    t.detach();
    return false;
}

namespace {
std::mutex g_stepsMutex;
SecondInitSteps g_secondSteps;
SmoothInitSteps g_smoothSteps;
}  // namespace

void SetSecondInitSteps(SecondInitSteps steps) {
    std::lock_guard<std::mutex> lock(g_stepsMutex);
    g_secondSteps = std::move(steps);
}

void SetSmoothInitSteps(SmoothInitSteps steps) {
    std::lock_guard<std::mutex> lock(g_stepsMutex);
    g_smoothSteps = std::move(steps);
}

namespace {
// The Objects lock as a scope, through the registered steps.
class ObjectsHold {
public:
    explicit ObjectsHold(const SecondInitSteps& steps) : steps_(steps) {
        if (steps_.lockObjects) steps_.lockObjects();
    }
    ~ObjectsHold() {
        if (steps_.unlockObjects) steps_.unlockObjects();
    }
    ObjectsHold(const ObjectsHold&) = delete;
    ObjectsHold& operator=(const ObjectsHold&) = delete;

private:
    const SecondInitSteps& steps_;
};
}  // namespace

void SecondInitObject() {
    SecondInitSteps steps;
    {
        std::lock_guard<std::mutex> lock(g_stepsMutex);
        steps = g_secondSteps;
    }
    DebugLog::Write("main2", __LINE__, "SecondInitObject: start");
    try {
        if (steps.initGraphics) steps.initGraphics();
        {
            ObjectsHold hold(steps);
            if (steps.initCatalogue) steps.initCatalogue();
        }
        g_boCatalogueReady.store(1, std::memory_order_release);
        DebugLog::Write("main2", __LINE__, "SecondInitObject: complete");
    } catch (...) {
        DebugLog::WriteCurrentException("main2", __LINE__);
        g_boCatalogueFailed.store(1, std::memory_order_release);
    }
}

void SmoothInitObject() {
    SmoothInitSteps steps;
    {
        std::lock_guard<std::mutex> lock(g_stepsMutex);
        steps = g_smoothSteps;
    }
    DebugLog::Write("main2", __LINE__, "SmoothInitObject: start");
    try {
        if (steps.loadSmoothTiles) steps.loadSmoothTiles();
        g_boSmoothTilesReady.store(1, std::memory_order_release);
        DebugLog::Write("main2", __LINE__, "SmoothInitObject: complete");
    } catch (...) {
        DebugLog::WriteCurrentException("main2", __LINE__);
        // Entering the world waits for the flag: it goes on with the table built so far.
        g_boSmoothTilesReady.store(1, std::memory_order_release);
    }
}

LoadingThread& SecondInitObjectThread() {
    static LoadingThread* t = new LoadingThread("catalogue-load");  // may still run when statics go away
    return *t;
}

LoadingThread& SmoothInitObjectThread() {
    static LoadingThread* t = new LoadingThread("smooth-tiles");
    return *t;
}

bool StartSecondInitObject() {
    if (SecondInitObjectThread().IsRunning()) return false;
    g_boCatalogueReady.store(0, std::memory_order_release);
    g_boCatalogueFailed.store(0, std::memory_order_release);
    return SecondInitObjectThread().Start(SecondInitObject);
}

bool StartSmoothInitObject() {
    if (SmoothInitObjectThread().IsRunning()) return false;
    g_boSmoothTilesReady.store(0, std::memory_order_release);
    return SmoothInitObjectThread().Start(SmoothInitObject);
}
