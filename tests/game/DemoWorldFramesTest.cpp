// Golden frames of the demo world: the client's own areas draw the stand-in world as the test
// server plays it, at a fixed seed and on a hand-driven clock, and each frame after a fixed step
// (the entry with nothing over the town, three steps of walking, a chat line, the inventory, the
// help book; in scenes of their own, a walk by a click on the ground, the character behind a
// wall, a tree and an animated fir, a step in the middle of its scroll and the next frame with the
// lights moved, the options window's first opening and the settings window's) must match its
// picture kept in the repository within a small tolerance. On a mismatch the frame drawn and a
// picture of the differences are written next to the test's output (the build's "golden-frames"
// folder).
//
// The pictures are brought up to date with scripts/update-golden-frames (it runs this test with
// MORVANE_UPDATE_GOLDEN_FRAMES=1, which writes them instead of comparing).
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Interface/options/OptionCatalogue.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "display/IDirectXDraw.h"
#include "core/UserSettings.h"
#include "tests/Prerequisites.h"
#include "tests/TestPaths.h"
#include "tests/game/OwnProcess.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"
#include "world/DrawPasses.h"
#include "world/LightMap.h"
#include "world/Tileset.h"

namespace {

namespace fs = std::filesystem;
using demoscene::Image;

constexpr int kWidth = 800, kHeight = 600;
// A pixel matches when no channel differs by more than this...
constexpr int kChannelTolerance = 8;
// ...and a frame matches when no more than this many pixels do not.
constexpr size_t kMismatchedPixelsAllowed = 16;

std::string GoldenFolder() { return std::string(morvane_test::SourceDir()) + "/tests/game/golden"; }
std::string OutputFolder() { return std::string(morvane_test::BinaryDir()) + "/golden-frames"; }
// The frames' text is drawn with the machine's fonts: the open faces the set-up installs.
bool DemoWorldFontsInstalled() {
    return fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") && fs::exists(demodata::kStandInTypeface);
}
constexpr const char* kFontsMissing = "fonts-dejavu-core and fonts-dejavu-extra are not installed";

bool Updating() {
    const char* v = std::getenv("MORVANE_UPDATE_GOLDEN_FRAMES");
    return v && *v == '1';
}

// The goldens are gzip-compressed PPM pictures: the flat generated art packs tightly.
bool ReadGolden(const std::string& path, Image& image) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
    const bool clean = n == 0;
    gzclose(f);
    return clean && demoscene::ParsePpm(bytes, image);
}

bool WriteGolden(const std::string& path, const Image& image) {
    const std::string header = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    gzFile f = gzopen(path.c_str(), "wb9");
    if (!f) return false;
    bool ok = gzwrite(f, header.data(), unsigned(header.size())) == int(header.size());
    ok = ok && gzwrite(f, image.rgb.data(), unsigned(image.rgb.size())) == int(image.rgb.size());
    return gzclose(f) == Z_OK && ok;
}

struct Comparison {
    size_t mismatched = 0;
    int worst = 0;
    Image difference;  // mismatched pixels red over a dimmed copy of the expected frame
};

Comparison Compare(const Image& expected, const Image& actual) {
    Comparison c;
    c.difference = expected;
    for (size_t i = 0; i + 2 < expected.rgb.size(); i += 3) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(expected.rgb[i + k]) - int(actual.rgb[i + k])));
        c.worst = std::max(c.worst, worst);
        uint8_t* d = &c.difference.rgb[i];
        if (worst > kChannelTolerance) {
            ++c.mismatched;
            d[0] = 255, d[1] = 0, d[2] = 0;
        } else {
            for (size_t k = 0; k < 3; ++k) d[k] = uint8_t(d[k] / 4);
        }
    }
    return c;
}

