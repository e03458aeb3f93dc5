#include "Interface/gm/GmPanelLists.h"

#include <algorithm>
#include <cstring>

namespace {
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void CopyToField(char* field, size_t size, std::string_view text) {
    if (size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

int CompareLowered(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i])), y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void GmNameAssembler::Clear() {
    entries_.clear();
    lowestById_.clear();
    arrivals_ = 0;
}

bool GmNameAssembler::Add(uint16_t id, std::string_view name) {
    Pending p;
    p.entry.id = id;
    CopyToField(p.entry.name, sizeof p.entry.name, name);
    p.lowered = Lowered(p.entry.name);
    // Inserted in order, the new name would stand after every held name lower than it: it is
    // dropped when one of those has its id.
    auto it = lowestById_.find(id);
    if (it != lowestById_.end()) {
        if (it->second < p.lowered) return false;
        it->second = p.lowered;
    } else {
        lowestById_.emplace(id, p.lowered);
    }
    p.arrival = arrivals_++;
    entries_.push_back(std::move(p));
    return true;
}

std::vector<GmNameEntry> GmNameAssembler::Take() {
    // Ascending names; among equal names the later arrival first (it was inserted before them).
    std::sort(entries_.begin(), entries_.end(), [](const Pending& a, const Pending& b) {
        if (a.lowered != b.lowered) return a.lowered < b.lowered;
        return a.arrival > b.arrival;
    });
    std::vector<GmNameEntry> out;
    out.reserve(entries_.size());
    for (const Pending& p : entries_) out.push_back(p.entry);
    Clear();
    return out;
}
