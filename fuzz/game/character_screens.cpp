// The character screens' pass loop fed by arbitrary bytes: a sequence of replies from the queue,
// keys and clicks. The replies are the server's (any length, any content); nothing may escape,
// crash, hang or read past a message.
//
// Input: repeated records of one operation byte: 0 a reply (u8 length, then that many bytes, id
// first), 1 a key (u8), 2 a click (u8 x / 4, u8 y / 4), 3 the state byte set directly (u8).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "core/Global.h"
#include "game/AccountCharacters.h"
#include "game/CharacterScreens.h"
#include "game/GameFlow.h"

namespace {
SpriteSize Sizes(FrontEndSprite s) {
    return s == FrontEndSprite::Background ? SpriteSize{800, 600} : SpriteSize{60, 30};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Global::GetInstance().SetViewSize(800, 600);
        return true;
    }();
    (void)ready;
    ManualClock clock(1000);
    std::deque<std::unique_ptr<VRKPacket>> queue;
    uint8_t key = 0;
    FrontEndMouseState mouse{};
    bool click = false;
    CharacterScreensEnvironment env;
    env.clock = &clock;
    env.draw = false;
    env.spriteSizes = Sizes;
    env.popReply = [&](std::unique_ptr<VRKPacket>& out) {
        if (queue.empty()) return false;
        out = std::move(queue.front());
        queue.pop_front();
        return true;
    };
    env.serverAlive = [] { return true; };
    env.takeKey = [&] { return std::exchange(key, uint8_t(0)); };
    env.readMouse = [&] {
        FrontEndMouseState m = mouse;
        m.left = std::exchange(click, false) ? 2 : 0;
        return m;
    };
    env.frontEnd.text = [](int id) { return id == 178 ? std::string() : std::string("t"); };
    env.frontEnd.mnemonic = [](int id) { return static_cast<char>('a' + id % 26); };
    env.frontEnd.random = [](int lo, int hi) { return (lo + hi) / 2; };  // a poor generator must not hang
    env.frontEnd.send = [](const VRKPacket&) {};
    GetPlayer().SetName("");
    GetGameFlow().characterChosen = false;
    CharacterScreens screens(env);
    screens.Enter(kScreenOpenList);

    size_t i = 0;
    int passes = 0;
    while (i < size && passes < 400) {
        const uint8_t op = data[i++] % 4;
        if (op == 0 && i < size) {
            const size_t announced = data[i++];
            const size_t length = std::min(announced, size - i);
            queue.push_back(std::make_unique<VRKPacket>(data + i, length));
            i += length;
        } else if (op == 1 && i < size) {
            key = data[i++];
        } else if (op == 2 && i + 1 < size) {
            mouse = {data[i] * 4, data[i + 1] * 4, 0};
            click = true;
            i += 2;
        } else if (op == 3 && i < size) {
            screens.Machine().SetState(static_cast<int8_t>(data[i++]));
        }
        ++passes;
        if (screens.Pass() != CharacterScreens::PassResult::Continue) break;
    }
    return 0;
}
