// The launcher's login page (the game site's server list, the account with its saved accounts,
// the password and the news) and the server choice that turns its entries into a connection.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>

#include "core/LauncherHandoff.h"
#include "core/UserSettings.h"
#include "launcher/PatchClock.h"
#include "launcher/Pregame.h"
#include "sprites/SurfaceSprite.h"  // EqualsIgnoreCase

namespace pregame {

namespace {

namespace login_colour {
constexpr uint32_t kTitle = 0x7AC2E2;     // title, news caption, saved names
constexpr uint32_t kCaption = 0x7A98A8;   // captions, loading text, player counts, the "x"
constexpr uint32_t kSelected = 0xA3DCF3;  // the selected server, the current saved account
constexpr uint32_t kEntry = 0xA4C8D8;     // other server names, news lines
constexpr uint32_t kError = 0x6478F0;     // the error text, the status line, a hovered "x"
constexpr uint32_t kListFill = 0x0C0F11;
constexpr uint32_t kListFrame = 0x2C4B5C;
constexpr uint32_t kDropFrame = 0x3B6D8A;
constexpr uint32_t kBar = 0x1B2F3A;
}  // namespace login_colour

bool InsideLoginBox(const Ui& ui, int x, int y, int w, int h) {
    return ui.mouseX >= x && ui.mouseX < x + w && ui.mouseY >= y && ui.mouseY < y + h;
}

int ClampInt(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi))); }

