#include <gtest/gtest.h>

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

}  // namespace
