// One frame of the character list: background, panel and buttons with their masks, twelve rows,
// the details block and the title, drawn into an in-memory 800 x 600 back buffer from generated
// sprites; and one whole pass of the loop around it (replies, mouse, hit test, input).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "game/AccountCharacters.h"
#include "game/CharacterScreens.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"

namespace {

using S = FrontEndSprite;

SpriteSize Size(S s) {
    switch (s) {
        case S::Background: return {800, 600};
        case S::SelectBack:
        case S::SelectBackMask: return {520, 360};
        case S::PodiumGlow:
        case S::PodiumGlowMask: return {80, 140};
        case S::GuiButtonN:
        case S::GuiButtonH:
        case S::GuiButtonMask: return {79, 20};
        case S::PrevN:
        case S::PrevH:
        case S::PrevMask:
        case S::NextN:
        case S::NextH:
        case S::NextMask: return {40, 30};
        default: return {32, 32};
    }
}

bool IsMask(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, "Mask") == 0; }

class ListScreen {
public:
    ListScreen() {
        char pattern[] = "/tmp/morvane-bench-screens-XXXXXX";
        folder_ = mkdtemp(pattern);
        spritewriter::PaletteSpec palette;
        palette.name = "Bright1";
        for (int i = 0; i < 768; ++i) palette.colours[i] = uint8_t(i * 37);
        spritewriter::WritePaletteFile(folder_, 0, {palette}, settings_);
        std::vector<spritewriter::SpriteSpec> sprites;
        for (int i = 0; i < kFrontEndSpriteCount; ++i) {
            const S id = static_cast<S>(i);
            if (id == S::GuiButton2N || id == S::GuiButton2H || id == S::GuiButton2Mask) continue;
            spritewriter::SpriteSpec s;
            s.name = FrontEndSpriteName(id, 1);
            s.kind = 1;
            const SpriteSize size = Size(id);
            s.width = uint16_t(size.width);
            s.height = uint16_t(size.height);
            const bool mask = IsMask(s.name);
            s.type = mask ? 10 : (id == S::Background ? 0 : 12);
            s.image.resize(size_t(s.width) * s.height);
            for (size_t p = 0; p < s.image.size(); ++p) s.image[p] = uint8_t(mask ? (p % 7 ? 255 : 0) : 1 + p % 200);
            sprites.push_back(s);
        }
        spritewriter::WriteSpriteSet(folder_, 0, sprites, settings_);
        palettes_ = std::make_unique<CV2PalManager>(folder_);
        db_.SetFolder(folder_);
        db_.SetPaletteManager(palettes_.get());
        SetActiveSpriteDatabase(&db_);
        SetActiveSpritePalettes(palettes_.get());
        display_.Init(nullptr, 800, 600);
        SetDirectXDraw(&display_);
        Global::GetInstance().SetViewSize(800, 600);

        CharacterScreensEnvironment env;
        env.clock = &clock_;
        // One small reply per pass keeps the silence rule away.
        env.popReply = [this](std::unique_ptr<VRKPacket>& out) {
            if ((replyTurn_ = !replyTurn_)) {
                out = std::make_unique<VRKPacket>();
                out->Put16(18).Put16(0);
                return true;
            }
            return false;
        };
        env.serverAlive = [] { return true; };
        env.takeKey = [] { return uint8_t(0); };
        env.readMouse = [] { return FrontEndMouseState{600, 400, 0}; };
        env.messageOfTheDay = [] { return std::string("Welcome."); };
        env.backgroundId = [] { return 1; };
        env.frontEnd.text = [](int id) { return "Text " + std::to_string(id); };
        env.frontEnd.random = [](int lo, int) { return lo; };
        screens_ = std::make_unique<CharacterScreens>(env);
        screens_->Enter(kScreenCharacterList);
        VRKPacket list;
        list.Put16(26).Put8(12);
        for (int i = 0; i < 12; ++i) {
            const std::string name = "Character" + std::to_string(i);
            list.Put8(uint32_t(name.size())).PutBytes(name).Put16(10011).Put16(uint32_t(10 + i)).Put16(0);
        }
        screens_->Machine().HandleReply(list);
    }
    ~ListScreen() {
        screens_.reset();
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
        SetDirectXDraw(nullptr);
        std::filesystem::remove_all(folder_);
    }
    CharacterScreens& Screens() { return *screens_; }

private:
    std::string folder_;
    SpriteFileSettings settings_;
    std::unique_ptr<CV2PalManager> palettes_;
    CV2Database db_;
    IDirectXDraw display_;
    ManualClock clock_{1000};
    bool replyTurn_ = false;
    std::unique_ptr<CharacterScreens> screens_;
};

void BM_CharacterListFrame(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) screen.Screens().DrawFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterListFrame)->Unit(benchmark::kMicrosecond);

void BM_CharacterListPass(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) benchmark::DoNotOptimize(screen.Screens().Pass());
    if (screen.Screens().Machine().State() != kScreenCharacterList) state.SkipWithError("left the list");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterListPass)->Unit(benchmark::kMicrosecond);

}  // namespace
