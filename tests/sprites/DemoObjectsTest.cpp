// The stand-in pictures of the world objects around the start: every object the test server and
// "CliItmPD.bin" put there is covered, and the client finds every picture it asks for in the
// written sprite files (no "Black Tile" stands in), drawn with its see-through parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CatalogueTables.h"
#include "catalogue/CreatureSkins.h"
#include "catalogue/SkinTable.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "sprites/Spell.h"
#include "sprites/Sprite3D.h"
#include "tools/demodata/DemoData.h"
#include "game/ObjectMessages.h"
#include "tools/testserver/WorldLife.h"
#include "tools/testserver/WorldPlay.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"
#include "DrawTestSupport.h"
#include "SpriteTestSupport.h"

namespace {

bool IsItem(uint16_t type) { return type >= 1 && type <= 3000; }

// The types the test server's life puts in the world over a good many beats.
std::set<uint16_t> TestServerTypes() {
    std::set<uint16_t> types;
    const WorldLifeOptions options;
    for (uint32_t beat = 0; beat < 64; ++beat)
        for (VRKPacket p : WorldLifeBeat(options, beat)) {
            p.SetPosition(0);
            const uint16_t id = p.Get16();
            if (id == 10004) {
                p.Get16(), p.Get16();
                types.insert(p.Get16());
            } else if (id == 10002) {
                p.Get32();
                types.insert(p.Get16());
            }
        }
    return types;
}

// The catalogue graphic ids an item type shows: its own (or borrowed) graphic, the frames of an
// animated one, and for a door the graphics of the steps it turns through.
std::vector<uint16_t> GraphicIdsOf(uint16_t type) {
    const uint16_t first = objtables::ItemGraphicId(type == 215 ? 214 : type);
    std::vector<uint16_t> ids{first};
    const objtables::DisplayRow* row = objtables::ItemDisplayRow(first);
    for (int f = 1; row && f < row->frames; ++f) ids.push_back(uint16_t(first + f));
    if (objtables::IsDoor(type) && type <= 131)
        for (uint16_t step = 18; step <= 26; ++step) ids.push_back(step);
    return ids;
}

std::string ItemGraphicName(uint16_t id) {
    for (const CatalogueEntry& r : catalogue_tables::ItemGraphics())
        if (r.id == id && r.spriteName) return r.spriteName;
    return {};
}

// Records every frame name a skin's loader asks for.
struct FrameNames : FrameLoadListener {
    std::vector<std::string> names;
    void OnPaletteLookup(const char*, int) override {}
    void OnFrameLoad(const char* name, const uint8_t*) override { names.push_back(name); }
};

// The demo data written once, with the sprite database and palettes of its files made the active
// ones for the tests.
class DemoObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        const demodata::Result written = demodata::WriteDemoData(folder->Path());
        writtenOk = written.ok;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(writtenOk);
        const std::string files = folder->Path() + "/Game Files";
        palettes = std::make_unique<CV2PalManager>(files);
        db.SetFolder(files);
        db.SetPaletteManager(palettes.get());
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
    }
    void TearDown() override {
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
    }

    static inline TempFolder* folder = nullptr;
    static inline bool writtenOk = false;
    HeadlessDisplay display{256, 256};
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
};

TEST(DemoObjectTypes, EveryObjectAroundTheStartHasItsPictures) {
    const std::vector<uint16_t> items = demodata::DemoObjectItemTypes();
    const std::vector<uint16_t> units = demodata::DemoObjectUnitTypes();
    auto covered = [](const std::vector<uint16_t>& list, uint16_t type) {
        return std::find(list.begin(), list.end(), type) != list.end();
    };
    const std::set<uint16_t> served = TestServerTypes();
    ASSERT_GE(served.size(), 5u) << "monsters, guide, sword and the door's two forms";
    for (uint16_t type : served)
        EXPECT_TRUE(IsItem(type) ? covered(items, type) : covered(units, type)) << "type " << type;
    const std::vector<uint8_t> local = demodata::LocalObjectsFile();
    ASSERT_GE(local.size(), 13u);
    for (size_t at = 4; at + 9 <= local.size(); at += 9) {
        const uint16_t type = uint16_t(local[at] | local[at + 1] << 8);
        EXPECT_TRUE(covered(items, type)) << "local object type " << type;
    }
}

TEST_F(DemoObjects, EveryItemGraphicTheObjectsShowLoadsUnderItsOwnName) {
    LogCapture log;
    size_t checked = 0;
    for (uint16_t type : demodata::DemoObjectItemTypes())
        for (uint16_t id : GraphicIdsOf(type)) {
            const std::string name = ItemGraphicName(id);
            ASSERT_FALSE(name.empty()) << id;
            CV2Sprite sprite;
            ASSERT_EQ(sprite.LoadFromDatabase(name, 0, 1), 1) << name;
            EXPECT_GT(sprite.GetHeight(), 8) << name;
            EXPECT_EQ(sprite.GetTransparentIndex(), 0) << name;
            ++checked;
        }
    EXPECT_GE(checked, 30u) << "the post's frames, the sword and the door's steps";
    EXPECT_FALSE(log.Contains("SPRITE ERROR")) << "a name fell back to \"Black Tile\"";
}

