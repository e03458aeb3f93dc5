#include "Interface/windowkit/InterfaceModule.h"

#include <algorithm>

namespace {

// The module whose message table is being read: a table registers through a plain function.
thread_local InterfaceModule* g_interfaceModuleReadingTable = nullptr;

}  // namespace

void InterfaceModule::Install(Step step, const ModuleServices& services) {
    if (step == Step::kCount) return;
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    installed_[size_t(step)] = services;
    installing_ = step;
    switch (step) {
        case Step::kWindows: InstallWindows(); break;
        case Step::kKeys: InstallKeys(); break;
        case Step::kMessages: InstallMessages(); break;
        case Step::kHooks: InstallHooks(); break;
        case Step::kCount: break;
    }
}

void InterfaceModule::Uninstall() {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (!installed_[size_t(it->step)]) continue;
        const ModuleServices& s = *installed_[size_t(it->step)];
        switch (it->kind) {
            case Kind::kMessage:
                if (s.message) s.message(uint16_t(it->key), nullptr);
                break;
            case Kind::kWindowKey:
                if (s.windowKey) s.windowKey(int(it->key), nullptr);
                break;
            case Kind::kKeyTaker:
                if (s.keyTaker) s.keyTaker(it->taker, false);
                break;
            case Kind::kRootKey:
                if (s.rootKey) s.rootKey(it->key, {});
                break;
            case Kind::kHudWindow:
                if (s.hudWindow) s.hudWindow(HudRole(it->key), nullptr, {});
                break;
            case Kind::kRootWindow:
                if (s.rootWindow) s.rootWindow(RootBoxUI::Window(it->key), nullptr);
                break;
            case Kind::kRootHook:
                if (s.rootHook) s.rootHook(RootBoxUI::Hook(it->key), {});
                break;
            case Kind::kHook:
                if (s.hook && it->drop) s.hook(it->drop);
                break;
        }
    }
    records_.clear();
    for (auto& step : installed_) step.reset();
}

bool InterfaceModule::IsInstalled(Step step) const {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    return step != Step::kCount && installed_[size_t(step)].has_value();
}

const ModuleServices& InterfaceModule::Current() const { return *installed_[size_t(installing_)]; }

void InterfaceModule::Remember(Kind kind, uint32_t key, HotKeyTaker taker) {
    const bool known = std::any_of(records_.begin(), records_.end(),
                                   [&](const Record& r) { return r.kind == kind && r.key == key && r.taker == taker; });
    if (!known) records_.push_back({kind, installing_, key, taker, {}, {}});
}

void InterfaceModule::AddMessages(MessageRegistrar registrar) {
    if (!registrar) return;
    InterfaceModule* const outer = g_interfaceModuleReadingTable;
    g_interfaceModuleReadingTable = this;
    registrar([](uint16_t id, MessageHandler handler) {
        if (g_interfaceModuleReadingTable) g_interfaceModuleReadingTable->AddMessage(id, handler);
    });
    g_interfaceModuleReadingTable = outer;
}

void InterfaceModule::AddMessage(uint16_t id, MessageHandler handler) {
    const ModuleServices& s = Current();
    if (!s.message || !handler) return;
    s.message(id, handler);
    Remember(Kind::kMessage, id);
}

void InterfaceModule::AddWindowKey(int settingsIndex, HotKeyCallback callback) {
    const ModuleServices& s = Current();
    if (!s.windowKey || !callback || settingsIndex < 0) return;
    s.windowKey(settingsIndex, callback);
    Remember(Kind::kWindowKey, uint32_t(settingsIndex));
}

void InterfaceModule::AddKeyTaker(HotKeyTaker taker) {
    const ModuleServices& s = Current();
    if (!s.keyTaker || !taker) return;
    s.keyTaker(taker, true);
    Remember(Kind::kKeyTaker, 0, taker);
}

