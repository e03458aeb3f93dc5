// CV2Sprite loading through the database and the run-coded drawers.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"

using spritewriter::PaletteSpec;
using spritewriter::SpriteSpec;

namespace {
PaletteSpec DefaultPaletteSpec() {
    PaletteSpec p;
    p.name = "Bright1";
    const auto t = TestPalette();
    std::copy(t.begin(), t.end(), p.colours);
    return p;
}

SpriteSpec Spec(const std::string& name, uint16_t kind, uint16_t w, uint16_t h, uint32_t seed, int transparentPercent) {
    SpriteSpec s;
    s.name = name;
    s.kind = kind;
    s.width = w;
    s.height = h;
    s.type = 1;
    s.transparentIndex = 0;
    s.offsetX = -3;
    s.offsetY = 2;
    s.mirroredOffsetX = 5;
    s.mirroredOffsetY = -1;
    std::mt19937 rng(seed);
    s.image.resize(size_t(w) * h);
    for (auto& v : s.image) v = int(rng() % 100) < transparentPercent ? 0 : uint8_t(1 + rng() % 40);
    return s;
}
}  // namespace

class SpriteObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, {DefaultPaletteSpec()}, settings));
        palettes = std::make_unique<CV2PalManager>(dir.Path());
        db.SetFolder(dir.Path());
        db.SetPaletteManager(palettes.get());
        SpriteSpec black = Spec("Black Tile", 1, 4, 3, 1, 0);
        SpriteSpec empty = Spec("Nothing", 3, 0, 0, 1, 0);
        runA = Spec("RunA", 2, 13, 9, 42, 35);
        runB = runA;
        runB.name = "RunB";
        // Long opaque runs of every length up to the width, so that whole eight-pixel groups and
        // their tails are drawn, cut and mirrored.
        SpriteSpec longA = Spec("LongA", 2, 37, 12, 43, 0);
        std::mt19937 rng(7);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 37;) {
                const int run = int(rng() % 38), gap = int(rng() % 3);
                for (int i = 0; i < gap && x < 37; ++i, ++x) longA.image[size_t(y) * 37 + x] = 0;
                x += run;
            }
        SpriteSpec longB = longA;
        longB.name = "LongB";
        // A mask (draw type 10): its 8-bit image is kept beside its surface as blend weights.
        SpriteSpec maskA = Spec("MaskA", 2, 13, 9, 44, 0);
        maskA.type = 10;
        SpriteSpec rawA = Spec("RawA", 1, 6, 5, 45, 20);
        SpriteSpec cipherA = Spec("CipherA", 10, 7, 5, 46, 20);
        SpriteSpec deflatedA = Spec("DeflatedA", 4, 9, 5, 47, 20);
        ASSERT_TRUE(spritewriter::WriteSpriteSet(
            dir.Path(), 0, {black, empty, runA, runB, longA, longB, maskA, rawA, cipherA, deflatedA}, settings));
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
        // The colours used are distinct from the transparent colour.
        const auto t = TestPalette();
        for (int i = 1; i <= 40; ++i) ASSERT_NE(PaletteColour(t, i), PaletteColour(t, 0));
    }
    void TearDown() override {
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
    }

    TempFolder dir;
    HeadlessDisplay display{64, 48};
    SpriteFileSettings settings;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
    SpriteSpec runA, runB;
};

