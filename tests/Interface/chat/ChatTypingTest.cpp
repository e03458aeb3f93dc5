// The chat's typing rules: Enter flips the typing in Enter-to-chat mode, and the gate lets a
// character through to the typing line as the flag and the modes say.
#include "Interface/chat/ChatTyping.h"

#include <gtest/gtest.h>

#include "core/WindowEvents.h"

namespace {

TEST(ChatTypingTest, TheTypingFlagFollowsEnter) {
    g_boChatTyping = false;
    EXPECT_TRUE(ChatTyping::CharReachesLine(false));
    EXPECT_FALSE(ChatTyping::CharReachesLine(true));
    EXPECT_EQ(ChatTyping::OnEnterKey(false), 0);
    EXPECT_FALSE(g_boChatTyping.load());
    EXPECT_EQ(ChatTyping::OnEnterKey(true), ChatTyping::kTextOn);
    EXPECT_TRUE(ChatTyping::CharReachesLine(true));
    EXPECT_EQ(ChatTyping::OnEnterKey(true), ChatTyping::kTextOff);
    EXPECT_FALSE(ChatTyping::CharReachesLine(true));
    g_boChatTyping = false;
}

}  // namespace
