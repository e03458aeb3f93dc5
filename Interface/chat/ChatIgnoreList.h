// The ignore set: the names whose chat is hidden (the chat log drops their lines, pages to them are
// refused), compared without regard to ASCII letter case, and how the chat compares names. The chat
// window shows and edits the set and keeps it in the save game. Guarded by the UI lock
// (re-entrant): every operation takes it.
#pragma once
#include <string>
#include <vector>

// Orders names byte by byte with the ASCII letters A to Z read as a to z.
struct ChatNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
bool ChatNamesEqual(const std::string& a, const std::string& b);

namespace ChatIgnoreList {
bool Contains(const std::string& name);
// Adds the name unless it is the own character's (any letter case) or already there; answers
// whether it was added.
bool Add(const std::string& name);
void Remove(const std::string& name);
void Clear();
// The set becomes these names (the save game's list), taken as they are.
void Replace(const std::vector<std::string>& names);
// The names in the set's order.
std::vector<std::string> Names();
}  // namespace ChatIgnoreList