void InterfaceModule::AddRootKey(uint32_t virtualKey, std::function<bool()> action) {
    const ModuleServices& s = Current();
    if (!s.rootKey || !action) return;
    s.rootKey(virtualKey, std::move(action));
    Remember(Kind::kRootKey, virtualKey);
}

void InterfaceModule::AddHudWindow(HudRole role, BoxUi* window, std::function<void()> open) {
    const ModuleServices& s = Current();
    if (!s.hudWindow || !window || role == HudRole::kNone || role == HudRole::kCount) return;
    s.hudWindow(role, window, std::move(open));
    Remember(Kind::kHudWindow, uint32_t(role));
}

void InterfaceModule::AddRootWindow(RootBoxUI::Window which, BoxUi* window) {
    const ModuleServices& s = Current();
    if (!s.rootWindow || !window || which == RootBoxUI::Window::kCount) return;
    s.rootWindow(which, window);
    Remember(Kind::kRootWindow, uint32_t(which));
}

void InterfaceModule::AddRootHook(RootBoxUI::Hook which, std::function<bool()> action) {
    const ModuleServices& s = Current();
    if (!s.rootHook || !action || which == RootBoxUI::Hook::kCount) return;
    s.rootHook(which, std::move(action));
    Remember(Kind::kRootHook, uint32_t(which));
}

void InterfaceModule::AddHook(const char* name, const std::function<void()>& fill, std::function<void()> drop) {
    const ModuleServices& s = Current();
    if (!s.hook || !fill || !name) return;
    s.hook(fill);
    for (Record& r : records_)
        if (r.kind == Kind::kHook && r.name == name) {
            r.drop = std::move(drop);
            return;
        }
    records_.push_back({Kind::kHook, installing_, 0, nullptr, name, std::move(drop)});
}

template <typename T>
std::vector<T> InterfaceModule::KeysOf(Kind kind) const {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    std::vector<T> out;
    for (const Record& r : records_)
        if (r.kind == kind) out.push_back(T(r.key));
    return out;
}

std::vector<uint16_t> InterfaceModule::MessageIds() const { return KeysOf<uint16_t>(Kind::kMessage); }
std::vector<int> InterfaceModule::WindowKeys() const { return KeysOf<int>(Kind::kWindowKey); }
std::vector<uint32_t> InterfaceModule::RootKeys() const { return KeysOf<uint32_t>(Kind::kRootKey); }
std::vector<HudRole> InterfaceModule::HudRoles() const { return KeysOf<HudRole>(Kind::kHudWindow); }
std::vector<RootBoxUI::Window> InterfaceModule::RootWindows() const {
    return KeysOf<RootBoxUI::Window>(Kind::kRootWindow);
}

std::vector<RootBoxUI::Hook> InterfaceModule::RootHooks() const { return KeysOf<RootBoxUI::Hook>(Kind::kRootHook); }

std::vector<std::string> InterfaceModule::Hooks() const {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    std::vector<std::string> out;
    for (const Record& r : records_)
        if (r.kind == Kind::kHook) out.push_back(r.name);
    return out;
}

std::vector<HotKeyTaker> InterfaceModule::KeyTakers() const {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    std::vector<HotKeyTaker> out;
    for (const Record& r : records_)
        if (r.kind == Kind::kKeyTaker) out.push_back(r.taker);
    return out;
}

void RunSessionStep(const std::vector<InterfaceModule*>& modules, SessionStep step, const SessionEntry& entry) {
    for (InterfaceModule* module : modules) {
        if (!module) continue;
        switch (step) {
            case SessionStep::kCharacterChosen: module->OnCharacterChosen(); break;
            case SessionStep::kClear: module->OnSessionClear(); break;
            case SessionStep::kEnterGame: module->OnEnterGame(entry); break;
            case SessionStep::kAfterReload: module->OnAfterReload(); break;
            case SessionStep::kDisconnect: module->OnDisconnect(); break;
            case SessionStep::kExit: module->OnExit(); break;
        }
    }
}
