#include "Interface/hud/HudModule.h"

#include "Interface/hud/HudMessages.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/hud/PromptPaste.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/hud/WorldHud.h"
#include "Interface/items/InventoryActions.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/character/SpellCasting.h"
#include "Interface/windowkit/SharedPrompts.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "core/CharacterOptions.h"
#include "core/WindowEvents.h"
#include "game/PlayerRecord.h"
#include "game/RenderFrame.h"
#include "input/WorldActions.h"
#include "world/DrawPasses.h"
#include "world/NTime.h"
#include "world/Tileset.h"

namespace {
constexpr uint32_t kHudModuleTabKey = 9;

// Tab, while the old radar is on: the large map hides when shown, else is placed and shown.
bool HudModuleTabKey() {
    if (!CharacterOptions::Instance().GetRadarOld()) return false;
    V3_Discovery::GetInstance().Toggle();
    return true;
}

bool HudModuleOpenAt(GameUi& window, const UIRect& rect, int32_t x, int32_t y) {
    return window.IsVisible() && !GameUi::HasModalBox() && rect.Contains({x, y});
}

// The spell book's world of a cast or a skill use with the HUD windows under the pointer (the
// target frame, the party display, the life window's drag bar), which the character windows
// cannot see below them.
class HudSpellCastWorld final : public SpellCastWorld {
public:
    bool AtTargetFrame(int32_t x, int32_t y) override {
        V3_TargetDlg& frame = V3_TargetDlg::GetInstance();
        return HudModuleOpenAt(frame, frame.PictureFrame().GetRect(), x, y);
    }
    bool PartyMemberAt(int32_t x, int32_t y, uint32_t& id) override {
        V3_GroupOSDlg& party = V3_GroupOSDlg::GetInstance();
        return HudModuleOpenAt(party, party.GetRect(), x, y) && party.MemberAtPoint({x, y}, id);
    }
    bool AtLifeDragBar(int32_t x, int32_t y) override {
        return V3_LifeDlg::GetInstance().DragArea().GetRect().Contains({x, y});
    }
};
}  // namespace

