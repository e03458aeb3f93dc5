// The chat history window and the program's one message sink, AddMessage: lines of players and
// channels, answers of chat commands and the notices of windows and server messages, from any
// thread. The window is a scrolling text page with a scroll column on its left and invisible
// handles to move it and change its width and height; it can be pinned, which fixes it and leaves
// only the scroll column under the mouse. While it is hidden a line may also be shown over the
// game view for a while: its on-screen copy, queued in ChatScreenCopies, which the render thread
// draws. When the character's options ask for it every line is appended to the chat log file.
// The chat log is the target of the windows' notices (Interface/windowkit/Notices.h) from the
// program's static start-up on. Lines of names in the ignore set (ChatIgnoreList) are dropped; a
// click on the page is the chat line's to answer (SetPageClickActions).
#pragma once
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/TemplateList.h"
#include "display/TextFont.h"
#include "ui/BoxUi.h"
#include "ui/ButtonUi.h"
#include "ui/TextPageUI.h"

class TimedText;

class V3_ChatLogDlg : public BoxUi {
public:
    static constexpr uint32_t kScreenCopyMs = 7500;
    static constexpr int32_t kScrollColumn = 20;
    static constexpr int32_t kMinWidth = 200, kMinHeight = 120;
    static constexpr int32_t kSnap = 15;
    static constexpr int32_t kPageTooltipText = 254;

    class DragEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        void LeftPressed(int x, int y) override;
    };
    class SizeEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        void LeftPressed(int x, int y) override;
    };
    class ListStartEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ListEndEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class PinEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ListTextEvent final : public EventVisitor {
    public:
        void RightClicked() override;
        void LeftDoubleClicked() override;
    };

    // The one window, built hidden on first use by any thread.
    static V3_ChatLogDlg& GetInstance();

    // What a click on the page asks of the chat line, which installs both from the program's
    // static start-up on: a double click on a player's line pages that player, a right click
    // goes back to speech. A null action leaves the click unanswered.
    using PageSenderAction = void (*)(const std::string& sender);
    using PageSpeechAction = void (*)();
    static void SetPageClickActions(PageSenderAction pageSender, PageSpeechAction backToSpeech);
    ~V3_ChatLogDlg() override;

    // The message sink. Lines of ignored senders are dropped entirely; with `onScreen` a copy is
    // queued while the window is hidden (with "<>" line breaks when `lineBreaks`); the line joins
    // the page and, with LOG/ENABLED on, the chat log file.
    void AddMessage(const std::string& sender, const std::string& text, uint32_t colour, bool onScreen,
                    bool lineBreaks);
    // The same for a line with text of other players in it (its literal pieces): tags in those
    // pieces never colour the page, and its on-screen copy is drawn wholly literal.
    void AddMessage(const std::string& sender, const MixedText& line, uint32_t colour, bool onScreen, bool lineBreaks);

    // Under the UI lock: every message and line of the page goes.
    void Clear();
    // Under the UI lock: the page takes the chat font again.
    void Relayout();
    // Under the UI lock: pin state and rectangle from the window layout, laid out and opened.
    int ApplySettings(int unused = 0);
    void Open();
    void Hide() override;
    // Preview of a running move or size change, the background, the children.
    void Draw(const DrawParams* params) override;
    // Places every member; stores nothing.
    void SetLayout(int32_t x, int32_t y, int32_t width, int32_t height);

    bool BeginMove(UIPoint pressed);
    void EndMove();
    bool BeginResize(UIPoint pressed);
    void EndResize();
    void TogglePin();

    TextPageUI& Page() { return page_; }
    EventVisitor& PageEvent() { return listTextEvent_; }
    bool IsPinned() const { return pinned_ != 0; }
    UIRect StoredRect() const { return UIRect(x_, y_, x_ + width_, y_ + height_); }
    bool IsMoving() const { return moving_ != 0; }
    bool IsChangingWidth() const { return widthChanging_ != 0; }
    bool IsChangingHeight() const { return heightChanging_ != 0; }
    ButtonUi& MoveHandle() { return moveHandle_; }
    ButtonUi& TopSizeHandle() { return topSizeHandle_; }
    ButtonUi& RightSizeHandle() { return rightSizeHandle_; }
    ButtonUi& PinButton() { return pinButton_; }
    ButtonUi& UnpinButton() { return unpinButton_; }
    GraphUI& NormalBackground() { return normalBack_; }
    // The rectangle a running move, width or height change would give at the pointer.
    UIRect PreviewRect();

private:
    V3_ChatLogDlg();
    int32_t LineHeight();
    void MovedTo(int32_t& x, int32_t& y);
    int32_t ResizedWidth(int32_t snap);
    void ResizedHeight(int32_t& y, int32_t& h);
    void ShowPinState();
    void EndInteraction();

    TextPageUI page_;
    GraphUI normalBack_, darkBack_;
    int32_t x_ = 0, y_ = 0, height_ = 0, width_ = 0;
    int32_t pinned_ = 0;
    int32_t moveStartX_ = 0, moveStartY_ = 0;
    uint8_t moving_ = 0;
    int32_t heightStartY_ = 0;
    int32_t widthStartX_ = 0;
    uint8_t widthChanging_ = 0, heightChanging_ = 0;
    DragEvent dragEvent_;
    SizeEvent sizeEvent_;
    ListStartEvent listStartEvent_;
    ListEndEvent listEndEvent_;
    PinEvent pinEvent_;
    ListTextEvent listTextEvent_;
    ButtonUi moveHandle_, topSizeHandle_, rightSizeHandle_;
    GraphUI scrollColumn_, upArrow_, downArrow_;
    ButtonUi topButton_, endButton_, pinButton_, unpinButton_;
    GraphUI thumb_, upArea_, downArea_;
};

// The on-screen copies of chat-log lines, oldest at the head, at most five. Removing a copy also
// deletes it.
TemplateList<TimedText>& ChatScreenCopies();

// Queues an on-screen copy while the chat log is hidden (dropping the oldest beyond five); while it
// is shown, every queued copy is deleted and the new one is not queued.
void ShowScreenMessage(const std::string& text, uint32_t colour, uint32_t durationMs, bool lineBreaks);
// The same for a line that may hold text of other players: the copy is drawn as the chat page draws
// the line, the game's pieces with their markup (and, with `lineBreaks`, their line breaks), the
// players' pieces exactly as written.
void ShowScreenMessage(const MixedText& line, uint32_t colour, uint32_t durationMs, bool lineBreaks);
// Deletes every copy.
void DeleteAllScreenCopies();

// A localized text with its placeholders filled by text of other players: the text's own parts
// stay tagged pieces, the arguments become literal pieces. The text is never read as a format.
MixedText FillLiteral(std::string_view text, std::initializer_list<std::string_view> args);

// The chat log file: one line per message, "MM/DD/YYYY hh:mm:ss-- " then the text and CR LF.
namespace ChatLogFile {
// The line as written: the stamp of `when` (local time), the text (the game's code page) in
// UTF-8, unchanged except that a CR or LF in it is written as a blank (so no text can start a line
// of its own), CR LF.
std::string FormatLine(std::time_t when, std::string_view text);
// Appends one line to the file at `path`; appends to one file never interleave. False when the
// file cannot be opened.
bool Append(const std::string& path, std::string_view text);
// The file of the character's options (LOG/FILENAME, a code-page text, named in UTF-8 in the Logs
// folder), or "" when the name is not a plain file name.
std::string CurrentPath();
// Where the stamp's time comes from (null: the system clock).
void SetTimeSource(std::time_t (*source)());
}  // namespace ChatLogFile
