#include "Interface/chat/V3_ChatLogDlg.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/DragControls.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/UiLock.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/PathSafety.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "input/Mouse.h"
#include "platform/CodePage.h"
#include "platform/RegularFileOpen.h"
#include "sprites/TimedText.h"
#include "ui/ClipParams.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {
constexpr size_t kMaxScreenCopies = 5;
constexpr int32_t kScreenCopyWrapWidth = 483;
constexpr int32_t kDockSpanLeft = 108, kDockSpanRight = 592, kDockLineBelowBar = 14;
constexpr int32_t kMainBarSnap = 14;

V3_ChatLogDlg* ChatLogOwner(const EventVisitor* event) { return dynamic_cast<V3_ChatLogDlg*>(event->GetOwner()); }

// The chat line's answers to clicks on the page (constant-initialized: installed before main).
std::atomic<V3_ChatLogDlg::PageSenderAction> g_chatLogPageSender{nullptr};
std::atomic<V3_ChatLogDlg::PageSpeechAction> g_chatLogBackToSpeech{nullptr};

// Deletes every copy; the caller holds the list's lock.
void DeleteAllLocked(TemplateList<TimedText>& list) {
    for (list.Reset(); list.GetObject(); list.Reset()) list.DeleteCurrent();
}

struct DockSpan {
    int32_t left, right, dock;
    std::optional<int32_t> barTop;
};

// The span comes from the bar's stored place, less the shift of the bar as it is placed now; the
// bar's top is its rectangle's as placed now (none before the bar is first placed).
DockSpan MainBarSpan() {
    WindowLayout& layout = WindowLayout::Instance();
    const int32_t m = layout.GetMainBarX() - layout.MainBarShortInset();
    const std::optional<int32_t> barTop =
        layout.HasMainBarPlace() ? std::optional<int32_t>(layout.MainBarRect().top) : std::nullopt;
    return {m + kDockSpanLeft, m + kDockSpanRight, layout.GetMainBarY() + kDockLineBelowBar, barTop};
}

UIPoint Pointer() {
    UIPoint p;
    Mouse::GetPosition(p.x, p.y);
    return p;
}

void ChatLogNotice(const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks) {
    V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, onScreen, lineBreaks);
}

// The windows' notices reach the chat log in every program the chat log is part of, from before
// main on: no start-up step can forget it.
[[maybe_unused]] const bool g_chatLogIsNoticeTarget = (Notices::SetTarget(&ChatLogNotice), true);
}  // namespace

// ---- construction ----