void ExpectMatchesGolden(const Image& actual, const std::string& name) {
    ASSERT_EQ(actual.width, kWidth);
    ASSERT_EQ(actual.height, kHeight);
    const std::string golden = GoldenFolder() + "/" + name + ".ppm.gz";
    if (Updating()) {
        fs::create_directories(GoldenFolder());
        ASSERT_TRUE(WriteGolden(golden, actual)) << golden;
        std::printf("golden frame written: %s\n", golden.c_str());
        return;
    }
    Image expected;
    ASSERT_TRUE(ReadGolden(golden, expected))
        << "no readable golden frame " << golden << " (scripts/update-golden-frames writes it)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    const Comparison c = Compare(expected, actual);
    if (c.mismatched <= kMismatchedPixelsAllowed) return;
    fs::create_directories(OutputFolder());
    const std::string actualPath = OutputFolder() + "/" + name + ".actual.ppm";
    const std::string differencePath = OutputFolder() + "/" + name + ".difference.ppm";
    demoscene::WritePpm(actualPath, actual);
    demoscene::WritePpm(differencePath, c.difference);
    ADD_FAILURE() << name << ": " << c.mismatched << " pixels differ from the golden frame by more than "
                  << kChannelTolerance << " (worst " << c.worst << "); the frame drawn is in " << actualPath
                  << ", the differences in " << differencePath;
}

// Every golden scene: the frame's size and the fixed seed.
demoscene::SceneOptions GoldenSceneOptions() {
    demoscene::SceneOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.seed = 7;
    return options;
}

// One scene for the whole walk: its steps build on each other.
TEST(DemoWorldFrames, EnteringWalkingAndAChatLineDrawTheirGoldenFrames) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene(GoldenSceneOptions());
        ASSERT_TRUE(scene.Ready()) << scene.Error();

        ASSERT_TRUE(scene.Enter()) << scene.Error();
        const int startX = scene.PlayerX(), startY = scene.PlayerY();
        // The first frame shows the town, the character and the HUD: no book, no box waiting for
        // an answer.
        EXPECT_FALSE(V3_DisplayHelpDlg::GetInstance().IsVisible());
        EXPECT_FALSE(GameUi::HasModalBox());
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-entered");

        ASSERT_TRUE(scene.Walk(3, 3));  // east
        EXPECT_EQ(scene.PlayerX(), startX + 3);
        EXPECT_EQ(scene.PlayerY(), startY);
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-walked");

        ASSERT_TRUE(scene.Say("Hello, Morvane!"));
        scene.Ticks(2);
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-chat-line");

        // The other player's line holds what the game would read as colour tags, quotes and braces:
        // over her and in the chat log it shows exactly as she typed it.
        ASSERT_TRUE(scene.Overhear("x[:#00ff00:]y \"quoted\" {braced} [brackets] [/]"));
        scene.Ticks(2);
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-typed-markup");

        ASSERT_TRUE(scene.OpenInventory());
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-inventory");

        // The help book opens in front, inside the view, its page picture under its buttons.
        ASSERT_TRUE(scene.OpenHelpBook(0));
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-help-book");
    });
}

// A click on the ground walks there: the client steps by itself, each step asked of the server.
TEST(DemoWorldFrames, AClickOnTheGroundWalksThereAndDrawsItsGoldenFrame) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene(GoldenSceneOptions());
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        const int startX = scene.PlayerX(), startY = scene.PlayerY();
        scene.DrawFrame();

        // Open ground to the right of the character, clear of the guide, the monsters and the
        // windows.
        ASSERT_TRUE(scene.ClickWalk(688, 336));
        EXPECT_NE(std::make_pair(scene.PlayerX(), scene.PlayerY()), std::make_pair(startX, startY));
        EXPECT_GE(scene.StepRequests(), 2) << "the walk went step by step";
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-click-walked");
    });
}

// The character walks south to the spot by the beach and stands behind a castle wall, an oak and a
// decorated fir: the wall and the oak are drawn into its mask, and the fir, an animated decoration,
// is recorded for it and drawn again over it after the objects.
TEST(DemoWorldFrames, TheCharacterStandsBehindAWallATreeAndAnAnimatedFir) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene(GoldenSceneOptions());
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        ASSERT_GE(demodata::kBehindSpotY, scene.PlayerY());
        ASSERT_TRUE(scene.Walk(5, demodata::kBehindSpotY - scene.PlayerY()));  // south
        const int east = demodata::kBehindSpotX - scene.PlayerX();
        ASSERT_TRUE(scene.Walk(east >= 0 ? 3 : 7, std::abs(east)));
        ASSERT_EQ(scene.PlayerX(), demodata::kBehindSpotX);
        ASSERT_EQ(scene.PlayerY(), demodata::kBehindSpotY);
        scene.Ticks(2);
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-behind");
    });
}

