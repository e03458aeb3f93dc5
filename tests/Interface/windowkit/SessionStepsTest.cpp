// The session's steps as the families' modules take them: the program runs a step over the
// modules in the order of their stack and each module does its own windows' part; the root's
// hooks that families fill are filled at install and dropped at uninstall.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/Interface/PromptTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellBook.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/NpcDialogBox.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/options/OptionCatalogue.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/windowkit/InterfaceModule.h"
#include "app/wiring/Wiring.h"
#include "core/WindowEvents.h"
#include "game/RenderFrame.h"
#include "ui/RootBoxUI.h"
#include "world/DrawPasses.h"
#include "world/NTime.h"
#include "world/ObjectServices.h"
#include "world/TalkBox.h"

namespace {

const char* StepName(SessionStep step) {
    switch (step) {
        case SessionStep::kCharacterChosen: return "chosen";
        case SessionStep::kClear: return "clear";
        case SessionStep::kEnterGame: return "enter";
        case SessionStep::kAfterReload: return "reloaded";
        case SessionStep::kDisconnect: return "disconnect";
        case SessionStep::kExit: return "exit";
    }
    return "?";
}

// A family that writes "name:step" for the steps it takes part in, and fills the escape fallback.
class RecordingModule final : public InterfaceModule {
public:
    RecordingModule(std::string name, std::vector<std::string>& log, std::vector<SessionStep> takes)
        : name_(std::move(name)), log_(log), takes_(std::move(takes)) {}
    const char* Name() const override { return name_.c_str(); }
    void OnCharacterChosen() override { Take(SessionStep::kCharacterChosen); }
    void OnSessionClear() override { Take(SessionStep::kClear); }
    void OnEnterGame(const SessionEntry& entry) override {
        if (Takes(SessionStep::kEnterGame))
            log_.push_back(name_ + ":enter" + (entry.reload ? " reload" : "") + (entry.firstEntry ? " first" : "") +
                           (entry.Restore() ? " restore" : ""));
    }
    void OnAfterReload() override { Take(SessionStep::kAfterReload); }
    void OnDisconnect() override { Take(SessionStep::kDisconnect); }
    void OnExit() override { Take(SessionStep::kExit); }