V3_ChatLogDlg::V3_ChatLogDlg()
    : page_(&listTextEvent_),
      moveHandle_(&dragEvent_, "", 0),
      topSizeHandle_(&sizeEvent_, "", 0),
      rightSizeHandle_(&sizeEvent_, "", 0),
      topButton_(&listStartEvent_, "", 0),
      endButton_(&listEndEvent_, "", 0),
      pinButton_(&pinEvent_, "", 0),
      unpinButton_(&pinEvent_, "", 0) {
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&dragEvent_, &sizeEvent_, &listStartEvent_,
                                                                &listEndEvent_, &pinEvent_, &listTextEvent_})
        EventVisitor::SetOwner(e, this);
    DragControls::Add(*this, moveHandle_);
    WindowLayout& layout = WindowLayout::Instance();
    // The layout's defaults follow the view size: before the view exists (a window built at
    // start-up) nothing is read, so that no default is fixed from an empty view; ApplySettings
    // reads them once the game is entered.
    if (Global::GetInstance().GetViewWidth() > 0) {
        x_ = layout.GetChatLogX();
        y_ = layout.GetChatLogY();
        height_ = layout.GetChatLogHeight();
        width_ = layout.GetChatLogWidth();
    }

    normalBack_.SetSprites("V3_ChatLogBack", true, "V3_ChatLogBackMask");
    darkBack_.SetSprites("V3_ChatLogBack", true, "V3_ChatLogBackMask2");
    scrollColumn_.SetSprites("V3_ChatLogScroll", true, "V3_ChatLogScrollMask");
    upArrow_.SetSprites("V3_BtnSliderUP_N", true, "");
    downArrow_.SetSprites("V3_BtnSliderDN_N", true, "");
    topButton_.SetSprites("V3_BtnSliderHome_N", true, "");
    endButton_.SetSprites("V3_BtnSliderEnd_N", true, "");
    pinButton_.SetSprites("V3_BtnPinOn_N", true, "");
    pinButton_.SetHoverSprites("V3_BtnPinOn_H", true, "");
    unpinButton_.SetSprites("V3_BtnPinOff_N", true, "");
    unpinButton_.SetHoverSprites("V3_BtnPinOff_H", true, "");
    thumb_.SetSprites("V3_VSliderTickA", true, "V3_VSliderTickAMask");
    thumb_.SetRect(UIRect(0, 0, 16, 20));
    page_.SetTooltipTextId(kPageTooltipText);
    page_.SetDownButton(&downArea_);
    page_.SetUpButton(&upArea_);
    page_.SetThumb(&thumb_);

    // Only here is the height cut to whole lines, the bottom kept.
    const int32_t l = LineHeight();
    const int32_t cut = l * (height_ / l);
    y_ += height_ - cut;
    height_ = cut;
    SetLayout(x_, y_, width_, height_);

    for (GameUi* child :
         std::initializer_list<GameUi*>{&scrollColumn_, &upArrow_, &downArrow_, &page_, &moveHandle_, &topSizeHandle_,
                                        &rightSizeHandle_, &topButton_, &endButton_, &pinButton_, &unpinButton_})
        AddChild(child);
    pinned_ = layout.IsChatLogPinned() ? 1 : 0;
    ShowPinState();
    RootBoxUI::GetInstance().AddChild(this);
}

V3_ChatLogDlg::~V3_ChatLogDlg() { DragControls::RemoveWindow(*this); }

V3_ChatLogDlg& V3_ChatLogDlg::GetInstance() {
    static V3_ChatLogDlg window;
    return window;
}

void V3_ChatLogDlg::SetPageClickActions(PageSenderAction pageSender, PageSpeechAction backToSpeech) {
    g_chatLogPageSender.store(pageSender);
    g_chatLogBackToSpeech.store(backToSpeech);
}

int32_t V3_ChatLogDlg::LineHeight() {
    const int32_t l = page_.GetLineHeight();
    return l > 0 ? l : 1;
}

// ---- the message sink ----

void V3_ChatLogDlg::AddMessage(const std::string& sender, const std::string& text, uint32_t colour, bool onScreen,
                               bool lineBreaks) {
    AddMessage(sender, MixedText{{text, false}}, colour, onScreen, lineBreaks);
}

void V3_ChatLogDlg::AddMessage(const std::string& sender, const MixedText& line, uint32_t colour, bool onScreen,
                               bool lineBreaks) {
    if (ChatIgnoreList::Contains(sender)) return;
    const std::string text = JoinPieces(line);
    if (onScreen) ShowScreenMessage(line, colour, kScreenCopyMs, lineBreaks);
    page_.AddText(sender, line, colour, "", true);
    if (CharacterOptions::Instance().GetLogEnabled()) {
        const std::string path = ChatLogFile::CurrentPath();
        if (!path.empty()) ChatLogFile::Append(path, text);
    }
}

void V3_ChatLogDlg::Clear() {
    CriticalSectionLock hold(InterfaceUiLock());
    page_.Clear();
}

void V3_ChatLogDlg::Relayout() {
    CriticalSectionLock hold(InterfaceUiLock());
    page_.Relayout();
}