void WipeAndClear(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

// The news line as it stands on the page: the date, two blanks and the text (or the text alone).
std::string NewsLine(const NewsEntry& entry) {
    std::string line = entry.date.empty() ? entry.text : entry.date + "  " + entry.text;
    if (line.size() > kMaxNewsBytes) line.resize(kMaxNewsBytes);
    return line;
}

// Removes bytes from the end until the line fits the width. Halves first while even the first half
// is too wide, so that a long line is not measured once per byte.
std::string CutToWidth(const Ui& ui, std::string line, int width) {
    while (line.size() > 1 && ui.TextWidth(ui.fonts.text, line.substr(0, line.size() / 2)) > width)
        line.resize(line.size() / 2);
    while (!line.empty() && ui.TextWidth(ui.fonts.text, line) > width) line.pop_back();
    return line;
}

// Step 1: the site's data, copied under its lock; the first time a finished list is seen it
// becomes the page's list with the last server chosen preselected.
void TakeSiteData(Screen& s, bool& done, std::vector<NewsEntry>& news) {
    done = false;
    if (!s.web) return;
    std::vector<ServerEntry> servers;
    {
        std::lock_guard<std::mutex> lock(s.web->mutex);
        done = s.web->done;
        const size_t n = std::min<size_t>(s.web->news.size(), 2);
        news.assign(s.web->news.begin(), s.web->news.begin() + static_cast<ptrdiff_t>(n));
        if (done && !s.serverListCopied) servers = s.web->servers;
    }
    if (!done || s.serverListCopied) return;
    s.serverListCopied = true;
    s.servers = std::move(servers);
    s.selectedServer = -1;
    const std::string last = UserSettings::Instance().GetAccountServerName();
    for (size_t i = 0; i < s.servers.size(); ++i)
        if (EqualsIgnoreCase(s.servers[i].name, last)) s.selectedServer = static_cast<int>(i);
    if (s.selectedServer < 0 && !s.servers.empty()) s.selectedServer = 0;
}

void SelectServer(Screen& s, int index) {
    s.selectedServer = index;
    UserSettings::Instance().SetAccountServerName(s.servers[size_t(index)].name);
}

void DrawServerColumn(Screen& s, bool done, int lx, int ty, int cw) {
    Ui& ui = s.ui;
    ui.DrawText(lx, ty, Text(1401), login_colour::kCaption, ui.fonts.label);
    ui.DrawRect(lx, ty + 20, cw, 156, login_colour::kListFill, 255);
    ui.DrawFrame(lx, ty + 20, cw, 156, login_colour::kListFrame, 1);
    if (!done) {
        ui.DrawText(lx + 10, ty + 28, Text(1403), login_colour::kCaption, ui.fonts.text);
        return;
    }
    if (s.servers.empty()) {
        ui.DrawText(lx + 10, ty + 28, Text(1404), login_colour::kError, ui.fonts.text);
        if (ui.Button(lx + 10, ty + 56, 90, 26, Text(1405), true, false) && s.startSiteFetch) {
            s.web = s.startSiteFetch();
            s.serverListCopied = false;
        }
        return;
    }
    const int n = static_cast<int>(std::min<size_t>(s.servers.size(), INT32_MAX / 2));
    const int r = std::min(n, kServerRows);
    if (ui.wheel != 0 && InsideLoginBox(ui, lx, ty + 20, cw, 156)) {
        if (r < n)
            s.serverScroll = ClampInt(int64_t(s.serverScroll) - ui.wheel, INT32_MIN / 2, INT32_MAX / 2);
        else
            SelectServer(s, ClampInt(int64_t(s.selectedServer) - ui.wheel, 0, n - 1));
        ui.wheel = 0;
    }
    s.serverScroll = ClampInt(s.serverScroll, 0, n - r);
    const std::string online = Text(1456);
    for (int j = 0; j < r; ++j) {
        const int i = s.serverScroll + j;
        const ServerEntry& entry = s.servers[size_t(i)];
        const int y = ty + 20 + 26 * j;
        if (i == s.selectedServer) ui.DrawRect(lx + 1, y + 1, cw - 2, 24, login_colour::kBar, 255);
        ui.DrawText(lx + 10, y + 5, entry.name, i == s.selectedServer ? login_colour::kSelected : login_colour::kEntry,
                    ui.fonts.text);
        if (entry.players >= 0) {
            const std::string count = std::to_string(entry.players) + " " + online;
            ui.DrawText(lx + cw - 10 - ui.TextWidth(ui.fonts.label, count), y + 6, count, login_colour::kCaption,
                        ui.fonts.label);
        }
        if (ui.TakeClick(lx, y, cw, 26)) SelectServer(s, i);
    }
}

void DrawAccountList(Screen& s, int rx, int ty, int cw) {
    Ui& ui = s.ui;
    const int count = static_cast<int>(std::min<size_t>(s.savedAccounts.size(), INT32_MAX / 2));
    const int k = std::min(count, kAccountRows);
    ui.DrawRect(rx, ty + 43, cw, 22 * k + 2, login_colour::kListFill, 255);
    ui.DrawFrame(rx, ty + 43, cw, 22 * k + 2, login_colour::kDropFrame, 1);
    s.accountListScroll = ClampInt(s.accountListScroll, 0, count - k);
    std::string marked;
    bool hasMark = false;
    auto it = s.savedAccounts.begin();
    std::advance(it, s.accountListScroll);
    for (int m = 0; m < k && it != s.savedAccounts.end(); ++m, ++it) {
        const std::string& name = it->first;
        const int y = ty + 44 + 22 * m;
        const bool current = name == s.accountText;
        if (current || InsideLoginBox(ui, rx, y, cw - 26, 22))
            ui.DrawRect(rx + 1, y, cw - 2, 22, login_colour::kBar, 255);
        ui.DrawText(rx + 8, y + 3, name, current ? login_colour::kSelected : login_colour::kTitle, ui.fonts.text);
        const bool overMark = InsideLoginBox(ui, rx + cw - 24, y, 22, 22);
        ui.DrawText(rx + cw - 17, y + 3, "x", overMark ? login_colour::kError : login_colour::kCaption, ui.fonts.text);
        if (ui.TakeClick(rx + cw - 24, y, 22, 22)) {
            marked = name;
            hasMark = true;
        } else if (ui.TakeClick(rx, y, cw - 26, 22)) {
            s.accountText = name;
            WipeAndClear(s.passwordText);
            s.passwordText = it->second;
            s.accountListOpen = false;
            ui.focus = 2;
        }
    }
    if (ui.wheel != 0 && InsideLoginBox(ui, rx, ty + 43, cw + 26, 22 * k + 2)) {
        s.accountListScroll =
            ClampInt(int64_t(s.accountListScroll) - 3 * int64_t(ui.wheel), INT32_MIN / 2, INT32_MAX / 2);
        ui.wheel = 0;
    }
    if (count > k) {
        if (ui.Button(rx + cw + 4, ty + 43, 20, 20, "^", true, false)) --s.accountListScroll;
        if (ui.Button(rx + cw + 4, ty + 43 + 22 * k - 18, 20, 20, "v", true, false)) ++s.accountListScroll;
    }
    // Kept within the list between frames too: the list never shows an empty row.
    s.accountListScroll = ClampInt(s.accountListScroll, 0, count - k);
    if (!hasMark) return;
    if (auto found = s.savedAccounts.find(marked); found != s.savedAccounts.end()) {
        std::fill(found->second.begin(), found->second.end(), '\0');
        s.savedAccounts.erase(found);
    }
    SaveAccounts(s.accountsPath, s.savedAccounts);  // a failure leaves the account erased for this run
    if (marked == s.accountText) WipeAndClear(s.passwordText);
}

void DrawNews(Screen& s, const std::vector<NewsEntry>& news, int lx, int py, int pw, int ph) {
    Ui& ui = s.ui;
    ui.DrawRect(lx, py + ph - 82, pw - 52, 1, login_colour::kListFrame, 255);
    ui.DrawText(lx, py + ph - 74, Text(1406), login_colour::kTitle, ui.fonts.label);
    std::vector<std::string> source;
    for (const NewsEntry& entry : news) source.push_back(NewsLine(entry));
    const int width = pw - 60;
    if (source != s.newsSource || width != s.newsWidth) {
        s.newsShown.clear();
        for (const std::string& line : source) s.newsShown.push_back(CutToWidth(ui, line, width));
        s.newsSource = std::move(source);
        s.newsWidth = width;
    }
    for (size_t l = 0; l < s.newsShown.size(); ++l)
        ui.DrawText(lx, py + ph - 54 + 18 * static_cast<int>(l), s.newsShown[l], login_colour::kEntry, ui.fonts.text);
}

// A test server's missing folder is filled from the regular one before the connection, on the
// update's own thread while the page waits with the update's progress (the window stays
// responsive); the next call after the copy finds how it went. False while the page waits, or
// when the copy was refused for want of free space (the page says so, and the next Connect tries
// again). Any other failure is traced and the connection goes on.
bool TestFolderReady(Screen& s, const std::string& name, const std::string& shownName) {
    if (s.testCopy && s.testCopy->result.load() < 0) {
        s.waitingForTestCopy = true;  // still copying (the player went back and came again)
        return false;
    }
    std::shared_ptr<TestFolderCopy> copy = std::move(s.testCopy);
    s.testCopy.reset();
    if (!copy || copy->server != name) {
        if (!s.update.startTestCopy) return true;
        if (s.update.busy && s.update.busy()) {
            if (s.connectWaitFrom == std::chrono::steady_clock::time_point{}) s.connectWaitFrom = patch::RunNow();
            s.waitingForUpdate = true;  // an update run first; the page calls again when it ends
            return false;
        }
        copy = std::make_shared<TestFolderCopy>();
        copy->server = name;
        copy->waitFrom = s.connectWaitFrom;
        if (s.update.startTestCopy(copy)) {
            s.testCopy = copy;
            s.waitingForTestCopy = true;
            return false;
        }
    }
    const int result = copy->result.load();
    if (result == static_cast<int>(TestFolderResult::kNoSpace)) {
        s.statusMessage = Text(1467);
        if (s.trace)
            s.trace("built-in launcher: not enough free disk space for the test map folder of '" + shownName + "'");
        return false;
    }
    if (result != static_cast<int>(TestFolderResult::kReady) && s.trace)
        s.trace("built-in launcher: could not create the test map folder for '" + shownName + "'");
    return true;
}

}  // namespace

