#include <gtest/gtest.h>

#include "sprites/CV2PalManager.h"
#include "tools/SpriteWriter.h"
#include "SpriteTestSupport.h"

namespace {

using spritewriter::PaletteSpec;

// Each palette's colours carry a tag in entry 0 so that answers can be told apart.
PaletteSpec Pal(const std::string& name, uint8_t tag, bool trailingP = false) {
    PaletteSpec p;
    p.name = name;
    p.colours[0] = tag;
    p.trailingP = trailingP;
    return p;
}

class PaletteFiles : public ::testing::Test {
protected:
    void Write(const std::vector<PaletteSpec>& first, const std::vector<PaletteSpec>& second) {
        SpriteFileSettings settings;
        ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, first, settings));
        if (!second.empty()) {
            ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 1, second, settings));
        }
    }
    TempFolder dir;
};

struct LookupCase {
    const char* sprite;
    int mode;
    uint8_t expectedTag;  // 1 = the default "Bright1"
};

TEST_F(PaletteFiles, LookupTable) {
    Write({Pal("Bright1", 1, true), Pal("Orc", 2), Pal("OrcBig", 3), Pal("Orc3", 4), Pal("Orc12", 5), Pal("Orc2", 6),
           Pal("Wolf", 7)},
          {Pal("Wolf", 8), Pal("X", 9)});
    CV2PalManager manager(dir.Path());
    ASSERT_EQ(manager.GetCount(), 9u);
    const LookupCase cases[] = {
        {"OrcBigWalk", 1, 3},    // the longest stem wins
        {"OrcSmallWalk", 1, 2},  //
        {"Wolf01", 1, 8},        // the second file beats the first for equal names
        {"Deer01", 1, 1},        // nothing matches: the default
        {"orcbigwalk", 1, 3},    // no regard to case
        {"OrcWalk", 3, 4},       // mode 3: only names ending in '3'; "Orc" is not considered
        {"OrcWalk", 12, 5},      // mode 12: only names ending in "12"; "Orc2" is not considered
        {"OrcWalk", 2, 6},       //
        {"OrcWalk", 7, 1},       // no palette ends in '7'
        {"X", 12, 1},            // a name too short for a two-digit suffix never matches
        {"", 1, 1},              // an empty name: the default
        {"Bright1Thing", 1, 1},  // the stored "Bright1P" is the palette "Bright1"
    };
    for (const LookupCase& c : cases) {
        const uint8_t* p = manager.FindPalette(c.sprite, c.mode);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[0], c.expectedTag) << c.sprite << " mode " << c.mode;
    }
    uint8_t* copy = manager.CopyPalette("OrcBigWalk", 1);
    EXPECT_NE(copy, manager.FindPalette("OrcBigWalk", 1));
    EXPECT_EQ(copy[0], 3);
    delete[] copy;
    EXPECT_EQ(manager.GetDefaultPalette()[0], 1);
}

TEST_F(PaletteFiles, MissingOrDamagedFilesLeaveNoPalettes) {
    {
        CV2PalManager none(dir.Path());
        EXPECT_EQ(none.GetCount(), 0u);
        EXPECT_EQ(none.FindPalette("Anything", 1), nullptr);
    }
    Write({Pal("Bright1", 1)}, {});
    {
        CV2PalManager onlyFirst(dir.Path());
        EXPECT_EQ(onlyFirst.GetCount(), 1u);
    }
    // A damaged second file drops the first file's palettes as well.
    std::vector<uint8_t> second =
        spritewriter::BuildContainer(spritewriter::BuildPaletteBody({Pal("Orc", 2)}), SpriteFileSettings().paletteMask);
    second[45] ^= 0x01;
    ASSERT_TRUE(spritewriter::WriteFile(dir.Path() + "/V2KWSColorI.dpd", second));
    CV2PalManager damaged(dir.Path());
    EXPECT_EQ(damaged.GetCount(), 0u);
    EXPECT_EQ(damaged.FindPalette("Orc", 1), nullptr);
}

TEST_F(PaletteFiles, TheMaskIsASetting) {
    SpriteFileSettings other;
    other.paletteMask = 0x77;
    ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, {Pal("Bright1", 1), Pal("Orc", 2)}, other));
    const SpriteFileSettings saved = GetSpriteFileSettings();
    SetSpriteFileSettings(other);
    CV2PalManager matching(dir.Path());
    SetSpriteFileSettings(saved);
    EXPECT_EQ(matching.FindPalette("OrcWalk", 1)[0], 2);
    CV2PalManager mismatched(dir.Path());
    EXPECT_EQ(mismatched.FindPalette("OrcWalk", 1), nullptr);  // names read as garbage: no "Bright1"
}

}  // namespace
