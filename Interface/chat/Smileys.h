// Emote codes and keywords in typed chat lines. A player makes the character show one of the 136
// emotes by typing a code (":smile5:", "[sm5]", ":s:5:" and their "[...]" forms, any letter case),
// a keyword in colons (":cake:", in English, French or German) or a text emoticon (":)"). Nothing
// is replaced in the text: the emote travels only as its number. The tables are constant and the
// functions keep no state, so any thread may call them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int16_t kEmoteCount = 136;

struct SmileyKeywordRow {
    int16_t number;
    const char* english;
    const char* french;
    const char* german;
};

struct SmileyEmoticonRow {
    int16_t number;
    const char* variants[4];
};

extern const SmileyKeywordRow kSmileyKeywordTable[136];
extern const SmileyEmoticonRow kSmileyEmoticonTable[13];

// The emote named by the text: the leftmost valid code anywhere in it, else the lowest-numbered
// emote one of whose variants stands in it as a whole word. False (number untouched) when none.
bool ParseSmiley(std::string_view text, int16_t& number);
// True when the text is one word (no blank, tab, CR or LF) in which ParseSmiley finds an emote.
bool IsOnlySmiley(std::string_view text);
// "Smile N: " followed by every variant of the emote, comma-separated.
std::string GetSmileyName(int16_t number);
// Every variant of an emote: its two code forms, its colon keywords, its emoticons.
std::vector<std::string> SmileyKeywordList(int16_t number);
// The keyword row of an emote, or null outside 1 to 136.
const SmileyKeywordRow* FindSmileyKeywords(int16_t number);
// True at the end of the text and at a byte that is not an ASCII letter or digit.
bool IsWordBoundary(std::string_view text, size_t index);