TEST_F(DemoObjects, TheUnitsSkinsLoadEveryFrameTheirLoadersAskFor) {
    LogCapture log;
    for (uint16_t type : demodata::DemoObjectUnitTypes()) {
        const skins::SkinEntry* entry = skins::FindSkinEntry(objtables::SkinOfType(type));
        ASSERT_NE(entry, nullptr) << type;
        FrameNames names;
        SetFrameLoadListener(&names);
        Sprite3D skin;
        RunSkinLoader(skin, *entry, entry->baseName);
        SetFrameLoadListener(nullptr);
        EXPECT_GE(names.names.size(), 5u * entry->walk) << entry->baseName;
        for (const std::string& n : names.names) {
            V2SpriteRecord* r = nullptr;
            EXPECT_EQ(db.GetSprite(n, &r, nullptr, CV2Database::kKeepCompact), 1) << n;
            db.Release(n);
        }
        // A figure's box, not a tile's; the skin stands on its cell.
        EXPECT_GT(skin.m_boxHeight, 24) << entry->baseName;
        EXPECT_LT(skin.m_boxTop, -16) << entry->baseName;
        EXPECT_EQ(skin.m_walkFrameCount, entry->walk) << entry->baseName;
        skin.Unload();
    }
    EXPECT_FALSE(log.Contains("SPRITE ERROR")) << "a frame fell back to \"Black Tile\"";
}

// Every effect the test server casts, and every form a seraph arrival takes, has its frames in the
// stand-in data: none shows as nothing.
TEST_F(DemoObjects, EveryEffectTheServerPlaysHasItsFrames) {
    const std::vector<uint16_t> effects = demodata::DemoEffectTypes();
    const auto has = [&](uint16_t type) { return std::find(effects.begin(), effects.end(), type) != effects.end(); };
    EXPECT_TRUE(has(worldplay::kHealingEffect));
    EXPECT_TRUE(has(worldplay::kGreaterHealingEffect));
    for (uint16_t appearance = 1; appearance <= 3; ++appearance) {
        const SeraphForms* forms = SeraphFormsOf(appearance);
        ASSERT_NE(forms, nullptr);
        for (uint16_t type : {forms->man, forms->woman, forms->own}) EXPECT_TRUE(has(type)) << type;
    }
}

TEST_F(DemoObjects, TheLevelUpEffectLoadsEveryFrameAndShowsOverTheCell) {
    const std::vector<uint16_t> effects = demodata::DemoEffectTypes();
    ASSERT_NE(std::find(effects.begin(), effects.end(), uint16_t(30304)), effects.end());
    LogCapture log;
    for (uint16_t type : effects) {
        const skins::SkinEntry* entry = skins::FindSkinEntry(objtables::SkinOfType(type));
        ASSERT_NE(entry, nullptr) << type;
        FrameNames names;
        SetFrameLoadListener(&names);
        ASSERT_EQ(entry->loader, skins::SkinLoader::Frames);
        Spell effect;
        RunSkinLoader(effect, *entry, entry->baseName);
        SetFrameLoadListener(nullptr);
        EXPECT_EQ(names.names.size(), size_t(entry->walk)) << entry->baseName;
        for (const std::string& n : names.names) {
            V2SpriteRecord* r = nullptr;
            EXPECT_EQ(db.GetSprite(n, &r, nullptr, CV2Database::kKeepCompact), 1) << n;
            db.Release(n);
        }
        // Drawn at a cell, the middle frame lights pixels above the cell and keeps the ground
        // around them.
        constexpr int kSize = 192;
        OwnedSurface target(kSize, kSize);
        const std::vector<uint16_t> ground = Background(kSize, kSize);
        WritePixels(target, ground);
        effect.Draw(2, entry->walk / 2, 80, 150, 0, nullptr, 0, 0, target, 0, nullptr, nullptr);
        const std::vector<uint16_t> after = ReadPixels(target);
        size_t above = 0, kept = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const size_t i = size_t(y) * kSize + size_t(x);
                if (after[i] == ground[i])
                    ++kept;
                else if (y < 150)
                    ++above;
            }
        EXPECT_GT(above, 200u) << "the effect rises over the cell";
        EXPECT_GT(kept, after.size() / 2) << "and is see-through around it";
        effect.Unload();
    }
    EXPECT_FALSE(log.Contains("SPRITE ERROR")) << "a frame fell back to \"Black Tile\"";
}

TEST_F(DemoObjects, AUnitIsDrawnWithTheGroundShowingAroundIt) {
    const skins::SkinEntry* entry =
        skins::FindSkinEntry(objtables::SkinOfType(demodata::DemoObjectUnitTypes().front()));
    ASSERT_NE(entry, nullptr);
    Sprite3D skin;
    RunSkinLoader(skin, *entry, entry->baseName);
    constexpr int kSize = 128;
    OwnedSurface target(kSize, kSize);
    const std::vector<uint16_t> ground = Background(kSize, kSize);
    for (int direction : {1, 2, 4, 6, 8}) {
        WritePixels(target, ground);
        skin.Draw(direction, 0, 48, 80, 2, nullptr, 0, 0, target, 0, nullptr, nullptr);
        const std::vector<uint16_t> after = ReadPixels(target);
        // Inside the figure's box some pixels are the figure's and some still the ground's.
        size_t changed = 0, kept = 0;
        for (int y = 80 + skin.m_boxTop; y < 80 + skin.m_boxTop + skin.m_boxHeight; ++y)
            for (int x = 48 + skin.m_boxLeft; x < 48 + skin.m_boxLeft + skin.m_boxWidth; ++x) {
                if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
                const size_t i = size_t(y) * kSize + size_t(x);
                (after[i] == ground[i] ? kept : changed)++;
            }
        EXPECT_GT(changed, 100u) << "direction " << direction;
        EXPECT_GT(kept, changed / 4) << "direction " << direction << ": the frame is see-through around the figure";
    }
    skin.Unload();
}

}  // namespace
