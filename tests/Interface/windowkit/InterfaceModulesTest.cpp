// The families' modules as the program installs them: every message id reaches its family's
// handler through the dispatcher, no id is claimed twice, the keys land where their family binds
// them, and uninstalling leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/Interface/PromptTestSupport.h"
#include "Interface/chat/ChatMessageIds.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/chat/WorldChatMessages.h"
#include "Interface/character/CharacterMessageIds.h"
#include "Interface/chests/ChestMessageIds.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/gm/GmMessageIds.h"
#include "Interface/gm/GmPanelMessages.h"
#include "Interface/hud/HudMessageIds.h"
#include "Interface/hud/HudMessages.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/hud/V3_Discovery.h"
#include "tests/Interface/KeptPlace.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/character/SpellCasting.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/options/OptionCatalogue.h"
#include "Interface/items/ItemMessageIds.h"
#include "Interface/items/AuctionMessages.h"
#include "Interface/social/SocialMessageIds.h"
#include "Interface/social/GuildMessages.h"
#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "Interface/items/EquipmentMessages.h"
#include "Interface/items/InventoryMessages.h"
#include "game/LevelMessage.h"
#include "game/ObjectMessages.h"
#include "game/Packet.h"
#include "game/VRKSocket.h"
#include "game/RenderFrame.h"
#include "game/WorldMessages.h"
#include "core/Global.h"
#include "input/HotKeyList.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "ui/RootBoxUI.h"
#include "world/NTime.h"
#include "world/ObjectServices.h"