int V3_ChatLogDlg::ApplySettings(int) {
    CriticalSectionLock hold(InterfaceUiLock());
    // The fonts may have come after the page was built: it measures its lines again.
    page_.Relayout();
    WindowLayout& layout = WindowLayout::Instance();
    pinned_ = layout.IsChatLogPinned() ? 1 : 0;
    ShowPinState();
    x_ = layout.GetChatLogX();
    y_ = layout.GetChatLogY();
    width_ = layout.GetChatLogWidth();
    height_ = layout.GetChatLogHeight();
    // A stored place off the view (a layout saved for a larger view, or edited by hand) is
    // brought back into it, so the window can always be seen and reached.
    const Global& g = Global::GetInstance();
    if (g.GetViewWidth() > 0 && g.GetViewHeight() > 0) {
        if (x_ + width_ > g.GetViewWidth()) x_ = g.GetViewWidth() - width_;
        if (y_ + height_ > g.GetViewHeight()) y_ = g.GetViewHeight() - height_;
        if (x_ < 0) x_ = 0;
        if (y_ < 0) y_ = 0;
    }
    SetLayout(x_, y_, width_, height_);
    Open();
    return 0;
}

void V3_ChatLogDlg::Open() { Show(true, true); }

void V3_ChatLogDlg::Hide() { BoxUi::Hide(); }

// ---- layout and drawing ----

void V3_ChatLogDlg::SetLayout(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t r = x + w, b = y + h;
    const bool pinned = pinned_ != 0;
    SetRect(pinned ? UIRect(x, y, x + kScrollColumn, b) : UIRect(x, y, r, b));
    normalBack_.SetRect(UIRect(x, y, r, b));
    darkBack_.SetRect(UIRect(x, y, r, b));
    moveHandle_.SetButtonRect(pinned ? UIRect() : UIRect(r - 30, y + 15, r - 15, b));
    topSizeHandle_.SetButtonRect(pinned ? UIRect() : UIRect(x + 25, y - 15, r - 15, y + 15));
    rightSizeHandle_.SetButtonRect(pinned ? UIRect() : UIRect(r - 15, y + 15, r + 15, b));
    scrollColumn_.SetRect(UIRect(x, y, x + kScrollColumn, b));
    topButton_.SetButtonRect(UIRect(x, y, x + 20, y + 20));
    upArrow_.SetRect(UIRect(x, y + 20, x + 20, y + 40));
    downArrow_.SetRect(UIRect(x, b - 60, x + 20, b - 40));
    endButton_.SetButtonRect(UIRect(x, b - 40, x + 20, b - 20));
    pinButton_.SetButtonRect(UIRect(x, b - 20, x + 20, b));
    unpinButton_.SetButtonRect(UIRect(x, b - 20, x + 20, b));
    page_.SetLayout(x, y, kScrollColumn, 0, 0, w, h, &upArea_, &downArea_, 20, 40, false, true);
}

void V3_ChatLogDlg::Draw(const DrawParams*) {
    if (!IsVisible()) return;
    if (!CharacterOptions::Instance().GetChatWindow()) {
        Hide();
        return;
    }
    if (moving_ || widthChanging_ || heightChanging_) {
        const UIRect r = PreviewRect();
        SetLayout(r.left, r.top, r.Width(), r.Height());
    }
    {
        ClipParams clip(normalBack_.GetRect());
        GraphUI& back = CharacterOptions::Instance().GetDarkChatLogBg() ? darkBack_ : normalBack_;
        back.Draw(clip.Get());
    }
    ClipParams own(GetRect());
    GameUi::Draw(own.Get());
}

// ---- moving, resizing, pinning ----

void V3_ChatLogDlg::MovedTo(int32_t& nx, int32_t& ny) {
    const UIPoint p = Pointer();
    const int32_t l = LineHeight();
    const int32_t w = width_, h = height_;
    nx = x_ + (p.x - moveStartX_);
    ny = y_ + l * ((p.y - moveStartY_) / l);
    const DockSpan span = MainBarSpan();
    if (span.dock - kSnap < ny + h && ny + h < span.dock + kSnap) {
        if (nx >= span.left && nx + w <= span.right) ny = span.dock - h;
        if (span.left - kSnap < nx && nx < span.left + kSnap) {
            nx = span.left;
            ny = span.dock - h;
        } else if (span.right - kSnap < nx + w && nx + w < span.right + kSnap) {
            nx = span.right - w;
            ny = span.dock - h;
        }
    }
    const Global& g = Global::GetInstance();
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    if (nx + w > g.GetViewWidth()) nx = g.GetViewWidth() - w;
    if (ny + h > g.GetViewHeight()) ny = g.GetViewHeight() - h;
    if (span.barTop && std::abs(*span.barTop - (ny + h)) < kMainBarSnap) ny = *span.barTop - h;
}