TEST_F(SpriteObjects, LoadingByNameFallsBackToBlackTile) {
    LogCapture log;
    CV2Sprite a("RunB");
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(a.GetKind(), kSpriteRaw);  // palette mode 1 builds a surface
    EXPECT_EQ(a.GetWidth(), 13);
    EXPECT_EQ(a.GetOffsetX(), -3);
    EXPECT_EQ(a.GetMirroredOffsetY(), -1);
    EXPECT_EQ(a.Load("RunA", 0, 1), 0);  // a loaded sprite ignores another name
    EXPECT_EQ(a.GetName(), "RunB");

    CV2Sprite missing;
    EXPECT_EQ(missing.Load("No Such Sprite", 0, 1), 1);
    EXPECT_EQ(missing.GetName(), "Black Tile");
    EXPECT_EQ(missing.GetWidth(), 4);
    EXPECT_EQ(missing.GetHeight(), 3);
    EXPECT_TRUE(log.Contains("SPRITE ERROR1 [ No Such Sprite ]"));

    CV2Sprite withPalette;
    EXPECT_EQ(withPalette.LoadWithPalette("Unknown", 0, palettes->GetDefaultPalette()), 1);
    EXPECT_EQ(withPalette.GetName(), "Black Tile");
    EXPECT_TRUE(log.Contains("SPRITE ERROR2 [Unknown]"));

    // Shared record: a draw type set through one holder is seen by the other.
    CV2Sprite b("RunB");
    b.SetType(4);
    EXPECT_EQ(a.GetType(), 4);
    b.Release();
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_EQ(b.GetWidth(), 0);
}

// The draw observer hears every draw entry point by the name the holder asked for: the black
// stand-in drawn for a missing name is reported under that name, a mask with its sprite, and a
// released holder's next load under its new name.
TEST_F(SpriteObjects, TheDrawObserverHearsTheNameAskedForAlsoWhereTheStandInIsDrawn) {
    struct Heard : SpriteDrawObserver {
        void Drawn(const std::string& askedName) override { names.push_back(askedName); }
        std::vector<std::string> names;
    } heard;
    SetSpriteDrawObserver(&heard);
    CV2Sprite found("RunA"), mask("MaskA"), missing("No Such Sprite"), withPalette;
    withPalette.LoadWithPalette("Unknown", 0, palettes->GetDefaultPalette());
    ASSERT_EQ(missing.GetName(), "Black Tile");
    SpriteDrawParams params;
    const RECT clip{0, 0, 64, 48};
    params.clipRect = &clip;
    found.DrawEx(2, 2, &params, &mask);
    missing.Draw(2, 2, &clip, nullptr, nullptr, 0, 0, nullptr);
    withPalette.DrawRawEx(2, 2, &params, 1, 128);
    missing.Release();
    missing.Load("RunB", 0, 1);
    missing.DrawEx(2, 2, nullptr, nullptr);
    SetSpriteDrawObserver(nullptr);
    found.DrawEx(2, 2, &params, nullptr);  // no observer: nothing heard
    EXPECT_EQ(heard.names, (std::vector<std::string>{"RunA", "MaskA", "No Such Sprite", "Unknown", "RunB"}));
}

TEST_F(SpriteObjects, HeaderGettersWithoutARecordAnswerZero) {
    CV2Sprite none;
    EXPECT_EQ(none.GetTransparentIndex(), 0);
    EXPECT_FALSE(none.HasType());
    EXPECT_EQ(none.GetType(), 0);
    none.SetType(3);
    EXPECT_EQ(none.GetOffsetX(), 0);
    EXPECT_EQ(none.GetOffsetY(), 0);
    EXPECT_EQ(none.GetMirroredOffsetX(), 0);
    EXPECT_EQ(none.GetMirroredOffsetY(), 0);
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetHeight(), 0);
    EXPECT_EQ(none.GetKind(), 0);
    EXPECT_EQ(none.Lock(), nullptr);
    SpriteDrawParams p;
    EXPECT_EQ(none.DrawEx(0, 0, &p, nullptr), 0);
    EXPECT_EQ(none.DrawRaw(0, 0, &p, 0, 255, nullptr), E_POINTER);

    CV2Sprite empty("Nothing");
    EXPECT_EQ(empty.GetKind(), kSpriteEmpty);
    OwnedSurface target(8, 8);
    p.target = target;
    EXPECT_EQ(empty.DrawEx(0, 0, &p, nullptr), 1);
    EXPECT_EQ(empty.DrawRawEx(0, 0, &p, 0, 255), 1);
}