// A step seen in the middle of its scroll: the terrain, the objects and the lights of the posts
// around the character all stand displaced by the part of the step not yet scrolled. The next
// frame of the same scroll moves every light on the screen again, so the light of the frame is
// gathered anew: a light left where the frame before had it shows in the second picture.
TEST(DemoWorldFrames, AStepMidScrollAndItsNextFrameWithTheLightsMovedDrawTheirGoldenFrames) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene(GoldenSceneOptions());
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        scene.DrawFrame();

        struct LightStamps : ObjectPassObserver {
            std::vector<std::array<int, 3>> stamps;
            void Light(int entry, int x, int y) override { stamps.push_back({entry, x, y}); }
        } lights;
        SetObjectPassObserver(&lights);
        struct Unset {
            ~Unset() { SetObjectPassObserver(nullptr); }
        } unset;

        ASSERT_TRUE(scene.StepFrames(5, 2));  // south: the step taken, its scroll begun
        const auto scrolling = [] {
            int32_t dx = 0, dy = 0;
            Tileset::Instance().ScrollObjectOffset(dx, dy);
            return dx != 0 || dy != 0;
        };
        scene.Ticks(1);
        lights.stamps.clear();
        scene.DrawFrame();
        const auto before = lights.stamps;
        ASSERT_TRUE(scrolling()) << "the step's scroll has ended already";
        ExpectMatchesGolden(scene.Grab(), "demo-world-mid-step");

        lights.stamps.clear();
        const uint64_t builds = LightMap::FrameBuilds();
        scene.Ticks(1);
        scene.DrawFrame();
        ASSERT_GT(before.size(), 1u) << "the posts' lights are in the view";
        EXPECT_NE(lights.stamps, before) << "the lights stood still";
        EXPECT_GT(LightMap::FrameBuilds(), builds) << "the frame's light was not gathered anew";
        ASSERT_TRUE(scrolling());
        ExpectMatchesGolden(scene.Grab(), "demo-world-lights-moved");
    });
}

// The options window is built with the other windows at start-up, before the display exists, and
// fills its list then: its first opening shows the Chat heading, every row's caption
// and the boxes with the character's values.
TEST(DemoWorldFrames, TheOptionsWindowOpensWithItsCaptions) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene(GoldenSceneOptions());
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        V3OptionsDlg& window = V3OptionsDlg::GetInstance();
        // The list as start-up leaves it: filled while there was no display to draw its captions on.
        IDirectXDraw* display = GetDirectXDraw();
        SetDirectXDraw(nullptr);
        window.ShowCategory(options::kChat);
        SetDirectXDraw(display);
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        ASSERT_TRUE(scene.Act([&window] {
            window.Hide();
            window.Toggle();
        }));
        ASSERT_TRUE(window.IsVisible());
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-options");
        ASSERT_TRUE(scene.Act([&window] { window.Hide(); }));
    });
}

// The settings window is built with the other windows at start-up, before the display and the
// fonts: its first opening by its key shows every text (the sound and display headings, the
// volume and brightness labels with their values, the mute label, the chat-log heading and file
// name, the welcome line, the version, the list heading and the three addresses).
TEST(DemoWorldFrames, TheSettingsWindowOpensWithItsTexts) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene(GoldenSceneOptions());
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        V3_SettingsDlg& window = V3_SettingsDlg::GetInstance();
        ASSERT_TRUE(scene.Act([&window] {
            window.Hide();
            window.OnHotkey();
        }));
        ASSERT_TRUE(window.IsVisible());
        scene.DrawFrame();
        ExpectMatchesGolden(scene.Grab(), "demo-world-settings");
        ASSERT_TRUE(scene.Act([&window] { window.Hide(); }));
    });
}

