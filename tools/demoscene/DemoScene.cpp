#include "tools/demoscene/DemoScene.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "Interface/character/SpellBook.h"
#include "Interface/chat/ChatInput.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/options/OptionCatalogue.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "core/StringUtils.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "app/wiring/WorldEntry.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/LoadingThreads.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "game/CharacterScreens.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/Packet.h"
#include "game/RenderFrame.h"
#include "game/RenderThread.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "input/HotKeyList.h"
#include "input/Mouse.h"
#include "input/MouseActionPass.h"
#include "input/WorldActions.h"
#include "input/WorldHotkeys.h"
#include "platform/PortableText.h"
#include "sprites/BasicSprite.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"
#include "sprites/FontManager.h"
#include "sprites/SpriteBlend.h"
#include "display/TextFont.h"
#include "sprites/RandomGenerator.h"
#include "sprites/SpriteContainer.h"
#include "sprites/SpriteFileSettings.h"
#include "tools/SpriteWriter.h"
#include "tools/demodata/DemoData.h"
#include "tools/testserver/Arena.h"
#include "tools/testserver/CharacterExperience.h"
#include "tools/testserver/CharacterSheet.h"
#include "tools/testserver/HudPlay.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/Party.h"
#include "tools/testserver/Social.h"
#include "tools/testserver/Trade.h"
#include "tools/testserver/GameMasterDesk.h"
#include "tools/testserver/Trainers.h"
#include "tools/testserver/WorldLife.h"
#include "tools/testserver/WorldPlay.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "core/WorldMapCache.h"
#include "ui/RootBoxUI.h"
#include "ui/EditUI.h"
#include "ui/ItemUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/LightMap.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace demoscene {

namespace {

// The scene's clock starts well away from 0, as a machine's does.
constexpr uint64_t kClockStartMs = 1'000'000;
constexpr uint32_t kTickMs = 1000 / TickTimer::kBaseRate;

ManualClock* g_wallClock = nullptr;
int64_t WallMs() { return g_wallClock ? int64_t(g_wallClock->NowMs64()) : 0; }

// Waits (bounded, on the real clock) for a condition set by another thread.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A folder of the scene's own beside `files`, holding the data's files but the withheld pictures:
// every file of the data is copied but the sprite sets' two indexes, written without those names.
// What a writer of the data keeps there for itself is not the data: its list of the files it wrote
// and its working folder (".demodata-..."), which one ended in the middle of its work leaves
// behind. The folder, or "" (with the reason) when it could not be made. Called under the data's
// lock: no writer changes the files while they are copied.
std::string SpritesWithout(const std::string& files, const std::set<std::string>& withheld, std::string& error) {
    namespace fs = std::filesystem;
    const std::string folder = files + "-withheld-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) {
        error = "no folder " + folder;
        return "";
    }
    const char* const indexes[] = {"V2DataI.did", "V2KWSDataI.did"};
    for (const fs::directory_entry& e : fs::directory_iterator(files, ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.' || name == indexes[0] || name == indexes[1]) continue;
        if (e.symlink_status(ec).type() != fs::file_type::regular) {
            ec.clear();
            continue;
        }
        fs::copy_file(e.path(), fs::path(folder) / name, ec);
        if (ec) break;
    }
    if (ec) {
        error = "the game files could not be copied into " + folder;
        return "";
    }
    const uint8_t mask = GetSpriteFileSettings().indexMask;
    for (const char* index : indexes) {
        std::vector<uint8_t> body;
        bool zlibError = false;
        if (spritefile::ReadContainer(files, index, mask, body, zlibError) != spritefile::ContainerResult::Ok) {
            error = std::string("the sprite index ") + index + " could not be read";
            return "";
        }
        std::vector<uint8_t> kept;
        for (size_t at = 0; at + CV2Database::kIndexRecordSize <= body.size(); at += CV2Database::kIndexRecordSize) {
            const char* name = reinterpret_cast<const char*>(body.data() + at);
            if (withheld.count(std::string(name, strnlen(name, CV2Database::kIndexNameSize)))) continue;
            kept.insert(kept.end(), body.begin() + long(at), body.begin() + long(at + CV2Database::kIndexRecordSize));
        }
        if (!spritewriter::WriteFile(folder + "/" + index, spritewriter::BuildContainer(kept, mask))) {
            error = std::string("the sprite index ") + index + " could not be written";
            return "";
        }
    }
    return folder;
}

}  // namespace

