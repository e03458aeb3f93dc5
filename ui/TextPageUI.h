// The scrolling page of colour-tagged text behind the chat log: messages are appended at the
// bottom, word-wrapped to the page width, optionally prefixed with the time, kept in a bounded
// history (500 messages, about 1000 lines) and shown through up to 100 reused line labels over a
// scroll bar. Every message is kept whole so that the page can wrap it again when its width, font
// or time option changes; a colour opened in one wrapped line goes on colouring the next lines of
// the same message. Clicks go to the window's event, which asks which line and sender were hit.
// The page lock guards the messages, the lines and the draw; it is taken inside the UI lock.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "display/TextFont.h"
#include "ui/ScrollUI.h"
#include "ui/StaticTextUI.h"

class TextLabel;

class TextPageUI : public ControlUi, public ScrollUI {
public:
    static constexpr size_t kMaxEntries = 500;
    static constexpr size_t kMaxLines = 1000;
    static constexpr size_t kKeptLines = 500;
    static constexpr int kLabelCount = 100;

    struct Entry {
        std::string text, time, sender;  // text: the characters of the pieces, as typed
        uint32_t colour = 0;
        MixedText pieces;
    };
    // text: the line as mixed text (display/TextFont.h, EncodeMixedText).
    struct Line {
        std::string text, time, sender;
        uint32_t colour = 0;
        int32_t serial = 0;
    };

    explicit TextPageUI(EventVisitor* event);
    ~TextPageUI() override;

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonDown(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;
    bool WheelDown(UIPoint p) override;
    bool WheelUp(UIPoint p) override;
    bool MouseDrag(UIPoint p) override;
    void Draw(const DrawParams* params) override;
    void SetRect(const UIRect& rect) override { GameUi::SetRect(rect); }
    void OnScrolled() override {}
    virtual bool HasEvent() { return event_ != nullptr; }

    // Appends a message; with `keep` it joins the history (an empty time takes the current time).
    // The line mixes the game's text with text that players wrote: their pieces are wrapped and
    // drawn exactly as typed (TextFont::DrawMixedText), the game's keep their markup.
    void AddText(const std::string& sender, const MixedText& line, uint32_t colour, const std::string& time, bool keep);
    // Empties the history and the lines; position, range and serial numbers stay.
    void Clear();
    // Wraps every kept message again.
    void Rewrap();
    // Takes the chat font again, then wraps again.
    void Relayout();
    void SetLayout(int32_t originX, int32_t originY, int32_t barWidth, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, GameUi* upArrow, GameUi* downArrow, int32_t topInset, int32_t bottomInset,
                   bool follow, bool barOnLeft);
    void SetTextRect(const UIRect& rect, bool follow);
    void UpdateLineMetrics();

    // The current local time: "hh:mm:ss AM" in English, "HH:MM:SS" otherwise; "" when the local
    // time cannot be had.
    static std::string FormatTime();
    static std::string FormatClock(const std::tm& local, bool english);
    // Where FormatTime reads the time; null for the system clock.
    static void SetTimeSource(std::time_t (*source)());

    int GetClickedLine();
    std::string GetClickedSender();

    int32_t GetLineHeight() const { return lineHeight_; }
    int32_t GetVisibleLines() const { return visibleLines_; }
    const UIRect& GetTextRect() const { return textRect_; }
    size_t LineCount();
    size_t EntryCount();
    std::vector<Line> GetLines();
    std::deque<Entry> GetEntries();
    StaticTextUI& LineLabel(int k) { return *labels_[size_t(k)]; }
    // The labels the last draw drew, in order.
    const std::vector<int>& DrawnLabels() const { return drawnLabels_; }
    CriticalSectionWrapper& GetPageLock() { return pageLock_; }

private:
    int32_t UsableLineHeight() const { return lineHeight_ > 0 ? lineHeight_ : 1; }
    void SetRangeFromLines();
    int HitLabel(UIPoint p);
    void DrawLines(const DrawParams* params);

    std::unique_ptr<TextLabel> measure_;
    int32_t serial_ = 0;
    UIRect textRect_;
    int32_t lineHeight_ = 10;
    int32_t visibleLines_ = 0;
    CriticalSectionWrapper pageLock_;
    std::array<std::unique_ptr<StaticTextUI>, kLabelCount> labels_;
    std::array<ColorStack, kLabelCount> labelStart_;  // the colour state each label was given last
    std::vector<Line> lines_;
    std::deque<Entry> entries_;
    EventVisitor* event_;
    int clickedLine_ = -1;
    std::vector<int> drawnLabels_;
};
