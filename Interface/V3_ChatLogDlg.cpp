#include "Interface/V3_ChatLogDlg.h"

#include "sprites/TimedText.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {
constexpr size_t kMaxScreenCopies = 5;
constexpr int32_t kScreenCopyWrapWidth = 483;

// Deletes every copy; the caller holds the list's lock.
void DeleteAllLocked(TemplateList<TimedText>& list) {
    for (list.Reset(); list.GetObject(); list.Reset()) list.DeleteCurrent();
}
}  // namespace

V3_ChatLogDlg::V3_ChatLogDlg() : LayoutWindow(WindowLayout::kDefaultChatLogWidth, WindowLayout::kDefaultChatLogHeight) {
    Attach();
}

V3_ChatLogDlg& V3_ChatLogDlg::GetInstance() {
    static V3_ChatLogDlg window;
    return window;
}

void V3_ChatLogDlg::ApplySettings(int) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    WindowLayout& layout = WindowLayout::Instance();
    pinned_ = layout.IsChatLogPinned();
    Place(layout.GetChatLogX(), layout.GetChatLogY(), layout.GetChatLogWidth(), layout.GetChatLogHeight());
    Show(false, false);
}

V3_ChatDlg::V3_ChatDlg() : LayoutWindow(780, 450) { Attach(); }

V3_ChatDlg& V3_ChatDlg::GetInstance() {
    static V3_ChatDlg window;
    return window;
}

// The ignore list and the channels live in the save game, which the chat window reads once it is
// part of the program.
void V3_ChatDlg::LoadSettings() {}

void V3_ChatLogDlg::SetIgnoreCheck(std::function<bool(const std::string&)> isIgnored) {
    std::lock_guard<std::mutex> l(mutex_);
    isIgnored_ = std::move(isIgnored);
}

bool V3_ChatLogDlg::IsIgnored(const std::string& sender) const {
    std::function<bool(const std::string&)> check;
    {
        std::lock_guard<std::mutex> l(mutex_);
        check = isIgnored_;
    }
    return !sender.empty() && check && check(sender);
}

void V3_ChatLogDlg::AddMessage(const std::string& sender, const std::string& text, uint32_t colour, bool onScreen,
                               bool lineBreaks) {
    if (IsIgnored(sender)) return;
    if (onScreen) ShowScreenMessage(text, colour, kScreenCopyMs, lineBreaks);
    std::lock_guard<std::mutex> l(mutex_);
    lines_.push_back(Line{sender, text, colour});
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

void V3_ChatLogDlg::Clear() {
    std::lock_guard<std::mutex> l(mutex_);
    lines_.clear();
}

std::vector<V3_ChatLogDlg::Line> V3_ChatLogDlg::GetLines() const {
    std::lock_guard<std::mutex> l(mutex_);
    return {lines_.begin(), lines_.end()};
}

TemplateList<TimedText>& ChatScreenCopies() {
    static TemplateList<TimedText> copies;
    return copies;
}

void ShowScreenMessage(const std::string& text, uint32_t colour, uint32_t durationMs, bool lineBreaks) {
    TemplateList<TimedText>& list = ChatScreenCopies();
    TemplateListWalk<TimedText> hold(list);
    if (V3_ChatLogDlg::GetInstance().IsVisible()) {
        DeleteAllLocked(list);
        return;
    }
    auto* copy = new TimedText;
    copy->Set(text, colour, durationMs, lineBreaks, kScreenCopyWrapWidth);
    list.AddToTail(copy);
    while (static_cast<size_t>(list.GetCount()) > kMaxScreenCopies) {
        list.Reset();
        list.DeleteCurrent();
    }
}

void DeleteAllScreenCopies() {
    TemplateList<TimedText>& list = ChatScreenCopies();
    TemplateListWalk<TimedText> hold(list);
    DeleteAllLocked(list);
}
