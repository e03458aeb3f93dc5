// The launcher's options page: general switches, language, game font, window shortcuts, display
// mode and resolution, and the chat colours. Every control edits the options record; nothing
// reaches the settings before Save, and Back drops the changes.
#include <algorithm>

#include "core/UserSettings.h"
#include "launcher/Pregame.h"
#include "launcher/SiteRequests.h"  // ReadDecimal

namespace pregame {

const char* const kLanguageNames[kLanguageCount] = {
    "English",
    "Fran\xE7"
    "ais",
    "Deutsch",
    "Portugu\xEA"
    "s (Brasil)",
    "Espa\xF1ol (Latinoam\xE9rica)",
};
const char* const kFontNames[kFontChoices] = {"QYX BrackwellV2", "Verdana", "Tahoma", "Arial"};
const char* const kResolutionNames[kResolutionCount] = {
    "640 x 480 (VGA)",   "800 x 600 (SVGA)",     "1024 x 768 (XGA)",     "1152 x 864 (XGA+)",     "1280 x 720 (HD)",
    "1280 x 800 (WXGA)", "1280 x 960 (SXGA-)",   "1280 x 1024 (SXGA)",   "1366 x 768 (WXGA)",     "1440 x 900 (WXGA+)",
    "1600 x 900 (HD+)",  "1600 x 1200 (UXGA)",   "1680 x 1050 (WSXGA+)", "1920 x 1080 (Full HD)", "1920 x 1200 (WUXGA)",
    "2048 x 1080 (2K)",  "2560 x 1080 (UW-FHD)", "2560 x 1440 (QHD)",    "2560 x 1600 (WQXGA)",
};

namespace {

constexpr uint32_t kOptionsTitleColour = 0x7AC2E2;
constexpr uint32_t kCaptionColour = 0x7A98A8;
constexpr uint32_t kFontNameColour = 0xA3DCF3;
constexpr uint32_t kColourTextColour = 0xA4C8D8;
constexpr uint32_t kOptionsBoxFill = 0x0C0F11;
constexpr uint32_t kOptionsBoxFrame = 0x2C4B5C;
constexpr uint32_t kSelectedBar = 0x1B2F3A;
constexpr int kLastResolutionScroll = kResolutionCount - 5;

bool InsideOptionsBox(const Ui& ui, int x, int y, int w, int h) {
    return ui.mouseX >= x && ui.mouseX < x + w && ui.mouseY >= y && ui.mouseY < y + h;
}

// The last of the font names that equals the name exactly, 0 when none does.
int FontIndex(const std::string& name) {
    int index = 0;
    for (int i = 0; i < kFontChoices; ++i)
        if (name == kFontNames[i]) index = i;
    return index;
}

void OpenColourEditor(Screen& s, int index) {
    const std::vector<uint32_t>& colours = s.options.chatColours;
    const uint32_t c = index < 0 || static_cast<size_t>(index) >= colours.size() ? 0xFFFFFFu : colours[size_t(index)];
    s.colourEditorOpen = true;
    s.colourEditTarget = index;
    s.colourPartTexts = {std::to_string(c & 0xFF), std::to_string((c >> 8) & 0xFF), std::to_string((c >> 16) & 0xFF)};
    s.ui.focus = 20;
}

void DrawColumnOne(Screen& s, int c1, int t, int cw) {
    Ui& ui = s.ui;
    Options& o = s.options;
    ui.GroupBox(c1, t, cw, 134, Text(1409));
    bool* switches[6] = {&o.connectMusicOff, &o.notificationArea, &o.skipIntro,
                         &o.blockDpi,        &o.play64Bits,       &o.checkUpdates};
    for (int k = 0; k < 6; ++k) ui.CheckBox(c1 + 10, t + 10 + 20 * k, Text(1420 + k), *switches[k], true);

    ui.GroupBox(c1, t + 148, cw, 114, Text(1410));
    for (int k = 0; k < kLanguageCount; ++k)
        if (ui.RadioButton(c1 + 10, t + 158 + 20 * k, kLanguageNames[k], o.language == k))
            o.language = static_cast<uint8_t>(k);

    ui.DrawText(c1, t + 274, Text(1411), kCaptionColour, ui.fonts.label);
    const int index = FontIndex(o.fontName);
    if (ui.Button(c1, t + 292, 26, 24, "<", true, false)) o.fontName = kFontNames[(index + 3) % kFontChoices];
    ui.DrawRect(c1 + 30, t + 292, cw - 60, 24, kOptionsBoxFill, 255);
    ui.DrawFrame(c1 + 30, t + 292, cw - 60, 24, kOptionsBoxFrame, 1);
    ui.DrawText(c1 + 30 + (cw - 60 - ui.TextWidth(ui.fonts.text, o.fontName)) / 2, t + 296, o.fontName, kFontNameColour,
                ui.fonts.text);
    if (ui.Button(c1 + cw - 26, t + 292, 26, 24, ">", true, false)) o.fontName = kFontNames[(index + 1) % kFontChoices];
}

// The window of each shortcut row, by its shortcut index: the row names (texts 1434 to 1447) list
// the last four windows in another order than the shortcut table.
constexpr int kShortcutRowWindow[kHotkeyFlags] = {
    UserSettings::kInventoryHotkey,  UserSettings::kCharacterHotkey,    UserSettings::kChatterHotkey,
    UserSettings::kGroupPlayHotkey,  UserSettings::kSpellHotkey,        UserSettings::kMacroHotkey,
    UserSettings::kTradeHotkey,      UserSettings::kOptionHotkey,       UserSettings::kSettingHotkey,
    UserSettings::kIdentifyHotkey,   UserSettings::kShowWorldMapHotkey, UserSettings::kGuildHotkey,
    UserSettings::kProfessionHotkey, UserSettings::kStoredHotkeyCount,  // combat mode
};

void DrawColumnTwo(Screen& s, int c2, int t, int cw) {
    Ui& ui = s.ui;
    Options& o = s.options;
    const UserSettings& settings = UserSettings::Instance();
    ui.GroupBox(c2, t, cw, 330, Text(1412));
    for (int j = 0; j < kHotkeyFlags; ++j) {
        const int y = t + 10 + 20 * j;
        const int window = kShortcutRowWindow[j];
        if (j < kHotkeyFlags - 1) {
            ui.CheckBox(c2 + 10, y, Text(1434 + j), o.hotkeyEnabled[size_t(window)], true);
        } else {
            bool always = true;  // the combat-mode key cannot be switched off
            ui.CheckBox(c2 + 10, y, Text(1434 + j), always, false);
        }
        const std::string key = KeyName(settings.GetHotkey(window));
        ui.DrawText(c2 + cw - 10 - ui.TextWidth(ui.fonts.label, key), y + 1, key, kCaptionColour, ui.fonts.label);
    }
    if (ui.Button(c2 + 10, t + 296, cw - 20, 24, Text(1413), true, false)) {
        o.hotkeyEnabled.fill(true);
        s.hotkeysResetRequested = true;
    }
}

void DrawColours(Screen& s, int c3, int t, int cw) {
    Ui& ui = s.ui;
    Options& o = s.options;
    const int n = static_cast<int>(std::min<size_t>(o.chatColours.size(), UserSettings::kMaxColors));
    const int r = (n + 1) / 2;
    // A column too narrow for the three fields and the two buttons on one line (a screen under
    // about 950 pixels) puts the buttons on a line of their own below the fields.
    const bool narrow = cw - 96 < 22 + 62 * 2 + 44 + 4;
    const int editorHeight = s.colourEditorOpen ? (narrow ? 62 + 28 : 62) : 36;
    ui.GroupBox(c3, t + 168, cw, editorHeight + 20 * r + 14, Text(1415));
    const int cellWidth = (cw - 20) / 2;
    for (int l = 0; l < n; ++l) {
        const int x = c3 + 10 + cellWidth * (l % 2), y = t + 178 + 20 * (l / 2);
        const uint32_t c = o.chatColours[size_t(l)];
        if (l == o.editedColour) ui.DrawRect(x - 2, y - 1, cellWidth - 2, 20, kSelectedBar, 255);
        ui.DrawRect(x, y + 3, 12, 12, c & 0xFFFFFF, 255);
        ui.DrawFrame(x, y + 3, 12, 12, kOptionsBoxFrame, 1);
        ui.DrawText(x + 18, y + 1, ColourText(c), kColourTextColour, ui.fonts.label);
        if (ui.TakeClick(x - 2, y - 1, cellWidth - 2, 20)) o.editedColour = l;
    }
    int y0 = t + 178 + 20 * r + 4;
    if (s.colourEditorOpen) {
        static const char* const kParts[3] = {"R", "G", "B"};
        for (int m = 0; m < 3; ++m) {
            ui.DrawText(c3 + 10 + 62 * m, y0 + 4, kParts[m], kCaptionColour, ui.fonts.label);
            ui.EditField(20 + m, c3 + 22 + 62 * m, y0, 44, s.colourPartTexts[size_t(m)], false, 3);
        }
        const int okX = narrow ? c3 + 22 : c3 + cw - 96, closeX = narrow ? c3 + 66 : c3 + cw - 52;
        const int buttonsY = narrow ? y0 + 28 : y0;
        if (ui.Button(okX, buttonsY, 40, 24, Text(1455), true, false))
            ApplyColourEditor(s);
        else if (ui.Button(closeX, buttonsY, 42, 24, "X", true, false))
            s.colourEditorOpen = false;
        y0 = buttonsY + 28;
    }
    const int bw = (cw - 35) / 4;
    const bool hasSelection = o.editedColour >= 0 && static_cast<size_t>(o.editedColour) < o.chatColours.size();
    if (ui.Button(c3 + 10, y0, bw, 24, Text(1451), true, false)) OpenColourEditor(s, -1);
    if (ui.Button(c3 + bw + 15, y0, bw, 24, Text(1416), o.editedColour >= 0, false) && hasSelection)
        OpenColourEditor(s, o.editedColour);
    if (ui.Button(c3 + 2 * bw + 20, y0, bw, 24, Text(1452), o.editedColour >= 0, false)) {
        if (hasSelection) o.chatColours.erase(o.chatColours.begin() + o.editedColour);
        o.editedColour = -1;
    }
    if (ui.Button(c3 + 3 * bw + 25, y0, bw, 24, Text(1453), true, false)) {
        o.chatColours = UserSettings::DefaultColors();
        o.editedColour = -1;
    }
}

void DrawColumnThree(Screen& s, int c3, int t, int cw) {
    Ui& ui = s.ui;
    Options& o = s.options;
    ui.GroupBox(c3, t, cw, 158, Text(1414));
    if (ui.RadioButton(c3 + 10, t + 10, Text(1449), !o.fullScreen)) o.fullScreen = false;
    if (ui.RadioButton(c3 + cw / 2, t + 10, Text(1450), o.fullScreen)) o.fullScreen = true;

    ui.DrawRect(c3 + 10, t + 36, cw - 48, 106, kOptionsBoxFill, 255);
    ui.DrawFrame(c3 + 10, t + 36, cw - 48, 106, kOptionsBoxFrame, 1);
    if (ui.wheel != 0 && InsideOptionsBox(ui, c3 + 10, t + 36, cw - 20, 106)) {
        s.resolutionScroll =
            static_cast<int>(std::clamp<int64_t>(int64_t(s.resolutionScroll) - ui.wheel, 0, kLastResolutionScroll));
        ui.wheel = 0;
    }
    s.resolutionScroll = std::clamp(s.resolutionScroll, 0, kLastResolutionScroll);
    for (int k = 0; k < 5; ++k) {
        const int index = s.resolutionScroll + k;
        if (ui.RadioButton(c3 + 16, t + 39 + 20 * k, kResolutionNames[index], o.resolution == index))
            o.resolution = index;
    }
    if (ui.Button(c3 + cw - 34, t + 36, 24, 24, "^", true, false)) --s.resolutionScroll;
    if (ui.Button(c3 + cw - 34, t + 118, 24, 24, "v", true, false)) ++s.resolutionScroll;
    s.resolutionScroll = std::clamp(s.resolutionScroll, 0, kLastResolutionScroll);

    DrawColours(s, c3, t, cw);
}

void LeaveOptionsPage(Screen& s) {
    s.hotkeysResetRequested = false;
    s.colourEditorOpen = false;
    s.page = 0;
}

}  // namespace

uint32_t ColourPartValue(const std::string& text) {
    const int32_t v = ReadDecimal(text);
    return static_cast<uint32_t>(v >= 255 ? 255 : v) & 0xFF;
}

void ApplyColourEditor(Screen& s) {
    std::vector<uint32_t>& colours = s.options.chatColours;
    const uint32_t c = ColourPartValue(s.colourPartTexts[0]) | ColourPartValue(s.colourPartTexts[1]) << 8 |
                       ColourPartValue(s.colourPartTexts[2]) << 16;
    const int target = s.colourEditTarget;
    if (target < 0 || static_cast<size_t>(target) >= colours.size()) {
        if (colours.size() < kMaxLauncherColours) colours.push_back(c);
    } else {
        colours[size_t(target)] = c;
    }
    s.colourEditorOpen = false;
}

void DrawOptionsPage(Screen& s) {
    Ui& ui = s.ui;
    const int W = s.width, H = s.height;
    const int pw = std::min(W - 20, 980), ph = std::min(H - 20, 470);
    const int px = (W - pw) / 2, py = std::max((H - ph) / 2 + 20, 10);
    ui.FillPanel(px, py, pw, ph);
    const std::string title = Text(1441);
    ui.DrawText(px + (pw - ui.TextWidth(ui.fonts.title, title)) / 2, py + 14, title, kOptionsTitleColour,
                ui.fonts.title);
    const int cw = (pw - 72) / 3;
    const int c1 = px + 22, c2 = px + cw + 36, c3 = px + 2 * cw + 50, t = py + 54;
    DrawColumnOne(s, c1, t, cw);
    DrawColumnTwo(s, c2, t, cw);
    DrawColumnThree(s, c3, t, cw);

    const int by = py + ph - 44, bx = px + (pw - 580) / 2;
    const std::string note = Text(1426);
    ui.DrawText(px + (pw - ui.TextWidth(ui.fonts.label, note)) / 2, by - 22, note, kCaptionColour, ui.fonts.label);
    if (ui.Button(bx, by, 190, 30, Text(1417), true, false)) {
        const std::string folder = UserSettings::Instance().GetUserFilePath("");
        if (!(s.openFolder && s.openFolder(folder)) && s.trace)
            s.trace("built-in launcher: the settings folder could not be opened");
    }
    if (ui.Button(bx + 200, by, 120, 30, Text(1418), true, false)) {
        ResetOptions(s.options);
        s.hotkeysResetRequested = true;
    }
    if (ui.Button(bx + 330, by, 120, 30, Text(1419), true, true)) {
        SaveOptions(s.options);
        UserSettings& settings = UserSettings::Instance();
        if (s.hotkeysResetRequested) settings.ResetHotkeys();
        for (int j = 0; j < kHotkeyFlags; ++j) settings.SetHotkeyEnabled(j, s.options.hotkeyEnabled[size_t(j)]);
        LeaveOptionsPage(s);
        return;
    }
    if (ui.Button(bx + 460, by, 120, 30, Text(1408), true, false) || BackArrow(s)) LeaveOptionsPage(s);
}

}  // namespace pregame