namespace {

// Every id the families install, with the family that owns it.
struct Owned {
    uint16_t id;
    const char* family;
};
const Owned kOwnedIds[] = {
    {chatmsg::kChannelList, "chat"},
    {chatmsg::kUserList, "chat"},
    {chatmsg::kChannelLine, "chat"},
    {chatmsg::kWorldLine, "chat"},
    {chatmsg::kPrivateMessage, "chat"},
    {partymsg::kMembers, "social"},
    {partymsg::kInvitation, "social"},
    {partymsg::kLeft, "social"},
    {partymsg::kEnded, "social"},
    {partymsg::kMemberBars, "social"},
    {partymsg::kAutoShare, "social"},
    {rpmsg::kData, "social"},
    {rpmsg::kJoinRequest, "social"},
    {rpmsg::kInvitation, "social"},
    {guildmsg::kInfo, "social"},
    {guildmsg::kInvitation, "social"},
    {guildmsg::kLog, "social"},
    {guildmsg::kSettings, "social"},
    {guildmsg::kList, "social"},
    {arenamsg::kList, "social"},
    {arenamsg::kStates, "social"},
    {arenamsg::kFlag, "social"},
    {arenamsg::kTime, "social"},
    {arenamsg::kQueue, "social"},
    {arenamsg::kMatch, "social"},
    {trademsg::kOffer, "items"},
    {trademsg::kInvitation, "items"},
    {trademsg::kStates, "items"},
    {trademsg::kCancelled, "items"},
    {trademsg::kBegin, "items"},
    {trademsg::kCompleted, "items"},
    {trademsg::kBuyList, "items"},
    {trademsg::kSellList, "items"},
    {trademsg::kShopList, "items"},
    {trademsg::kShopList3, "items"},
    {trademsg::kShopList4, "items"},
    {trademsg::kNamedShopList, "items"},
    {trademsg::kStealList, "items"},
    {trademsg::kStealClose, "items"},
    {auctionmsg::kList, "items"},
    {invmsg::kStatus, "items"},
    {invmsg::kGold, "items"},
    {invmsg::kItemName, "items"},
    {invmsg::kWeight, "items"},
    {invmsg::kItemInfo, "items"},
    {invmsg::kItemList, "items"},
    {equipmsg::kEquipment, "items"},
    {chestmsg::kPersonalContents, "chests"},
    {chestmsg::kPersonalToggle, "chests"},
    {chestmsg::kPersonalClose, "chests"},
    {chestmsg::kAccountContents, "chests"},
    {chestmsg::kAccountToggle, "chests"},
    {chestmsg::kAccountClose, "chests"},
    {chestmsg::kGuildContents, "chests"},
    {chestmsg::kGuildToggle, "chests"},
    {chestmsg::kGuildClose, "chests"},
    {listchestmsg::kPersonalContents, "chests"},
    {listchestmsg::kPersonalToggle, "chests"},
    {listchestmsg::kPersonalHide, "chests"},
    {listchestmsg::kAccountContents, "chests"},
    {listchestmsg::kAccountToggle, "chests"},
    {listchestmsg::kAccountHide, "chests"},
    {listchestmsg::kGuildContents, "chests"},
    {listchestmsg::kGuildToggle, "chests"},
    {listchestmsg::kGuildHide, "chests"},
    {sheetmsg::kMana, "character"},
    {sheetmsg::kPowers, "character"},
    {sheetmsg::kDefaultMacros, "character"},
    {sheetmsg::kRename, "character"},
    {craftmsg::kData, "character"},
    {craftmsg::kCrafted, "character"},
    {questmsg::kList, "character"},
    {questmsg::kText, "character"},
    {questmsg::kDetails, "character"},
    {questmsg::kThird, "character"},
    {reskinmsg::kOpen, "character"},
    {reskinmsg::kSkins, "character"},
    {reskinmsg::kClose, "character"},
    {trainmsg::kPoints, "character"},
    {trainmsg::kChoices, "character"},
    {trainmsg::kProfessions, "character"},
    {spellmsg::kKnownSpells, "character"},
    {skillmsg::kSkillList, "character"},
    {hudmsg::kAnswerPrompt, "hud"},
    {hudmsg::kGuildPrompt, "hud"},
    {hudmsg::kGuildSecondPrompt, "hud"},
    {hudmsg::kAnswerSecondPrompt, "hud"},
    {hudmsg::kAnswerThirdPrompt, "hud"},
    {hudmsg::kMessagePrompt, "hud"},
    {hudmsg::kServerQuestion, "hud"},
    {hudmsg::kEffect, "hud"},
    {hudmsg::kEffectEnd, "hud"},
    {hudmsg::kDeathMode, "hud"},
    {hudmsg::kDeathProgress, "hud"},
    {hudmsg::kLifeAndStatus, "hud"},
    {hudmsg::kExperienceOff, "hud"},
    {hudmsg::kExperienceScroll, "hud"},
    {hudmsg::kGoldScroll, "hud"},
    {gmmsg::kRequests, "gm"},
    {gmmsg::kPositions, "gm"},
    {gmmsg::kOptions, "gm"},
    {gmmsg::kEvents, "gm"},
    {gmmsg::kNpcs, "gm"},
    {gmmsg::kSpells, "gm"},
    {gmmsg::kMonsters, "gm"},
    {gmmsg::kItems, "gm"},
    {gmmsg::kSkins, "gm"},
    {gmmsg::kFlags, "gm"},
};

// Handlers known by name, to see that an id reaches its own.
struct Reaches {
    uint16_t id;
    MessageHandler handler;
};
const Reaches kNamedHandlers[] = {
    {chatmsg::kChannelList, &HandleChannelListMessage},
    {chatmsg::kUserList, &HandleUserListMessage},
    {chatmsg::kChannelLine, &HandleChannelLineMessage},
    {chatmsg::kWorldLine, &HandleChatLine},
    {chatmsg::kPrivateMessage, &HandlePrivateMessage},
    {guildmsg::kInfo, &HandleGuildInfoMessage},
    {guildmsg::kList, &HandleGuildListMessage},
    {auctionmsg::kList, &HandleAuctionList},
    {invmsg::kItemList, &HandleItemList},
    {invmsg::kWeight, &HandleWeight},
    {equipmsg::kEquipment, &HandleEquipment},
    {hudmsg::kServerQuestion, &HandleServerQuestionMessage},
    {hudmsg::kEffect, &HandleEffectMessage},
    {hudmsg::kEffectEnd, &HandleEffectEndMessage},
    {hudmsg::kDeathMode, &HandleDeathModeMessage},
    {hudmsg::kGoldScroll, &HandleGoldScrollMessage},
    {gmmsg::kRequests, &HandleGmRequestsMessage},
    {gmmsg::kFlags, &HandleGmNamesMessage},
};

std::map<uint16_t, MessageHandler>& Captured() {
    static std::map<uint16_t, MessageHandler> captured;
    return captured;
}
void CaptureMessage(uint16_t id, MessageHandler handler) { Captured()[id] = handler; }

class InterfaceModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PacketDispatcher::Instance().Reset();
        for (InterfaceModule* m : startup::InterfaceModules()) m->Uninstall();
    }
    void TearDown() override {
        startup::UninstallInterfaceModules();
        PacketDispatcher::Instance().Reset();
        // The windows as the other tests find them.
        startup::RegisterInterfaceWithRoot();
    }
    static InterfaceModule* Module(const std::string& name) {
        for (InterfaceModule* m : startup::InterfaceModules())
            if (m->Name() == name) return m;
        return nullptr;
    }
    PromptWorld world;
};

