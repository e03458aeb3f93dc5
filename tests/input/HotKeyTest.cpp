#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "input/HotKey.h"
#include "input/HotKeyList.h"

namespace {

TEST(HotKeyTest, MakeAndText) {
    struct Case {
        uint32_t key;
        bool ctrl, shift, alt;
        uint32_t value;
        std::string text;
    };
    const Case cases[] = {
        {65, true, false, false, 0x00010041, "CTRL-A"},
        {27, false, false, false, 27, "ESC"},
        {121, false, true, false, 0x00080079, "SHIFT-F10"},
        {112, true, true, true, 0x000D0070, "CTRL-ALT-SHIFT-F1"},
        {96, false, false, false, 96, "NUM0"},
        {135, false, false, false, 135, "F24"},
        {136, false, false, false, 136, std::string(1, static_cast<char>(136))},
        {16, true, false, false, 0, ""},
        {17, false, false, false, 0, ""},
        {165, false, false, true, 0, ""},
    };
    for (const Case& c : cases) {
        const HotKey k = HotKey::Make(c.key, c.ctrl, c.shift, c.alt);
        EXPECT_EQ(k.GetValue(), c.value) << c.key;
        EXPECT_EQ(k.ToText(), c.text) << c.key;
    }
    HotKey k = HotKey::Make('A', true, false, false);
    k.Set(17, false, false, false);  // a modifier alone changes nothing
    EXPECT_EQ(k.GetValue(), 0x00010041u);
    k.Set('B', false, false, false);  // modifiers held before are dropped
    EXPECT_EQ(k.GetValue(), uint32_t{'B'});
    EXPECT_EQ(HotKey(0x00020041).ToText(), "CTRL-A");
    EXPECT_EQ(HotKey(0x00400041).ToText(), "MENU-A");
    EXPECT_TRUE(HotKey(0x00810041) == HotKey(0x01010041));
    EXPECT_FALSE(HotKey(0x00010041) == HotKey(0x00020041));
}

std::vector<int> g_calls;
void CallA(void*) { g_calls.push_back(1); }
void CallB(void*) { g_calls.push_back(2); }
bool g_blocked = false;
bool Blocked() { return g_blocked; }

void AfterDispatch() { g_calls.push_back(9); }

// The step after a dispatch (the items family clears the item information there) follows the
// callback that ran, and only one that ran.
TEST(HotKeyListTest, TheStepAfterADispatchFollowsOnlyACallbackThatRan) {
    HotKeyList list;
    g_calls.clear();
    const HotKey ctrlI = HotKey::Make('I', true, false, false);
    list.Register(ctrlI, CallA, nullptr);
    list.SetBlockedCheck(Blocked);
    list.SetAfterDispatch(AfterDispatch);
    EXPECT_FALSE(list.Dispatch(HotKey::Make('T', true, false, false))) << "no binding";
    list.Disable();
    EXPECT_FALSE(list.Dispatch(ctrlI)) << "disabled";
    list.Enable();
    g_blocked = true;
    EXPECT_FALSE(list.Dispatch(ctrlI)) << "blocked";
    g_blocked = false;
    EXPECT_TRUE(g_calls.empty()) << "nothing ran: no step after it";
    EXPECT_TRUE(list.Dispatch(ctrlI));
    EXPECT_EQ(g_calls, (std::vector<int>{1, 9})) << "the callback, then the step after it";
    list.SetAfterDispatch(nullptr);
    EXPECT_TRUE(list.Dispatch(ctrlI));
    EXPECT_EQ(g_calls, (std::vector<int>{1, 9, 1}));
}

TEST(HotKeyListTest, RegisterReplaceDispatch) {
    HotKeyList list;
    g_calls.clear();
    const HotKey ctrlI = HotKey::Make('I', true, false, false);
    EXPECT_FALSE(list.IsRegistered(ctrlI));
    list.Register(ctrlI, CallA, nullptr);
    list.Register(HotKey::Make('T', true, false, false), CallA, nullptr);
    list.Register(ctrlI, CallB, nullptr);  // replaces, and moves to the end
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.Dispatch(HotKey(ctrlI.GetValue() | (1u << 23))));
    EXPECT_EQ(g_calls, std::vector<int>{2});
    EXPECT_FALSE(list.Dispatch(HotKey::Make('I', false, false, false)));
    list.Disable();
    EXPECT_FALSE(list.Dispatch(ctrlI));
    list.Enable();
    list.SetBlockedCheck(Blocked);
    g_blocked = true;
    EXPECT_FALSE(list.Dispatch(ctrlI));
    g_blocked = false;
    EXPECT_TRUE(list.Dispatch(ctrlI));
    list.Unregister(HotKey::Make('Z', true, false, false));
    EXPECT_EQ(list.Count(), 2u);
    list.Unregister(ctrlI);
    EXPECT_FALSE(list.IsRegistered(ctrlI));
    EXPECT_EQ(g_calls, (std::vector<int>{2, 2}));
}

