// The stand-in data holds the pictures the catalogue names for the item the test server hands
// out, and the default inventory icon.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/CatalogueSteps.h"
#include "catalogue/CatalogueTables.h"
#include "tools/demodata/DemoData.h"

namespace {

constexpr int32_t kHandedOutType = 120;

TEST(DemoItemArt, TheHandedOutItemHasItsGroundPictureAndIcons) {
    std::set<std::string> demo;
    for (int set = 0; set <= 1; ++set)
        for (const auto& s : demodata::SpriteSet(set)) demo.insert(s.name);
    std::set<std::string> named{kDefaultInventoryIcon};
    for (const CatalogueEntry& r : catalogue_tables::ItemGraphics())
        if (r.id == kHandedOutType) named.insert(r.spriteName);
    for (const InventoryIconEntry& r : catalogue_tables::InventoryIcons())
        if (r.id == kHandedOutType) named.insert(r.spriteName);
    for (const IconEntry& r : catalogue_tables::ItemIcons())
        if (r.id == kHandedOutType) named.insert(r.spriteName);
    ASSERT_EQ(named.size(), 4u) << "a ground picture, an inventory icon, a small icon and the default";
    for (const std::string& n : named) EXPECT_TRUE(demo.count(n)) << n;
}

}  // namespace