TEST_F(SpriteObjects, RunCodedDrawingEqualsTheExpandedSurface) {
    for (const auto& [directName, expandedName] : {std::pair{"RunA", "RunB"}, std::pair{"LongA", "LongB"}}) {
        SCOPED_TRACE(directName);
        CV2Sprite direct, expanded;
        ASSERT_EQ(direct.LoadWithPalette(directName, 0, palettes->GetDefaultPalette()), 1);
        ASSERT_EQ(expanded.Load(expandedName, 0, 1), 1);
        ASSERT_EQ(direct.GetKind(), kSpriteRunCoded);
        ASSERT_EQ(expanded.GetKind(), kSpriteRaw);
        const RECT clips[] = {{0, 0, 40, 30},       {10, 5, 18, 12}, {0, 0, 9, 9},   {14, 0, 40, 30},
                              {-50, -50, 500, 500}, {3, 8, 12, 9},   {17, 0, 19, 30}};
        const auto bg = Background(40, 30);
        for (const RECT& clip : clips)
            for (uint32_t flags : {0u, uint32_t(DrawMirrored)})
                for (int x : {-6, 9, 30}) {
                    OwnedSurface t1(40, 30), t2(40, 30);
                    WritePixels(t1, bg);
                    WritePixels(t2, bg);
                    SpriteDrawParams p;
                    p.clipRect = &clip;
                    p.flags = flags;
                    p.target = t1;
                    EXPECT_EQ(direct.DrawEx(x, 10, &p, nullptr), 0);
                    p.target = t2;
                    EXPECT_EQ(expanded.DrawEx(x, 10, &p, nullptr), 0);
                    ASSERT_EQ(ReadPixels(t1), ReadPixels(t2))
                        << "clip " << clip.left << "," << clip.top << " flags " << flags << " x " << x;
                }
        // Wrapped the same way.
        const RECT wrap{0, 0, 40, 30};
        for (int x : {33, -4, 75})
            for (uint32_t flags : {0u, uint32_t(DrawMirrored)}) {
                OwnedSurface t1(40, 30), t2(40, 30);
                WritePixels(t1, bg);
                WritePixels(t2, bg);
                SpriteDrawParams p;
                p.wrapRect = &wrap;
                p.flags = flags;
                p.target = t1;
                direct.DrawEx(x, 25, &p, nullptr);
                p.target = t2;
                expanded.DrawEx(x, 25, &p, nullptr);
                ASSERT_EQ(ReadPixels(t1), ReadPixels(t2)) << x << " " << flags;
            }
    }
}

TEST_F(SpriteObjects, LockOfARunCodedSpriteGivesATemporaryPicture) {
    CV2Sprite direct;
    ASSERT_EQ(direct.LoadWithPalette("RunA", 0, palettes->GetDefaultPalette()), 1);
    direct.GetRecord()->offsetX = 0;
    direct.GetRecord()->offsetY = 0;
    const uint16_t* px = direct.Lock();
    ASSERT_NE(px, nullptr);
    const auto t = TestPalette();
    for (int y = 0; y < runA.height; ++y)
        for (int x = 0; x < runA.width; ++x) {
            const uint8_t i = runA.image[y * runA.width + x];
            ASSERT_EQ(px[y * direct.GetPitch() + x], i == 0 ? 0 : PaletteColour(t, i)) << x << "," << y;
        }
    EXPECT_EQ(direct.Unlock(), 0);
}

// ---------------------------------------------------------------------------------------------
// Run code written by hand.

namespace {
void AddRun(std::vector<uint8_t>& code, int start, int high, int low, int kind, const std::vector<uint8_t>& px,
            int control) {
    code.push_back(uint8_t(start));
    code.push_back(uint8_t(start >> 8));
    code.push_back(uint8_t(high));
    code.push_back(uint8_t(low));
    code.push_back(uint8_t(kind));
    if (kind == 0) code.insert(code.end(), px.begin(), px.end());
    code.push_back(uint8_t(control));
}

struct HandSprite {
    V2SpriteRecord record;
    std::vector<uint8_t> code;
    std::vector<uint8_t> palette = TestPalette();
    CV2Sprite sprite;
    HandSprite(int w, int h, std::vector<uint8_t> c) : code(std::move(c)) {
        record.kind = kSpriteRunCoded;
        record.width = uint16_t(w);
        record.height = uint16_t(h);
        record.data = code.data();
        record.dataSize = uint32_t(code.size());
        sprite.AttachRecord(&record, palette.data());
    }
    ~HandSprite() { record.data = nullptr; }
    std::vector<uint16_t> Draw(int x, int y, uint32_t flags = 0, uint32_t outline = 0, const RECT* clip = nullptr,
                               int tw = 16, int th = 4) {
        OwnedSurface t(tw, th);
        WritePixels(t, std::vector<uint16_t>(size_t(tw) * th, 0xFFFF));
        SpriteDrawParams p;
        p.target = t;
        p.flags = flags;
        p.outlineColor = outline;
        p.clipRect = clip;
        EXPECT_EQ(sprite.DrawEx(x, y, &p, nullptr), 0);
        return ReadPixels(t);
    }
};
std::vector<uint8_t> Seq(int n, int first = 1) {
    std::vector<uint8_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = uint8_t(first + i);
    return v;
}
}  // namespace