    std::function<bool()> escape;

protected:
    void InstallWindows() override {
        if (escape) AddRootHook(RootBoxUI::Hook::kEscapeFallback, escape);
    }

private:
    bool Takes(SessionStep step) const { return std::find(takes_.begin(), takes_.end(), step) != takes_.end(); }
    void Take(SessionStep step) {
        if (Takes(step)) log_.push_back(name_ + ":" + StepName(step));
    }
    std::string name_;
    std::vector<std::string>& log_;
    std::vector<SessionStep> takes_;
};

// A family that takes part in no step.
class SilentModule final : public InterfaceModule {
public:
    const char* Name() const override { return "silent"; }
};

constexpr SessionStep kAllSteps[] = {SessionStep::kCharacterChosen, SessionStep::kClear,      SessionStep::kEnterGame,
                                     SessionStep::kAfterReload,     SessionStep::kDisconnect, SessionStep::kExit};

TEST(SessionStepsTest, AStepReachesTheModulesInStackOrderAndOnlyThoseThatTakePart) {
    std::vector<std::string> log;
    RecordingModule low("low", log, {kAllSteps, kAllSteps + 6});
    SilentModule silent;
    RecordingModule mid("mid", log, {SessionStep::kClear, SessionStep::kExit});
    RecordingModule high("high", log, {kAllSteps, kAllSteps + 6});
    const std::vector<InterfaceModule*> stack = {&low, &silent, nullptr, &mid, &high};
    struct Case {
        SessionStep step;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {SessionStep::kCharacterChosen, {"low:chosen", "high:chosen"}},
        {SessionStep::kClear, {"low:clear", "mid:clear", "high:clear"}},
        {SessionStep::kEnterGame, {"low:enter", "high:enter"}},
        {SessionStep::kAfterReload, {"low:reloaded", "high:reloaded"}},
        {SessionStep::kDisconnect, {"low:disconnect", "high:disconnect"}},
        {SessionStep::kExit, {"low:exit", "mid:exit", "high:exit"}},
    };
    for (const Case& c : cases) {
        log.clear();
        RunSessionStep(stack, c.step);
        EXPECT_EQ(log, c.expected) << StepName(c.step);
    }
    // The modules were never installed: the steps reach them all the same (the exit's steps run
    // after the modules are taken back).
    EXPECT_FALSE(low.IsInstalled(InterfaceModule::Step::kWindows));
}

TEST(SessionStepsTest, TheEnterGameStepHandsEveryModuleTheReplysEntry) {
    std::vector<std::string> log;
    RecordingModule low("low", log, {SessionStep::kEnterGame});
    RecordingModule high("high", log, {SessionStep::kEnterGame});
    struct Case {
        SessionEntry entry;
        std::string seen;
    };
    const Case cases[] = {
        {{.reload = false, .firstEntry = true}, ":enter first restore"},
        {{.reload = false, .firstEntry = false}, ":enter"},
        {{.reload = true, .firstEntry = false}, ":enter reload restore"},
    };
    for (const Case& c : cases) {
        log.clear();
        RunSessionStep({&low, &high}, SessionStep::kEnterGame, c.entry);
        EXPECT_EQ(log, (std::vector<std::string>{"low" + c.seen, "high" + c.seen}));
    }
}

TEST(SessionStepsTest, ARootHookAModuleFillsIsDroppedWhenItIsUninstalled) {
    std::vector<std::string> log;
    RecordingModule module("low", log, {});
    module.escape = [] { return true; };
    std::vector<std::pair<RootBoxUI::Hook, bool>> calls;
    ModuleServices services;
    services.rootHook = [&](RootBoxUI::Hook which, std::function<bool()> action) {
        calls.emplace_back(which, bool(action));
    };
    module.Install(InterfaceModule::Step::kWindows, services);
    EXPECT_EQ(module.RootHooks(), std::vector<RootBoxUI::Hook>{RootBoxUI::Hook::kEscapeFallback});
    module.Uninstall();
    using Call = std::pair<RootBoxUI::Hook, bool>;
    EXPECT_EQ(calls,
              (std::vector<Call>{{RootBoxUI::Hook::kEscapeFallback, true}, {RootBoxUI::Hook::kEscapeFallback, false}}));
    EXPECT_TRUE(module.RootHooks().empty());
}

// The program's modules: each step reaches the windows of every family that takes part in it,
// each through its own family's module, in the order of the stack.
class ProgramSessionStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        savedEffects_ = options::Effects();
        startup::RegisterInterfaceWithRoot();
    }
    void TearDown() override {
        givenBack_.GiveBack();  // the HUD the entry opens
        options::SetOptionEffects(savedEffects_);
        V3_InvDlg& inventory = V3_InvDlg::GetInstance();
        if (inventory.IsVisible()) inventory.Hide();
        inventory.JoinRefreshThreads();
        V3_ChatDlg::GetInstance().ClearChannelSettings();
        V3_MacroDlg::GetInstance().ClearMacroButtons();
        V3_EffectStatusDlg::GetInstance().ClearEffects();
        V3_ChatLogDlg::GetInstance().Clear();
        PromptWorld::Reset();
    }

    // One family's part of a step: `prime` puts its windows where the step must change them,
    // `reached` tells whether the step has.
    struct Part {
        const char* family;
        std::function<void()> prime;
        std::function<bool()> reached;
    };

    // Runs `step` over the program's modules one at a time: after each module, the parts of the
    // families up to it are done and the parts of the families above it are not yet.
    void RunPartByPart(SessionStep step, const std::vector<Part>& parts, const SessionEntry& entry = {}) {
        for (const Part& p : parts) p.prime();
        for (const Part& p : parts) ASSERT_FALSE(p.reached()) << StepName(step) << ": " << p.family << " primed";
        const std::vector<InterfaceModule*> modules = startup::InterfaceModules();
        std::vector<std::string> done;
        for (InterfaceModule* m : modules) {
            RunSessionStep({m}, step, entry);
            done.push_back(m->Name());
            for (const Part& p : parts) {
                const bool due = std::find(done.begin(), done.end(), p.family) != done.end();
                EXPECT_EQ(p.reached(), due)
                    << StepName(step) << ": " << p.family << "'s part, after the " << m->Name() << " module";
            }
        }
    }

    RecordingComm comm;
    PromptWorld world;

