// The families of windows as modules, installed in the order of their stack (chat, social, items,
// chests, character, HUD, options, then the game-master panel above the chat), each step at its
// moment of the session (Session.cpp starts them all): the hooks of the areas below and the
// windows with the UI root's wiring at start-up, the keys with the hotkeys of qyx.ini, the messages
// with the world entry's handlers. The program binds the modules' registration points to the
// message dispatcher, the hotkey registry (the window kit binds the window keys, WindowKeys.h) and
// the UI root.
#include "Interface/character/CharacterModule.h"
#include "Interface/chat/ChatModule.h"
#include "Interface/chests/ChestsModule.h"
#include "Interface/gm/GmModule.h"
#include "Interface/hud/HudModule.h"
#include "Interface/items/ItemsModule.h"
#include "Interface/options/OptionsModule.h"
#include "Interface/social/SocialModule.h"
#include "Interface/windowkit/WindowKeys.h"
#include "app/wiring/Wiring.h"
#include "game/Packet.h"
#include "input/HotKeyList.h"
#include "ui/RootBoxUI.h"

namespace startup {
namespace {

struct Modules {
    ChatModule chat;
    SocialModule social;
    ItemsModule items;
    ChestsModule chests;
    CharacterModule character;
    HudModule hud;
    OptionsModule options;
    GmModule gm;
};

Modules& TheModules() {
    static Modules modules;
    return modules;
}

void InstallStep(InterfaceModule::Step step, const ModuleServices& services) {
    for (InterfaceModule* module : InterfaceModules()) module->Install(step, services);
}

}  // namespace

std::vector<InterfaceModule*> InterfaceModules() {
    Modules& m = TheModules();
    return {&m.chat, &m.social, &m.items, &m.chests, &m.character, &m.hud, &m.options, &m.gm};
}

ModuleServices ProgramModuleServices() {
    ModuleServices s;
    s.message = [](uint16_t id, MessageHandler handler) { PacketDispatcher::Instance().Register(id, handler); };
    s.windowKey = &BindWindowKey;
    s.keyTaker = [](HotKeyTaker taker, bool add) {
        if (add)
            HotKeyList::Instance().AddTaker(taker);
        else
            HotKeyList::Instance().RemoveTaker(taker);
    };
    s.rootKey = [](uint32_t key, std::function<bool()> action) {
        RootBoxUI::GetInstance().SetKey(key, std::move(action));
    };
    s.hudWindow = [](HudRole role, BoxUi* window, std::function<void()> open) {
        RootBoxUI::GetInstance().RegisterHudWindow(role, window, std::move(open));
    };
    s.rootWindow = [](RootBoxUI::Window which, BoxUi* window) {
        RootBoxUI::GetInstance().RegisterWindow(which, window);
    };
    s.rootHook = [](RootBoxUI::Hook which, std::function<bool()> action) {
        RootBoxUI::GetInstance().SetHook(which, std::move(action));
    };
    s.hook = [](const std::function<void()>& change) { change(); };
    return s;
}

void InstallInterfaceWindows() { InstallStep(InterfaceModule::Step::kWindows, ProgramModuleServices()); }

int InstallInterfaceKeys() {
    InstallStep(InterfaceModule::Step::kKeys, ProgramModuleServices());
    return BoundWindowKeyCount();
}

void InstallInterfaceMessages(void (*registerHandler)(uint16_t, MessageHandler)) {
    ModuleServices services = ProgramModuleServices();
    services.message = registerHandler;
    InstallStep(InterfaceModule::Step::kMessages, services);
}

void InstallInterfaceHooks(std::function<void(bool toggle)> applyWindowMode) {
    TheModules().options.SetWindowMode(std::move(applyWindowMode));
    InstallStep(InterfaceModule::Step::kHooks, ProgramModuleServices());
}

void GiveInterfaceFonts(const InterfaceFonts& fonts) {
    for (InterfaceModule* module : InterfaceModules()) module->GiveFonts(fonts);
}

void RunInterfaceSessionStep(SessionStep step, const SessionEntry& entry) {
    RunSessionStep(InterfaceModules(), step, entry);
}

void UninstallInterfaceModules() {
    // The UI lock before a module's own, as in the windows' install under the root's wiring.
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    std::vector<InterfaceModule*> modules = InterfaceModules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) (*it)->Uninstall();
}

}  // namespace startup