struct DemoScene::State {
    explicit State(uint32_t seed) : play(WorldPlayOptions{WorldLifeOptions{}, seed}) {
        script.Life().SetFirstDeathBeat(0);  // the world that waits: a death only when asked
    }
    ManualClock clock{kClockStartMs};
    IDirectXDraw display;
    LoginScript script;
    WorldPlay play;
    // The test server's desks of the world that waits: each opens its windows only when the
    // character says its word, and answers their requests.
    testtrade::TradeDesk trade{0};
    testtrainers::TrainerDesk trainers{0};
    testsocial::SocialDesk social{0};
    testarena::ArenaDesk arena{false};
    std::optional<GameMasterDesk> gameMaster;  // with SceneOptions::gameMaster
    std::mutex outboxMutex;
    std::deque<VRKPacket> outbox;  // the client's requests, for the script
    RenderHooks hooks;
    std::string fontPath;
    bool helpPages = false;
    bool helpOpened = false;
    bool firstConnection = true;          // qyx.ini's, put back when the scene goes
    int language = 0;                     // the same
    std::optional<std::string> fontName;  // the same, once the scene has set its own
    Tileset::PathSource mapPaths;
    std::string layoutFile;
    FontList fontList;
    bool entered = false;
    int stepRequests = 0;
    bool inputWired = false;
    VRKSocketHooks savedGameThreadHooks;
    uint32_t nextBeat = 1;       // the entry plays beat 0
    std::string withheldFolder;  // the game files less SceneOptions::withheldPictures, removed at the end

    void Send(const VRKPacket& p) {
        std::lock_guard<std::mutex> l(outboxMutex);
        outbox.push_back(p);
    }
};