TEST(HotKeyListTest, ReplacedEntryMovesToTheEnd) {
    HotKeyList list;
    const HotKey a = HotKey::Make('A', true, false, false);
    const HotKey b = HotKey::Make('B', true, false, false);
    const HotKey c = HotKey::Make('C', true, false, false);
    list.Register(a, CallA, nullptr);
    list.Register(b, CallA, nullptr);
    list.Register(c, CallA, nullptr);
    // The same combination with bit 24 set is the same hotkey: it replaces A's entry.
    list.Register(HotKey(a.GetValue() | (1u << 24)), CallB, nullptr);
    const std::vector<HotKey> keys = list.Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].GetValue(), b.GetValue());
    EXPECT_EQ(keys[1].GetValue(), c.GetValue());
    EXPECT_EQ(keys[2].GetValue(), a.GetValue() | (1u << 24));
    g_calls.clear();
    EXPECT_TRUE(list.Dispatch(a));
    EXPECT_EQ(g_calls, std::vector<int>{2});  // only the new callback
}

TEST(HotKeyListTest, IgnoredBitsMatchAndOtherBitsDoNot) {
    HotKeyList list;
    EXPECT_FALSE(list.IsRegistered(HotKey::Make('Q', true, false, false)));  // empty registry
    const HotKey ctrlQ = HotKey::Make('Q', true, false, false);
    list.Register(ctrlQ, CallA, nullptr);
    struct Case {
        uint32_t value;
        bool dispatched;
    };
    const Case cases[] = {
        {ctrlQ.GetValue(), true},
        {ctrlQ.GetValue() | (1u << 23), true},
        {ctrlQ.GetValue() | (1u << 24), true},
        {ctrlQ.GetValue() | (3u << 23), true},
        {'Q' | HotKey::kCtrl2, false},  // the second Ctrl bit is another combination
        {ctrlQ.GetValue() | HotKey::kShift, false},
        {'Q', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        g_calls.clear();
        EXPECT_EQ(list.Dispatch(HotKey(c.value)), c.dispatched);
        EXPECT_EQ(g_calls.size(), c.dispatched ? 1u : 0u);
        EXPECT_EQ(list.IsRegistered(HotKey(c.value)), c.dispatched);
    }
}

// The registry and the callback it runs.
struct LockProbe {
    HotKeyList* list = nullptr;
    std::future<bool> other;
    bool otherThreadGotIn = false;
};

// Another thread asks the registry while the callback runs: it gets in only when the registry's
// lock is no longer held by the dispatching thread. The callback waits for it a while but never
// for good, so a lock still held fails the test instead of hanging it.
void AskFromAnotherThread(void* user) {
    auto* probe = static_cast<LockProbe*>(user);
    HotKeyList* list = probe->list;
    probe->other = std::async(std::launch::async, [list] {
        list->Register(HotKey::Make('Z', true, false, false), CallA, nullptr);
        return list->IsRegistered(HotKey::Make('Z', true, false, false));
    });
    probe->otherThreadGotIn = probe->other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST(HotKeyListTest, CallbackRunsAfterTheRegistryLockIsLeft) {
    HotKeyList list;
    LockProbe probe;
    probe.list = &list;
    const HotKey f2 = HotKey::Make(113, false, false, false);
    list.Register(f2, AskFromAnotherThread, &probe);
    EXPECT_TRUE(list.Dispatch(f2));
    EXPECT_TRUE(probe.otherThreadGotIn);
    EXPECT_TRUE(probe.other.get());
}

void UnregisterItself(void* user) {
    auto* list = static_cast<HotKeyList*>(user);
    list->Unregister(HotKey::Make('U', true, false, false));
    g_calls.push_back(3);
}

TEST(HotKeyListTest, CallbackMayRemoveItsOwnEntry) {
    HotKeyList list;
    g_calls.clear();
    const HotKey ctrlU = HotKey::Make('U', true, false, false);
    list.Register(ctrlU, UnregisterItself, &list);
    EXPECT_TRUE(list.Dispatch(ctrlU));
    EXPECT_EQ(g_calls, std::vector<int>{3});
    EXPECT_FALSE(list.IsRegistered(ctrlU));
    EXPECT_FALSE(list.Dispatch(ctrlU));
}

bool g_teleportPending = false;
bool TeleportPending() { return g_teleportPending; }

TEST(HotKeyListTest, TeleportPendingAndDisabledRunNothing) {
    HotKeyList list;
    g_calls.clear();
    const HotKey ctrlI = HotKey::Make('I', true, false, false);
    list.Register(ctrlI, CallA, nullptr);
    list.SetBlockedCheck(TeleportPending);
    g_teleportPending = true;
    EXPECT_FALSE(list.Dispatch(ctrlI));  // the key goes on to the macro bar and the UI root
    EXPECT_TRUE(list.IsRegistered(ctrlI));
    g_teleportPending = false;
    list.Disable();
    EXPECT_FALSE(list.IsEnabled());
    EXPECT_FALSE(list.Dispatch(ctrlI));
    EXPECT_TRUE(g_calls.empty());
    list.Enable();
    EXPECT_TRUE(list.Dispatch(ctrlI));
    EXPECT_EQ(g_calls, std::vector<int>{1});
}

// Takers that note their turn; the second takes only F5.
std::vector<int> g_hotKeyTestTakerTurns;
bool HotKeyTestFirstTaker(HotKey) {
    g_hotKeyTestTakerTurns.push_back(1);
    return false;
}
bool HotKeyTestSecondTaker(HotKey key) {
    g_hotKeyTestTakerTurns.push_back(2);
    return key.GetKey() == 116;
}
bool HotKeyTestThirdTaker(HotKey) {
    g_hotKeyTestTakerTurns.push_back(3);
    return true;
}

TEST(HotKeyListTest, TakersAreAskedInOrderUntilOneTakesTheKey) {
    HotKeyList list;
    g_hotKeyTestTakerTurns.clear();
    list.AddTaker(HotKeyTestFirstTaker);
    list.AddTaker(HotKeyTestSecondTaker);
    list.AddTaker(HotKeyTestFirstTaker);  // once only
    list.AddTaker(nullptr);
    EXPECT_EQ(list.Takers().size(), 2u);
    EXPECT_TRUE(list.OfferToTakers(HotKey::Make(116, false, false, false)));
    EXPECT_EQ(g_hotKeyTestTakerTurns, (std::vector<int>{1, 2}));
    g_hotKeyTestTakerTurns.clear();
    EXPECT_FALSE(list.OfferToTakers(HotKey::Make(117, false, false, false)));
    EXPECT_EQ(g_hotKeyTestTakerTurns, (std::vector<int>{1, 2}));
    // A disabled registry (the macro list choosing a key) still offers keys to the takers; the
    // bindings' Clear leaves them.
    list.Disable();
    list.Clear();
    list.AddTaker(HotKeyTestThirdTaker);
    g_hotKeyTestTakerTurns.clear();
    EXPECT_TRUE(list.OfferToTakers(HotKey::Make(117, false, false, false)));
    EXPECT_EQ(g_hotKeyTestTakerTurns, (std::vector<int>{1, 2, 3}));
    list.RemoveTaker(HotKeyTestFirstTaker);
    list.RemoveTaker(HotKeyTestSecondTaker);
    g_hotKeyTestTakerTurns.clear();
    EXPECT_TRUE(list.OfferToTakers(HotKey::Make(117, false, false, false)));
    EXPECT_EQ(g_hotKeyTestTakerTurns, (std::vector<int>{3}));
    list.RemoveTaker(HotKeyTestThirdTaker);
    EXPECT_FALSE(list.OfferToTakers(HotKey::Make(117, false, false, false)));
}

}  // namespace
