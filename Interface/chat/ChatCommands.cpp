#include "Interface/chat/ChatCommands.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "Interface/chat/ChatRequests.h"
#include "Interface/chat/Smileys.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "core/DebugLog.h"
#include "core/GameFileOpen.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/PathSafety.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "platform/CodePage.h"
#include "platform/ThreadName.h"
#include "display/ScreenMessage.h"
#include "game/GameFlow.h"
#include "game/RenderFrame.h"
#include "input/Mouse.h"
#include "world/LightMap.h"
#include "world/NTime.h"
#include "world/Tileset.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"
#include "world/Weather.h"

namespace {
constexpr uint32_t kChatCommandsGold = 0x00DCFF, kChatCommandsOrange = 0x0080FF, kChatCommandsRed = 0x0000FF;
constexpr int kAfkHelpFirst = 619, kAfkHelpLast = 624, kAfkOn = 625, kAfkOff = 626, kAfkMessage = 627, kAfkView = 628,
              kTimeText = 1327;
constexpr int32_t kMaxSleepMs = 5000;
constexpr auto kScriptLinePause = std::chrono::milliseconds(100);
// A script is played up to here: at a tenth of a second a line, far more than anyone waits for.
constexpr size_t kMaxScriptBytes = size_t{4} << 20;
const char kTestText[] = "il \xE9tait un petit \"moustique\" qui piquent les {teubes}";

void Say(const std::string& text, uint32_t colour) {
    V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, true, true);
}
void Say(const MixedText& text, uint32_t colour) {
    V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, true, true);
}

struct Parsed {
    std::string word, rest;
    std::vector<std::string> args;
};

Parsed Parse(const std::string& line) {
    Parsed p;
    const size_t blank = line.find(' ');
    p.word = ToLower(line.substr(line.empty() ? 0 : 1, blank == std::string::npos ? std::string::npos : blank - 1));
    if (blank != std::string::npos) p.rest = line.substr(blank + 1);
    p.args = SplitString(ToLower(p.rest), ' ');
    return p;
}

bool Toggle(std::atomic<bool>& flag) {
    const bool now = !flag.load();
    flag.store(now);
    return now;
}

// ---- scripts ----

struct ScriptRun {
    // A thread nobody joins any more (its run was dropped at exit) ends by itself.
    ~ScriptRun() {
        if (thread.joinable()) thread.detach();
    }
    // The go and stop flags are set under the wake lock and wake the run's waits.
    void Go() { Set(go); }
    void Stop() { Set(stop); }
    void Set(std::atomic<bool>& flag) {
        {
            std::lock_guard<std::mutex> hold(wakeLock);
            flag = true;
        }
        wake.notify_all();
    }
    std::string name;
    ChatScriptLinePlayer play = nullptr;
    std::atomic<bool> go{false};  // set once the start line is shown
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::mutex wakeLock;
    std::condition_variable wake;
    std::thread thread;
};

thread_local bool t_scriptThread = false;

struct ScriptState {
    // At exit no script thread is left running or unjoined.
    ~ScriptState() {
        for (auto& run : runs) {
            run->Stop();
            if (run->thread.joinable()) {
                if (run->thread.get_id() == std::this_thread::get_id())
                    run->thread.detach();
                else
                    run->thread.join();
            }
        }
    }
    std::mutex lock;
    std::atomic<bool> running{false};
    std::string name;
    std::string folder;
    std::shared_ptr<ScriptRun> current;
    std::vector<std::shared_ptr<ScriptRun>> runs;
    ChatScripts::ThreadStart threadStart;
};

ScriptState& Scripts() {
    static ScriptState state;
    return state;
}

// Sleeps until the pause is over or the run is stopped (the exit stops every run).
void PauseRun(ScriptRun& run, std::chrono::milliseconds total) {
    const auto end = std::chrono::steady_clock::now() + total;
    std::unique_lock<std::mutex> hold(run.wakeLock);
    run.wake.wait_until(hold, end, [&run] { return run.stop.load() || g_boQuitApp.load(); });
}

thread_local ScriptRun* t_run = nullptr;

std::string ScriptPath(const std::string& name) {
    std::string folder;
    {
        std::lock_guard<std::mutex> hold(Scripts().lock);
        folder = Scripts().folder;
    }
    if (folder.empty()) folder = UserSettings::Instance().GetInstallFolder();
    // A script is a bare file name in the folder: no folders, no hidden files, no control bytes.
    // The typed name is the game's code page; the file system's names are UTF-8, and the name is
    // checked as the system will take it.
    const std::string systemName = qyx::platform::Cp1252ToUtf8(name);
    if (systemName.empty() || systemName[0] == '.' || !IsSafePathComponent(systemName)) return {};
    return JoinSafe(folder, systemName);
}