DemoScene::DemoScene(SceneOptions options) : options_(options), state_(std::make_unique<State>(options.seed)) {
    State& s = *state_;
    // The stand-in data beside the program, as scripts/run writes it.
    // The stand-in data in a folder of the scene's own beside the program (the program's own
    // "Game Files" stay as they are). Scenes in processes side by side (the tests of one program
    // run in parallel) write it one at a time, and each reads only what the writers before it
    // finished.
    const std::string install = UserSettings::Instance().GetInstallFolder() + "/demo-scene";
    const std::string files = install + "/" + UserSettings::kGameFilesFolder;
    demodata::Result data, face;
    std::string withheldError;
    {
        std::error_code ignored;
        std::filesystem::create_directories(install, ignored);
        const int lock = ::open((install + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        data = demodata::WriteDemoData(install);
        face = demodata::WriteDemoTypeface(install);
        s.helpPages = demodata::WriteHelpPages(install).ok;
        // The copy less the withheld pictures is read here too: once the lock goes, the next
        // writer works in "Game Files" (its working folder there, files linked or renamed in).
        if (data.ok && !options.withheldPictures.empty())
            s.withheldFolder = SpritesWithout(files, options.withheldPictures, withheldError);
        if (lock >= 0) ::close(lock);  // the lock goes with the descriptor
    }
    if (!data.ok) {
        error_ = "the demo data could not be written: " + (data.errors.empty() ? std::string("?") : data.errors[0]);
        return;
    }
    // The help book reads the scene's pages in English.
    V3_DisplayHelpDlg::SetPagePath(
        [install](int page) { return install + FormatString("/help/help_%02d_en.bmp", page); });
    if (face.ok) {
        s.fontPath = install + "/Fonts/" + demodata::kTypefaceFile;
        if (qyx::platform::PortableAddFontResourceEx(s.fontPath.c_str(), qyx::platform::FR_PRIVATE, nullptr) == 0)
            s.fontPath.clear();
    }
    // Every reader of the game data reads the scene's: sprites and palettes, the map, the light
    // images and the texts.
    // The map view and the world objects keep what they loaded from them for the process: the
    // database and palettes stay too, shared by every scene of the process.
    static CV2PalManager* palettes = new CV2PalManager(files);
    std::string spriteFiles = files;
    if (!options.withheldPictures.empty()) {
        spriteFiles = s.withheldFolder;
        if (spriteFiles.empty()) {
            error_ = withheldError;
            return;
        }
    }
    static CV2Database* sprites = [&spriteFiles] {
        auto* db = new CV2Database;
        db->SetFolder(spriteFiles);
        db->SetPaletteManager(palettes);
        return db;
    }();
    SetActiveSpriteDatabase(sprites);
    SetActiveSpritePalettes(palettes);
    Tileset::PathSource paths;
    paths.filePath = [files](const std::string& name, const std::string&) { return files + "/" + name; };
    paths.serverName = [] { return std::string(); };
    s.mapPaths = paths;
    LightMap::SetFileSource([files](const std::string& name) { return files + "/" + name; });
    WorldMapCache::GetInstance().SetPathResolver(
        [files](const std::string& name) { return std::vector<std::string>{files + "/" + name}; });
    V3_TMIOldDlg::SetPathResolver(
        [files](const std::string&) { return std::vector<std::string>{files + "/TMI_Map.dat"}; });
    LocalizedTextTable::Instance().LoadFromText(demodata::TranslationsJson(), options.language);

    // The settings a frame depends on at their defaults, whatever the user folder holds: the
    // options of the character, and a window layout of the scene's own (the windows' places).
    // Nothing of an earlier scene's character either: its explored map would show on the radar.
    CharacterOptions::Instance().ResetToDefaults();
    SaveGame::GetInstance().Unload();
    // The scene's language whatever the user folder says (a folder without the setting means
    // French): the game's own lines, such as a character's farewell, are drawn in it.
    s.language = UserSettings::Instance().GetGameLanguage();
    UserSettings::Instance().SetGameLanguage(options.language);
    // The user folder of scripts/run: not the first start (the help book waits for F1).
    s.firstConnection = UserSettings::Instance().GetFirstTimeConnection();
    UserSettings::Instance().SetFirstTimeConnection(false);
    // No font chosen, as in scripts/run's user folder (only the launcher's options page writes
    // one): the font slots of the configured face take "System"'s description, whatever face an
    // earlier run saved in the user folder.
    s.fontName = UserSettings::Instance().GetFontName();
    UserSettings::Instance().SetFontName("");
    s.layoutFile = install + "/.demo-scene-gui-" + std::to_string(::getpid()) + ".ini";
    std::remove(s.layoutFile.c_str());
    WindowLayout::Instance().UseFile([path = s.layoutFile] { return path; });
    WindowLayout::Instance().Load();
    RandomGenerator::Get().Seed(options.seed);
    BasicSprite::SetClock(&s.clock);
    // The interface's times too (the chat line's caret blinks on it), and the chat window's (its
    // key's pause between two presses).
    SetUiClock(&s.clock);
    V3_ChatDlg::SetClock(&s.clock);
    VisualObjectList::Instance().SetClock(&s.clock);
    g_wallClock = &s.clock;
    SetWalkClock(&s.clock);
    SetWalkWallClock(&WallMs);
    SetGameFlowClock(nullptr);

    // The view's size, and the windows of every family registered with the UI root as start-up
    // builds them: after the texts, before the display and the fonts (the windows are the
    // process's: the first scene of a process builds them).
    Global& global = Global::GetInstance();
    global.SetViewSize(options.width, options.height);
    startup::RegisterInterfaceWithRoot();
    // The display, as the window thread makes it.
    if (s.display.Init(nullptr, options.width, options.height) != DD_OK) {
        error_ = "no display";
        return;
    }
    SetDirectXDraw(&s.display);
    startup::WireCreatureSkins();
    spriteblend::FillColourTables(s.display);
    // The font list and the font manager's fonts, as the loader makes them.
    s.fontList.EnumerateFonts();
    SetFontList(&s.fontList);
    FontManager::Get().CreateFonts();
    startup::LoadRenderAssets();
    startup::GiveWindowsTheirFonts();
    Tileset::Create();
    Tileset& tiles = Tileset::Instance();
    tiles.SetPathSource(s.mapPaths);
    const int columns = global.GetViewCellsX() + 1, rows = global.GetViewCellsY() + 1;
    g_pickClassGrid.Resize(columns, rows);
    g_pickIdGrid.Resize(columns, rows);
    g_pickDepthGrid.Resize(columns, rows);
    g_pickUnitGrid.Resize(columns, rows);
    tiles.SetTileSize(Global::kCellWidth, Global::kCellHeight);
    tiles.SetViewTiles(static_cast<int8_t>(global.GetViewCellsX()), static_cast<int8_t>(global.GetViewCellsY()));
    tiles.SetWindowSize(256, 256);
    tiles.SetWorldSize(Global::kWorldTiles, Global::kWorldTiles);
    tiles.SetMaxWorlds(Global::kWorldCount);

    // The graphics catalogue and the smooth tiles, as the login screen's threads load them.
    startup::WireCatalogue();
    if (options.catalogueLoading) options.catalogueLoading(true);
    SecondInitObject();
    SmoothInitObject();
    if (options.catalogueLoading) options.catalogueLoading(false);
    if (!g_boCatalogueReady.load()) {
        error_ = "the graphics catalogue did not load";
        return;
    }

    // A scene is a fresh session whatever ran before it in this process: the flow starts the world
    // threads (and opens the HUD) again, and the chat starts empty as for a chosen character.
    GetGameFlow().Reset();
    V3_ChatLogDlg::GetInstance().Clear();

    // The dispatcher with the flow and world handlers; every request goes to the script.
    PacketDispatcher& dispatcher = PacketDispatcher::Instance();
    dispatcher.Reset();
    dispatcher.SetBacklogSource(nullptr);
    dispatcher.SetReceiveStamp(nullptr);
    RegisterGameFlowHandlers();
    GameFlowHooks flow;
    flow.send = [&s](const VRKPacket& p) { s.Send(p); };
    flow.smoothTilesReady = [] { return true; };
    // The book at the entry of a new character, as the program opens it.
    flow.showHelpPage = [this](int page) {
        if (!options_.interface) return;
        V3_DisplayHelpDlg::GetInstance().ShowPage(page);
        state_->helpOpened = true;
    };
    flow.startWorldThreads = [this] {
        if (!options_.interface) return;
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetLock());
        root.Reset();
        root.OpenHudWindows(true);
    };
    SetGameFlowHooks(flow);
    SetChatPacketSink([&s](const VRKPacket& p) { s.Send(p); });
    startup::WorldEntryOptions world;
    world.areaMusic = [] {};
    world.closeWithoutLogout = [] {};
    world.clock = &s.clock;
    startup::WireWorldEntry(world);
    // The modules' hooks (the shared prompts behind the main bar's questions and the inventory
    // among them), as start-up installs them; the window-mode switch has no effect outside the scene.
    startup::InstallInterfaceHooks({});
    // The life window names the scene's character from the player object, not the record of the
    // character in play the program's entry fills.
    V3_LifeDlg::SetSources({});

    // The frame as the render thread draws it, without the flip and the overlays of the screen
    // (cursor, statistics, connection signs).
    RenderHooks& h = s.hooks;
    h.clearBackBuffer = [] { ClearBackBuffer(); };
    h.markExplored = DefaultRenderHooks().markExplored;
    h.applyPendingOwnType = [] { VisualObjectList::Instance().ApplyPendingOwnType(); };
    h.drawWorld = [](bool fullRedraw, int32_t x, int32_t y, bool fullRate) {
        Tileset::Instance().DrawFrame(fullRedraw, x, y, fullRate);
    };
    h.worldCoversBackBuffer = [] { return true; };
    if (options.interface) {
        h.drawUi = [] { RootBoxUI::GetInstance().Draw(nullptr); };
        h.updateUi = [] { RootBoxUI::GetInstance().Update(nullptr); };
        h.chatLogVisible = [] { return V3_ChatLogDlg::GetInstance().IsVisible(); };
    }
    h.updateTargetFollow = [] { UpdateTargetFollow(); };
    if (options.overlays) {
        h.drawIndicators = DefaultRenderHooks().drawIndicators;
        h.drawZoneBanner = DefaultRenderHooks().drawZoneBanner;
    }
    GetRenderState().chatLogClosedFrames = 0;
}

DemoScene::~DemoScene() {
    State& s = *state_;
    if (!s.withheldFolder.empty()) {
        // The process's sprite database opened its files when it read its indexes, and keeps them.
        std::error_code ignored;
        std::filesystem::remove_all(s.withheldFolder, ignored);
    }
    SetChatPacketSink(nullptr);
    if (s.inputWired) {
        VRKSocket::Instance().SetHooks(s.savedGameThreadHooks);
        SetWorldActionEnv(nullptr);
        ResetWorldActions();
        Mouse::Reset();
        Mouse::SetClock(nullptr);
    }
    {
        V3_InvDlg& inventory = V3_InvDlg::GetInstance();
        if (inventory.IsVisible()) inventory.Toggle();
        inventory.JoinRefreshThreads();
        inventory.ClearAll();
        // The scene's trade too: a later trade asks the names of its items again.
        V3_TradeDlg::GetInstance().ClearOffers();
    }
    if (options_.interface) {
        RootBoxUI& root = RootBoxUI::GetInstance();
        {
            CriticalSectionLock hold(root.GetLock());
            if (state_->helpOpened) V3_DisplayHelpDlg::GetInstance().Hide();
            root.Reset();
        }
        // The windows the entry and the frames opened (the HUD's among them) close with the scene.
        std::vector<GameUi*> open;
        {
            CriticalSectionLock hold(root.GetElementLock());
            for (GameUi* child : root.Children())
                if (child->IsVisible()) open.push_back(child);
        }
        for (GameUi* window : open) window->Hide();
    }
    V3_DisplayHelpDlg::SetPagePath(nullptr);
    V3_MainBarDlg::SetHooks({});
    ChatLine::SetHooks({});
    V3_InvDlg::SetHooks({});
    V3_AskValueDlg::SetMacroKeyCheck(nullptr);
    UserSettings::Instance().SetFirstTimeConnection(s.firstConnection);
    UserSettings::Instance().SetGameLanguage(s.language);
    if (s.fontName) UserSettings::Instance().SetFontName(*s.fontName);
    ResetHelpOnEntryMark();
    PacketDispatcher::Instance().Reset();
    startup::UnwireWorldEntry();
    ResetEnterWorld();
    SetGameFlowHooks({});
    ResetWalking();
    SetWalkClock(nullptr);
    SetWalkWallClock(nullptr);
    g_wallClock = nullptr;
    GetClientState().inGame = 0;
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold held(objects);
        objects.RemoveAll();
    }
    VisualObjectList::Instance().SetClock(nullptr);
    BasicSprite::SetClock(nullptr);
    SetUiClock(nullptr);
    V3_ChatDlg::SetClock(nullptr);
    Tileset::Instance().ReleaseSurfaces();
    startup::UnwireCatalogue();
    FontManager::Get().Clear();
    SetFontList(nullptr);
    SetDirectXDraw(nullptr);
    // The program's own readers again.
    Tileset::PathSource paths;
    paths.filePath = [](const std::string& name, const std::string& server) {
        return UserSettings::Instance().GetServerFilePath(name, server);
    };
    paths.serverName = [] { return UserSettings::Instance().GetServerName(); };
    Tileset::Instance().SetPathSource(paths);
    LightMap::SetFileSource(nullptr);
    WorldMapCache::GetInstance().SetPathResolver(nullptr);
    V3_TMIOldDlg::SetPathResolver(nullptr);
    SetActiveSpriteDatabase(nullptr);
    SetActiveSpritePalettes(nullptr);
    LocalizedTextTable::Reload();
    if (!s.layoutFile.empty()) {
        WindowLayout::Instance().UseFile(nullptr);
        WindowLayout::Instance().Load();
        std::remove(s.layoutFile.c_str());
    }
    if (!s.fontPath.empty())
        qyx::platform::PortableRemoveFontResourceEx(s.fontPath.c_str(), qyx::platform::FR_PRIVATE, nullptr);
}