TEST_F(InterfaceModulesTest, EveryIdReachesItsFamilysHandlerThroughTheDispatcher) {
    startup::InstallInterfaceMessages(
        [](uint16_t id, MessageHandler h) { PacketDispatcher::Instance().Register(id, h); });
    PacketDispatcher& dispatcher = PacketDispatcher::Instance();
    std::set<uint16_t> expected;
    for (const Owned& o : kOwnedIds) {
        expected.insert(o.id);
        EXPECT_NE(dispatcher.Find(o.id), nullptr) << o.id;
        InterfaceModule* owner = Module(o.family);
        ASSERT_NE(owner, nullptr) << o.family;
        const std::vector<uint16_t> ids = owner->MessageIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), o.id), ids.end()) << o.id << " is installed by " << o.family;
    }
    const std::vector<uint16_t> registered = dispatcher.RegisteredIds();
    EXPECT_EQ(std::set<uint16_t>(registered.begin(), registered.end()), expected) << "nothing more, nothing less";
    for (const Reaches& r : kNamedHandlers) EXPECT_EQ(dispatcher.Find(r.id), r.handler) << r.id;
    // Each family's table, read on its own, gives the handler the module installed.
    Captured().clear();
    RegisterMainBarHandlers(&CaptureMessage);
    for (const auto& [id, handler] : Captured()) EXPECT_EQ(dispatcher.Find(id), handler) << id;
}

TEST_F(InterfaceModulesTest, NoIdIsClaimedByTwoFamiliesOrByTheGameFlowsOwnMessages) {
    std::map<uint16_t, std::string> owner;
    for (InterfaceModule* m : startup::InterfaceModules()) {
        ModuleServices services;
        services.message = [](uint16_t, MessageHandler) {};
        m->Install(InterfaceModule::Step::kMessages, services);
        for (uint16_t id : m->MessageIds()) {
            auto [at, fresh] = owner.emplace(id, m->Name());
            EXPECT_TRUE(fresh) << id << " claimed by " << at->second << " and " << m->Name();
        }
    }
    // The world entry registers the game flow's messages around the families'; an id shared with
    // one of them would be decided by the order of registration.
    Captured().clear();
    RegisterWorldMessageHandlers(&CaptureMessage);
    RegisterObjectMessageHandlers(&CaptureMessage);
    CaptureMessage(levelmsg::kLevel, nullptr);
    for (const auto& [id, handler] : Captured()) EXPECT_EQ(owner.count(id), 0u) << id << " is the game flow's";
}

TEST_F(InterfaceModulesTest, InstallingEveryStepThenUninstallingLeavesNoHandlerKeyOrWindow) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    startup::UninstallInterfaceModules();
    ASSERT_EQ(root.GetHudWindow(HudRole::kMainBar), nullptr);
    HotKeyList& keys = HotKeyList::Instance();
    keys.Clear();
    const size_t takersBefore = keys.Takers().size();
    startup::RegisterInterfaceWithRoot();
    const int windowKeys = startup::InstallInterfaceKeys();
    startup::InstallInterfaceMessages(
        [](uint16_t id, MessageHandler h) { PacketDispatcher::Instance().Register(id, h); });
    EXPECT_GT(windowKeys, 0);
    EXPECT_EQ(keys.Takers().size(), takersBefore + 1) << "the macro bar";
    for (uint32_t key : {9u, 112u, 120u}) EXPECT_TRUE(root.HasKey(key)) << key;
    EXPECT_NE(root.GetWindow(RootBoxUI::Window::kItemInfo), nullptr);
    EXPECT_FALSE(PacketDispatcher::Instance().RegisteredIds().empty());

    startup::UninstallInterfaceModules();
    EXPECT_TRUE(PacketDispatcher::Instance().RegisteredIds().empty());
    EXPECT_EQ(keys.Count(), 0u) << "no window key stays";
    EXPECT_EQ(keys.Takers().size(), takersBefore);
    for (uint32_t key : {9u, 112u, 120u}) EXPECT_FALSE(root.HasKey(key)) << key;
    for (int role = int(HudRole::kNone) + 1; role < int(HudRole::kCount); ++role)
        EXPECT_EQ(root.GetHudWindow(HudRole(role)), nullptr) << role;
    EXPECT_EQ(root.GetWindow(RootBoxUI::Window::kItemInfo), nullptr);
    for (InterfaceModule* m : startup::InterfaceModules()) {
        EXPECT_TRUE(m->MessageIds().empty() && m->WindowKeys().empty() && m->RootKeys().empty() &&
                    m->HudRoles().empty() && m->KeyTakers().empty() && m->RootHooks().empty())
            << m->Name();
    }
}