int32_t V3_ChatLogDlg::ResizedWidth(int32_t snap) {
    const int32_t viewWidth = Global::GetInstance().GetViewWidth();
    int32_t w = width_ + (Pointer().x - widthStartX_);
    if (w < kMinWidth) w = kMinWidth;
    if (x_ + w >= viewWidth) w = viewWidth - x_;
    const int32_t right = MainBarSpan().right;
    if (std::abs(x_ + w - right) < snap) w = right - x_;
    return w;
}

void V3_ChatLogDlg::ResizedHeight(int32_t& ny, int32_t& nh) {
    const int32_t l = LineHeight();
    const int32_t d = l * ((Pointer().y - heightStartY_) / l);
    nh = height_ - d;
    ny = y_ + d;
    if (nh < kMinHeight) {
        ny -= kMinHeight - nh;
        nh = kMinHeight;
    }
    if (ny < 0) ny = 0;
    const int32_t viewHeight = Global::GetInstance().GetViewHeight();
    if (ny + nh > viewHeight) ny = viewHeight - nh;
}

UIRect V3_ChatLogDlg::PreviewRect() {
    int32_t x = x_, y = y_, w = width_, h = height_;
    if (moving_)
        MovedTo(x, y);
    else if (widthChanging_)
        w = ResizedWidth(kSnap);
    else if (heightChanging_)
        ResizedHeight(y, h);
    return UIRect(x, y, x + w, y + h);
}

bool V3_ChatLogDlg::BeginMove(UIPoint pressed) {
    if (!CharacterOptions::Instance().GetCustomizableInterfaces()) return false;
    if (moving_ || widthChanging_ || heightChanging_ || pinned_) return false;
    moving_ = 1;
    moveStartX_ = pressed.x;
    moveStartY_ = pressed.y;
    RootBoxUI::GetInstance().SetMouseCapture(&moveHandle_);
    WindowLayout::SetWindowMoving(true);
    return true;
}

void V3_ChatLogDlg::EndInteraction() {
    SetLayout(x_, y_, width_, height_);
    WindowLayout::Instance().SetChatLogRect(x_, y_, width_, height_);
    WindowLayout::SetWindowMoving(false);
    RootBoxUI::GetInstance().SetMouseCapture(nullptr);
}

void V3_ChatLogDlg::EndMove() {
    if (!moving_) return;
    MovedTo(x_, y_);
    moving_ = 0;
    EndInteraction();
}

bool V3_ChatLogDlg::BeginResize(UIPoint p) {
    if (moving_ || widthChanging_ || heightChanging_ || pinned_) return false;
    const int32_t r = x_ + width_;
    if (r - kSnap < p.x && p.x <= r) {
        widthChanging_ = 1;
        widthStartX_ = p.x;
        RootBoxUI::GetInstance().SetMouseCapture(&rightSizeHandle_);
    } else if (y_ < p.y && p.y <= y_ + kSnap) {
        heightChanging_ = 1;
        heightStartY_ = p.y;
        RootBoxUI::GetInstance().SetMouseCapture(&topSizeHandle_);
    } else {
        return false;
    }
    WindowLayout::SetWindowMoving(true);
    return true;
}