TEST_F(SpriteObjects, RunLengthsAndControlBytes) {
    struct Case {
        int high, low, length;
    } cases[] = {{1, 3, 7}, {0, 255, 255}, {2, 0, 8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> code;
        AddRun(code, 0, c.high, c.low, 0, Seq(c.length), 2);
        AddRun(code, 0, 0, 0, 0, {}, 2);  // an empty row
        AddRun(code, 1, 0, 1, 0, {77}, 0);
        HandSprite s(300, 3, code);
        const auto px = s.Draw(0, 0, 0, 0, nullptr, 300, 3);
        const auto t = TestPalette();
        for (int x = 0; x < 300; ++x) ASSERT_EQ(px[x], x < c.length ? PaletteColour(t, (x + 1) & 255) : 0xFFFF) << x;
        EXPECT_EQ(px[300 + 0], 0xFFFF);
        EXPECT_EQ(px[600 + 1], PaletteColour(t, 77));
    }
    // A run right of the column limit is skipped whole, so the next run decodes.
    std::vector<uint8_t> code;
    AddRun(code, 10, 0, 3, 0, {5, 5, 5}, 1);
    AddRun(code, 2, 0, 2, 0, {9, 9}, 0);
    HandSprite s(16, 1, code);
    const RECT clip{0, 0, 8, 4};
    const auto px = s.Draw(0, 0, 0, 0, &clip);
    EXPECT_EQ(px[2], PaletteColour(TestPalette(), 9));
    EXPECT_EQ(px[10], 0xFFFF);
    // A control byte of 3 or more is not consumed: it starts the next run on the same row.
    std::vector<uint8_t> code3;
    AddRun(code3, 0, 0, 1, 0, {4}, 5);  // "5" is the low byte of the next run's start
    code3.insert(code3.end(), {0, 0, 1, 0, 6, 0});
    HandSprite s3(8, 1, code3);
    const auto px3 = s3.Draw(0, 0);
    EXPECT_EQ(px3[0], PaletteColour(TestPalette(), 4));
    EXPECT_EQ(px3[5], PaletteColour(TestPalette(), 6));
}

TEST_F(SpriteObjects, ShadowRunsAreACheckerboard) {
    std::vector<uint8_t> code;
    AddRun(code, 0, 1, 2, 1, {}, 2);
    AddRun(code, 0, 1, 2, 1, {}, 2);
    AddRun(code, 0, 1, 2, 7, {}, 0);  // another non-zero kind: no pixels, nothing drawn
    HandSprite s(8, 3, code);
    const auto px = s.Draw(0, 0);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(px[x], (x < 6 && x % 2 == 0) ? 0 : 0xFFFF) << x;
        EXPECT_EQ(px[16 + x], (x < 6 && x % 2 == 1) ? 0 : 0xFFFF) << x;
        EXPECT_EQ(px[32 + x], 0xFFFF);
    }
    g_boPlainSpriteDraw = 1;
    EXPECT_EQ(s.Draw(0, 0), std::vector<uint16_t>(64, 0xFFFF));
    g_boPlainSpriteDraw = 0;
    EXPECT_EQ(s.Draw(0, 0, DrawOutlineOnly), std::vector<uint16_t>(64, 0xFFFF));
    EXPECT_EQ(s.Draw(0, 0, DrawMirrored), std::vector<uint16_t>(64, 0xFFFF));
}

