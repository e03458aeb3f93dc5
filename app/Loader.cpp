// The loader thread (fonts, loading screen, sound, resources, game thread) and the resource
// loader thread (cursors, interface sprites, counters, pick grids).
#include <SDL3/SDL.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "world/Tileset.h"
#include "core/LoadingThreads.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "core/Version.h"
#include "core/WindowEvents.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "app/wiring/WorldEntry.h"
#include "SoundEngine/SoundSystem.h"
#include "display/GameFonts.h"
#include "display/IDirectXDraw.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "game/GameFlow.h"
#include "game/LoginScreen.h"
#include "game/VRKSocket.h"
#include "platform/PortableText.h"
#include "platform/WindowMessages.h"

namespace startup {
namespace pt = qyx::platform;

namespace {

constexpr int kLargeFont = 7;
constexpr const char* kLegalLine = "Morvane - all rights reserved";

// Made after the font list (CreateTextServices), kept for the whole run.
GameFontSet g_gameFonts;
pt::HFONT g_smallVerdana = nullptr;
LoadingThread g_loader("loader");
LoadingThread g_resourceLoader("resource-load");
std::atomic<int> g_loadingDots{0};

pt::HFONT MakeFont(const char* face, int32_t height, int32_t width, int32_t weight) {
    const pt::LOGFONTA lf = pt::AntialiasedLogFont(face, height, width, weight);
    return pt::PortableCreateFontIndirect(&lf);
}

pt::HFONT GameFont(size_t index) { return g_gameFonts[index] ? g_gameFonts[index]->GetHandle() : nullptr; }

// The twelve game fonts from the font list's descriptions (display/GameFonts.h).
void CreateFonts() {
    g_smallVerdana = MakeFont("Verdana", 14, 6, 400);
    FontList* list = GetFontList();
    if (!list) {
        Trace("loader: no font list; the game fonts are not made");
        return;
    }
    g_gameFonts = MakeGameFonts(*list, GetMeasureDC());
    int made = 0;
    for (const auto& font : g_gameFonts) made += font && font->GetHandle() != nullptr;
    Trace("loader: %d of %zu game fonts made", made, g_gameFonts.size());
    for (size_t i : {size_t(6), size_t(11)}) {
        const pt::LOGFONTA& lf = g_gameFonts[i]->GetLogFont();
        Trace("loader: game font %zu \"%s\" %d high, %d wide", i, lf.lfFaceName, lf.lfHeight, lf.lfWidth);
    }
}

// Draws `text` centred on a line `fromBottom` pixels above the bottom of the back buffer.
void DrawCentredLine(pt::HFONT font, const std::string& text, int fromBottom, int lineHeight) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || !font) return;
    DDrawSurface* back = display->GetBackBuffer();
    if (!back) return;
    pt::HDC hdc = nullptr;
    display->GetBackBufferDC(&hdc);
    if (!hdc) return;
    const int width = back->GetWidth();
    const int height = back->GetHeight();
    pt::PortableSelectObject(hdc, font);
    pt::PortableSetTextColor(hdc, pt::RGB(255, 255, 255));
    pt::PortableSetBkMode(hdc, pt::TRANSPARENT);
    pt::RECT rect{0, height - fromBottom - lineHeight, width, height - fromBottom};
    pt::PortableDrawText(hdc, text.c_str(), static_cast<int32_t>(text.size()), &rect,
                         pt::DT_CENTER | pt::DT_SINGLELINE);
    display->ReleaseBackBufferDC(hdc);
}

void DrawLegalLine() { DrawCentredLine(GameFont(0), kLegalLine, 20, 14); }

// The text in the large font 100 pixels above the bottom, with a row of dots under it that grows
// by one per call (1 to 29).
void DrawLoadingText(const std::string& text) {
    const int dots = g_loadingDots.fetch_add(1) % 29 + 1;
    DrawCentredLine(GameFont(kLargeFont), text, 100, 26);
    DrawCentredLine(GameFont(kLargeFont), std::string(static_cast<size_t>(dots), '.'), 74, 26);
}

void ShowLoadingScreen() {
    const int background = UserSettings::Instance().GetLoadingBackgroundId();
    ClearBackBuffer();
    // The background sprite comes from the sprite database once it is part of the program.
    DrawLegalLine();
    DrawLoadingText(LocalizedTextTable::Get(9) + "  " + GetVersionLabel(""));
    FlipBackBuffer();
    Trace("loader: loading screen shown (back-loading-%d)", background);
}

