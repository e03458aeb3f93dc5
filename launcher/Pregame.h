// The built-in launcher: a full-screen, immediate-mode screen drawn in the game window on the game
// thread when the client was started without the external launcher's hand-off (and again after a
// failed login once it has been shown). Every frame clears the back buffer, lets the current page
// draw itself with the widgets of pregame::Ui, draws the update status line, the queued texts and
// the cursor, and presents.
//
// Pages: 0 main menu, 1 login (the game site's server list, account, password, saved accounts and
// news), 2 options, 3 rules, 4 and 5 the scrolling text pages. Connecting goes through
// ChooseServer, which writes the login strings and qyx.ini ACCOUNT_IP and ends the launcher with
// connect.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LauncherHandoff.h"  // IsLoginAccountEmpty
#include "core/UserSettings.h"
#include "display/WordWrap.h"
#include "game/LoginScreen.h"  // LauncherContext
#include "launcher/SavedAccounts.h"
#include "launcher/SiteFetch.h"
#include "launcher/Updater.h"
#include "sprites/CV2Sprite.h"

class TextFont;

namespace pregame {

enum Mode : int { kModeMenu = 0, kModeLogin = 1 };

// What the login screen hands to the launcher.
using HostContext = LauncherContext;

// ---- texts ----

inline constexpr int kFirstBuiltInText = 1400;
inline constexpr int kLastBuiltInText = 1467;
// The text of an id from the translation file; for 1400..1467 the built-in English text when the
// file has none; otherwise the translation service's own message.
std::string Text(int id);
// The built-in English text of an id, empty outside 1400..1467.
const char* BuiltInText(int id);
// "Updating game files: %d of %d (%d%%)" filled with the three numbers; a translation that does
// not hold exactly three integer conversions gives way to the English text.
std::string UpdatingFilesText(long long current, long long count, long long percent);

// Bytes 'A'..'Z' lowered, others unchanged.
std::string ToLower(const std::string& text);
// Whether the text holds at least one well-formed multi-byte UTF-8 sequence and nothing that
// breaks the UTF-8 shape (plain ASCII is not UTF-8 here).
bool IsUtf8(const std::string& text);
// UTF-8 to Windows-1252: unmapped code points become '?', the minus and hyphen signs '-', the
// narrow and thin spaces ' '.
std::string Utf8ToAnsi(const std::string& text);
// A text file in the game's code page: a UTF-8 byte-order mark is dropped and UTF-8 converted;
// other bytes are taken as Windows-1252. Empty when the file cannot be read.
std::string ReadTextFile(const std::string& path);
inline constexpr size_t kMaxTextFileBytes = 4u << 20;

// ---- the per-frame state and the widgets ----

struct TextItem {
    int x = 0, y = 0;
    uint32_t colour = 0;  // 0x00BBGGRR
    const TextFont* font = nullptr;
    std::string text;
};

// The five fonts the launcher writes with.
struct Fonts {
    const TextFont* button = nullptr;     // Verdana 14/6
    const TextFont* label = nullptr;      // Verdana 13/6
    const TextFont* text = nullptr;       // Verdana 14/6, the default of queued texts
    const TextFont* scrolling = nullptr;  // QYX BrackwellV2, the text pages
    const TextFont* title = nullptr;      // QYX BrackwellV2 24/5 bold
};
// The launcher's fonts, made once for the process.
const Fonts& LauncherFonts();

inline constexpr int kMaxEditFields = 16;
inline constexpr uint8_t kKeyBackspace = 8, kKeyTabChar = 9, kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32;
inline constexpr uint8_t kKeyDown = 200, kKeyUp = 201, kKeyTab = 202;

// Colours (0x00BBGGRR).
namespace colour {
inline constexpr uint32_t kPanel = 0x0E1316;
inline constexpr uint32_t kPanelOuter = 0x3B6D8A;
inline constexpr uint32_t kPanelInner = 0x5CA4C9;
inline constexpr uint32_t kBorder = 0x2C4B5C;
inline constexpr uint32_t kButtonFace = 0x151A1D;
inline constexpr uint32_t kFieldFace = 0x0C0F11;
inline constexpr uint32_t kButtonLabel = 0x7AC2E2;
inline constexpr uint32_t kHoverLabel = 0xA3DCF3;
inline constexpr uint32_t kDisabled = 0x526F7F;
inline constexpr uint32_t kSpriteLabel = 0x4F8AB2;
inline constexpr uint32_t kMark = 0x3F90B8;
inline constexpr uint32_t kCheckLabel = 0xA4C8D8;
inline constexpr uint32_t kGroupTitle = 0x7A98A8;
}  // namespace colour

// An 0x00BBGGRR colour as an RGB565 pixel.
inline uint16_t PackRgb565(uint32_t c) {
    return static_cast<uint16_t>(((c & 0xF8) << 8) | ((c >> 5) & 0x07E0) | ((c >> 19) & 0x1F));
}

struct Ui {
    int mouseX = 0, mouseY = 0;
    bool click = false;  // a click or double click of the primary button in this frame, not yet taken
    uint8_t key = 0;     // this frame's key, 0 when none or used
    int wheel = 0;
    uint32_t frameCount = 0;
    int focus = 0;  // the focused edit field, 0 none
    std::array<int, kMaxEditFields> fieldIds{};
    int fieldCount = 0;
    std::function<void()> clickSound;
    CV2Sprite* buttonSprite = nullptr;
    CV2Sprite* buttonHoverSprite = nullptr;
    Fonts fonts;
    std::vector<TextItem> texts;
    // How often the back buffer was locked and its device context taken (benchmarks).
    uint64_t backBufferLocks = 0;
    mutable uint64_t dcTakes = 0;