TEST_F(SpriteObjects, OutlinesMirroringAndClippedRuns) {
    std::vector<uint8_t> code;
    AddRun(code, 2, 1, 1, 0, Seq(5, 10), 0);  // columns 2..6
    HandSprite s(10, 1, code);
    const auto t = TestPalette();
    auto colour = [&](int i) { return PaletteColour(t, i); };
    auto px = s.Draw(0, 0, DrawOutline, 0x1F);
    EXPECT_EQ(px[2], 0x1F);
    EXPECT_EQ(px[3], colour(11));
    EXPECT_EQ(px[6], 0x1F);
    px = s.Draw(0, 0, DrawOutline | DrawOutlineOnly, 0x1F);
    EXPECT_EQ(px[2], 0x1F);
    EXPECT_EQ(px[3], 0xFFFF);
    EXPECT_EQ(px[6], 0x1F);
    // Mirrored: source column c at x + width - 1 - c.
    px = s.Draw(0, 0, DrawMirrored);
    EXPECT_EQ(px[9 - 2], colour(10));
    EXPECT_EQ(px[9 - 6], colour(14));
    EXPECT_EQ(px[9 - 7], 0xFFFF);
    // A run starting left of the clip draws only its visible pixels; cut at the right, its first
    // pixel keeps its colour and the last visible one is outlined.
    const RECT clip{4, 0, 6, 1};
    px = s.Draw(0, 0, 0, 0, &clip);
    EXPECT_EQ(px[3], 0xFFFF);
    EXPECT_EQ(px[4], colour(12));
    EXPECT_EQ(px[5], colour(13));
    EXPECT_EQ(px[6], 0xFFFF);
    px = s.Draw(0, 0, DrawOutline, 0x1F, &clip);
    EXPECT_EQ(px[4], colour(12));
    EXPECT_EQ(px[5], 0x1F);
    // Wrapped pieces carry no outline.
    const RECT wrap{0, 0, 16, 4};
    OwnedSurface target(16, 4);
    WritePixels(target, std::vector<uint16_t>(64, 0xFFFF));
    SpriteDrawParams p;
    p.target = target;
    p.wrapRect = &wrap;
    p.flags = DrawOutline;
    p.outlineColor = 0x1F;
    EXPECT_EQ(s.sprite.DrawEx(12, 0, &p, nullptr), 0);
    px = ReadPixels(target);
    EXPECT_EQ(px[14], colour(10));
    EXPECT_EQ(px[15], colour(11));
    EXPECT_EQ(px[0], colour(12));
    EXPECT_EQ(px[2], colour(14));
}

TEST_F(SpriteObjects, TruncatedOrHostileRunCodeStaysInsideItsBytesAndTheTarget) {
    std::vector<uint8_t> code;
    AddRun(code, 0, 200, 0, 0, Seq(20), 0);  // claims 800 pixels, has 20
    code.resize(code.size() - 1);
    HandSprite s(1000, 2, code);
    EXPECT_EQ(s.Draw(0, 0), std::vector<uint16_t>(64, 0xFFFF));
    std::vector<uint8_t> far;
    AddRun(far, 0x7FFF, 0, 4, 0, Seq(4), 2);
    AddRun(far, 0, 0, 4, 0, Seq(4), 0);
    HandSprite f(0xFFFF, 2, far);
    const RECT huge{-100000, -100000, 100000, 100000};
    auto px = f.Draw(-2, 1, 0, 0, &huge);
    EXPECT_EQ(px[16 + 0], 0xFFFF);  // row 0 at y = 1: its run lies far right of the target
    EXPECT_EQ(px[32 + 0], PaletteColour(TestPalette(), 3));
}

