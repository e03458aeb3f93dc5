// Services of the lower areas that need the start-up code to hand them their neighbours: the data
// files' index-error exit, the screenshots' clipboard copy (Screenshot.cpp), the font list and the
// font manager's twelve fonts, and the display object's colour lookup tables used by the sprite
// blends.
#include <memory>

#include "core/DataFile.h"
#include "core/ExitState.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "sprites/FontManager.h"
#include "sprites/SpriteBlend.h"

namespace startup {
namespace {

std::unique_ptr<FontList> g_fontList;

void OnIndexError(int exitCode, const char* message) {
    ExitState& exit = ExitState::Instance();
    exit.SetError(exitCode, message ? message : "");
    exit.RequestExit(false);
}

}  // namespace

void WireCoreServices() {
    DataFile::SetIndexErrorHandler(&OnIndexError);
    WireScreenshotClipboard();
}

void CreateTextServices() {
    if (!g_fontList) {
        g_fontList = std::make_unique<FontList>();
        g_fontList->EnumerateFonts();
        SetFontList(g_fontList.get());
    }
    FontManager::Get().CreateFonts();
    Trace("loader: %d fonts in the font list; font manager fonts made", g_fontList->GetCount());
}

void FillDisplayColourTables() {
    if (IDirectXDraw* display = GetDirectXDraw()) spriteblend::FillColourTables(*display);
}

void FreeTextServices() {
    FontManager::Get().Clear();
    SetFontList(nullptr);
    g_fontList.reset();
}

}  // namespace startup