// The hooks step fills what the families' windows answer below them (the spell book's world, the
// prompts behind the main bar, the chat line and the inventory, the options' effects), each by the
// module that owns the window, and uninstalling takes every one of them out again.
TEST_F(InterfaceModulesTest, TheHooksStepFillsTheLowerHooksAndUninstallingDropsThem) {
    startup::UninstallInterfaceModules();
    const SpellCastWorld* plain = &GetSpellCastWorld();
    std::vector<bool> windowModes;
    startup::InstallInterfaceHooks([&windowModes](bool toggle) { windowModes.push_back(toggle); });

    EXPECT_NE(&GetSpellCastWorld(), plain) << "the HUD's world of a cast";
    EXPECT_TRUE(V3_MainBarDlg::GetHooks().openConfirm);
    EXPECT_TRUE(ChatLine::GetHooks().openCombo);
    EXPECT_TRUE(V3_InvDlg::GetHooks().askQuantity);
    EXPECT_TRUE(V3_InvDlg::GetHooks().showLetter);
    ASSERT_TRUE(options::Effects().applyWindowMode);
    options::Effects().applyWindowMode(true);
    EXPECT_EQ(windowModes, std::vector<bool>{true}) << "the settings window reaches the window mode the program gave";
    // The options module's own effects, on the areas below it.
    EXPECT_TRUE(options::Effects().reloadAroundPlayer);
    EXPECT_TRUE(options::Effects().stopMusic);
    EXPECT_TRUE(options::Effects().updateMusic);
    EXPECT_TRUE(options::Effects().applyVolumes);
    EXPECT_TRUE(options::Effects().loadLights);
    EXPECT_TRUE(options::Effects().updateLightLevel);
    EXPECT_TRUE(options::Effects().openLink);
    EXPECT_TRUE(GetWorldActionWindowHooks().atTargetPicture) << "the HUD's";
    EXPECT_TRUE(GetWorldActionWindowHooks().spellKnown) << "the character family's";
    EXPECT_TRUE(GetWorldActionWindowHooks().tradeVisible) << "the items family's";
    // A hotkey that ran leaves no item information behind it (the items family's step after it).
    Global& global = Global::GetInstance();
    const HotKey key = HotKey::Make(123, true, true, true);  // Ctrl+Alt+Shift+F12: bound by no one
    HotKeyList::Instance().Register(
        key, [](void*) {}, nullptr);
    const auto dispatchWithItemInfo = [&] {
        global.GetItemInfo().valid = true;
        EXPECT_TRUE(HotKeyList::Instance().Dispatch(key));
        return global.GetItemInfo().valid;
    };
    EXPECT_FALSE(dispatchWithItemInfo()) << "the items family's step after a hotkey";
    const std::set<std::string> owners = {"chat", "social", "items", "chests", "character", "hud", "options"};
    for (InterfaceModule* m : startup::InterfaceModules())
        EXPECT_EQ(!m->Hooks().empty(), owners.count(m->Name()) == 1) << m->Name();

    startup::UninstallInterfaceModules();
    EXPECT_EQ(&GetSpellCastWorld(), plain);
    EXPECT_FALSE(V3_MainBarDlg::GetHooks().openConfirm);
    EXPECT_FALSE(ChatLine::GetHooks().openCombo);
    EXPECT_FALSE(V3_InvDlg::GetHooks().askQuantity);
    EXPECT_FALSE(options::Effects().reloadAroundPlayer);
    EXPECT_FALSE(options::Effects().applyWindowMode);
    EXPECT_FALSE(GetWorldActionWindowHooks().atTargetPicture);
    EXPECT_FALSE(GetWorldActionWindowHooks().spellKnown);
    EXPECT_FALSE(GetWorldActionWindowHooks().tradeVisible);
    EXPECT_TRUE(dispatchWithItemInfo()) << "no step after a hotkey once the items family is out";
    HotKeyList::Instance().Unregister(key);
    global.ClearItemInfo();
    for (InterfaceModule* m : startup::InterfaceModules()) EXPECT_TRUE(m->Hooks().empty()) << m->Name();
}