bool DemoScene::Pump() {
    State& s = *state_;
    for (;;) {
        VRKPacket request;
        {
            std::lock_guard<std::mutex> l(s.outboxMutex);
            if (s.outbox.empty()) return PacketDispatcher::Instance().Failed() == 0;
            request = std::move(s.outbox.front());
            s.outbox.pop_front();
        }
        request.SetPosition(0);
        if (const uint16_t id = request.PeekId(); id >= 211 && id <= 218) ++s.stepRequests;
        // In the order the test server asks its parts.
        std::optional<std::vector<VRKPacket>> played;
        if (s.entered) played = s.play.Handle(request);
        if (!played && s.entered) played = s.trainers.Handle(request);
        if (!played && s.entered) played = s.arena.Handle(request, s.clock.NowMs64());
        if (!played && s.entered) played = s.trade.Handle(request);
        if (!played && s.entered) played = s.social.Handle(request);
        if (!played && s.entered && s.gameMaster) played = s.gameMaster->Handle(request);
        // The game-master desk's list that a "gm ..." line of speech brings, after the answer.
        std::vector<VRKPacket> heard;
        if (s.entered && s.gameMaster) {
            request.SetPosition(0);
            heard = s.gameMaster->Heard(request);
            request.SetPosition(0);
        }
        std::vector<VRKPacket> replies = played ? std::move(*played) : s.script.Handle(request);
        for (VRKPacket& p : heard) replies.push_back(std::move(p));
        // A word said in the chat line opens what the test server opens for it.
        const std::string said = s.script.TakeSaid();
        if (s.entered && !said.empty()) {
            auto append = [&replies](std::vector<VRKPacket> more) {
                for (VRKPacket& p : more) replies.push_back(std::move(p));
            };
            append(s.trade.OpenBySaying(said));
            append(s.trainers.OpenBySaying(said));
            append(s.arena.OpenBySaying(said, s.clock.NowMs64()));
            append(s.social.OpenBySaying(said));
            append(HudPlayBySaying(said));
            if (said == "die") s.script.Life().AskDeath();
        }
        for (VRKPacket& reply : replies) {
            ProcessPacket(reply);
            // The enter-game reply starts the placement on its own thread: what follows the reply
            // is taken once the character is placed, always in the same order.
            reply.SetPosition(0);
            if (reply.Get16() == 13 && !WaitForPlacement()) return false;
        }
    }
}