    // Rectangles go straight into the back buffer; the alpha is clamped to 0..255.
    void DrawRect(int x, int y, int w, int h, uint32_t colour, int alpha);
    void DrawFrame(int x, int y, int w, int h, uint32_t colour, int thickness);
    void FillPanel(int x, int y, int w, int h);
    void GroupBox(int x, int y, int w, int h, const std::string& title);
    // Texts are queued and drawn above everything else by FlushText.
    void DrawText(int x, int y, const std::string& text, uint32_t colour, const TextFont* font);
    void Label(int x, int y, int w, const std::string& text, uint32_t colour, const TextFont* font);
    int TextWidth(const TextFont* font, const std::string& text) const;
    // The frame's click when it lies in the rectangle: taken (cleared) with the click sound.
    bool TakeClick(int x, int y, int w, int h);
    bool Button(int x, int y, int w, int h, const std::string& label, bool enabled, bool highlighted);
    bool SpriteButton(int x, int y, const std::string& label, bool enabled, const SpriteDrawParams* params);
    bool CheckBox(int x, int y, const std::string& label, bool& value, bool enabled);
    bool RadioButton(int x, int y, const std::string& label, bool selected);
    void EditField(int id, int x, int y, int w, std::string& text, bool masked, size_t maxLength);
    void CycleFocus();
    void FlushText();
    // The start of a frame: input of the frame, no texts, no fields.
    void BeginFrame(int x, int y, bool frameClick, uint8_t frameKey, int frameWheel);
};

// ---- the update the status line reports ----

// A test server's folder filled before its first connection: `result` is -1 while the copy runs,
// then a TestFolderResult, set before the update status stops being busy.
struct TestFolderCopy {
    std::string server;
    // When the Connect it serves began to wait for the game folder (its update run's wait for the
    // lock): the copy's own wait for the lock ends UpdateLockWait() after it, one wait in all.
    // Unset: the copy's own start.
    std::chrono::steady_clock::time_point waitFrom{};
    std::atomic<int> result{-1};
};

// The updater's operations the launcher uses (launcher/Updater.h unless a test replaces them).
struct UpdateHooks {
    std::function<UpdateStatus()> status;
    std::function<bool()> patcherConfigured;
    std::function<bool()> busy;
    // Starts a run for `folder`; `waitFrom` as StartUpdateCheck's (unset: the run's own start).
    std::function<void(const std::string& folder, std::chrono::steady_clock::time_point waitFrom)> startCheck;
    std::function<bool()> restartProgram;  // true when the new process started
    // Starts deciding whether the test folder of `copy->server` needs filling, and filling it, on
    // the update's own thread (true), or answers at once in `copy->result` (false): not a test
    // server, or the copy did not start.
    std::function<bool(const std::shared_ptr<TestFolderCopy>& copy)> startTestCopy;
};
UpdateHooks ProcessUpdateHooks();
// The program's startTestCopy for `settings`: the copy runs through StartUpdateJob, with its
// progress in the update status; `hooks.freeBytes` tells the free space (the program passes
// UserSettings::FreeBytesInFolder). `settings` must outlive the copy.
bool StartTestFolderCopy(const UserSettings& settings, const std::shared_ptr<TestFolderCopy>& copy,
                         TestFolderCopyHooks hooks);
// Busy for the main page: a run in progress (checking, applying, administrator copy), or about to
// restart. An update this user cannot install holds nothing back.
bool UpdateBlocksPlay(const UpdateHooks& hooks, const UpdateStatus& status);

// ---- the options record ----

inline constexpr int kHotkeyFlags = 14;
struct Options {
    bool connectMusicOff = true;
    bool notificationArea = false;
    bool skipIntro = false;
    bool blockDpi = true;
    bool play64Bits = true;
    bool checkUpdates = true;
    uint8_t language = 0;
    std::string fontName = "QYX BrackwellV2";
    bool fullScreen = false;
    int resolution = 4;
    std::array<bool, kHotkeyFlags> hotkeyEnabled{};
    std::vector<uint32_t> chatColours;
    int editedColour = -1;
};
Options DefaultOptions();
void LoadOptions(Options& record);
// Writes the record into the settings; the texts are reloaded (`reloadTexts`, the translation
// table's reload unless given) only when the language changed.
void SaveOptions(const Options& record, const std::function<void()>& reloadTexts = {});
void ResetOptions(Options& record);
// "CTRL + " and the key, letters shown in upper case.
std::string KeyName(uint8_t key);
// "0x" and the six hex digits of the colour's low 24 bits (0x00BBGGRR, blue first).
std::string ColourText(uint32_t colour);

// ---- the screen ----

// The frame loop's ties to the process; CreateScreen fills them, tests replace them.
struct LoopHooks {
    std::function<bool()> quitting;
    std::function<void()> lock, unlock;
    // The pointer and the primary button's click state (Mouse states: 2 click, 3 double click).
    std::function<void(int32_t& x, int32_t& y, int32_t& primary)> pollMouse;
    std::function<int32_t()> takeWheel;
    std::function<uint8_t()> takeKey;
    std::function<void()> drawLegalLine;
    std::function<void(int32_t x, int32_t y)> drawCursor;
    std::function<void()> flip;
    std::function<void(uint32_t ms)> sleep;
    std::function<uint64_t()> nowMs;  // the progress segment's clock
};

inline constexpr uint32_t kFrameSleepMs = 25;
inline constexpr size_t kMaxAccountLength = 32;
inline constexpr size_t kMaxPasswordLength = 32;
// Server rows shown at once on the login page, saved accounts in its drop-down.
inline constexpr int kServerRows = 6;
inline constexpr int kAccountRows = 10;
// At most this many chat colours are added on the options page; at most this many resolutions.
inline constexpr size_t kMaxLauncherColours = 16;
inline constexpr int kResolutionCount = 19;
inline constexpr int kLanguageCount = 5;
inline constexpr int kFontChoices = 4;
// The bytes of a news line that are measured at most (a longer line never fits anyway).
inline constexpr size_t kMaxNewsBytes = 1024;

// The names the options page offers (Windows-1252 bytes).
extern const char* const kLanguageNames[kLanguageCount];
extern const char* const kFontNames[kFontChoices];
extern const char* const kResolutionNames[kResolutionCount];

inline constexpr const char* kRulesFileEnglish = "QYX_EULA_TOS_PRIVACY_EN.txt";
inline constexpr const char* kRulesFileFrench = "QYX_EULA_TOS_PRIVACY_FR.txt";

struct Screen {
    HostContext* host = nullptr;
    Ui ui;
    std::unique_ptr<CV2Sprite> buttonSprite, buttonHoverSprite;
    std::unique_ptr<CV2Sprite> arrowSprite, arrowHoverSprite, arrowMaskSprite;
    RECT screenRect{};
    SpriteDrawParams drawParams;
    int width = 0, height = 0;
    int page = 0;
    int result = 0;  // 0 running, 1 connect, 2 quit
    // The login page.
    bool serverListCopied = false;  // the current fetch's list is in `servers`
    std::vector<ServerEntry> servers;
    int selectedServer = -1;
    int serverScroll = 0;
    std::string accountsPath;
    SavedAccounts savedAccounts;
    std::string accountText;
    std::string passwordText;
    bool remember = true;
    bool accountListOpen = false;
    int accountListScroll = 0;
    std::string statusMessage;
    // The news lines as cut to the panel, and what they were cut from (cut once, not per frame).
    std::vector<std::string> newsSource, newsShown;
    int newsWidth = -1;
    // The server choice.
    bool resumeAfterRules = false;
    bool waitingForUpdate = false;
    bool updateCheckedForLogin = false;
    bool toldCannotInstall = false;  // the update this user cannot install was said at Connect
    // The test folder copy a connection waits for (or has just waited for).
    bool waitingForTestCopy = false;
    std::shared_ptr<TestFolderCopy> testCopy;
    // When the Connect under way began to wait for the update (on the run clocks, see
    // launcher/PatchClock.h; unset when it has not waited): the page's own check as it opened, its
    // own check after that one, and a test copy after its check all wait for other runs only what
    // is left of one wait from then.
    std::chrono::steady_clock::time_point connectWaitFrom{};
    std::shared_ptr<WebState> web;  // the site data, fetched once the login page opens
    std::function<std::shared_ptr<WebState>()> startSiteFetch;
    bool restartRequested = false;
    // The options page.
    Options options = DefaultOptions();
    int resolutionScroll = 2;
    bool hotkeysResetRequested = false;
    bool colourEditorOpen = false;
    int colourEditTarget = -1;
    std::array<std::string, 3> colourPartTexts;
    // The rules page.
    WordWrap rulesWrap;
    bool rulesWrapped = false;
    int rulesScroll = 0;
    bool rulesAccepted = false;
    WordWrap textPageWrap;
    int textPageScroll = -1;
    LoopHooks loop;
    UpdateHooks update;
    // The screen's ties to the desktop and the files beside the program; CreateScreen fills them.
    std::function<void(const std::string& line)> trace;               // one trace-log line
    std::function<bool(const std::string& folder)> openFolder;        // the file browser
    std::function<std::string(const std::string& name)> installFile;  // a file beside the program