std::string PrintableForTrace(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return out;
}

void DrawLoginPage(Screen& s) {
    Ui& ui = s.ui;
    const int W = s.width, H = s.height;
    const int pw = std::min(W - 20, 680), ph = std::min(H - 20, 400);
    const int px = (W - pw) / 2, py = std::max(((H - ph) / 5) * 2, 10);
    ui.FillPanel(px, py, pw, ph);
    const int cw = (pw - 70) / 2, lx = px + 26, rx = cw + px + 44, ty = py + 52;
    const std::string title = Text(2);
    ui.DrawText(px + (pw - ui.TextWidth(ui.fonts.title, title)) / 2, py + 16, title, login_colour::kTitle,
                ui.fonts.title);

    bool done = false;
    std::vector<NewsEntry> news;
    TakeSiteData(s, done, news);
    DrawServerColumn(s, done, lx, ty, cw);

    // The account, with the saved accounts' drop-down button when there are any.
    ui.DrawText(rx, ty, Text(1402), login_colour::kCaption, ui.fonts.label);
    const bool hasSaved = !s.savedAccounts.empty();
    ui.EditField(1, rx, ty + 18, hasSaved ? cw - 30 : cw, s.accountText, false, kMaxAccountLength);
    if (hasSaved) {
        if (ui.Button(rx + cw - 26, ty + 18, 26, 24, s.accountListOpen ? "^" : "v", true, false))
            s.accountListOpen = !s.accountListOpen;
    } else {
        s.accountListOpen = false;
    }
    if (s.accountListOpen) DrawAccountList(s, rx, ty, cw);

    const bool canConnect = !s.servers.empty() && !s.waitingForUpdate && !s.waitingForTestCopy;
    bool connect = false;
    if (!s.accountListOpen) {
        ui.DrawText(rx, ty + 50, Text(49), login_colour::kCaption, ui.fonts.label);
        ui.EditField(2, rx, ty + 68, cw, s.passwordText, true, kMaxPasswordLength);
        ui.CheckBox(rx, ty + 102, Text(1400), s.remember, true);
        connect = ui.Button(rx, ty + 130, cw, 30, Text(159), canConnect, true);
    }

    DrawNews(s, news, lx, py, pw, ph);
    if (!s.statusMessage.empty())
        ui.DrawText(px + (pw - ui.TextWidth(ui.fonts.label, s.statusMessage)) / 2, py + ph - 38, s.statusMessage,
                    login_colour::kError, ui.fonts.label);

    ui.CycleFocus();
    if (ui.key == kKeyEnter) {
        ui.key = 0;
        if (canConnect) connect = true;
    }
    if (connect) s.connectWaitFrom = {};  // the player's own Connect: a new wait
    if (s.waitingForUpdate && !(s.update.busy && s.update.busy())) {
        s.waitingForUpdate = false;
        const UpdateStatus status = s.update.status ? s.update.status() : UpdateStatus{};
        // A run stopped for taking too long: the page says so (the status line says why), and the
        // player's next Connect plays without the update.
        if (status.state == kUpdateFailed && status.timedOut)
            s.statusMessage = Text(1466);
        else if (status.state != kUpdateRestartNeeded)
            connect = true;
    }
    // The test folder copy is over: the connection goes on (ChooseServer reads how it went).
    if (s.waitingForTestCopy && !(s.update.busy && s.update.busy())) {
        s.waitingForTestCopy = false;
        connect = true;
    }
    if (connect) {
        ChooseServer(s);
        if (s.page != 1 || s.result != 0) return;
    }
    if (BackArrow(s)) {
        s.statusMessage.clear();
        s.page = 0;
    }
}