private:
    options::OptionEffects savedEffects_;
    GivenBackInterface givenBack_;
};

TEST_F(ProgramSessionStepsTest, TheModulesAreRunInTheFamiliesStackOrder) {
    std::vector<std::string> names;
    for (InterfaceModule* m : startup::InterfaceModules()) names.push_back(m->Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"chat", "social", "items", "chests", "character", "hud", "options", "gm"}));
}

TEST_F(ProgramSessionStepsTest, TheChosenCharacterStartsWithAnEmptyChatLog) {
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    RunPartByPart(SessionStep::kCharacterChosen,
                  {{"chat", [&] { log.AddMessage("", "from the last character", 0xFFFFFF, false, false); },
                    [&] { return log.Page().GetEntries().empty(); }}});
}

TEST_F(ProgramSessionStepsTest, TheClearAtACharacterSwitchReachesEveryFamilysWindows) {
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    V3_GuildDlg& guild = V3_GuildDlg::GetInstance();
    V3_GuildListDlg& guilds = V3_GuildListDlg::GetInstance();
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    V3_EffectStatusDlg& effects = V3_EffectStatusDlg::GetInstance();
    RunPartByPart(
        SessionStep::kClear,
        {
            {"chat", [&] { chat.AddChannel("Trade", "", 0x112233, true, true, true); },
             [&] { return chat.GetChannelSettings().empty(); }},
            {"social",
             [&] {
                 guild.Show(false, false);
                 guilds.Show(false, false);
             },
             [&] { return !guild.IsVisible() && !guilds.IsVisible(); }},
            {"character",
             [&] { macros.AddMacro(new MacroDataUI, "skill", &V3_StatsDlg::GetInstance().SkillMacroSource(), false); },
             [&] { return macros.RowCount() == 0; }},
            {"hud", [&] { effects.AddOrUpdateEffect(7, 5000, 0, 1, "Rage", 0, false); },
             [&] { return effects.Effects().empty(); }},
        });
}

TEST_F(ProgramSessionStepsTest, TheEnterGameReplyAsksForTheSpellBook) {
    RunPartByPart(SessionStep::kEnterGame,
                  {{"character", [] {}, [&] { return comm.Count(spellbook::kSpellsMessage) > 0; }}});
}

TEST_F(ProgramSessionStepsTest, TheEntryAfterAReloadAppliesTheOptionsAgain) {
    int musicStops = 0;
    RunPartByPart(SessionStep::kAfterReload, {{"options",
                                               [&] {
                                                   options::OptionEffects e;
                                                   e.stopMusic = [&] { ++musicStops; };
                                                   options::SetOptionEffects(std::move(e));
                                               },
                                               [&] { return musicStops > 0; }}});
}

TEST_F(ProgramSessionStepsTest, TheExitJoinsTheInventorysRefreshThreads) {
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    RunPartByPart(SessionStep::kExit,
                  {{"items",
                    [&] {
                        if (!inventory.IsVisible()) inventory.Toggle();
                    },
                    [&] { return !inventory.RefreshThreadRunning() && inventory.LiveRefreshThreads() == 0; }}});
}