// A lower area's hook struct that a family fills field by field keeps nothing of the family once
// it is uninstalled: a field left behind would call into the family's windows after they went.
TEST_F(InterfaceModulesTest, EveryFieldAFamilyFillsInALowerHookStructGoesAtUninstall) {
    struct Field {
        const char* what;
        std::function<bool()> filled;
    };
    const auto actions = [] { return GetWorldActionWindowHooks(); };
    const auto frame = [] { return GetWindowRenderHooks(); };
    const Field fields[] = {
        {"world actions: spell known", [&] { return bool(actions().spellKnown); }},
        {"world actions: spell awaiting a target", [&] { return bool(actions().spellAwaitingTarget); }},
        {"world actions: spell cursor", [&] { return bool(actions().spellCursor); }},
        {"world actions: cast the selected spell", [&] { return bool(actions().castSelectedSpell); }},
        {"world actions: use the selected skill", [&] { return bool(actions().useSelectedSkill); }},
        {"world actions: target picture", [&] { return bool(actions().atTargetPicture); }},
        {"world actions: life bar", [&] { return bool(actions().atLifeBar); }},
        {"world actions: life window pinned", [&] { return bool(actions().lifePinned); }},
        {"world actions: party list", [&] { return bool(actions().atPartyList); }},
        {"world actions: party member", [&] { return bool(actions().partyMemberAt); }},
        {"world actions: party list pinned", [&] { return bool(actions().partyPinned); }},
        {"world actions: drag control", [&] { return bool(actions().atDragControl); }},
        {"world actions: chat log size control", [&] { return bool(actions().atChatLogSizeControl); }},
        {"world actions: effect window open", [&] { return bool(actions().effectStatusOpen); }},
        {"world actions: effect size control", [&] { return bool(actions().atEffectSizeControl); }},
        {"world actions: trade window", [&] { return bool(actions().tradeVisible); }},
        {"cursor: spell targeting", [] { return MouseCursor::GetDrawHooks().spellTargeting != nullptr; }},
        {"cursor: spell cursor", [] { return MouseCursor::GetDrawHooks().spellCursor != nullptr; }},
        {"chat line: choice list visible", [] { return bool(ChatLine::GetHooks().comboVisible); }},
        {"chat line: hide the choice list", [] { return bool(ChatLine::GetHooks().hideCombo); }},
        {"chat line: open the choice list", [] { return bool(ChatLine::GetHooks().openCombo); }},
        {"frame: notices", [&] { return bool(frame().notices); }},
        {"frame: chat log visible", [&] { return bool(frame().chatLogVisible); }},
        {"frame: choice list visible", [&] { return bool(frame().comboVisible); }},
        {"frame: main bar's left", [&] { return bool(frame().mainBarLeft); }},
        {"frame: short main bar's inset", [&] { return bool(frame().mainBarShortInset); }},
        {"daylight: death mode", [] { return bool(NTime::GetLightSources().dead); }},
        {"objects: party member", [] { return bool(GetObjectServiceHooks().isPartyMember); }},
    };
    startup::UninstallInterfaceModules();
    for (const Field& f : fields) ASSERT_FALSE(f.filled()) << f.what << ", with no module";
    startup::InstallInterfaceHooks({});
    for (const Field& f : fields) EXPECT_TRUE(f.filled()) << f.what;
    startup::UninstallInterfaceModules();
    for (const Field& f : fields) EXPECT_FALSE(f.filled()) << f.what << ", the modules gone";
}