void FinishRun(const std::shared_ptr<ScriptRun>& run) {
    ScriptState& s = Scripts();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.current == run) {
        s.running = false;
        s.current.reset();
    }
    run->done = true;
}

void RunChatScript(std::shared_ptr<ScriptRun> run) {
    t_scriptThread = true;
    t_run = run.get();
    qyx::platform::NameThisThread("chat-script");
    {
        std::unique_lock<std::mutex> hold(run->wakeLock);
        run->wake.wait(hold, [&run] { return run->go.load() || run->stop.load(); });
    }
    try {
        const std::string path = ScriptPath(run->name);
        std::string text;
        bool cut = false;
        if (path.empty() || !ReadGameFile(path, kMaxScriptBytes, text, &cut)) {
            // The error line is said before the run ends, so that whoever waits for the end sees it.
            Say(FormatString("Error: File %s cannot be opened.", run->name.c_str()), kChatCommandsRed);
            FinishRun(run);
            return;
        }
        if (cut)
            DEBUG_LOG("chat script %s is longer than %zu bytes: the rest is not played", path.c_str(), kMaxScriptBytes);
        // A script written in UTF-8 (a byte-order mark dropped) says its lines in the game's code
        // page; any other file is taken as the code page already.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        if (qyx::platform::HoldsUtf8(text)) text = qyx::platform::Utf8ToCp1252(text);
        std::istringstream lines(std::move(text));
        std::string line;
        while (std::getline(lines, line)) {
            if (run->stop.load() || g_boQuitApp.load()) break;
            if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (run->play) run->play(line);
            PauseRun(*run, kScriptLinePause);
        }
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
    FinishRun(run);
}

// Joins the threads of runs that have ended; the caller holds the lock.
void ReapRunsLocked(ScriptState& s) {
    for (auto it = s.runs.begin(); it != s.runs.end();) {
        if ((*it)->done.load()) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = s.runs.erase(it);
        } else {
            ++it;
        }
    }
}

bool StartScript(const std::string& name, ChatScriptLinePlayer play) {
    ScriptState& s = Scripts();
    auto run = std::make_shared<ScriptRun>();
    run->name = name;
    run->play = play;
    bool started = true;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.running.load()) return false;
        ReapRunsLocked(s);
        s.running = true;
        s.name = name;
        s.current = run;
        s.runs.push_back(run);
        try {
            run->thread =
                s.threadStart ? s.threadStart([run] { RunChatScript(run); }) : std::thread(RunChatScript, run);
        } catch (const std::system_error& e) {
            // No thread, no run: the next "!run" is not refused.
            DEBUG_LOG("script thread not started: %s", e.what());
            s.running = false;
            s.current.reset();
            s.runs.pop_back();
            started = false;
        }
    }
    if (!started) {
        Say(FormatString("Error: Script %s cannot be started.", name.c_str()), kChatCommandsRed);
        return true;
    }
    Say(FormatString("Running the script: %s.", name.c_str()), kChatCommandsOrange);
    run->Go();
    return true;
}

bool StopScript() {
    ScriptState& s = Scripts();
    std::string name;
    std::shared_ptr<ScriptRun> stopped;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (!s.running.load()) return false;
        stopped = s.current;
        if (stopped) stopped->Stop();
        name = s.name;
    }
    // The stop line is said before the script counts as ended, so that whoever waits for the end
    // sees it; a run started after this one ended meanwhile is left alone.
    Say(FormatString("Stop script execution: %s.", name.c_str()), kChatCommandsOrange);
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.current == stopped) {
            s.running = false;
            s.current.reset();
        }
    }
    std::this_thread::sleep_for(kScriptLinePause);
    return true;
}

// ---- the typed input's pause ----

// A "!sleep" typed outside a script: the lines entered meanwhile wait in `held` and are handed on
// by the pause's thread once the pause is over. The window and mouse threads never block on it.
struct TypedPause {
    // At exit the pause's thread is stopped and joined (or left to end by itself if it is us).
    ~TypedPause() { Stop(); }
    void Stop() {
        std::thread ending;
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
            held.clear();
            ending = std::move(thread);
        }
        wake.notify_all();
        if (ending.joinable()) {
            if (ending.get_id() == std::this_thread::get_id())
                ending.detach();
            else
                ending.join();
        }
        std::lock_guard<std::mutex> hold(lock);
        paused = false;
        stop = false;
    }
    std::mutex lock;
    std::condition_variable wake;
    bool paused = false;  // lines entered now are held
    bool stop = false;
    std::deque<std::function<void()>> held;
    std::thread thread;
};

