// The launcher's rules page: before the first connection the player reads and accepts the rules
// of the game; accepting is stored in the settings and resumes the connection that asked for it.
#include <algorithm>

#include "core/UserSettings.h"
#include "launcher/Pregame.h"

namespace pregame {

namespace {

constexpr uint32_t kRulesTitleColour = 0x7AC2E2;
constexpr uint32_t kLineColour = 0xA4C8D8;
constexpr uint32_t kMissingColour = 0x6478F0;
constexpr uint32_t kRulesBoxFill = 0x0C0F11;
constexpr uint32_t kRulesBoxFrame = 0x2C4B5C;
constexpr int kLineHeight = 16;

int ClampScroll(int64_t scroll, int lineCount, int visible) {
    return static_cast<int>(std::clamp<int64_t>(scroll, 0, std::max(0, lineCount - visible)));
}

}  // namespace

void AddRulesText(WordWrap& wrap, const std::string& text) {
    std::string line;
    auto finish = [&] {
        // An empty line separates paragraphs; the lines of a paragraph flow together.
        wrap.AddText(line.empty() ? "<>" : line);
        line.clear();
    };
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            finish();
            continue;
        }
        line.push_back(c);
    }
    if (!line.empty()) finish();
}

void LoadRulesText(Screen& s) {
    const bool french = UserSettings::Instance().GetGameLanguage() == 1;
    const std::string name = french ? kRulesFileFrench : kRulesFileEnglish;
    const std::string path = s.installFile ? s.installFile(name) : UserSettings::Instance().GetInstallFilePath(name);
    s.rulesWrap = WordWrap();
    AddRulesText(s.rulesWrap, ReadTextFile(path));
    s.rulesWrapped = false;
    s.rulesScroll = 0;
    s.rulesAccepted = false;
    s.page = 3;
}

void DrawRulesPage(Screen& s) {
    Ui& ui = s.ui;
    const int W = s.width, H = s.height;
    const int pw = std::min(W - 20, 640), ph = std::min(H - 20, 440);
    const int px = (W - pw) / 2, py = std::max(((H - ph) / 5) * 2, 10);
    ui.FillPanel(px, py, pw, ph);
    const std::string title = Text(1427);
    ui.DrawText(px + (pw - ui.TextWidth(ui.fonts.title, title)) / 2, py + 14, title, kRulesTitleColour, ui.fonts.title);

    const int bx = px + 26, by = py + 50, bw = pw - 82, bh = ph - 150;
    if (!s.rulesWrapped) {
        s.rulesWrap.WrapToWidth(pw - 102, ui.fonts.label, false);
        s.rulesWrapped = true;
    }
    ui.DrawRect(bx, by, bw, bh, kRulesBoxFill, 255);
    ui.DrawFrame(bx, by, bw, bh, kRulesBoxFrame, 1);

    const int n = static_cast<int>(std::min<uint32_t>(s.rulesWrap.GetLineCount(), INT32_MAX / 2));
    const int v = std::max(0, (bh - 12) / kLineHeight);
    if (ui.wheel != 0 && ui.mouseX >= bx && ui.mouseX < bx + bw + 30 && ui.mouseY >= by && ui.mouseY < by + bh) {
        s.rulesScroll = ClampScroll(int64_t(s.rulesScroll) - 3 * int64_t(ui.wheel), n, v);
        ui.wheel = 0;
    }
    s.rulesScroll = ClampScroll(s.rulesScroll, n, v);
    const std::vector<std::string>& lines = s.rulesWrap.GetLines();
    for (int i = 0; i < v && s.rulesScroll + i < n; ++i)
        ui.DrawText(bx + 10, by + 6 + kLineHeight * i, lines[size_t(s.rulesScroll + i)], kLineColour, ui.fonts.label);
    // The English name whatever the language: the file to look for is named in the box.
    if (n == 0) ui.DrawText(bx + 10, by + 6, kRulesFileEnglish, kMissingColour, ui.fonts.label);

    bool up = ui.Button(bx + bw + 6, by, 24, 24, "^", true, false);
    if (!up && ui.key == kKeyUp) {
        up = true;
        ui.key = 0;
    }
    bool down = ui.Button(bx + bw + 6, by + bh - 24, 24, 24, "v", true, false);
    if (!down && ui.key == kKeyDown) {
        down = true;
        ui.key = 0;
    }
    if (up) s.rulesScroll = ClampScroll(int64_t(s.rulesScroll) + 1 - v, n, v);
    if (down) s.rulesScroll = ClampScroll(int64_t(s.rulesScroll) + v - 1, n, v);

    if (ui.CheckBox(bx, by + bh + 14, Text(1428), s.rulesAccepted, true) && s.trace)
        s.trace(s.rulesAccepted ? "built-in launcher: rules box ticked" : "built-in launcher: rules box cleared");
    if (ui.Button(px + pw / 2 - 150, by + bh + 46, 140, 30, Text(1433), s.rulesAccepted, true)) {
        UserSettings::Instance().SetAcceptedRules(true);
        if (s.trace) s.trace("built-in launcher: rules accepted");
        s.page = 1;
        if (s.resumeAfterRules) {
            s.resumeAfterRules = false;
            ChooseServer(s);
        }
        return;
    }
    if (ui.Button(px + pw / 2 + 10, by + bh + 46, 140, 30, Text(1429), true, false) || BackArrow(s)) {
        s.resumeAfterRules = false;
        s.page = 0;
    }
}

}  // namespace pregame
