// One-shot loading threads: a handle that is empty until started, a done flag, and a join with a
// time-out (a thread that does not finish in time is left to end on its own; nothing is killed).
// SecondInitObject and SmoothInitObject are such threads: the login screen starts them, the
// shutdown joins them. Their work lies in higher areas, which register it here.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class LoadingThread {
public:
    // `name`: the thread's name (15 characters at most are kept), a string that outlives it.
    explicit LoadingThread(const char* name = "loading") : name_(name) {}
    ~LoadingThread();
    LoadingThread(const LoadingThread&) = delete;
    LoadingThread& operator=(const LoadingThread&) = delete;

    // Starts `body` unless a run is still recorded; false then. Exceptions are logged and end it.
    bool Start(std::function<void()> body);
    // True from Start until the body has returned.
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // Waits up to `timeoutMs` for the body to end; true when it has (or never started).
    bool WaitDone(uint32_t timeoutMs);
    // WaitDone, then joins; a thread still running is detached with a log line. True when joined.
    bool Join(uint32_t timeoutMs);

private:
    const char* name_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// Set once the object catalogue is ready (SecondInitObject), and once the smooth tiles are
// (SmoothInitObject). Enter-world waits for the second in 50 ms steps.
extern std::atomic<uint8_t> g_boCatalogueReady;
// Set when a catalogue set-up has failed (the ready flag then stays clear); cleared when one starts.
extern std::atomic<uint8_t> g_boCatalogueFailed;
extern std::atomic<uint8_t> g_boSmoothTilesReady;

struct SecondInitSteps {
    std::function<void()> initGraphics;   // InitWorldGraphics (the graphics catalogue)
    std::function<void()> initCatalogue;  // InitObjectCatalogue, run under the Objects lock
    std::function<void()> lockObjects;
    std::function<void()> unlockObjects;
};
struct SmoothInitSteps {
    std::function<void()> loadSmoothTiles;  // Tileset::LoadSmoothTiles
};
void SetSecondInitSteps(SecondInitSteps steps);
void SetSmoothInitSteps(SmoothInitSteps steps);

// The thread bodies (run on the calling thread; tests call them directly).
void SecondInitObject();
void SmoothInitObject();

LoadingThread& SecondInitObjectThread();
LoadingThread& SmoothInitObjectThread();
// Starts the thread unless a run is still recorded (the login screen's calls). The catalogue
// flags and the smooth-tiles flag are cleared before their thread starts.
bool StartSecondInitObject();
bool StartSmoothInitObject();