void HudModule::InstallWindows() {
    // The radar's refresh button reads the map view again around the player.
    V3_Radar::SetReloadStep([] { Tileset::Instance().ReloadAroundPlayer(); });
    AddHudWindow(HudRole::kMainBar, &V3_MainBarDlg::GetInstance(), [] { V3_MainBarDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kDiscovery, &V3_Discovery::GetInstance());
    AddHudWindow(HudRole::kTmiOld, &V3_TMIOldDlg::GetInstance(), [] { V3_TMIOldDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kRadar, &V3_Radar::GetInstance(), [] { V3_Radar::GetInstance().Open(0); });
    AddHudWindow(HudRole::kLife, &V3_LifeDlg::GetInstance(), [] { V3_LifeDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kTarget, &V3_TargetDlg::GetInstance(), [] { V3_TargetDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kGroupOs, &V3_GroupOSDlg::GetInstance(), [] { V3_GroupOSDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kEffectStatus, &V3_EffectStatusDlg::GetInstance(),
                 [] { V3_EffectStatusDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kLifeMin, &V3_LifeMinDlg::GetInstance(), [] { V3_LifeMinDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kLifeMed, &V3_LifeMedDlg::GetInstance(), [] { V3_LifeMedDlg::GetInstance().Open(); });
    AddHudWindow(HudRole::kLifeLarge, &V3_LifeLargeDlg::GetInstance(), [] { V3_LifeLargeDlg::GetInstance().Open(); });
    AddRootKey(kHudModuleTabKey, &HudModuleTabKey);
    // The target frame's draw step after the world, and the wheel's first takers (the chat log, the
    // macro pages, the radar) ahead of the windows.
    AddHookFields(
        "root target frame and wheel", &InterfaceUiLock, [] { return RootBoxUI::GetInstance().GetHooks(); },
        [](RootBoxUI::Hooks hooks) { RootBoxUI::GetInstance().SetHooks(std::move(hooks)); },
        [](RootBoxUI::Hooks& hooks) {
            hooks.drawTargetFrame = [] { DrawTargetFrameStep(); };
            hooks.hudWheel = &RouteHudWheel;
        },
        [](RootBoxUI::Hooks& hooks) {
            hooks.drawTargetFrame = nullptr;
            hooks.hudWheel = nullptr;
        });
    // Escape goes to the main bar ahead of the windows.
    AddRootHook(RootBoxUI::Hook::kEscapeFallback, [] { return V3_MainBarDlg::GetInstance().OnEscape(); });
    // Over the HUD: the item information the server sent, in its window.
    AddRootHook(RootBoxUI::Hook::kDrawItemOverlay, [] {
        ItemInfoStep();
        V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
        if (info.IsVisible()) info.Draw(nullptr);
        return true;
    });
}

void HudModule::InstallHooks() {
    // The world mouse pass asks the HUD windows under the pointer: the target frame's picture, the
    // life window's drag bar, the party display, the windows' drag and size controls.
    AddHookFields(
        "world actions' HUD windows", &GetWorldActionWindowHooks, &SetWorldActionWindowHooks,
        [](WorldActionWindowHooks& h) {
            h.atTargetPicture = [](int32_t x, int32_t y) {
                V3_TargetDlg& frame = V3_TargetDlg::GetInstance();
                return HudModuleOpenAt(frame, frame.PictureFrame().GetRect(), x, y);
            };
            h.atLifeBar = [](int32_t x, int32_t y) {
                V3_LifeDlg& life = V3_LifeDlg::GetInstance();
                return HudModuleOpenAt(life, life.DragArea().GetRect(), x, y);
            };
            h.lifePinned = [] { return V3_LifeDlg::GetInstance().IsPinned(); };
            h.atPartyList = [](int32_t x, int32_t y) {
                // The render thread moves the display while it draws it, under the UI lock; the
                // mouse-actions thread holds no lock here.
                CriticalSectionLock hold(InterfaceUiLock());
                V3_GroupOSDlg& party = V3_GroupOSDlg::GetInstance();
                return HudModuleOpenAt(party, party.GetRect(), x, y);
            };
            h.partyMemberAt = [](int32_t x, int32_t y, uint32_t& id) {
                return V3_GroupOSDlg::GetInstance().MemberAtPoint({x, y}, id);
            };
            h.partyPinned = [] { return V3_GroupOSDlg::GetInstance().IsPinned(); };
            h.atDragControl = [](int32_t x, int32_t y) { return AtWindowDragControl({x, y}); };
            h.atChatLogSizeControl = [](int32_t x, int32_t y) { return ChatLogSizeControlAt({x, y}); };
            h.effectStatusOpen = [] { return V3_EffectStatusDlg::GetInstance().IsVisible() && !GameUi::HasModalBox(); };
            h.atEffectSizeControl = [](int32_t x, int32_t y, bool side) { return EffectSizeControlAt({x, y}, side); };
        },
        [](WorldActionWindowHooks& h) {
            h.atTargetPicture = nullptr;
            h.atLifeBar = nullptr;
            h.lifePinned = nullptr;
            h.atPartyList = nullptr;
            h.partyMemberAt = nullptr;
            h.partyPinned = nullptr;
            h.atDragControl = nullptr;
            h.atChatLogSizeControl = nullptr;
            h.effectStatusOpen = nullptr;
            h.atEffectSizeControl = nullptr;
        });
    // The life window shows the name of the character in play.
    AddHook(
        "life window name",
        [] {
            V3_LifeDlg::Sources life;
            life.name = [] { return GetPlayer().GetCharacterInPlay(); };
            V3_LifeDlg::SetSources(life);
        },
        [] { V3_LifeDlg::SetSources({}); });
    static HudSpellCastWorld spellCastWorld;
    AddHook(
        "spell cast world", [] { SetSpellCastWorld(&spellCastWorld); }, [] { SetSpellCastWorld(nullptr); });
    // The main bar's quit and server questions through the shared prompts.
    AddHook(
        "main bar prompts",
        [] {
            MainBarHooks bar;
            bar.openConfirm = [](BoxUi* owner, const std::string& message, int yesText, int noText, int mode) {
                OpenCentredConfirm(owner, message, yesText, noText, mode);
            };
            bar.mandatoryPromptOpen = [] {
                const V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
                return prompt.IsVisible() && prompt.IsMandatory();
            };
            V3_MainBarDlg::SetHooks(std::move(bar));
        },
        [] { V3_MainBarDlg::SetHooks({}); });
    // The frame's notices stand beside the main bar (moved in with the short bar).
    AddHookFields(
        "frame's main bar", &GetWindowRenderHooks, &SetWindowRenderHooks,
        [](WindowRenderHooks& frame) {
            frame.mainBarLeft = [] { return V3_MainBarDlg::GetInstance().GetRect().left; };
            frame.mainBarShortInset = [] { return V3_MainBarDlg::GetInstance().GetShortBarInset(); };
        },
        [](WindowRenderHooks& frame) {
            frame.mainBarLeft = nullptr;
            frame.mainBarShortInset = nullptr;
        });
    // The daylight turns red in the life window's death mode.
    AddHookFields(
        "daylight death mode", &NTime::GetLightSources, &NTime::SetLightSources,
        [](NTime::LightSources& light) { light.dead = [] { return V3_LifeDlg::GetDeathMode() != 0; }; },
        [](NTime::LightSources& light) { light.dead = nullptr; });
    // The compact life displays, drawn by both calls of the object pass.
    AddHook(
        "object pass life displays", [] { SetLifeWindowsDrawer(&DrawCompactLifeDisplays); },
        [] { SetLifeWindowsDrawer(nullptr); });
    // A click on an effect that an item gave uses the first carried item of its type.
    AddHook(
        "effect items", [] { V3_EffectStatusDlg::SetItemSource({&InventoryActions::UseFirstOfType}); },
        [] { V3_EffectStatusDlg::SetItemSource({}); });
    // A close of the window in game asks the main bar's quit question; pasted text goes to the
    // prompts first, else to the main bar's chat input, as if typed.
    AddHookFields(
        "window events' quit question and paste", &GetWindowEventHooks, &SetWindowEventHooks,
        [](WindowEventHooks& h) {
            h.askExit = [] {
                V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
                bar.AskExit(&bar);
            };
            h.paste = [](const std::string& text) { FeedPaste(text, PromptPasteTargets()); };
        },
        [](WindowEventHooks& h) {
            h.askExit = nullptr;
            h.paste = nullptr;
        });
}

void HudModule::InstallMessages() {
    AddMessages(&RegisterMainBarHandlers);
    AddMessage(hudmsg::kDeathMode, &HandleDeathModeMessage);
    AddMessage(hudmsg::kDeathProgress, &HandleDeathProgressMessage);
    AddMessage(hudmsg::kLifeAndStatus, &HandleLifeAndStatusMessage);
    AddMessage(hudmsg::kExperienceOff, &HandleExperienceOffMessage);
    AddMessage(hudmsg::kExperienceScroll, &HandleExperienceScrollMessage);
    AddMessage(hudmsg::kGoldScroll, &HandleGoldScrollMessage);
}

void HudModule::GiveFonts(const InterfaceFonts& fonts) { V3_LifeDlg::SetIndicatorFont(fonts.stats); }

void HudModule::OnSessionClear() { ResetEffectsForReload(); }

void HudModule::OnAfterReload() { V3_MainBarDlg::GetInstance().RefreshMacroButtons(); }
