// The words of the README's chat-line table that have the test server open a window or ask a
// question (".r" answers a whisper; "close chests" closes; "die" changes the life window).
#pragma once

namespace demowords {

inline constexpr const char* kOpeningWords[] = {
    "chest",
    "account chest",
    "guild chest",
    "list chest",
    "account list chest",
    "guild list chest",
    "auction",
    "trade",
    "merchant",
    "reskin",
    "train",
    "learn",
    "professions",
    "arena",
    "party",
    "roleplay",
    "roleplay invite",
    "steal",
    "prompt",
    "question",
};

}  // namespace demowords
