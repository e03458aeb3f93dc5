#include <gtest/gtest.h>

#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Interface/windowkit/InterfaceModule.h"
#include "Network/VRKPacket.h"

namespace {

void ModuleTestHandlerA(VRKPacket&) {}
void ModuleTestHandlerB(VRKPacket&) {}
void ModuleTestWindowKey(void*) {}
bool ModuleTestTaker(HotKey) { return false; }

// A family's message table as the families write theirs.
void ModuleTestTable(void (*registerHandler)(uint16_t, MessageHandler)) {
    registerHandler(10, &ModuleTestHandlerA);
    registerHandler(11, &ModuleTestHandlerB);
}

class ModuleTestWindow final : public BoxUi {};

// A module with one of each registration, spread over the three steps.
class SampleModule final : public InterfaceModule {
public:
    const char* Name() const override { return "sample"; }
    ModuleTestWindow hud, info;

protected:
    void InstallWindows() override {
        AddHudWindow(HudRole::kRadar, &hud, [] {});
        AddRootWindow(RootBoxUI::Window::kItemInfo, &info);
        AddRootKey(9, [] { return true; });
    }
    void InstallKeys() override {
        AddWindowKey(3, &ModuleTestWindowKey);
        AddKeyTaker(&ModuleTestTaker);
    }
    void InstallMessages() override {
        AddMessages(&ModuleTestTable);
        AddMessage(12, &ModuleTestHandlerA);
    }
};

// Registries standing for the program's: what is held now, and every call in order.
struct Registries {
    std::map<uint16_t, MessageHandler> messages;
    std::map<int, HotKeyCallback> windowKeys;
    std::set<HotKeyTaker> takers;
    std::map<uint32_t, std::function<bool()>> rootKeys;
    std::map<HudRole, BoxUi*> hud;
    std::map<RootBoxUI::Window, BoxUi*> windows;
    std::vector<std::string> calls;

    ModuleServices Services() {
        ModuleServices s;
        s.message = [this](uint16_t id, MessageHandler h) {
            calls.push_back("message " + std::to_string(id) + (h ? "" : " off"));
            if (h)
                messages[id] = h;
            else
                messages.erase(id);
        };
        s.windowKey = [this](int index, HotKeyCallback cb) {
            calls.push_back("window key " + std::to_string(index) + (cb ? "" : " off"));
            if (cb)
                windowKeys[index] = cb;
            else
                windowKeys.erase(index);
        };
        s.keyTaker = [this](HotKeyTaker t, bool add) {
            calls.push_back(add ? "taker" : "taker off");
            if (add)
                takers.insert(t);
            else
                takers.erase(t);
        };
        s.rootKey = [this](uint32_t key, std::function<bool()> action) {
            calls.push_back("root key " + std::to_string(key) + (action ? "" : " off"));
            if (action)
                rootKeys[key] = action;
            else
                rootKeys.erase(key);
        };
        s.hudWindow = [this](HudRole role, BoxUi* w, std::function<void()>) {
            calls.push_back(std::string("hud") + (w ? "" : " off"));
            if (w)
                hud[role] = w;
            else
                hud.erase(role);
        };
        s.rootWindow = [this](RootBoxUI::Window which, BoxUi* w) {
            calls.push_back(std::string("window") + (w ? "" : " off"));
            if (w)
                windows[which] = w;
            else
                windows.erase(which);
        };
        return s;
    }
    bool Empty() const {
        return messages.empty() && windowKeys.empty() && takers.empty() && rootKeys.empty() && hud.empty() &&
               windows.empty();
    }
};

TEST(InterfaceModuleTest, EachStepRegistersOnlyItsOwnThroughTheServicesItIsGiven) {
    SampleModule module;
    Registries r;
    module.Install(InterfaceModule::Step::kWindows, r.Services());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"hud", "window", "root key 9"}));
    EXPECT_EQ(r.hud[HudRole::kRadar], &module.hud);
    EXPECT_EQ(r.windows[RootBoxUI::Window::kItemInfo], &module.info);
    r.calls.clear();
    module.Install(InterfaceModule::Step::kKeys, r.Services());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"window key 3", "taker"}));
    r.calls.clear();
    module.Install(InterfaceModule::Step::kMessages, r.Services());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"message 10", "message 11", "message 12"}));
    EXPECT_EQ(r.messages[10], &ModuleTestHandlerA) << "a family's table reaches the dispatcher's registration";
    EXPECT_EQ(r.messages[11], &ModuleTestHandlerB);
    EXPECT_EQ(module.MessageIds(), (std::vector<uint16_t>{10, 11, 12}));
    EXPECT_EQ(module.WindowKeys(), (std::vector<int>{3}));
    EXPECT_EQ(module.RootKeys(), (std::vector<uint32_t>{9}));
    module.Uninstall();
}

