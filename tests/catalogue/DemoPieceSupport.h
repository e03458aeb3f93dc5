// For the tests of the pieces the demo map lays near the start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "catalogue/WorldGraphicLoaders.h"
#include "tools/demodata/DemoData.h"
#include "world/Tileset.h"

using DemoPieceAt = uint16_t (*)(int x, int y);

// The ids `at` lays on the cells from (x0, y0) to (x1, y1); checks that no other lay of `others`
// takes their cells, that each id has a case and that the demo's sprites hold every name its
// loader asks for.
inline std::set<int32_t> DemoPiecesIn(DemoPieceAt at, int x0, int y0, int x1, int y1,
                                      std::initializer_list<DemoPieceAt> others) {
    std::set<std::string> demo;
    for (const auto& s : demodata::SpriteSet(0)) demo.insert(s.name);
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    std::set<int32_t> laid;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint16_t id = at(x, y);
            if (!id) continue;
            laid.insert(id);
            for (DemoPieceAt other : others) EXPECT_EQ(other(x, y), 0) << x << "," << y << " holds two pieces";
            EXPECT_NE(tiles.DrawCases().Find(id), nullptr) << id;
            const LoaderRows* rows = RowsOfLoader(BoundLoaderIndex(id));
            if (!rows) {
                ADD_FAILURE() << id << " has no loader rows";
                continue;
            }
            for (const std::string& n : LoadRowNames(rows->rows, rows->rowCount)) EXPECT_TRUE(demo.count(n)) << n;
        }
    return laid;
}
