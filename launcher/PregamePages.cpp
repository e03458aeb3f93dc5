// The launcher's main menu, its options record, the update status line and the two scrolling
// text pages.
#include <algorithm>
#include <cstdio>

#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "core/Version.h"
#include "display/TextFont.h"
#include "launcher/Pregame.h"

namespace pregame {

// ---- the main page ----

void DrawMainPage(Screen& s) {
    Ui& ui = s.ui;
    int bw = s.buttonSprite && s.buttonSprite->IsLoaded() ? s.buttonSprite->GetWidth() : 0;
    if (bw == 0) bw = 160;
    const int px = (s.width - (bw + 80)) / 2;
    const int py = ((s.height - 205) / 5) * 2;
    ui.FillPanel(px, py, bw + 80, 205);

    const UpdateStatus status = s.update.status ? s.update.status() : UpdateStatus{kUpdateNotConfigured};
    const bool busy = UpdateBlocksPlay(s.update, status);
    static constexpr int kEntries[5] = {2, 8, 3, 5, 6};
    for (int i = 0; i < 5; ++i) {
        const int id = kEntries[i];
        const int x = px + 40, y = py + 32 + 29 * i;
        const bool enabled = i != 0 || !busy;
        const char m = LocalizedTextTable::GetMnemonic(id);
        const bool mnemonic =
            enabled && ui.key != 0 && m != 0 && ui.key == static_cast<uint8_t>(ToLower(std::string(1, m))[0]);
        const bool clicked = ui.SpriteButton(x, y, Text(id), enabled, &s.drawParams);
        bool chosen = clicked || mnemonic;
        if (!clicked && !mnemonic && i == 0 && enabled && ui.key == kKeyEnter) {
            ui.key = 0;
            chosen = true;
        }
        if (!chosen) continue;
        if (mnemonic) ui.key = 0;
        switch (i) {
            case 0: OpenLoginPage(s); break;
            case 1:
                LoadOptions(s.options);
                s.resolutionScroll = s.options.resolution - 2;
                s.page = 2;
                break;
            case 2: OpenTextPage(s, 4); break;
            case 3: OpenTextPage(s, 5); break;
            case 4: s.result = 2; break;
        }
    }
    if (ui.key == kKeyEscape) {
        ui.key = 0;
        s.result = 2;
    }
}

// ---- the options record ----

Options DefaultOptions() { return Options{}; }

void LoadOptions(Options& o) {
    const UserSettings& u = UserSettings::Instance();
    o.connectMusicOff = u.GetGameConnectMusicOff();
    o.notificationArea = u.GetNotificationArea();
    o.skipIntro = u.GetSkipIntro();
    o.blockDpi = u.GetBlockDpi();
    o.play64Bits = u.GetPlay64Bits();
    o.checkUpdates = u.GetCheckUpdates();
    o.language = u.GetGameLanguage();
    o.fontName = u.GetFontName();
    if (o.fontName.empty()) o.fontName = "QYX BrackwellV2";
    o.fullScreen = u.GetGameWindowedFs();
    o.resolution = u.GetGameResolution();
    for (int i = 0; i < kHotkeyFlags; ++i) o.hotkeyEnabled[size_t(i)] = u.IsHotkeyEnabled(i);
    o.chatColours = u.GetColors();
    o.editedColour = -1;
}

void SaveOptions(const Options& o, const std::function<void()>& reloadTexts) {
    UserSettings& u = UserSettings::Instance();
    u.SetGameConnectMusicOff(o.connectMusicOff);
    u.SetNotificationArea(o.notificationArea);
    u.SetSkipIntro(o.skipIntro);
    u.SetBlockDpi(o.blockDpi);
    u.SetPlay64Bits(o.play64Bits);
    u.SetCheckUpdates(o.checkUpdates);
    u.SetFontName(o.fontName);
    u.SetGameWindowed(!o.fullScreen);
    u.SetGameWindowedFs(o.fullScreen);
    u.SetGameResolution(o.resolution);
    for (int i = 0; i < kHotkeyFlags; ++i) u.SetHotkeyEnabled(i, o.hotkeyEnabled[size_t(i)]);
    u.SetColors(o.chatColours);
    if (o.language != u.GetGameLanguage()) {
        u.SetGameLanguage(o.language);
        if (reloadTexts)
            reloadTexts();
        else
            LocalizedTextTable::Reload();
    }
}

void ResetOptions(Options& o) {
    o = DefaultOptions();
    o.language = UserSettings::Instance().GetGameLanguage();
    o.hotkeyEnabled.fill(true);
    o.chatColours = UserSettings::DefaultColors();
}

std::string KeyName(uint8_t key) {
    const uint8_t c = key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
    return std::string("CTRL + ") + static_cast<char>(c);
}

std::string ColourText(uint32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%06lX", static_cast<unsigned long>(c & 0xFFFFFF));
    return buffer;
}

// ---- the update status line ----

void DrawUpdateStatus(Screen& s) {
    Ui& ui = s.ui;
    const UpdateStatus v = s.update.status ? s.update.status() : UpdateStatus{kUpdateNotConfigured};
    const int W = s.width, H = s.height;
    const int y0 = H - 48;
    uint32_t textColour = 0x7A98A8;
    std::string text, label;
    switch (v.state) {
        case 0:
            if (s.update.patcherConfigured && s.update.patcherConfigured()) label = Text(1460);
            break;
        case 3: text = Text(1457); break;
        case 4: {
            // In unsigned 64-bit arithmetic as the counters are kept; negative counters read as 0.
            const uint64_t done = v.bytesDone > 0 ? uint64_t(v.bytesDone) : 0;
            const uint64_t total = v.bytesTotal > 0 ? uint64_t(v.bytesTotal) : 0;
            const uint64_t percent = total == 0 ? 0 : done * 100 / total;
            text = UpdatingFilesText(v.fileIndex, v.fileCount, static_cast<long long>(percent));
            textColour = 0x7AC2E2;
            break;
        }
        case 5:
            // No copy is offered: it would run with the same rights. The message says who can
            // write the folder and how to run the update as that user.
            text = Text(1461);
            if (!v.message.empty()) text += " (" + v.message + ")";
            textColour = 0x7AC2E2;
            break;
        case 6:
            text = Text(1464);
            textColour = 0x7AC2E2;
            break;
        case 7: text = Text(1459); break;
        case 8:
            text = Text(1463);
            textColour = 0x7AC2E2;
            break;
        case 9:
            text = Text(1465) + " " + v.message;
            textColour = 0x6478F0;
            label = Text(1405);
            break;
        default: return;
    }
    if (v.state == 8 && !s.restartRequested) {
        s.restartRequested = true;  // tried once per screen
        if (s.update.restartProgram && s.update.restartProgram()) s.result = 2;
    }
    if (v.state == 3 || v.state == 4 || v.state == 6) {
        const int bw = std::min(W - 80, 460);
        const int bx = (W - bw) / 2, by = y0 - 22;
        ui.DrawRect(bx, by, bw, 12, colour::kPanel, 220);
        ui.DrawFrame(bx - 1, by - 1, bw + 2, 14, colour::kPanelOuter, 1);
        if (v.state == 4 && v.bytesTotal > 0) {
            const double share = std::max(0.0, static_cast<double>(v.bytesDone) / static_cast<double>(v.bytesTotal));
            const int fill = static_cast<int>(std::min(static_cast<double>(bw - 2), (bw - 2) * share));
            ui.DrawRect(bx + 1, by + 1, fill, 10, 0x7AC2E2, 255);
        } else {
            const int seg = bw / 5;
            const int period = bw + seg - 2;
            if (period > 0) {
                const uint64_t now = s.loop.nowMs ? s.loop.nowMs() : 0;
                const int t = static_cast<int>((now / 4) % static_cast<uint64_t>(period)) - seg;
                const int start = std::max(t, 0), end = std::min(seg + t, bw - 2);
                if (start < end) ui.DrawRect(bx + start + 1, by + 1, end - start, 10, 0x7AC2E2, 200);
            }
        }
    }
    const int buttonW = label.empty() ? 0 : std::max(ui.TextWidth(ui.fonts.button, label) + 24, 110);
    const int textW = text.empty() ? 0 : ui.TextWidth(ui.fonts.label, text);
    const int gap = !label.empty() && !text.empty() ? 12 : 0;
    const int x0 = (W - (textW + gap + buttonW)) / 2;
    if (!text.empty()) ui.DrawText(x0, y0 + 4, text, textColour, ui.fonts.label);
    if (label.empty() || !ui.Button(x0 + textW + gap, y0, buttonW, 22, label, true, false)) return;
    std::string folder = v.folder;
    if (v.state == 0) {
        const UserSettings& u = UserSettings::Instance();
        folder = u.GetServerFolder(u.GetAccountServerName());
    }
    if (s.update.startCheck) s.update.startCheck(folder, {});
}

// ---- the scrolling text pages ----

void AddParagraph(WordWrap& wrap, const std::string& text) {
    wrap.AddText(text);
    wrap.AddText("<>");
    wrap.AddText("<>");
}

void OpenTextPage(Screen& s, int page) {
    s.textPageWrap = WordWrap();
    if (page == 4) {
        for (int id : {45, 46, 47, 92, 93}) AddParagraph(s.textPageWrap, Text(id));
    } else {
        AddParagraph(s.textPageWrap, GetVersionLabel(Text(9)));
        for (int id : {736, 755, 783, 786, 787}) AddParagraph(s.textPageWrap, Text(id));
    }
    s.textPageWrap.WrapToWidth(520, s.ui.fonts.scrolling, false);
    s.textPageScroll = -1;
    s.page = page;
}

void DrawTextPage(Screen& s) {
    Ui& ui = s.ui;
    const int W = s.width, H = s.height;
    const int pw = std::min(W - 20, 600), ph = std::min(H - 60, 480);
    const int px = (W - pw) / 2, py = (H - ph) / 2;
    ui.FillPanel(px, py, pw, ph);
    const std::string title = Text(s.page == 4 ? 688 : 689);
    ui.DrawText((W - ui.TextWidth(ui.fonts.title, title)) / 2, 20, title, 0xFFFFFF, ui.fonts.title);
    const int n = static_cast<int>(s.textPageWrap.GetLineCount());
    const int restart = (py + ph) * 2 - 60;
    if (s.textPageScroll == -1)
        s.textPageScroll = restart;
    else
        s.textPageScroll -= 2;
    if (s.textPageScroll / 2 + n * 20 < py) s.textPageScroll = restart;
    for (int i = 0; i < n; ++i) {
        const int ly = s.textPageScroll / 2 + i * 20;
        if (!(py + 10 < ly && ly < py + ph - 30)) continue;
        const std::string line = s.textPageWrap.GetLine(static_cast<uint32_t>(i));
        ui.DrawText((pw - ui.TextWidth(ui.fonts.scrolling, line)) / 2 + px, ly, line, 0xFFFFFF, ui.fonts.scrolling);
    }
    if (BackArrow(s)) {
        s.page = 0;
    } else if (ui.key == kKeyEnter || ui.key == kKeySpace) {
        ui.key = 0;
        s.page = 0;
    } else if (ui.TakeClick(px, py, pw, ph)) {
        s.page = 0;
    }
}

}  // namespace pregame
