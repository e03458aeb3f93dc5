// The chat history window and the program's one message sink, AddMessage: lines of players and
// channels, answers of chat commands and the notices of windows and server messages, from any
// thread. While the window is hidden a line may also be shown over the game view for a while: its
// on-screen copy, queued in ChatScreenCopies, which the render thread draws.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/TemplateList.h"
#include "Interface/HudWindows.h"

class TimedText;

class V3_ChatLogDlg : public LayoutWindow {
public:
    static constexpr uint32_t kScreenCopyMs = 7500;
    static constexpr size_t kMaxLines = 2000;  // the oldest lines go beyond this

    struct Line {
        std::string sender;
        std::string text;
        uint32_t colour = 0;  // 0x00BBGGRR
    };

    // The one window, built on first use by any thread.
    static V3_ChatLogDlg& GetInstance();

    // Appends a line; with `onScreen` its copy is shown over the game view for 7500 ms (with
    // "<>" line breaks when `lineBreaks`). Lines of ignored senders are dropped entirely.
    void AddMessage(const std::string& sender, const std::string& text, uint32_t colour, bool onScreen,
                    bool lineBreaks);
    // Under the UI lock restores the pin, place and size from the window layout and shows it.
    void ApplySettings(int unused = 0);
    bool IsPinned() const { return pinned_.load(); }

    // Every line goes.
    void Clear();
    std::vector<Line> GetLines() const;

    // Who the chat window ignores (none until the chat window registers its list).
    void SetIgnoreCheck(std::function<bool(const std::string&)> isIgnored);

private:
    V3_ChatLogDlg();
    bool IsIgnored(const std::string& sender) const;

    mutable std::mutex mutex_;
    std::deque<Line> lines_;
    std::function<bool(const std::string&)> isIgnored_;
    std::atomic<bool> pinned_{false};
};

// The chat channels window; its settings (ignore list, channels) come from the save game.
class V3_ChatDlg : public LayoutWindow {
public:
    static V3_ChatDlg& GetInstance();
    // Under the UI lock reloads the ignore list and the channel settings.
    void LoadSettings();

private:
    V3_ChatDlg();
};

// The on-screen copies of chat-log lines, oldest at the head, at most five. Removing a copy also
// deletes it.
TemplateList<TimedText>& ChatScreenCopies();

// Queues an on-screen copy while the chat log is hidden (dropping the oldest beyond five); while it
// is shown, every queued copy is deleted and the new one is not queued.
void ShowScreenMessage(const std::string& text, uint32_t colour, uint32_t durationMs, bool lineBreaks);
// Deletes every copy.
void DeleteAllScreenCopies();