bool DemoScene::WaitForPlacement() {
    GameFlowState& f = GetGameFlow();
    const bool placed = WaitFor([&] { return f.entryComplete.load() || f.entryFailed.load(); }, 60);
    JoinEntergamePart2Thread();
    if (!placed || f.entryFailed.load()) {
        error_ = "the character was not placed";
        return false;
    }
    return true;
}

bool DemoScene::Enter() {
    State& s = *state_;
    if (!Ready()) return false;
    GetPlayer().SetAccount("demo");
    // The character list's choice: the first of the script's characters.
    const LoginScriptOptions::Character& chosen = s.script.Characters().front();
    if (const auto& setType = GetCharacterScreenHooks().setOwnObjectType) setType(chosen.type);
    SetChosenCharacterName(chosen.name);
    GameFlowState& f = GetGameFlow();
    f.characterChosen = true;
    f.entryComplete = false;
    f.entryFailed = false;
    GetClientState().inGame = 0;
    if (!SendEnterGameRequest(chosen.name, GetPlayer().loginReplyValue.load()) || !Pump()) {
        if (error_.empty()) error_ = "the world entry failed";
        return false;
    }
    if (f.positionUpdate.load() || !f.entryComplete.load()) {
        error_ = "the teleport did not finish";
        return false;
    }
    const WorldLifeOptions life;
    for (VRKPacket& p : WorldLifeBeat(life, 0)) ProcessPacket(p);
    for (VRKPacket& p : s.play.Beat(0)) ProcessPacket(p);
    if (options_.gameMaster) {
        s.gameMaster.emplace();
        for (VRKPacket& p : s.gameMaster->Enter()) ProcessPacket(p);
    }
    s.entered = true;
    if (options_.interface) {
        // The chat line's caret blinks on the interface's clock, and keeps its phase and next
        // blink from the scene before: it is put in its hidden phase with its next blink beyond
        // any scene's clock, so a frame never depends on the scenes drawn before it.
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        EditUI& line = ChatLine::GetInstance().Edit();
        ManualClock far(uint64_t(1) << 60);
        SetUiClock(&far);
        for (int i = 0; i < 2 && (i == 0 || line.IsCaretPhaseOn()); ++i) {
            far.Advance(uint64_t(1) << 40);
            line.Draw(nullptr);
        }
        SetUiClock(&s.clock);
    }
    Ticks(2);
    return Pump();
}