// The hooks that several families fill, each its own fields (the inventory's messages, the window
// thread's events), and the game thread's question for the trade window: the hooks step fills
// every part, and taking a family back drops its part and leaves the others'.
TEST_F(InterfaceModulesTest, EachFamilyFillsItsPartOfASharedHookAndTakesBackOnlyThat) {
    V3_TradeDlg& trade = V3_TradeDlg::GetInstance();
    trade.Show(false, false);
    struct Hide {
        V3_TradeDlg& w;
        ~Hide() { w.Hide(); }
    } hide{trade};
    VRKSocketHooks game;
    startup::AddInputGameThreadHooks(game);
    ASSERT_TRUE(game.tradeWindowShown);
    struct Part {
        const char* family;
        const char* what;
        std::function<bool()> filled;
    };
    const Part parts[] = {
        {"items", "the trade window the game thread's walk keys ask about", [&] { return game.tradeWindowShown(); }},
        {"chests", "the carried weight in a chest", [] { return bool(GetInventoryMessageHooks().chestWeight); }},
        {"chests", "an item name of a chest's kind", [] { return bool(GetInventoryMessageHooks().otherKindName); }},
        {"character", "the sheet after a status", [] { return bool(GetInventoryMessageHooks().statusApplied); }},
        {"character", "the carried weight on the sheet", [] { return bool(GetInventoryMessageHooks().sheetWeight); }},
        {"hud", "the quit question of a close in game", [] { return bool(GetWindowEventHooks().askExit); }},
        {"hud", "the paste", [] { return bool(GetWindowEventHooks().paste); }},
        {"options", "the settings after a window-mode switch",
         [] { return bool(GetWindowEventHooks().windowModeChanged); }},
    };
    for (const Part& p : parts) ASSERT_FALSE(p.filled()) << p.what << " before the hooks step";
    startup::InstallInterfaceHooks({});
    for (const Part& p : parts) EXPECT_TRUE(p.filled()) << p.what;
    std::set<std::string> installed;
    for (InterfaceModule* m : startup::InterfaceModules()) installed.insert(m->Name());
    const std::vector<InterfaceModule*> modules = startup::InterfaceModules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        (*it)->Uninstall();
        installed.erase((*it)->Name());
        for (const Part& p : parts)
            EXPECT_EQ(p.filled(), installed.count(p.family) == 1)
                << p.what << ", the " << (*it)->Name() << " module gone";
    }
}

