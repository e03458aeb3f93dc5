#include "Interface/chat/ChatIgnoreList.h"

#include <algorithm>
#include <set>

#include "Interface/windowkit/UiLock.h"
#include "game/GameFlow.h"

namespace {

unsigned char ChatIgnoreListLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Read and changed under the UI lock.
std::set<std::string, ChatNameLess>& IgnoredChatNames() {
    static std::set<std::string, ChatNameLess> names;
    return names;
}

}  // namespace

bool ChatNameLess::operator()(const std::string& a, const std::string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = ChatIgnoreListLower(static_cast<unsigned char>(a[i]));
        const unsigned char y = ChatIgnoreListLower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

bool ChatNamesEqual(const std::string& a, const std::string& b) {
    return !ChatNameLess()(a, b) && !ChatNameLess()(b, a);
}

namespace ChatIgnoreList {

bool Contains(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    return IgnoredChatNames().count(name) != 0;
}

bool Add(const std::string& name) {
    const std::string own = GetChosenCharacterName();
    CriticalSectionLock hold(InterfaceUiLock());
    if (ChatNamesEqual(name, own)) return false;
    return IgnoredChatNames().insert(name).second;
}

void Remove(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    IgnoredChatNames().erase(name);
}

void Clear() {
    CriticalSectionLock hold(InterfaceUiLock());
    IgnoredChatNames().clear();
}

void Replace(const std::vector<std::string>& names) {
    CriticalSectionLock hold(InterfaceUiLock());
    IgnoredChatNames().clear();
    for (const std::string& name : names) IgnoredChatNames().insert(name);
}

std::vector<std::string> Names() {
    CriticalSectionLock hold(InterfaceUiLock());
    return {IgnoredChatNames().begin(), IgnoredChatNames().end()};
}

}  // namespace ChatIgnoreList