TEST(InterfaceModuleTest, UninstallTakesBackEveryStepThroughItsOwnServicesLatestFirst) {
    SampleModule module;
    Registries windows, keys, messages;  // each step through registries of its own
    module.Install(InterfaceModule::Step::kWindows, windows.Services());
    module.Install(InterfaceModule::Step::kKeys, keys.Services());
    module.Install(InterfaceModule::Step::kMessages, messages.Services());
    module.Install(InterfaceModule::Step::kMessages, messages.Services());  // again: remembered once
    for (Registries* r : {&windows, &keys, &messages}) r->calls.clear();
    module.Uninstall();
    EXPECT_TRUE(windows.Empty());
    EXPECT_TRUE(keys.Empty());
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"root key 9 off", "window off", "hud off"}));
    EXPECT_EQ(keys.calls, (std::vector<std::string>{"taker off", "window key 3 off"}));
    EXPECT_EQ(messages.calls, (std::vector<std::string>{"message 12 off", "message 11 off", "message 10 off"}));
    EXPECT_FALSE(module.IsInstalled(InterfaceModule::Step::kMessages));
    EXPECT_TRUE(module.MessageIds().empty());
    for (Registries* r : {&windows, &keys, &messages}) r->calls.clear();
    module.Uninstall();
    EXPECT_TRUE(windows.calls.empty() && keys.calls.empty() && messages.calls.empty()) << "nothing twice";
}

TEST(InterfaceModuleTest, AMissingRegistrationPointRegistersNothingOfItsKind) {
    SampleModule module;
    Registries r;
    ModuleServices only = r.Services();
    only.message = nullptr;
    only.hudWindow = nullptr;
    for (auto step : {InterfaceModule::Step::kWindows, InterfaceModule::Step::kKeys, InterfaceModule::Step::kMessages})
        module.Install(step, only);
    EXPECT_TRUE(module.MessageIds().empty());
    EXPECT_TRUE(module.HudRoles().empty());
    EXPECT_EQ(module.RootWindows().size(), 1u);
    module.Uninstall();
    EXPECT_TRUE(r.Empty());
}

// Hooks an area hands out whole under a lock of its own, as the UI root does its hooks: one field
// is the family's, the other another thread's.
struct LockedHooks {
    std::function<int()> family;
    std::function<int()> other;
};
CriticalSectionWrapper& LockedHooksLock() {
    static CriticalSectionWrapper lock;
    return lock;
}
LockedHooks g_lockedHooks;

// Whether a thread other than the caller finds the lock taken.
bool TakenForOthers(CriticalSectionWrapper& lock) {
    return std::async(std::launch::async,
                      [&lock] {
                          if (!lock.TryEnter()) return true;
                          lock.Leave();
                          return false;
                      })
        .get();
}

// A family filling its field of the locked hooks. At its first read another thread sets its own
// field under the same lock.
class LockedFieldsModule final : public InterfaceModule {
public:
    const char* Name() const override { return "locked"; }
    std::vector<std::string> steps;  // each read and write, and whether the lock was held for it
    std::thread other;
    bool otherStarted = false;

protected:
    void InstallHooks() override {
        AddHookFields(
            "locked fields", []() -> CriticalSectionWrapper& { return LockedHooksLock(); },
            [this] {
                steps.push_back(TakenForOthers(LockedHooksLock()) ? "read, held" : "read");
                if (!otherStarted) {
                    otherStarted = true;
                    other = std::thread([] {
                        CriticalSectionLock hold(LockedHooksLock());
                        g_lockedHooks.other = [] { return 2; };
                    });
                }
                return g_lockedHooks;
            },
            [this](LockedHooks hooks) {
                steps.push_back(TakenForOthers(LockedHooksLock()) ? "write, held" : "write");
                g_lockedHooks = std::move(hooks);
            },
            [](LockedHooks& hooks) { hooks.family = [] { return 1; }; },
            [](LockedHooks& hooks) { hooks.family = nullptr; });
    }
};

// The locked form holds the owner's lock from the read of the struct to its write back, when the
// family fills its field and when it takes it back: a change another thread makes under that lock
// meanwhile waits for the write back and is kept, and the other fields stay as they stand.
TEST(InterfaceModuleTest, TheLockedFormOfAHooksFieldsKeepsAnotherThreadsChangeMadeMeanwhile) {
    g_lockedHooks = {};
    LockedFieldsModule module;
    ModuleServices services;
    services.hook = [](const std::function<void()>& change) { change(); };
    module.Install(InterfaceModule::Step::kHooks, services);
    ASSERT_TRUE(module.other.joinable());
    module.other.join();
    ASSERT_TRUE(g_lockedHooks.family);
    EXPECT_EQ(g_lockedHooks.family(), 1);
    ASSERT_TRUE(g_lockedHooks.other) << "the other thread's change, made while the family filled its field";
    EXPECT_EQ(g_lockedHooks.other(), 2);
    module.Uninstall();
    EXPECT_FALSE(g_lockedHooks.family);
    EXPECT_TRUE(g_lockedHooks.other) << "another's field stays at uninstall";
    EXPECT_EQ(module.steps, (std::vector<std::string>{"read, held", "write, held", "read, held", "write, held"}));
    g_lockedHooks = {};
}

}  // namespace
