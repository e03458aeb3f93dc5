#include "world/DrawOrder.h"

#include <utility>

#include "world/ObjectTypeTables.h"
#include "world/VRKObject.h"

std::atomic<bool> g_boOwnFigureVisible{true};
std::atomic<bool> g_boOwnMovementAllowed{true};

namespace {

std::atomic<DrawTargets (*)()> g_targetsSource{nullptr};

// One exchange pass over the entries [first, last): every pair (j, k > j) swapped when `before`
// says entry k goes before entry j.
template <typename Before>
void ExchangePass(std::vector<DrawSortEntry>& e, size_t first, size_t last, Before before) {
    for (size_t j = first; j < last; ++j)
        for (size_t k = j + 1; k < last; ++k)
            if (before(e[k], e[j])) std::swap(e[j], e[k]);
}

}  // namespace

void OrderForDrawing(std::vector<DrawSortEntry>& e) {
    const size_t n = e.size();
    ExchangePass(e, 0, n, [](const DrawSortEntry& a, const DrawSortEntry& b) { return a.k1 < b.k1; });
    // The later passes swap only entries of equal k1, which the first pass made neighbours: each
    // runs over one group of equal k1 at a time, with the same swaps as over the whole table.
    for (size_t first = 0; first < n;) {
        size_t last = first + 1;
        while (last < n && e[last].k1 == e[first].k1) ++last;
        if (last - first > 1) {
            ExchangePass(e, first, last, [](const DrawSortEntry& a, const DrawSortEntry& b) { return a.k2 < b.k2; });
            ExchangePass(e, first, last, [](const DrawSortEntry& a, const DrawSortEntry& b) { return a.k3 < b.k3; });
            ExchangePass(e, first, last, [](const DrawSortEntry& a, const DrawSortEntry& b) { return a.k4 < b.k4; });
        }
        first = last;
    }
}

bool OwnCharacterGoesBefore(const VRKObject& o) {
    return o.m_viewY >= 0 && !(o.m_viewY <= 2 && objtables::IsDoor(o.m_type));
}

void SetDrawTargetsSource(DrawTargets (*source)()) { g_targetsSource.store(source); }

DrawTargets CurrentDrawTargets() {
    auto source = g_targetsSource.load();
    return source ? source() : DrawTargets{};
}