void V3_ChatLogDlg::EndResize() {
    const bool widthChanged = widthChanging_ != 0;
    if (widthChanging_) {
        width_ = ResizedWidth(kMainBarSnap);
        widthChanging_ = 0;
    } else if (heightChanging_) {
        ResizedHeight(y_, height_);
        heightChanging_ = 0;
    } else {
        return;
    }
    const Global& g = Global::GetInstance();
    if (x_ < 0) x_ = 0;
    if (y_ < 0) y_ = 0;
    if (x_ + width_ > g.GetViewWidth()) x_ = g.GetViewWidth() - width_;
    if (y_ + height_ > g.GetViewHeight()) y_ = g.GetViewHeight() - height_;
    EndInteraction();
    // The page wraps to the width it now has: before the final layout it would still have the
    // width of the last preview (or the old one, when no frame came between).
    if (widthChanged) page_.Rewrap();
}

void V3_ChatLogDlg::ShowPinState() {
    if (pinned_) {
        pinButton_.Unhide();
        unpinButton_.GameUi::Hide();
    } else {
        unpinButton_.Unhide();
        pinButton_.GameUi::Hide();
    }
}

void V3_ChatLogDlg::TogglePin() {
    pinned_ = 1 - pinned_;
    ShowPinState();
    WindowLayout::Instance().SetChatLogPinned(pinned_ != 0);
    SetLayout(x_, y_, width_, height_);
}

// ---- events ----

void V3_ChatLogDlg::DragEvent::LeftClicked() {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->EndMove();
}
void V3_ChatLogDlg::DragEvent::LeftPressed(int x, int y) {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->BeginMove({x, y});
}
void V3_ChatLogDlg::SizeEvent::LeftClicked() {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->EndResize();
}
void V3_ChatLogDlg::SizeEvent::LeftPressed(int x, int y) {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->BeginResize({x, y});
}
void V3_ChatLogDlg::ListStartEvent::LeftClicked() {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->Page().SetPosition(0);
}
void V3_ChatLogDlg::ListEndEvent::LeftClicked() {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->Page().SetPosition(-1);
}
void V3_ChatLogDlg::PinEvent::LeftClicked() {
    if (V3_ChatLogDlg* w = ChatLogOwner(this)) w->TogglePin();
}
void V3_ChatLogDlg::ListTextEvent::LeftDoubleClicked() {
    V3_ChatLogDlg* w = ChatLogOwner(this);
    if (!w) return;
    const std::string sender = w->Page().GetClickedSender();
    if (sender.empty()) return;
    if (const PageSenderAction page = g_chatLogPageSender.load()) page(sender);
}
void V3_ChatLogDlg::ListTextEvent::RightClicked() {
    if (const PageSpeechAction speech = g_chatLogBackToSpeech.load()) speech();
}

// ---- on-screen copies ----

TemplateList<TimedText>& ChatScreenCopies() {
    // The copies still queued at exit go with the list.
    struct Copies : TemplateList<TimedText> {
        ~Copies() {
            TemplateListWalk<TimedText> hold(*this);
            DeleteAllLocked(*this);
        }
    };
    static Copies copies;
    return copies;
}

namespace {
void QueueScreenCopy(std::string_view text, uint32_t colour, uint32_t durationMs, bool lineBreaks,
                     TimedText::Kind kind) {
    TemplateList<TimedText>& list = ChatScreenCopies();
    TemplateListWalk<TimedText> hold(list);
    if (V3_ChatLogDlg::GetInstance().IsVisible()) {
        DeleteAllLocked(list);
        return;
    }
    auto* copy = new TimedText;
    copy->Set(text, colour, durationMs, lineBreaks, kScreenCopyWrapWidth, kind);
    list.AddToTail(copy);
    while (static_cast<size_t>(list.GetCount()) > kMaxScreenCopies) {
        list.Reset();
        list.DeleteCurrent();
    }
}
}  // namespace

void ShowScreenMessage(const std::string& text, uint32_t colour, uint32_t durationMs, bool lineBreaks) {
    QueueScreenCopy(text, colour, durationMs, lineBreaks, TimedText::Kind::Tagged);
}