TEST_F(ProgramSessionStepsTest, TheFamiliesFillTheRootsHooksAndTakeThemBack) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RootBoxUI::Hooks hooks = root.GetHooks();
    EXPECT_TRUE(hooks.escapeFallback && hooks.reloadSavedSettings && hooks.drawItemOverlay);
    EXPECT_TRUE(hooks.drawTargetFrame && hooks.hudWheel) << "the HUD's";
    struct Owner {
        const char* family;
        std::vector<RootBoxUI::Hook> hooks;
    };
    const Owner owners[] = {
        {"chat", {RootBoxUI::Hook::kReloadSavedSettings}},
        {"hud", {RootBoxUI::Hook::kEscapeFallback, RootBoxUI::Hook::kDrawItemOverlay}},
    };
    for (InterfaceModule* m : startup::InterfaceModules()) {
        std::vector<RootBoxUI::Hook> expected;
        for (const Owner& o : owners)
            if (std::string(o.family) == m->Name()) expected = o.hooks;
        EXPECT_EQ(m->RootHooks(), expected) << m->Name();
    }
    startup::UninstallInterfaceModules();
    hooks = root.GetHooks();
    EXPECT_FALSE(hooks.escapeFallback || hooks.reloadSavedSettings || hooks.drawItemOverlay);
    EXPECT_FALSE(hooks.drawTargetFrame || hooks.hudWheel) << "the HUD's go with its module";
    EXPECT_TRUE(hooks.promptVisible) << "the root's own stays";
    startup::RegisterInterfaceWithRoot();
}

// The hooks of the areas below that a family's windows answer (the frame's notices and what they
// stand beside, the NPCs' talk boxes, the typing line, the party members, the death mode's light,
// the life displays of the object pass): each is filled by its own family's module as it is
// installed, by no other, and goes with it.
TEST_F(ProgramSessionStepsTest, EachFamilyFillsTheLowerHooksItsWindowsAnswerAndTakesThemBack) {
    struct Hook {
        const char* family;
        const char* name;
        std::function<bool()> filled;
    };
    const Hook hooks[] = {
        {"chat", "the frame's notices",
         [] {
             const auto notices = GetWindowRenderHooks().notices;
             return notices && notices() == &ChatScreenCopies();
         }},
        {"chat", "the frame's chat log", [] { return bool(GetWindowRenderHooks().chatLogVisible); }},
        {"chat", "the frame's choice list", [] { return bool(GetWindowRenderHooks().comboVisible); }},
        {"chat", "the NPCs' talk boxes", [] { return dynamic_cast<NpcDialogBox*>(MakeTalkBox().get()) != nullptr; }},
        {"chat", "the window events' chat input", [] { return bool(GetWindowEventHooks().chatInput); }},
        {"chat", "the window events' chat typing keys", [] { return bool(GetWindowEventHooks().chatKeyDown); }},
        {"social", "the objects' party members", [] { return GetObjectServiceHooks().isPartyMember != nullptr; }},
        {"hud", "the frame's main bar",
         [] {
             const WindowRenderHooks frame = GetWindowRenderHooks();
             return frame.mainBarLeft && frame.mainBarShortInset;
         }},
        {"hud", "the daylight's death mode", [] { return NTime::GetLightSources().dead != nullptr; }},
        {"hud", "the object pass's life displays", [] { return GetLifeWindowsDrawer() == &DrawCompactLifeDisplays; }},
    };
    const auto check = [&hooks](const std::vector<std::string>& installed, const std::string& when) {
        for (const Hook& h : hooks) {
            const bool due = std::find(installed.begin(), installed.end(), h.family) != installed.end();
            EXPECT_EQ(h.filled(), due) << h.name << ", " << when;
        }
    };
    startup::UninstallInterfaceModules();
    check({}, "with no module");
    // The windows and hooks steps module by module, then the modules taken back the latest first.
    RootBoxUI& root = RootBoxUI::GetInstance();
    const ModuleServices services = startup::ProgramModuleServices();
    const std::vector<InterfaceModule*> modules = startup::InterfaceModules();
    std::vector<std::string> installed;
    for (InterfaceModule* m : modules) {
        {
            CriticalSectionLock hold(root.GetLock());
            m->Install(InterfaceModule::Step::kWindows, services);
        }
        m->Install(InterfaceModule::Step::kHooks, services);
        installed.push_back(m->Name());
        check(installed, std::string("after the ") + m->Name() + " module");
    }
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        {
            CriticalSectionLock hold(root.GetLock());
            (*it)->Uninstall();
        }
        installed.pop_back();
        check(installed, std::string("without the ") + (*it)->Name() + " module");
    }
    startup::RegisterInterfaceWithRoot();
}

}  // namespace