TypedPause& Pause() {
    static TypedPause pause;
    return pause;
}

thread_local bool t_pauseThread = false;

// Waits `ms` unless the pause is stopped or the program quits; false when it was stopped.
bool WaitTypedPause(TypedPause& p, int32_t ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> hold(p.lock);
    p.wake.wait_until(hold, end, [&p] { return p.stop || g_boQuitApp.load(); });
    return !p.stop && !g_boQuitApp.load();
}

// The pause's thread: the first wait, then the held lines one by one (each may pause again, in
// place), until none is left; then the typed input flows again.
void RunTypedPause(int32_t ms) {
    t_pauseThread = true;
    qyx::platform::NameThisThread("chat-sleep");
    TypedPause& p = Pause();
    bool go = WaitTypedPause(p, ms);
    while (go) {
        std::function<void()> next;
        {
            std::lock_guard<std::mutex> hold(p.lock);
            if (p.stop || p.held.empty()) {
                p.paused = false;
                return;
            }
            next = std::move(p.held.front());
            p.held.pop_front();
        }
        try {
            next();
        } catch (const std::exception& e) {
            DEBUG_LOG("Exception: %s", e.what());
        } catch (...) {
            DEBUG_LOG("Exception: Unknowed");
        }
        std::lock_guard<std::mutex> hold(p.lock);
        go = !p.stop && !g_boQuitApp.load();
    }
}

// Pauses the typed input for `ms` (the pause's own thread waits in place).
void PauseTypedInput(int32_t ms) {
    if (t_pauseThread) {
        WaitTypedPause(Pause(), ms);
        return;
    }
    TypedPause& p = Pause();
    std::lock_guard<std::mutex> hold(p.lock);
    if (p.paused) {
        // Another thread's "!sleep" during a pause: it waits its turn behind the held lines.
        p.held.push_back([ms] { WaitTypedPause(Pause(), ms); });
        return;
    }
    // The previous pause's thread cleared the flag as its last step under this lock: it needs
    // the lock no more, so it is joined here.
    if (p.thread.joinable()) p.thread.join();
    try {
        p.thread = std::thread(RunTypedPause, ms);
        p.paused = true;
    } catch (const std::system_error& e) {
        // No thread, no pause: the typed lines go on at once.
        DEBUG_LOG("pause thread not started: %s", e.what());
    }
}

void SleepScript(const std::vector<std::string>& args) {
    const int32_t ms = ToInt(args[0]);
    if (ms < 1 || ms > kMaxSleepMs) return;
    Say(FormatString("Script execution asleep for %d milliseconds.", ms), kChatCommandsOrange);
    if (t_scriptThread && t_run)
        PauseRun(*t_run, std::chrono::milliseconds(ms));
    else
        PauseTypedInput(ms);
}

// ---- commands of every player ----

void Afk(const Parsed& p) {
    UserSettings& settings = UserSettings::Instance();
    if (p.args.empty()) {
        for (int id = kAfkHelpFirst; id <= kAfkHelpLast; ++id) Say(LocalizedTextTable::Get(id), kChatCommandsGold);
        return;
    }
    const std::string& first = p.args[0];
    if (first == "view") {
        Say(FillLiteral(LocalizedTextTable::Get(kAfkView),
                        {settings.GetAfkStatus() ? "on" : "off", settings.GetAfkMessage()}),
            kChatCommandsGold);
    } else if (first == "on") {
        settings.SetAfkStatus(true);
        Say(LocalizedTextTable::Get(kAfkOn), kChatCommandsGold);
    } else if (first == "off") {
        settings.SetAfkStatus(false);
        Say(LocalizedTextTable::Get(kAfkOff), kChatCommandsGold);
    } else {
        settings.SetAfkMessage(p.rest);
        Say(FillLiteral(LocalizedTextTable::Get(kAfkMessage), {settings.GetAfkMessage()}), kChatCommandsGold);
    }
}

void ShowTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    char text[32] = "";
    if (localtime_r(&now, &t))
        std::strftime(text, sizeof text, UserSettings::Instance().IsNotEnglish() ? "%H:%M:%S" : "%I:%M:%S %p", &t);
    Say(FillPlaceholders(LocalizedTextTable::Get(kTimeText), {text}), kChatCommandsGold);
}

// ---- game-master commands ----

const char* KindName(int kind) {
    switch (kind) {
        case 1: return "Player";
        case 2: return "Npc";
        case 3: return "Object";
        case 4: return "Monster";
        case 5: return "Minion";
        default: return "None";
    }
}