// What each window keeps in the character's save is refilled at a save only while its family is
// installed: the windows are built before any module, and a family taken back leaves its lists as
// they were loaded.
TEST_F(InterfaceModulesTest, EachSaveStepIsItsFamilysAndGoesWithIt) {
    V3_InvDlg::GetInstance();
    V3_ChestDlg::GetInstance();
    V3_AccountChestDlg::GetInstance();
    V3_GuildChestDlg::GetInstance();
    V3_MacroDlg::GetInstance();
    V3_ChatDlg::GetInstance();
    SaveGame& save = SaveGame::GetInstance();
    std::string folder = (std::filesystem::temp_directory_path() / "morvane-save-steps-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // The character options stay the other tests'.
    const SaveGame::OptionsHooks options = save.GetOptionsHooks();
    save.SetOptionsHooks({});
    save.Load({folder + "/Hero", "Account", "Hero"});
    struct Restore {
        SaveGame& save;
        SaveGame::OptionsHooks options;
        std::string folder;
        ~Restore() {
            save.Unload();
            save.SetOptionsHooks(options);
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } restore{save, options, folder};

    const GridLayoutRecord mark{0xBEEF, 0xCAFE, 77, 88};
    const auto same = [&mark](const std::optional<GridLayoutRecord>& r) {
        return r && r->layoutKey == mark.layoutKey && r->itemType == mark.itemType && r->column == mark.column &&
               r->row == mark.row;
    };
    struct Step {
        const char* family;
        const char* what;
        std::function<void()> mark;
        std::function<bool()> kept;
    };
    const Step steps[] = {
        {"items", "the inventory grid", [&] { save.AddInventoryGridRecord(mark); },
         [&] { return same(save.GetInventoryGridRecord(0)); }},
        {"chests", "the chest grid", [&] { save.AddChestGridRecord(mark); },
         [&] { return same(save.GetChestGridRecord(0)); }},
        {"chests", "the account chest grid", [&] { save.AddAccountChestGridRecord(mark); },
         [&] { return same(save.GetAccountChestGridRecord(0)); }},
        {"chests", "the guild chest grid", [&] { save.AddGuildChestGridRecord(mark); },
         [&] { return same(save.GetGuildChestGridRecord(0)); }},
        {"character", "the macros",
         [&] {
             MacroSaveRecord macro;
             std::strcpy(macro.name, "left as loaded");
             save.AddSkillMacro(macro);
         },
         [&] {
             const std::optional<MacroSaveRecord> macro = save.GetSkillMacro(save.SkillMacroCount() - 1);
             return macro && std::strcmp(macro->name, "left as loaded") == 0;
         }},
        {"chat", "the chat channels",
         [&] {
             SavedChatChannel channel;
             std::strcpy(channel.name, "left as loaded");
             save.AddChatChannel(channel);
         },
         [&] {
             for (const SavedChatChannel& c : save.ChatChannels())
                 if (std::strcmp(c.name, "left as loaded") == 0) return true;
             return false;
         }},
    };
    const auto saveWith = [&](const std::set<std::string>& installed, const char* when) {
        save.ClearLists();
        for (const Step& s : steps) s.mark();
        ASSERT_TRUE(save.Save()) << when;
        for (const Step& s : steps) EXPECT_EQ(s.kept(), installed.count(s.family) == 0) << s.what << ", " << when;
    };
    saveWith({}, "no family installed");
    startup::InstallInterfaceHooks({});
    std::set<std::string> installed;
    for (InterfaceModule* m : startup::InterfaceModules()) installed.insert(m->Name());
    saveWith(installed, "every family installed");
    const std::vector<InterfaceModule*> modules = startup::InterfaceModules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        (*it)->Uninstall();
        installed.erase((*it)->Name());
        saveWith(installed, (std::string((*it)->Name()) + " gone").c_str());
    }
}

TEST_F(InterfaceModulesTest, TheWindowKeysFollowQyxIniAndASharedLetterGoesToTheLaterOfTheTable) {
    UserSettings& s = UserSettings::Instance();
    const uint8_t inventory = s.GetHotkey(UserSettings::kInventoryHotkey);
    const uint8_t chatter = s.GetHotkey(UserSettings::kChatterHotkey);
    const bool tradeOn = s.IsHotkeyEnabled(UserSettings::kTradeHotkey);
    HotKeyList& keys = HotKeyList::Instance();
    keys.Clear();
    // The chat window's letter given to the inventory too: the chat window, later in the table,
    // keeps it whichever family installs first; a disabled key binds nothing.
    s.SetHotkey(UserSettings::kInventoryHotkey, 'Q');
    s.SetHotkey(UserSettings::kChatterHotkey, 'Q');
    s.SetHotkeyEnabled(UserSettings::kTradeHotkey, false);
    startup::InstallInterfaceKeys();
    EXPECT_TRUE(keys.IsRegistered(HotKey::Make('Q', true, false, false)));
    EXPECT_FALSE(keys.IsRegistered(HotKey::Make(s.GetHotkey(UserSettings::kTradeHotkey), true, false, false)));
    const std::vector<int> itemKeys = Module("items")->WindowKeys();
    EXPECT_EQ(itemKeys, (std::vector<int>{UserSettings::kInventoryHotkey, UserSettings::kTradeHotkey}));
    // Taking the items family away leaves the chat window's Ctrl+Q bound.
    Module("items")->Uninstall();
    EXPECT_TRUE(keys.IsRegistered(HotKey::Make('Q', true, false, false)));
    Module("chat")->Uninstall();
    EXPECT_FALSE(keys.IsRegistered(HotKey::Make('Q', true, false, false)));
    s.SetHotkey(UserSettings::kInventoryHotkey, inventory);
    s.SetHotkey(UserSettings::kChatterHotkey, chatter);
    s.SetHotkeyEnabled(UserSettings::kTradeHotkey, tradeOn);
}

TEST_F(InterfaceModulesTest, TabShowsAndHidesTheLargeMapOnlyWithTheOldRadar) {
    startup::RegisterInterfaceWithRoot();
    RootBoxUI& root = RootBoxUI::GetInstance();
    CharacterOptions& options = CharacterOptions::Instance();
    const bool radarOld = options.GetRadarOld();
    V3_Discovery& map = V3_Discovery::GetInstance();
    KeptPlace mapPlace{map};  // Tab opens it at its layout place
    map.Hide();
    options.SetRadarOld(false);
    root.OnKeyDown(HotKey::Make(9, false, false, false));
    EXPECT_FALSE(map.IsVisible()) << "without the old radar Tab goes on to the windows";
    options.SetRadarOld(true);
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make(9, false, false, false)));
    EXPECT_TRUE(map.IsVisible());
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make(9, true, false, false)));
    EXPECT_FALSE(map.IsVisible()) << "modifiers are not looked at";
    options.SetRadarOld(radarOld);
}

}  // namespace
