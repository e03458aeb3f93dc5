// The stand-in data holds the pictures the catalogue names for the item the test server hands
// out, and the default inventory icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "catalogue/CatalogueSteps.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/CreatureSkins.h"
#include "sprites/Puppet.h"
#include "sprites/Sprite3D.h"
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

namespace {

// Records the names of the frames the layered figure loads.
class FigureFrames : public FrameLoadListener {
public:
    FigureFrames() { SetFrameLoadListener(this); }
    ~FigureFrames() override { SetFrameLoadListener(nullptr); }
    void OnPaletteLookup(const char*, int) override {}
    void OnFrameLoad(const char* name, const uint8_t*) override { names.insert(name); }
    std::set<std::string> names;
};

TEST(DemoFigureArt, EveryFrameTheCharacterScreensFiguresLoadIsThere) {
    std::set<std::string> demo;
    for (const auto& s : demodata::SpriteSet(0)) demo.insert(s.name);
    // The creation steps' figure and the test server's characters, man and woman.
    const std::array<std::array<uint16_t, 9>, 2> appearances = {
        {{285, 0, 0, 0, 284, 0, 0, 0, 0}, {285, 0, 0, 0, 0, 0, 0, 0, 0}}};
    FigureFrames frames;
    for (const uint16_t type : {uint16_t(10011), uint16_t(10012)})
        for (const auto& ids : appearances) {
            Puppet puppet;
            AppearanceRecord record;
            record.m_type = type;
            std::array<uint8_t, 32> worn{};
            ApplyWornAppearance(worn, type, ids);
            std::copy(worn.begin(), worn.end(), record.m_appearance);
            puppet.LoadAppearance(record);
        }
    ASSERT_GT(frames.names.size(), 100u) << "both figures load their layers";
    for (const std::string& n : frames.names) EXPECT_TRUE(demo.count(n)) << n;
}

}  // namespace