// The chat log is drawn over the whole world: the ground's decorations (the flowers of the grass
// under it), the creatures that walk behind it and whatever the world redraws as it lives never
// cover its letters. At the size a player runs, every pixel of the other player's line keeps the
// line's colour through half a minute of the world's life.
TEST(DemoWorldFrames, TheChatLogsLettersStayOverTheLivingWorld) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    RunInAProcessOfItsOwn([&] {
        demoscene::SceneOptions options = GoldenSceneOptions();
        options.width = 1280;
        options.height = 1024;
        demoscene::DemoScene scene(options);
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        ASSERT_TRUE(scene.Overhear("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
        scene.Ticks(2);
        scene.DrawFrame();
        // The other player's lines in the chat log (the lower left, clear of her speech bubble).
        const uint8_t kLine[3] = {0x00, 0xC3, 0xC6};
        auto isLetter = [&kLine](const Image& frame, size_t i) {
            return frame.rgb[i] == kLine[0] && frame.rgb[i + 1] == kLine[1] && frame.rgb[i + 2] == kLine[2];
        };
        const Image first = scene.Grab();
        std::vector<size_t> letters;
        for (int y = options.height / 2; y < options.height; ++y)
            for (int x = 0; x < options.width * 2 / 3; ++x) {
                const size_t i = (size_t(y) * size_t(options.width) + size_t(x)) * 3;
                if (isLetter(first, i)) letters.push_back(i);
            }
        ASSERT_GT(letters.size(), 500u) << "the line shows in the chat log";
        for (int second = 1; second <= 30; ++second) {
            scene.Ticks(16);
            scene.DrawFrame();
            const Image frame = scene.Grab();
            size_t covered = 0;
            for (size_t i : letters) covered += isLetter(frame, i) ? 0 : 1;
            ASSERT_EQ(covered, 0u) << "after " << second << " s, " << covered << " of the line's " << letters.size()
                                   << " pixels are covered";
        }
    });
}

TEST(DemoWorldFrames, TheSameStepsDrawTheSameFrameInANewScene) {
    RunInAProcessOfItsOwn([&] {
        // Nothing of the machine's clock or of an earlier scene shows in a frame: a scene made again
        // and led through the same steps draws the very same pixels.
        auto draw = [](Image& frame) {
            demoscene::SceneOptions options;
            options.width = 320;
            options.height = 240;
            demoscene::DemoScene scene(options);
            ASSERT_TRUE(scene.Ready()) << scene.Error();
            ASSERT_TRUE(scene.Enter()) << scene.Error();
            ASSERT_TRUE(scene.Walk(5, 1));  // south
            scene.Ticks(5);
            scene.DrawFrame();
            frame = scene.Grab();
        };
        Image first, second;
        ASSERT_NO_FATAL_FAILURE(draw(first));
        ASSERT_NO_FATAL_FAILURE(draw(second));
        ASSERT_EQ(first.rgb.size(), size_t(320 * 240 * 3));
        EXPECT_TRUE(first.rgb == second.rgb) << Compare(first, second).mismatched << " pixels differ";
    });
}

TEST(DemoWorldFrames, TheBackBufferOutsideTheViewIsBlackInEveryFrame) {
    RunInAProcessOfItsOwn([&] {
        // The view is whole cells (320 x 240 here): the world's light covers it, and the frame must
        // clear the strips beside and below it, whatever the back buffer held before.
        demoscene::SceneOptions options;
        options.width = 330;
        options.height = 250;
        options.interface = false;
        demoscene::DemoScene scene(options);
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        for (int frame = 0; frame < 2; ++frame) {
            DDrawSurface* back = GetDirectXDraw()->GetBackBuffer();
            ASSERT_NE(back, nullptr);
            DDBLTFX fx{};
            fx.dwSize = sizeof fx;
            fx.dwFillColor = 0xFFFF;
            ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
            scene.DrawFrame();
            const Image image = scene.Grab();
            ASSERT_EQ(image.width, 330);
            ASSERT_EQ(image.height, 250);
            int lit = 0, white = 0;
            for (int y = 0; y < 250; ++y)
                for (int x = 0; x < 330; ++x) {
                    const uint8_t* p = &image.rgb[(size_t(y) * 330 + x) * 3];
                    const bool outside = x >= 320 || y >= 240;
                    if (outside && (p[0] | p[1] | p[2]) != 0) ++lit;
                    if (!outside && p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
                }
            EXPECT_EQ(lit, 0) << "frame " << frame << ": pixels outside the view not cleared";
            EXPECT_LT(white, 320 * 240 / 2) << "frame " << frame << ": the world did not cover the view";
        }
    });
}

TEST(DemoWorldFrames, AFontSavedInTheUserFolderDoesNotShowInTheFrames) {
    RunInAProcessOfItsOwn([&] {
        // The user folder the tests share may hold a font chosen on the launcher's options page (its
        // tests save one): the windows' captions are drawn as in scripts/run's user folder, which
        // holds none, and the choice is still there once the scene has gone.
        MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
        UserSettings& settings = UserSettings::Instance();
        const std::string saved = settings.GetFontName();
        auto draw = [&settings](const std::string& chosen, Image& frame) {
            settings.SetFontName(chosen);
            {
                demoscene::DemoScene scene(GoldenSceneOptions());
                ASSERT_TRUE(scene.Ready()) << scene.Error();
                ASSERT_TRUE(scene.Enter()) << scene.Error();
                ASSERT_TRUE(scene.OpenInventory());
                scene.DrawFrame();
                frame = scene.Grab();
            }
            EXPECT_EQ(settings.GetFontName(), chosen);
        };
        Image none, chosen;
        draw("", none);
        draw("QYX BrackwellV2", chosen);
        settings.SetFontName(saved);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(none.rgb.size(), size_t(kWidth * kHeight * 3));
        EXPECT_TRUE(none.rgb == chosen.rgb)
            << Compare(none, chosen).mismatched << " pixels differ with the launcher's font saved";
    });
}

TEST(DemoWorldPictures, MalformedPicturesAreRefused) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another kind", "P3\n1 1\n255\n0 0 0"},
        {"no size", "P6\n"},
        {"zero width", std::string("P6\n0 1\n255\n") + std::string(3, '\0')},
        {"16-bit channels", std::string("P6\n1 1\n65535\n") + std::string(6, '\0')},
        {"pixels missing", std::string("P6\n2 2\n255\n") + std::string(11, '\0')},
        {"pixels left over", std::string("P6\n1 1\n255\n") + std::string(4, '\0')},
        {"huge", "P6\n99999999 99999999\n255\n"},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(demoscene::ParsePpm(c.bytes, image)) << c.what;
    }
    Image image;
    ASSERT_TRUE(demoscene::ParsePpm(std::string("P6\n# made by hand\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06", image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace

namespace {

// One run of frames through the demo world: standing while the town lives (animations, the people
// walking, the lights), a chat line, the inventory opened, a step with its scroll, the book opened
// and closed. Each frame's picture goes into `out` as a hash, one a line. With `whole`, every
// frame is drawn whole: the frame surface and the back buffer forget what they knew was written.
// Otherwise the picture hashed is the one a present keeps: a copy of the back buffer brought up to
// date only where the back buffer says it was written since the frame before, as the hand-over to
// the window compares only there.
void DrawFramesOfADemoWalk(bool whole, const std::string& out) {
    demoscene::DemoScene scene(GoldenSceneOptions());
    ASSERT_TRUE(scene.Ready()) << scene.Error();
    ASSERT_TRUE(scene.Enter()) << scene.Error();
    std::string hashes;
    std::vector<uint16_t> shown;
    const auto frame = [&] {
        DDrawSurface* back = GetDirectXDraw()->GetBackBuffer();
        ASSERT_NE(back, nullptr);
        if (whole) {
            back->TrackWrites(true);
            if (DDrawSurface* view = Tileset::Instance().FrameSurface()) view->TrackWrites(true);
        }
        scene.DrawFrame();
        const WrittenArea written = back->TakeWritten(WriteReader::kPresent);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        const auto* pixels = static_cast<const uint16_t*>(d.lpSurface);
        const int w = int(d.dwWidth), h = int(d.dwHeight), pitch = int(d.lPitch / 2);
        if (whole || shown.size() != size_t(w) * size_t(h) || written.Whole()) {
            shown.resize(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y)
                std::copy(pixels + ptrdiff_t(y) * pitch, pixels + ptrdiff_t(y) * pitch + w,
                          shown.begin() + ptrdiff_t(y) * w);
        } else {
            for (const auto& band : written.Bands())
                for (int y = std::max(band.top, 0); y < std::min(band.bottom, h); ++y)
                    for (const auto& [left, right] : band.spans)
                        std::copy(pixels + ptrdiff_t(y) * pitch + left,
                                  pixels + ptrdiff_t(y) * pitch + std::min(right, w),
                                  shown.begin() + ptrdiff_t(y) * w + left);
        }
        back->Unlock(nullptr);
        uint64_t hash = 1469598103934665603ull;
        for (uint16_t p : shown) hash = ((hash ^ (p & 0xFF)) * 1099511628211ull ^ (p >> 8)) * 1099511628211ull;
        hashes += std::to_string(hash) + "\n";
    };
    frame();
    for (int i = 0; i < 24; ++i) {
        scene.Ticks(1);
        frame();
    }
    ASSERT_TRUE(scene.Say("Anyone selling rope?"));
    ASSERT_TRUE(scene.Overhear("Mira: Over here!"));
    for (int i = 0; i < 4; ++i) {
        scene.Ticks(1);
        frame();
    }
    ASSERT_TRUE(scene.OpenInventory());
    for (int i = 0; i < 4; ++i) {
        scene.Ticks(1);
        frame();
    }
    ASSERT_TRUE(scene.StepFrames(3, 1));  // east: the step taken, its scroll begun
    for (int i = 0; i < 12; ++i) {
        scene.Ticks(1);
        frame();
    }
    ASSERT_TRUE(scene.OpenHelpBook(1));
    frame();
    ASSERT_TRUE(scene.Act([] { V3_DisplayHelpDlg::GetInstance().Hide(); }));
    for (int i = 0; i < 8; ++i) {
        scene.Ticks(1);
        frame();
    }
    std::FILE* f = std::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(hashes.c_str(), f);
    std::fclose(f);
}

std::string ReadAll(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

// A frame lights, restores and compares only where something was drawn since the frame before;
// the pictures, as the window would be handed them, must be those of frames drawn whole, frame
// after frame. The same walk is drawn in
// two processes, once as the program draws it and once with every frame drawn whole.
TEST(DemoWorldFrames, FramesDrawnWhereTheyChangedMatchFramesDrawnWhole) {
    MORVANE_REQUIRE_PREREQUISITE(DemoWorldFontsInstalled(), kFontsMissing);
    const std::string folder = OutputFolder();
    fs::create_directories(folder);
    const std::string changed = folder + "/walk-drawn-where-changed.txt", whole = folder + "/walk-drawn-whole.txt";
    // (Each process writes its file afresh: a death test's child runs the lines above too.)
    RunInAProcessOfItsOwn([&] { DrawFramesOfADemoWalk(false, changed); });
    RunInAProcessOfItsOwn([&] { DrawFramesOfADemoWalk(true, whole); });
    const std::string a = ReadAll(changed), b = ReadAll(whole);
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(std::count(a.begin(), a.end(), '\n'), std::count(b.begin(), b.end(), '\n'));
    size_t line = 0, at = 0;
    while (at < a.size()) {
        const size_t end = a.find('\n', at);
        EXPECT_EQ(a.substr(at, end - at), b.substr(at, b.find('\n', at) - at)) << "frame " << line << " differs";
        at = end + 1;
        ++line;
    }
}