void ObjectInformation() {
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    const int column = (x + 32) / 32, row = (y - 8) / 16;
    MixedText text{{"Information", false}};
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    const uint32_t id = objects.PickIdGrid().At(column, row);
    const VRKObject* o = id ? objects.FindObject(id) : nullptr;
    if (!o) {
        objects.Unlock();
        text.push_back({": none.", false});
        Say(text, kChatCommandsOrange);
        return;
    }
    if (!o->m_name.empty()) {
        text.push_back({" of ", false});
        text.push_back({o->m_name, true});
    }
    if (!o->m_guildName.empty()) {
        text.push_back({" (", false});
        text.push_back({o->m_guildName, true});
        text.push_back({")", false});
    }
    // The level ends the first line; the numbers follow the name (or the level) directly.
    std::string fields = o->m_level > 0 ? FormatString(" Lvl: %d<>", int(o->m_level)) : std::string();
    fields += FormatString("Id: %d; Internal Id: %lu; New Id: %lu; Summon Id: %lu; <>", int(o->m_type),
                           static_cast<unsigned long>(o->m_id), static_cast<unsigned long>(o->m_id),
                           static_cast<unsigned long>(o->m_hostId));
    fields += FormatString("Coordinates X: %d; Y: %d; ", int(o->m_mapX), int(o->m_mapY));
    fields += FormatString("W: %d; <>", int(GetPlayer().world.load()));
    fields += std::string("Unit Type: ") + KindName(o->m_kind) + "; Friendly: " + KindName(o->m_friendlyKind) + ";";
    objects.Unlock();
    text.push_back({fields, false});
    Say(text, kChatCommandsOrange);
}

void SetLightComponent(std::atomic<int32_t>& component, const Parsed& p) {
    const int32_t v = ToInt(p.args[0]);
    if (v < 1 || v > 31)
        Say("The value must be between 1 and 31.", kChatCommandsOrange);
    else
        component = v;
}

// The game-master rows of the "!" table; false when no row ran.
bool GameMasterCommand(const Parsed& p, ChatScriptLinePlayer playLine) {
    const std::string& w = p.word;
    const bool hasArg = !p.args.empty();
    if (w == "run" && !ChatScripts::IsRunning() && hasArg) return StartScript(p.args[0], playLine);
    if (w == "stop" && ChatScripts::IsRunning()) return StopScript();
    if (w == "sleep" && hasArg) {
        SleepScript(p.args);
        return true;
    }
    if (w == "fps") {
        if (hasArg) return true;
        UserSettings& settings = UserSettings::Instance();
        settings.SetShowFps(!settings.GetShowFps());
        Say(settings.GetShowFps() ? "Show FPS." : "Hide FPS.", kChatCommandsOrange);
    } else if (w == "light") {
        Say(Toggle(g_boLightsOff) ? "Hide All Light." : "Show All Light.", kChatCommandsOrange);
    } else if (w == "lightcolor") {
        Say(Toggle(g_boCustomLightColour) ? "Custom Time RGB Enable (!lcr 1-31 OR !lcg 1-31 OR !lcb 1-31)."
                                          : "Custom Time RGB Disabled.",
            kChatCommandsOrange);
    } else if ((w == "lcr" || w == "lcg" || w == "lcb") && hasArg) {
        SetLightComponent(w == "lcr" ? g_customLightRed : w == "lcg" ? g_customLightGreen : g_customLightBlue, p);
    } else if (w == "day") {
        if (g_boAlwaysDay.load()) {
            g_boAlwaysDay = false;
            Say("Use server time.", kChatCommandsOrange);
        } else {
            g_boAlwaysDay = true;
            g_boAlwaysNight = false;
            Say("Day Always!", kChatCommandsOrange);
        }
    } else if (w == "night") {
        if (g_boAlwaysNight.load()) {
            g_boAlwaysNight = false;
            Say("Use server time.", kChatCommandsOrange);
        } else {
            g_boAlwaysNight = true;
            g_boAlwaysDay = false;
            Say("Night Always!", kChatCommandsOrange);
        }
    } else if (w == "gui") {
        std::atomic<uint8_t>& hidden = GetRenderState().interfaceHidden;
        hidden = hidden.load() ? 0 : 1;
        Say(hidden.load() ? "User Interface hidded." : "User Interface showed.", kChatCommandsOrange);
    } else if (w == "decors") {
        Say(Toggle(g_boHideDecors) ? "Hide all decors. Done!" : "Show all decors. Done!", kChatCommandsOrange);
    } else if (w == "winterize") {
        Say(Toggle(g_boWinterMode) ? "LH in Winter mode. teleport to refrest effect."
                                   : "LH in Summer mode. teleport to refrest effect.",
            kChatCommandsOrange);
    } else if (w == "cleararealink") {
        Global::GetInstance().ClearAreaLinks();
        Say("Area links cleared!", kChatCommandsOrange);
    } else if (w == "smile" && hasArg) {
        const int32_t n = ToInt(p.args[0]);
        if (n >= 1 && n <= kEmoteCount)
            SendEmote(n);
        else
            Say(FormatString("The value must be between 1 and %d.", int(kEmoteCount)), kChatCommandsOrange);
    } else if (w == "weather") {
        Weather& weather = Weather::Instance();
        weather.SetOverride(!weather.IsOverride());
        Say(weather.IsOverride() ? "Weather Override ON" : "Weather Override OFF", kChatCommandsOrange);
    } else if (w == "rain") {
        Weather::Instance().ToggleRainOverride();
    } else if (w == "snow") {
        Weather::Instance().ToggleSnowOverride();
    } else if (w == "fog") {
        Weather::Instance().ToggleFogOverride();
    } else if (w == "lightning") {
        Weather::Instance().ToggleLightningOverride();
    } else if (w == "storm") {
        Weather::Instance().ShowAll();
        Say("Storm Weather Enabled", kChatCommandsOrange);
    } else if (w == "delete") {
        Say("Deleting all object...", kChatCommandsOrange);
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.RemoveAll();
        objects.Unlock();
    } else if (w == "test") {
        ScreenMessage::Instance().Show(kTestText, kChatCommandsGold, 10000);
    } else {
        return false;
    }
    return true;
}
}  // namespace

