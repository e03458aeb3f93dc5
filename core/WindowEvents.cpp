#include "core/WindowEvents.h"

#include <utility>

std::atomic<bool> g_boChatTyping{false};

namespace {
std::mutex g_windowEventHooksMutex;
WindowEventHooks g_windowEventHooks;
}  // namespace

void SetWindowEventHooks(WindowEventHooks hooks) {
    std::lock_guard<std::mutex> hold(g_windowEventHooksMutex);
    g_windowEventHooks = std::move(hooks);
}

WindowEventHooks GetWindowEventHooks() {
    std::lock_guard<std::mutex> hold(g_windowEventHooksMutex);
    return g_windowEventHooks;
}

CloseAction DecideWindowClose(uint32_t closeCode, bool inGame, CloseSource source) {
    if (!inGame) return CloseAction::kExit;
    if (closeCode == kCloseConnectionLost || closeCode == kCloseWithoutConfirm) return CloseAction::kExitWithoutLogout;
    return source == CloseSource::kShutdown ? CloseAction::kExitWithLogout : CloseAction::kAskExit;
}

FrontEndKey& FrontEndKey::Instance() {
    static FrontEndKey key;
    return key;
}

namespace {
// The login screen (0) and the character screens (3 to 22) take keys; in game (25) they go to the
// game instead.
bool TakesFrontEndKeys(int state) { return state >= 0 && state < 25; }
constexpr int kScreenCreateName = 6;
constexpr int kScreenDeleteCharacter = 19;
}  // namespace

void FrontEndKey::Push(uint8_t key, bool repeat) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == kCapacity || (repeat && count_ != 0)) return;
    keys_[(first_ + count_) % kCapacity] = key;
    ++count_;
}

uint8_t FrontEndKey::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0) return 0;
    const uint8_t key = keys_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return key;
}

uint8_t FrontEndKey::Peek() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_ == 0 ? 0 : keys_[first_];
}

void FrontEndKey::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    first_ = 0;
    count_ = 0;
}

void FrontEndKey::OnChar(uint8_t c, int frontEndState, bool repeat) {
    if (!TakesFrontEndKeys(frontEndState) || c == 0 || c == kVkTab) return;
    // The character screens compare letters in lower case, except where a name is typed.
    if (frontEndState != 0 && frontEndState != kScreenCreateName && frontEndState != kScreenDeleteCharacter &&
        c >= 'A' && c <= 'Z')
        c = static_cast<uint8_t>(c - 'A' + 'a');
    Push(c, repeat);
}

void FrontEndKey::OnKeyDown(uint32_t vk, int frontEndState, bool repeat) {
    if (!TakesFrontEndKeys(frontEndState)) return;
    switch (vk) {
        case kVkDown: Push(kDown, repeat); break;
        case kVkUp: Push(kUp, repeat); break;
        case kVkTab: Push(kTab, repeat); break;
        // The window system types no character for these keys: their key-down stores the
        // character codes the screens look for.
        case kVkReturn:
        case kVkEscape:
        case kVkBackspace: Push(static_cast<uint8_t>(vk), repeat); break;
        default: break;
    }
}

void TypedCharFilter::OnKeyDown(uint32_t vk) {
    // The window system types no character for these keys, so the suppression ends with the next
    // key-down: the character of a later key is never the one dropped.
    suppressNext_ = vk == kVkEscape || (vk >= kVkLeft && vk <= kVkDown);
}

bool TypedCharFilter::Pass() {
    const bool pass = !suppressNext_;
    suppressNext_ = false;
    return pass;
}

std::string PasteGate::FirstLine(const std::string& text) {
    const size_t end = text.find_first_of("\r\n");
    std::string line = text.substr(0, end);
    if (line.size() > kMaxChars) line.resize(kMaxChars);
    return line;
}

std::optional<std::string> PasteGate::Take(const std::string& clipboard) {
    std::string line = FirstLine(clipboard);
    if (line.empty()) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    const uint32_t now = clock_.NowMs();
    if (pasted_ && !TimeReached(now, last_ + kIntervalMs)) return std::nullopt;
    pasted_ = true;
    last_ = now;
    return line;
}

int FeedPaste(const std::string& text, const PasteTargets& targets) {
    std::function<void(char)> sink;
    int which = 0;
    if (targets.askValueVisible && targets.askValueVisible() && targets.askValueChar) {
        sink = targets.askValueChar;
        which = 1;
    } else if (targets.askValueSldVisible && targets.askValueSldVisible() && targets.askValueSldChar) {
        sink = targets.askValueSldChar;
        which = 2;
    } else if (targets.chatChar && (!targets.chatVisible || targets.chatVisible())) {
        sink = targets.chatChar;
        which = 3;
    }
    if (sink)
        for (char c : text) sink(c);
    return which;
}