bool DemoScene::Beats(int count) {
    State& s = *state_;
    if (!s.entered) return false;
    const WorldLifeOptions life;
    HudPlayBeats hud;
    hud.prompt = hud.question = UINT32_MAX;
    for (int i = 0; i < count; ++i, ++s.nextBeat) {
        std::vector<VRKPacket> messages = WorldLifeBeat(life, s.nextBeat);
        s.play.ShapeWorldLife(messages);
        auto append = [&messages](std::vector<VRKPacket> more) {
            for (VRKPacket& p : more) messages.push_back(std::move(p));
        };
        append(s.play.Beat(s.nextBeat));
        append(HudPlayBeat(s.nextBeat, hud));
        // The life cycle's level rise comes before the status that carries the new level.
        append(s.script.LifeCycleBeat(s.nextBeat));
        append(testserver::ExperienceBeat(s.script.Life().Level(), s.nextBeat));
        append(charsheet::Beat(s.nextBeat));
        append(s.script.WhisperBeat(s.nextBeat));
        append(s.script.ChannelBeat(s.nextBeat));
        append(PartyBeat(s.nextBeat, {LoginScript::kOwnId, s.script.Entered()},
                         {worldplay::kPasserbyId, WorldPlayOptions{}.passerbyName}));
        for (VRKPacket& p : messages) ProcessPacket(p);
        if (!Pump()) return false;
        Ticks(int(worldlife::kBeatMs / kTickMs));
        // The arena's match start, once due after its word.
        for (VRKPacket& p : s.arena.Due(s.clock.NowMs64(), true)) ProcessPacket(p);
        if (!Pump()) return false;
    }
    return true;
}

void DemoScene::Ticks(int count) {
    State& s = *state_;
    VisualObjectList& objects = VisualObjectList::Instance();
    for (int i = 0; i < count; ++i) {
        s.clock.Advance(kTickMs);
        ObjectsHold held(objects);
        objects.UpdateObjects(true);
    }
}

bool DemoScene::Walk(int direction, int steps) {
    for (int i = 0; i < steps; ++i)
        if (!StepFrames(direction, 64)) return false;
    return true;
}

bool DemoScene::StepFrames(int direction, int frames) {
    if (!state_->entered) return false;
    TargetFollowState& follow = GetTargetFollowState();
    VRKPacket step;
    step.Put16(static_cast<uint16_t>(210 + direction));
    SendRequest(step);
    if (!Pump()) return false;
    // The render thread's passes: the move completes, then the view scrolls for a tile's frames,
    // one world tick each.
    for (int frame = 0; frame < frames; ++frame) {
        Ticks(1);
        DrawFrame();
        if (follow.moveCountdown.load() == 0 && !follow.moveCompletionRequest.load() &&
            !Tileset::Instance().Scrolling())
            break;
    }
    return true;
}

void DemoScene::WireInput() {
    State& s = *state_;
    if (!s.inputWired) {
        // The world mouse pass with the program's own actions, and the game thread's movement
        // step sending to the script on the scene's clock, with no key down.
        startup::WireInput();
        Mouse::SetClock(&s.clock);
        Mouse::Reset();
        Mouse::SampleButtons({false, false, false, false}, s.clock.NowMs());
        s.savedGameThreadHooks = VRKSocket::Instance().Hooks();
        VRKSocketHooks hooks;
        hooks.clock = &s.clock;
        hooks.readKeys = [](uint8_t* keys) { std::fill(keys, keys + 256, uint8_t(0)); };
        hooks.send = [&s](const VRKPacket& p) { s.Send(p); };
        hooks.lockObjects = [] { VisualObjectList::Instance().Lock(); };
        hooks.unlockObjects = [] { VisualObjectList::Instance().Unlock(); };
        hooks.cellOccupied = [](int dx, int dy) { return VisualObjectList::Instance().CellOccupied(dx, dy); };
        VRKSocket::Instance().SetHooks(std::move(hooks));
        s.inputWired = true;
    }
}

bool DemoScene::ClickWalk(int x, int y) {
    State& s = *state_;
    if (!s.entered) return false;
    WireInput();
    // The mouse thread samples the press and, a tick later, the release; the mouse-action pass
    // then acts on the click.
    Mouse::SetPosition(x, y);
    Mouse::SampleButtons({true, false, false, false}, s.clock.NowMs());
    Ticks(1);
    Mouse::SampleButtons({false, false, false, false}, s.clock.NowMs());
    ProcessMouseActions();
    const WalkState& walk = GetWalkState();
    const int targetX = walk.targetX.load(), targetY = walk.targetY.load();
    if (walk.stopped.load()) return false;
    // The game thread's passes, each followed by the server's answers and one frame.
    TargetFollowState& follow = GetTargetFollowState();
    for (int pass = 0; pass < 4000; ++pass) {
        VRKSocket::Instance().MovementStep();
        if (!Pump()) return false;
        Ticks(1);
        DrawFrame();
        if (walk.stopped.load() && GetInGameFlags().stopReported.load() && follow.moveCountdown.load() == 0 &&
            !follow.moveCompletionRequest.load() && !Tileset::Instance().Scrolling())
            break;
    }
    ProcessMouseActions();
    if (!Pump()) return false;
    return PlayerX() == targetX && PlayerY() == targetY;
}

