// The exit path of the program: the recorded error, the exit request, the thread-done flags and
// the shutdown thread that takes the program down in order.
//
// RequestExit is the only way out. It runs once: in game it saves the settings and the character,
// leaves the game and waits (bounded) for the render thread to park; then it sets the quit flag
// and starts the shutdown thread. The window thread, once its loop has ended on the quit flag,
// waits for the shutdown thread with WaitForShutdown.
//
// Every step that reaches into another area is a hook registered by start-up; an empty hook is
// skipped. A step that throws is logged and the sequence goes on with the next step.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ExitState {
public:
    // Thread-done flag numbers. 2 is not used by any thread but is a valid number.
    enum ThreadId : int {
        kMouseThread = 1,
        kRenderThread = 3,
        kGameThread = 4,
        kSoundRefillThread = 5,
        kSoundFadeThread = 6,
    };
    static constexpr int kFirstThread = 1;
    static constexpr int kLastThread = 6;
    static constexpr uint32_t ThreadBit(int n) { return 1u << n; }
    // The threads that draw (cursors, sprites, fonts, surfaces, data files) and those that play
    // sound: what a step frees is left to the process's end while one of its users did not
    // report done.
    static constexpr uint32_t kDrawingThreads = (1u << kMouseThread) | (1u << kRenderThread) | (1u << kGameThread);
    static constexpr uint32_t kSoundThreads = (1u << kSoundRefillThread) | (1u << kSoundFadeThread);
    // Localized texts recorded for a bad thread number.
    static constexpr int kTextThreadRunning = 394;
    static constexpr int kTextThreadDone = 393;

    struct Hooks {
        // RequestExit, in game.
        std::function<bool()> isInGame;
        std::function<void()> saveSettings;   // qyx.ini
        std::function<void()> saveCharacter;  // the character files
        std::function<void()> clearInGame;
        std::function<bool()> isRenderParked;
        std::function<bool()> renderThreadExists;
        std::function<bool()> isRenderThread;  // true when called on the render thread

        // The shutdown thread, in this order.
        std::function<void()> shutdownUi;                            // 1
        std::function<bool()> isAnotherClientRunning;                // 2: the display mode stays when true
        std::function<void()> restoreDisplayMode;                    // 2 (RestoreDisplayMode: once)
        std::function<void()> sendLogout;                            // 3: only when a logout was asked for
        std::function<void()> stopMusic;                             // 4
        std::function<void()> stopNetwork;                           // 5: keep-alive thread, then the transport
        std::function<void(uint32_t timeoutMs)> joinLoadingThreads;  // 6: each with this time-out
        // 7 is the wait for the thread-done flags (no hook). Steps 8, 9 and 11 free what the
        // threads use: each is skipped (and traced) while one of its users did not report done.
        std::function<void()> stopSound;                       // 8: used by the sound threads
        std::function<void()> freeResources;                   // 9: cursors, sprites, effects, fonts (drawing threads)
        std::function<void(const std::string&)> showErrorBox;  // 10: only for exit code 1
        std::function<void()> closeAll;                        // 11: files, display (drawing threads)

        // Localized text by number (a bad thread number records text 393 or 394).
        std::function<std::string(int)> text;
        // A line for the trace log ("Time too long to shutdown, exit forced.").
        std::function<void(const std::string&)> trace;
    };

    struct Timeouts {
        uint32_t renderParkStepMs = 100;  // RequestExit's wait for the render thread to park
        uint32_t renderParkSteps = 50;
        uint32_t loadingJoinMs = 10000;  // each loading thread
        uint32_t threadFlagStepMs = 15;  // each thread-done flag
        uint32_t threadFlagSteps = 200;
        uint32_t finalStepMs = 200;  // the window thread's wait for the shutdown thread
        uint32_t finalSteps = 200;
    };

    // `quitFlag` is the process-wide quit flag (g_boQuitApp); tests pass their own.
    explicit ExitState(std::atomic<bool>& quitFlag);
    ~ExitState();
    ExitState(const ExitState&) = delete;
    ExitState& operator=(const ExitState&) = delete;

    // The process-wide instance, on g_boQuitApp.
    static ExitState& Instance();

    // Before the first RequestExit (start-up, tests).
    void SetHooks(Hooks hooks);
    Hooks GetHooks();
    void SetTimeouts(const Timeouts& timeouts);

    // Records the exit code and message unless the program is already quitting. With code 1 the
    // shutdown thread shows the message in a box.
    void SetError(int code, const std::string& message);
    int GetExitCode() const;
    std::string GetErrorMessage() const;

    // The one exit path; see the file comment. Ignored once the quit flag is set; any thread.
    void RequestExit(bool logoutWanted);
    bool IsQuitting() const { return quit_.load(std::memory_order_acquire); }
    bool LogoutWanted() const { return logout_.load(std::memory_order_acquire); }

    // Clears or sets thread-done flag n (1..6). Another n records text 394 (running) or 393
    // (done) as error 1 and asks for exit.
    void MarkThreadRunning(int n);
    void MarkThreadDone(int n);
    bool IsThreadDone(int n) const;
    // The threads (ThreadBit of each) whose done flag the shutdown waited for in vain.
    uint32_t TimedOutThreads() const { return timedOut_.load(std::memory_order_acquire); }
    // False while one of `users` (ThreadBit values) timed out: what they use must not be freed.
    bool MayFreeWhatThreadsUse(uint32_t users) const { return (TimedOutThreads() & users) == 0; }

    // False once the shutdown thread has finished its last step.
    bool ThreadsAlive() const { return threadsAlive_.load(std::memory_order_acquire); }

    // The desktop's display mode back, at most once per process, unless another game window is
    // open (then the mode is left to it, for good). The shutdown thread's step 2 calls it before
    // anything else can show a box, and every way out of the process calls it again: the first
    // call does the work, the others return at once (also while the first one is still at it). A
    // hook that throws leaves the mode to the next call. Any thread.
    void RestoreDisplayMode();

    // The window thread after its loop: waits for the shutdown thread. 0 when it finished; 1 after
    // the time-out, with the trace line "Time too long to shutdown, exit forced.", and the display
    // mode restored here (the shutdown thread may never reach its step). `whileWaiting`, when set,
    // runs on the waiting thread between two looks (at least every finalStepMs): the work that
    // the shutdown thread's steps hand to the window thread.
    int WaitForShutdown(const std::function<void()>& whileWaiting = nullptr);
    // A shutdown step that handed work to the window thread calls this: the window thread's
    // WaitForShutdown runs `whileWaiting` at once instead of at its next look, and the step that
    // waits for the work goes on. Any thread.
    void WakeWindowThread();

    // Runs the shutdown sequence on the calling thread (RequestExit runs it on its own thread).
    void RunShutdown();

private:
    template <typename F>
    void Step(const char* name, F&& f);
    // Step, unless one of `users` timed out: then the step is traced as left to the process's end.
    template <typename F>
    void FreeingStep(const char* name, uint32_t users, const Hooks& h, F&& f);
    bool WaitUntil(const std::function<bool()>& done, uint32_t stepMs, uint32_t steps);

    std::atomic<bool>& quit_;
    std::atomic<bool> requested_{false};
    std::atomic<bool> logout_{false};
    std::atomic<bool> threadsAlive_{true};
    std::array<std::atomic<bool>, kLastThread + 1> done_{};
    std::atomic<uint32_t> timedOut_{0};
    // RestoreDisplayMode: 0 not yet, 1 under way, 2 settled (restored or left to another window).
    std::atomic<int> displayMode_{0};
    Hooks hooks_;
    Timeouts timeouts_;
    mutable std::mutex mutex_;  // error fields, the shutdown thread handle
    std::condition_variable changed_;
    bool windowWork_ = false;  // WakeWindowThread called since WaitForShutdown last ran `whileWaiting`
    int exitCode_ = 0;
    std::string errorMessage_;
    std::thread shutdownThread_;
};