    Screen() = default;
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

// Runs the launcher: 0 connect (the login strings and ACCOUNT_IP are set), 1 quit.
int Run(HostContext& host, int mode);
bool IsActive();
std::unique_ptr<Screen> CreateScreen(HostContext& host);
void DestroyScreen(std::unique_ptr<Screen>& screen);
int RunLoop(Screen& screen, bool loginMode);
// One frame (steps after the quit test and before the pause); exposed for tests.
void RunFrame(Screen& screen);
void OpenLoginPage(Screen& screen);
bool BackArrow(Screen& screen);

void DrawMainPage(Screen& screen);
void DrawLoginPage(Screen& screen);
// Checks the login page's entries, waits for the rules and the update check, then hands the login
// values to the game and ends the launcher with connect.
void ChooseServer(Screen& screen);
void DrawOptionsPage(Screen& screen);
// Applies the colour editor's three parts to the record (appended or replacing the edited one).
void ApplyColourEditor(Screen& screen);
// One colour part as typed: decimal like atoi, 255 and above give 255, then the low 8 bits.
uint32_t ColourPartValue(const std::string& text);
void LoadRulesText(Screen& screen);
void DrawRulesPage(Screen& screen);
// The rules text's lines into a wrap: lines of a paragraph joined, an empty line a forced break.
void AddRulesText(WordWrap& wrap, const std::string& text);
void DrawUpdateStatus(Screen& screen);
void OpenTextPage(Screen& screen, int page);
void DrawTextPage(Screen& screen);
void AddParagraph(WordWrap& wrap, const std::string& text);

// A text from outside (a site's server name) as one trace line: control bytes become '?'.
std::string PrintableForTrace(const std::string& text);

// The log sinks the launcher points the web client and the updater at: the trace log.
void TraceWebLine(const char* line);
void TraceUpdateLine(const char* line);

}  // namespace pregame
