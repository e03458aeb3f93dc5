#include "Interface/V3_ChatDlg.h"

#include "Interface/V3_ChatLogDlg.h"
#include "core/LocalizedTextTable.h"
#include "game/GameFlow.h"
#include "ui/RootBoxUI.h"

namespace {
unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

CriticalSectionWrapper& UiLock() { return RootBoxUI::GetInstance().GetLock(); }
}  // namespace

bool V3_ChatDlg::CaseLess::operator()(const std::string& a, const std::string& b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i])), y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

V3_ChatDlg::V3_ChatDlg() : LayoutWindow(780, 450) { Attach(); }

V3_ChatDlg& V3_ChatDlg::GetInstance() {
    static V3_ChatDlg window;
    return window;
}

bool V3_ChatDlg::IsIgnored(const std::string& name) {
    CriticalSectionLock hold(UiLock());
    return ignored_.count(name) != 0;
}

bool V3_ChatDlg::AddIgnored(const std::string& name) {
    const std::string own = GetChosenCharacterName();
    CriticalSectionLock hold(UiLock());
    if (!CaseLess()(name, own) && !CaseLess()(own, name)) return false;
    return ignored_.insert(name).second;
}

void V3_ChatDlg::RemoveIgnored(const std::string& name) {
    CriticalSectionLock hold(UiLock());
    ignored_.erase(name);
}

void V3_ChatDlg::ClearIgnored() {
    CriticalSectionLock hold(UiLock());
    ignored_.clear();
}

std::vector<std::string> V3_ChatDlg::GetIgnored() {
    CriticalSectionLock hold(UiLock());
    return {ignored_.begin(), ignored_.end()};
}

void V3_ChatDlg::SetReplyTarget(const std::string& name) {
    CriticalSectionLock hold(UiLock());
    if (name == replyTarget_) return;
    // The text's placeholders are filled here: a name is never read as a format.
    const MixedText line = FillLiteral(LocalizedTextTable::Get(kReplyTargetText), {replyTarget_, name});
    V3_ChatLogDlg::GetInstance().AddMessage("", line, kReplyTargetColour, true, false);
    replyTarget_ = name;
}

std::string V3_ChatDlg::GetReplyTarget() {
    CriticalSectionLock hold(UiLock());
    return replyTarget_;
}

// The channels and the saved ignore list come with the chat window's own settings.
void V3_ChatDlg::LoadSettings() {}