void ChooseServer(Screen& s) {
    s.statusMessage.clear();
    if (s.accountText.empty() || s.passwordText.empty()) {
        s.statusMessage = Text(1430);
        return;
    }
    std::string name, address;
    if (s.selectedServer >= 0 && static_cast<size_t>(s.selectedServer) < s.servers.size()) {
        const ServerEntry& entry = s.servers[size_t(s.selectedServer)];
        name = entry.name;
        address = entry.host + ":" + std::to_string(entry.port);
    }
    if (s.selectedServer < 0 || static_cast<size_t>(s.selectedServer) >= s.servers.size() || address.empty()) {
        s.statusMessage = Text(1431);
        return;
    }
    UserSettings& settings = UserSettings::Instance();
    if (!settings.GetAcceptedRules()) {
        s.resumeAfterRules = true;
        LoadRulesText(s);
        return;
    }
    if (s.update.patcherConfigured && s.update.patcherConfigured()) {
        settings.SetAccountIp(address);
        const std::string folder = settings.GetServerFolder(name);
        if (s.update.busy && s.update.busy()) {
            if (s.connectWaitFrom == std::chrono::steady_clock::time_point{}) s.connectWaitFrom = patch::RunNow();
            // A run of this folder under way (the page's own check as it opened, which may be
            // waiting for the game folder's lock) is this Connect's check: its end is waited for,
            // never a second check with a wait of its own after it.
            const UpdateStatus running = s.update.status ? s.update.status() : UpdateStatus{};
            if (!s.updateCheckedForLogin && ToLower(running.folder) == ToLower(folder)) {
                s.updateCheckedForLogin = true;
                s.toldCannotInstall = false;
            }
            s.waitingForUpdate = true;
            return;
        }
        const UpdateStatus status = s.update.status ? s.update.status() : UpdateStatus{};
        if (status.state == kUpdateRestartNeeded) return;
        if (!s.updateCheckedForLogin || ToLower(status.folder) != ToLower(folder)) {
            s.updateCheckedForLogin = true;
            s.toldCannotInstall = false;
            // A Connect that waited for the page's check of another server first: this check gets
            // what is left of that one wait, the player waits no longer in all.
            if (s.connectWaitFrom == std::chrono::steady_clock::time_point{}) s.connectWaitFrom = patch::RunNow();
            if (s.update.startCheck) s.update.startCheck(folder, s.connectWaitFrom);
            s.waitingForUpdate = true;
            return;
        }
        // An update this user cannot install: said once (the status line says who can, and how),
        // then the next Connect plays with the files as they are instead of checking again.
        if (status.state == kUpdateNeedsAdmin && !s.toldCannotInstall) {
            s.toldCannotInstall = true;
            s.statusMessage = Text(1461);
            return;
        }
    }
    // Connect. ACCOUNT_IP first: the server-folder lookups below key on it.
    settings.SetAccountIp(address);
    const std::string shownName = PrintableForTrace(name);
    if (!TestFolderReady(s, name, shownName)) return;
    if (s.trace)
        s.trace("built-in launcher: server '" + shownName + "' reads Server Files\\" +
                PrintableForTrace(settings.FindServerFolder(name)));
    WipeString(g_LoginPassword);
    g_LoginServerName = name;
    g_LoginAccount = s.accountText;
    g_LoginPassword = s.passwordText;
    settings.SetServerName(name);
    settings.SetAccountIp(address);
    settings.SetAccountLast(s.accountText);
    if (s.remember) {
        std::string& saved = s.savedAccounts[s.accountText];
        WipeAndClear(saved);
        saved = s.passwordText;
    } else if (auto found = s.savedAccounts.find(s.accountText); found != s.savedAccounts.end()) {
        std::fill(found->second.begin(), found->second.end(), '\0');
        s.savedAccounts.erase(found);
    }
    SaveAccounts(s.accountsPath, s.savedAccounts);  // a failure does not stop the connection
    s.result = 1;
}

}  // namespace pregame