// A window made at start-up loads its pictures before there is a display: the records have no
// surface then. Its first draw once the display is there takes the sprite again, properly built;
// while there is none, and after the one retake, a draw fetches nothing.
TEST_F(SpriteObjects, ASpriteLoadedBeforeTheDisplayIsTakenAgainAtItsFirstDrawWithOne) {
    OwnedSurface target(16, 12);
    SetDirectXDraw(nullptr);
    CV2Sprite early("RunB"), earlyMask("RunA");
    const std::vector<uint16_t> blank(16 * 12, 0x1234);
    WritePixels(target, blank);
    SpriteDrawParams p;
    const RECT clip{0, 0, 16, 12};
    p.clipRect = &clip;
    p.target = target;
    early.DrawEx(3, 0, &p, &earlyMask);
    EXPECT_EQ(ReadPixels(target), blank) << "no surface: nothing drawn";
    const uint64_t decodesWithoutDisplay = db.GetDecodeCount();
    early.DrawEx(3, 0, &p, &earlyMask);
    EXPECT_EQ(db.GetDecodeCount(), decodesWithoutDisplay) << "nothing to gain while there is no display";

    SetDirectXDraw(&display.Get());
    early.DrawEx(3, 0, &p, nullptr);
    EXPECT_NE(ReadPixels(target), blank) << "taken again and drawn";
    EXPECT_EQ(early.GetName(), "RunB");
    EXPECT_EQ(early.GetKind(), kSpriteRaw);
    const uint64_t decodesAfterRetake = db.GetDecodeCount();
    EXPECT_EQ(decodesAfterRetake, decodesWithoutDisplay + 1);
    for (int i = 0; i < 3; ++i) early.DrawEx(3, 0, &p, nullptr);
    EXPECT_EQ(db.GetDecodeCount(), decodesAfterRetake) << "once: later draws use the built record";

    // A sprite loaded with the display there is never taken again.
    CV2Sprite later("RunA");
    later.DrawEx(0, 0, &p, nullptr);
    later.DrawEx(0, 0, &p, nullptr);
    EXPECT_EQ(db.GetDecodeCount(), decodesAfterRetake + 1);
}

// Windows set the draw type of a masked picture just before each draw. For a picture loaded before
// the display, that draw is also the one that takes it again: the type set must hold for the record
// then drawn, or the first frame draws it in its stored type (a masked bar drawn without its mask).
TEST_F(SpriteObjects, ADrawTypeSetBeforeTheRetakeHoldsForThePictureTakenAgain) {
    OwnedSurface target(16, 12);
    SetDirectXDraw(nullptr);
    CV2Sprite early("RunB"), earlyMask("MaskA");
    SetDirectXDraw(&display.Get());
    const std::vector<uint16_t> blank(16 * 12, 0x1234);
    SpriteDrawParams p;
    const RECT clip{0, 0, 16, 12};
    p.clipRect = &clip;
    p.target = target;

    WritePixels(target, blank);
    early.SetType(12);
    early.DrawEx(3, 0, &p, &earlyMask);
    EXPECT_EQ(early.GetType(), 12);
    const std::vector<uint16_t> first = ReadPixels(target);
    EXPECT_NE(first, blank);

    WritePixels(target, blank);
    early.SetType(12);
    early.DrawEx(3, 0, &p, &earlyMask);
    EXPECT_EQ(ReadPixels(target), first) << "the first draw once the display is there is the masked one";
}

// Every stored kind that needs a surface is built again once there is a display, whatever kind of
// body it came from.
TEST_F(SpriteObjects, EveryKindLoadedBeforeTheDisplayIsDrawnOnceThereIsOne) {
    for (const char* name : {"RunB", "RawA", "CipherA", "DeflatedA"}) {
        SCOPED_TRACE(name);
        OwnedSurface target(48, 16);
        const std::vector<uint16_t> blank(48 * 16, 0x1234);
        WritePixels(target, blank);
        SpriteDrawParams p;
        const RECT clip{0, 0, 48, 16};
        p.clipRect = &clip;
        p.target = target;
        SetDirectXDraw(nullptr);
        CV2Sprite early(name);
        early.DrawEx(4, 2, &p, nullptr);
        EXPECT_EQ(ReadPixels(target), blank) << "no display: nothing drawn";
        SetDirectXDraw(&display.Get());
        early.DrawEx(4, 2, &p, nullptr);
        EXPECT_NE(ReadPixels(target), blank) << "built again and drawn";
        EXPECT_EQ(early.GetKind(), kSpriteRaw);
    }
}