int DemoScene::StepRequests() const { return state_->stepRequests; }

bool DemoScene::PointOver(uint32_t id, int32_t& x, int32_t& y) {
    WorldActionEnv& env = GetWorldActionEnv();
    const Global& g = Global::GetInstance();
    // The mouse pass picks the cell ((x + 32) / 32, (y - 8) / 16): the middle of each cell.
    for (int32_t cy = 1; cy * 16 + 16 < g.GetViewHeight(); ++cy)
        for (int32_t cx = 1; cx * 32 - 16 < g.GetViewWidth(); ++cx) {
            const int32_t px = cx * 32 - 16, py = cy * 16 + 16;
            env.LockObjects();
            const bool picks = env.IdAt(cx, cy) == id;
            env.UnlockObjects();
            if (picks && !env.IsPointOverUi(px, py)) {
                x = px;
                y = py;
                return true;
            }
        }
    return false;
}

bool DemoScene::Point(uint32_t id, int frames) {
    State& s = *state_;
    if (!s.entered) return false;
    WireInput();
    DrawFrame();  // the pick grid of the objects where they stand now
    int32_t x = 0, y = 0;
    if (!PointOver(id, x, y)) return false;
    Mouse::SetPosition(x, y);
    Mouse::SampleButtons({false, false, false, false}, s.clock.NowMs());
    ProcessMouseActions();
    if (HoveredObjectId.load() != int32_t(id)) return false;
    for (int i = 0; i < frames; ++i) {
        Ticks(1);
        DrawFrame();
    }
    return Pump();
}

bool DemoScene::Select(uint32_t id, int frames) {
    State& s = *state_;
    if (!s.entered) return false;
    WireInput();
    DrawFrame();
    int32_t x = 0, y = 0;
    if (!PointOver(id, x, y)) return false;
    CharacterOptions& options = CharacterOptions::Instance();
    const auto lock = options.GetLockTarget();
    options.SetLockTarget(1);
    // Two presses and releases a tick apart: the second release is the double click.
    Mouse::SetPosition(x, y);
    for (int click = 0; click < 2; ++click) {
        Mouse::SampleButtons({true, false, false, false}, s.clock.NowMs());
        Ticks(1);
        Mouse::SampleButtons({false, false, false, false}, s.clock.NowMs());
        if (click == 0) Ticks(1);
    }
    ProcessMouseActions();
    options.SetLockTarget(lock);
    if (CurrentTargetId.load() != int32_t(id)) return false;
    // The attack the click sends on the connection, which the scene has not.
    return Attack(id, frames);
}

namespace {

// The cell of an object in view, from the own character's.
bool CellOf(uint32_t id, uint16_t& x, uint16_t& y) {
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold held(objects);
    const VRKObject* o = objects.Find(id);
    if (!o) return false;
    x = o->m_mapX;
    y = o->m_mapY;
    return true;
}

}  // namespace

bool DemoScene::Attack(uint32_t id, int frames) {
    // The request the click sends on the connection, which the scene has not.
    return SendAtAndPlay(id, frames, [id](uint16_t x, uint16_t y) { return VRKPacket::CellRequest(24, x, y, id); });
}

bool DemoScene::Cast(uint16_t spell, uint32_t id, int frames) {
    // The request the spell book's cast sends on the connection once the target is clicked.
    return SendAtAndPlay(id, frames,
                         [spell, id](uint16_t x, uint16_t y) { return spellbook::CastRequest(spell, x, y, id); });
}

bool DemoScene::SendAtAndPlay(uint32_t id, int frames, const std::function<VRKPacket(uint16_t, uint16_t)>& request) {
    if (!state_->entered) return false;
    uint16_t x = 0, y = 0;
    if (!CellOf(id, x, y)) return false;
    state_->Send(request(x, y));
    if (!Pump()) return false;
    for (int i = 0; i < frames; ++i) {
        Ticks(1);
        DrawFrame();
    }
    return Pump();
}

bool DemoScene::PressCombatKey() {
    State& s = *state_;
    if (!s.entered) return false;
    // The world's keys as the session registers them, on the scene's clock; what the world objects
    // send goes to the script while the key acts (the scene has no connection).
    struct ToTheScript : ObjectServices {
        explicit ToTheScript(State& state) : state(state) {}
        void Send(const VRKPacket& packet) override { state.Send(packet); }
        State& state;
    } services(s);
    const uint8_t key = UserSettings::Instance().GetAttackModeKey();
    RegisterWorldHotkeys(HotKeyList::Instance(), key, VisualObjectList::Instance(), s.clock);
    VisualObjectList::Instance().SetServices(&services);
    const HotKey combat = HotKey::Make(key, true, false, false);
    const bool taken = HotKeyList::Instance().Dispatch(combat);
    VisualObjectList::Instance().SetServices(nullptr);
    // The keys timed by the scene's clock go with the press.
    HotKeyList::Instance().Unregister(combat);
    HotKeyList::Instance().Unregister(HotKey::Make('N', true, true, false));
    return taken && Pump();
}

bool DemoScene::Say(const std::string& line) {
    if (!state_->entered) return false;
    ProcessChatInput(line);
    return Pump();
}