DisplaySwitchesView DisplaySwitches() {
    return {g_boWinterMode.load(),
            g_boHideDecors.load(),
            g_boCustomLightColour.load(),
            g_boLightsOff.load(),
            g_boAlwaysDay.load(),
            g_boAlwaysNight.load(),
            GetRenderState().interfaceHidden.load() != 0,
            g_customLightRed.load(),
            g_customLightGreen.load(),
            g_customLightBlue.load()};
}

bool RunChatCommand(const std::string& line, ChatScriptLinePlayer playLine) {
    if (line.empty()) return false;
    const Parsed p = Parse(line);
    const bool gameMaster = GetPlayer().gameMaster.load();
    if (line[0] == '!' || line[0] == '.') {
        if (p.word == "afk") {
            Afk(p);
        } else if (p.word == "clear" || p.word == "vider" || p.word == "klar") {
            V3_ChatLogDlg::GetInstance().Clear();
        } else if (p.word == "time") {
            ShowTime();
            return true;
        } else if (gameMaster) {
            GameMasterCommand(p, playLine);
        }
    }
    if (line[0] == '$' && gameMaster) {
        if (p.word == "mp") {
            const Global& g = Global::GetInstance();
            Say(FormatString("Mouse pos: %d, %d, %d.", int(g.GetMouseTileX()), int(g.GetMouseTileY()),
                             int(GetPlayer().world.load())),
                kChatCommandsOrange);
        } else if (p.word == "info") {
            ObjectInformation();
        }
    }
    return false;
}

namespace ChatScripts {
bool IsRunning() { return Scripts().running.load(); }

std::string GetName() {
    std::lock_guard<std::mutex> hold(Scripts().lock);
    return Scripts().name;
}

void SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(Scripts().lock);
    Scripts().folder = folder;
}

void SetThreadStart(ThreadStart start) {
    std::lock_guard<std::mutex> hold(Scripts().lock);
    Scripts().threadStart = std::move(start);
}

bool HoldTypedLine(std::function<void()> handOn) {
    TypedPause& p = Pause();
    std::lock_guard<std::mutex> hold(p.lock);
    if (!p.paused) return false;
    p.held.push_back(std::move(handOn));
    return true;
}

bool TypedInputPaused() {
    std::lock_guard<std::mutex> hold(Pause().lock);
    return Pause().paused;
}

void StopAll() {
    Pause().Stop();
    ScriptState& s = Scripts();
    std::vector<std::shared_ptr<ScriptRun>> runs;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        for (auto& run : s.runs) run->Stop();
        s.running = false;
        s.current.reset();
        runs.swap(s.runs);
    }
    for (auto& run : runs) {
        if (!run->thread.joinable()) continue;
        if (run->thread.get_id() == std::this_thread::get_id())
            run->thread.detach();  // a script that stops everything ends by itself
        else
            run->thread.join();
    }
}
}  // namespace ChatScripts
