#include "Interface/windowkit/SortArrowTooltip.h"

#include "core/LocalizedTextTable.h"

namespace {
constexpr int kSortText = 1274, kUpText = 1272, kDownText = 1273;
}

std::string SortArrowTooltip(bool up) {
    return LocalizedTextTable::Get(kSortText) + " " + LocalizedTextTable::Get(up ? kUpText : kDownText) + ".";
}