// Starts the sound system; on failure a Retry/Cancel box (title 504, text 503, on the window
// thread) repeats while Retry is chosen, and Cancel goes on without sound. False when the program
// is leaving meanwhile (the box left on a termination signal): the loading stops.
bool StartSound() {
    for (;;) {
        std::string error;
        if (StartSoundSystem(AppWindow::GetWindow(), &error)) {
            Trace("loader: sound started");
            return true;
        }
        Trace("loader: sound failed: %s", error.c_str());
        switch (g_boQuitApp.load() ? SoundQuestionAnswer::kProgramLeaving : AskRetrySound()) {
            case SoundQuestionAnswer::kRetry: break;
            case SoundQuestionAnswer::kWithoutSound: Trace("loader: going on without sound"); return true;
            case SoundQuestionAnswer::kProgramLeaving: return false;
        }
    }
}

// The loading stops where the program is found leaving: what is not started yet (the game thread
// among it, whose first frames the window thread would present) is not waited for by the exit.
bool Leaving(const char* before) {
    if (!g_boQuitApp.load()) return false;
    Trace("loader: the program is leaving, the loading stops before %s", before);
    return true;
}

void ResourceLoaderThread() {
    // Cursors with their masks and the interface sprites ("DiskAccess", "MapLoading",
    // "NetworkAccess") come from the sprite database once it is part of the program.
    ClientState& state = GetClientState();
    state.diskAccessCounter = 0;
    state.mapLoadingCounter = 0;
    state.zoneBannerCounter = 0;
    const Global& global = Global::GetInstance();
    const int columns = global.GetViewCellsX() + 1;
    const int rows = global.GetViewCellsY() + 1;
    g_pickClassGrid.Resize(columns, rows);
    g_pickIdGrid.Resize(columns, rows);
    g_pickDepthGrid.Resize(columns, rows);
    g_pickUnitGrid.Resize(columns, rows);
    // The map view's sizes: tiles, view, map window, world, number of worlds.
    Tileset& tiles = Tileset::Instance();
    tiles.SetTileSize(Global::kCellWidth, Global::kCellHeight);
    tiles.SetViewTiles(static_cast<int8_t>(global.GetViewCellsX()), static_cast<int8_t>(global.GetViewCellsY()));
    tiles.SetWindowSize(256, 256);
    tiles.SetWorldSize(Global::kWorldTiles, Global::kWorldTiles);
    tiles.SetMaxWorlds(Global::kWorldCount);
    state.resourcesLoaded.store(1);
    Trace("loader: resources loaded (pick grids %dx%d)", columns, rows);
}

void LoaderThread() {
    // The font list first: the game fonts take their faces' descriptions from it.
    CreateTextServices();
    CreateFonts();
    FillDisplayColourTables();
    ShowLoadingScreen();
    if (!StartSound()) {
        Trace("loader: the program is leaving, the loading stops after the sound's question");
        return;
    }
    WireLoaderAreas();
    if (Leaving("the resources")) return;
    g_resourceLoader.Start(ResourceLoaderThread);
    while (!GetClientState().resourcesLoaded.load() && !g_boQuitApp.load()) g_resourceLoader.WaitDone(50);
    if (Leaving("the game thread")) return;
    // The timer resolution needs no raising here: the clocks are already fine-grained.
    WireTestSite();
    WireGameThread();
    // Test runs ask for an exit once the loading screen is up.
    if (const char* exitAfter = std::getenv("MORVANE_EXIT_AFTER_LOADING"); exitAfter && *exitAfter == '1') {
        Trace("loader: exit requested by MORVANE_EXIT_AFTER_LOADING");
        pt::PostWindowMessage(kMsgClose, 0);
    }
}

}  // namespace

void StartLoaderThread() { g_loader.Start(LoaderThread); }

void WireLoaderAreas() {
    InstallGameDispatcher();
    WireWorldEntry();
    WireCharacterScreens();
    WireKeyboard();
}

void DrawFrontEndLegalLine() { DrawLegalLine(); }
void DrawLoadingTextOnBackBuffer(const std::string& text) { DrawLoadingText(text); }

void JoinLoaderThreads(uint32_t timeoutMs) {
    JoinGameThread(timeoutMs);
    g_loader.Join(timeoutMs);
    g_resourceLoader.Join(timeoutMs);
    SecondInitObjectThread().Join(timeoutMs);
    SmoothInitObjectThread().Join(timeoutMs);
}

void FreeLoaderResources() {
    // The cursors first: the drawing threads that showed them have stopped.
    FreeCursorSprites();
    FreeTextServices();
    for (auto& font : g_gameFonts) font.reset();
    if (g_smallVerdana) pt::PortableDeleteObject(g_smallVerdana);
    g_smallVerdana = nullptr;
    g_pickClassGrid.Resize(0, 0);
    g_pickIdGrid.Resize(0, 0);
    g_pickDepthGrid.Resize(0, 0);
    g_pickUnitGrid.Resize(0, 0);
}

}  // namespace startup
