// The chat window. What every chat path asks of it: the ignore set (names whose chat is hidden,
// compared without regard to ASCII letter case) and the reply target (where a ".r" line goes).
// Both are guarded by the UI lock; every operation takes it itself, so any thread may call them.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "Interface/HudWindows.h"

class V3_ChatDlg : public LayoutWindow {
public:
    static constexpr uint32_t kReplyTargetColour = 0x0000FF;
    static constexpr int kReplyTargetText = 1373;

    static V3_ChatDlg& GetInstance();

    // Under the UI lock: whether the name is ignored, letter case ignored.
    bool IsIgnored(const std::string& name);
    // The user list's ignore toggle: adds the name unless it is the own character's (any letter
    // case) or already there; answers whether it was added.
    bool AddIgnored(const std::string& name);
    void RemoveIgnored(const std::string& name);
    void ClearIgnored();
    std::vector<std::string> GetIgnored();

    // A new reply target: when it differs (letter case counts) from the current one the chat log
    // shows text 1373 with the old and the new name, then the name is stored.
    void SetReplyTarget(const std::string& name);
    std::string GetReplyTarget();

    // Under the UI lock reloads the ignore list and the channel settings.
    void LoadSettings();

private:
    V3_ChatDlg();

    struct CaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::set<std::string, CaseLess> ignored_;
    std::string replyTarget_;
};