void ShowScreenMessage(const MixedText& line, uint32_t colour, uint32_t durationMs, bool lineBreaks) {
    if (HasLiteralPiece(line))
        QueueScreenCopy(EncodeMixedText(line), colour, durationMs, lineBreaks, TimedText::Kind::Mixed);
    else
        QueueScreenCopy(JoinPieces(line), colour, durationMs, lineBreaks, TimedText::Kind::Tagged);
}

void DeleteAllScreenCopies() {
    TemplateList<TimedText>& list = ChatScreenCopies();
    TemplateListWalk<TimedText> hold(list);
    DeleteAllLocked(list);
}

// ---- localized texts with player text ----

MixedText FillLiteral(std::string_view text, std::initializer_list<std::string_view> args) {
    // The conversions are found by filling them with marks no localized text holds.
    std::string own(text);
    for (char& c : own)
        if (c == '\x01') c = ' ';
    std::vector<std::string_view> marks(args.size(), std::string_view("\x01"));
    std::string marked;
    switch (marks.size()) {
        case 0: marked = FillPlaceholders(own, {}); break;
        case 1: marked = FillPlaceholders(own, {marks[0]}); break;
        case 2: marked = FillPlaceholders(own, {marks[0], marks[1]}); break;
        default: marked = FillPlaceholders(own, {marks[0], marks[1], marks[2]}); break;
    }
    MixedText out;
    auto arg = args.begin();
    size_t start = 0;
    for (size_t i = 0; i <= marked.size(); ++i) {
        if (i < marked.size() && marked[i] != '\x01') continue;
        if (i > start) out.push_back({marked.substr(start, i - start), false});
        if (i < marked.size() && arg != args.end()) {
            if (!arg->empty()) out.push_back({std::string(*arg), true});
            ++arg;
        }
        start = i + 1;
    }
    return out;
}

// ---- the chat log file ----

namespace ChatLogFile {
namespace {
std::atomic<std::time_t (*)()> g_timeSource{nullptr};

std::mutex& FileLock(const std::string& path) {
    static std::mutex registry;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> hold(registry);
    std::unique_ptr<std::mutex>& lock = locks[path];
    if (!lock) lock = std::make_unique<std::mutex>();
    return *lock;
}
}  // namespace

void SetTimeSource(std::time_t (*source)()) { g_timeSource.store(source); }

std::string FormatLine(std::time_t when, std::string_view text) {
    std::tm t{};
    std::string line;
    if (localtime_r(&when, &t))
        line = FormatString("%02u/%02u/%u %02u:%02u:%02u-- ", unsigned(t.tm_mon + 1), unsigned(t.tm_mday),
                            unsigned(t.tm_year + 1900), unsigned(t.tm_hour), unsigned(t.tm_min), unsigned(t.tm_sec));
    // The text as it stands, but for the two bytes that end a line: a CR or LF inside a text
    // would start a line of its own, stamp and all, so each is written as a blank. The file is for
    // a person to read with any editor: UTF-8, where the game's texts are its code page.
    std::string body(text);
    for (char& c : body)
        if (c == '\r' || c == '\n') c = ' ';
    line += qyx::platform::Cp1252ToUtf8(body);
    line += "\r\n";
    return line;
}

bool Append(const std::string& path, std::string_view text) {
    std::time_t (*source)() = g_timeSource.load();
    const std::string line = FormatLine(source ? source() : std::time(nullptr), text);
    std::lock_guard<std::mutex> hold(FileLock(path));
    // Opened as the trace log is: never through a link at its name, never waiting on a FIFO, a
    // regular file only (0600 when new).
    const int fd = qyx::platform::OpenRegularFileForAppend(path.c_str(), 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return ok;
}

std::string CurrentPath() {
    // The name is a text of the game's code page (the settings window shows and edits it); the
    // file system's names are UTF-8. Checked as it is written to disk.
    const std::string name = qyx::platform::Cp1252ToUtf8(CharacterOptions::Instance().GetLogFileName());
    if (!IsSafePathComponent(name)) return {};
    return UserSettings::Instance().GetLogPath(name);
}
}  // namespace ChatLogFile