bool DemoScene::Overhear(const std::string& line) {
    if (!state_->entered) return false;
    VRKPacket said = state_->play.PasserbySays(line);
    ProcessPacket(said);
    return Pump();
}

bool DemoScene::OpenInventory() {
    if (!state_->entered || !options_.interface) return false;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    if (!inventory.IsVisible()) inventory.Toggle();
    // As the status answer to the opening does.
    inventory.Refresh();
    return Pump();
}

bool DemoScene::OpenCharacterSheet() {
    if (!state_->entered || !options_.interface) return false;
    V3_StatsDlg& sheet = V3_StatsDlg::GetInstance();
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        if (!sheet.IsVisible()) sheet.Toggle();
    }
    if (!sheet.IsVisible()) return false;
    // The window sends its requests on the connection, which the scene has not: the same
    // requests go to the script here, and its answers fill the open sheet.
    for (const uint16_t id : {uint16_t(39), uint16_t(151), uint16_t(43)}) {
        VRKPacket request;
        request.Put16(id);
        state_->Send(request);
    }
    return Pump();
}

bool DemoScene::OpenItemInformation(uint32_t itemId) {
    if (!state_->entered || !options_.interface) return false;
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        ItemUI::AskInformation(itemId);
    }
    // The request the right click sends on the connection, which the scene has not.
    VRKPacket request;
    request.Put16(122).Put32(itemId);
    state_->Send(request);
    if (!Pump()) return false;
    DrawFrame();  // the frame's interface step opens the window once the information is there
    return V3_ItemInfoDlg::GetInstance().IsVisible();
}

bool DemoScene::OpenQuestPage(int page) {
    if (!state_->entered || !options_.interface || page < 0 || page > 2) return false;
    // The request the book's page button sends on the connection, which the scene has not.
    VRKPacket request;
    request.Put16(QuestBookPage::PageRequest(page));
    state_->Send(request);
    if (!Pump()) return false;
    DrawFrame();
    const QuestBookPage* pages[] = {&V3_QuestBookP1::GetInstance(), &V3_QuestBookP2::GetInstance(),
                                    &V3_QuestBookP3::GetInstance()};
    return pages[page]->IsVisible();
}

bool DemoScene::OpenHelpBook(int page) {
    if (!state_->entered || !options_.interface || !state_->helpPages) return false;
    V3_DisplayHelpDlg::GetInstance().ShowPage(page);
    state_->helpOpened = true;
    return V3_DisplayHelpDlg::GetInstance().IsVisible();
}

bool DemoScene::Act(const std::function<void()>& step) {
    if (!state_->entered) return false;
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        step();
    }
    return Pump();
}

void DemoScene::DrawFrame() {
    UpdateTargetFollow();
    RenderGameFrame(state_->hooks, true);
    CountDownCompletedMove();
}

const RenderHooks& DemoScene::FrameHooks() const { return state_->hooks; }

Image DemoScene::Grab() const {
    Image image;
    DDrawSurface* back = state_->display.GetBackBuffer();
    if (!back) return image;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    if (back->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK || !d.lpSurface) return image;
    image.width = int(d.dwWidth);
    image.height = int(d.dwHeight);
    image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
    uint8_t* out = image.rgb.data();
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch);
        for (int x = 0; x < image.width; ++x) {
            const uint16_t p = row[x];
            const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            *out++ = uint8_t(r << 3 | r >> 2);
            *out++ = uint8_t(g << 2 | g >> 4);
            *out++ = uint8_t(b << 3 | b >> 2);
        }
    }
    back->Unlock(nullptr);
    return image;
}

int DemoScene::PlayerX() const { return GetPlayer().x.load(); }
int DemoScene::PlayerY() const { return GetPlayer().y.load(); }

// ---- pictures ----

namespace {

// The next header number of a PPM file, after white space and comments; -1 when there is none.
long PpmNumber(const std::string& bytes, size_t& at) {
    for (;;) {
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
            ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
            continue;
        }
        break;
    }
    long value = 0;
    size_t digits = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 7) {
        value = value * 10 + (bytes[at] - '0');
        ++at;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

}  // namespace

bool ParsePpm(const std::string& bytes, Image& image) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return false;
    size_t at = 2;
    const long w = PpmNumber(bytes, at), h = PpmNumber(bytes, at), max = PpmNumber(bytes, at);
    if (w <= 0 || h <= 0 || max != 255 || w > 8192 || h > 8192) return false;
    if (at >= bytes.size()) return false;
    ++at;  // the one white-space character before the pixels
    const size_t size = size_t(w) * size_t(h) * 3;
    if (bytes.size() - at != size) return false;
    image.width = int(w);
    image.height = int(h);
    image.rgb.assign(bytes.begin() + long(at), bytes.end());
    return true;
}

bool ReadPpm(const std::string& path, Image& image) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return ParsePpm(bytes, image);
}

bool WritePpm(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != size_t(image.width) * size_t(image.height) * 3)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    const bool ok = std::fwrite(image.rgb.data(), 1, image.rgb.size(), f) == image.rgb.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace demoscene
