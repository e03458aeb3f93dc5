#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "TraceCapture.h"
#include "platform/PortableFont.h"
#include "tests/Prerequisites.h"

using namespace qyx::platform;
namespace fs = std::filesystem;

namespace {
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const fs::path kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontDeleter {
    void operator()(PortableFont* f) const { DestroyPortableFont(f); }
};
using FontPtr = std::unique_ptr<PortableFont, FontDeleter>;
}  // namespace

// A private font folder filled per test, standing in for the installed fonts.
class PortableFonts : public ::testing::Test {
protected:
    void SetUp() override {
        MORVANE_REQUIRE_PREREQUISITE(fs::exists(kDejaVu) && fs::exists(kDejaVuBold),
                                     "fonts-dejavu-core is not installed");
        dir_ = fs::temp_directory_path() / ("morvane_fonts_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sys");
        fs::create_directories(dir_ / "user");
        SetFontDirectoriesOverride(std::vector<std::string>{(dir_ / "sys").string(), (dir_ / "user").string()});
    }
    void TearDown() override {
        SetFontDirectoriesOverride(std::nullopt);
        fs::remove_all(dir_);
    }
    void Install(const fs::path& from, const std::string& as, const char* folder = "sys") {
        fs::copy_file(from, dir_ / folder / as, fs::copy_options::overwrite_existing);
    }
    std::string Sys(const std::string& name) const { return (dir_ / "sys" / name).string(); }
    fs::path dir_;
};

TEST_F(PortableFonts, SizingFollowsTheLogfontHeight) {
    Install(kDejaVu, "DejaVuSans.ttf");
    // DejaVu Sans: ascender 1901, descender 483 on 2048 units, so at 1000 points SDL_ttf reports
    // ascent 929 and descent -236: L = 1.165.
    struct Case {
        int32_t height;
        int32_t cell;
        int32_t ascent;
    } cases[] = {
        {0, 16, 13},    // the default height
        {12, 12, 10},   // a cell height
        {-12, 14, 11},  // a character height: 12 x 1.165 + 0.5, truncated
        {-20, 23, 18}, {40, 40, 32},
    };
    for (const auto& c : cases) {
        FontPtr f(OpenPortableFont("DejaVu Sans", c.height, false, true));
        ASSERT_TRUE(f) << c.height;
        EXPECT_EQ(f->GetHeight(), c.cell) << c.height;
        EXPECT_EQ(f->GetAscent(), c.ascent) << c.height;
        EXPECT_EQ(f->GetPath(), Sys("DejaVuSans.ttf"));
    }
}

TEST_F(PortableFonts, BoldPrefersTheBoldFileAndEmboldensOtherwise) {
    Install(kDejaVu, "arial.ttf");
    auto c = FindFontFiles("ARIAL", true);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], (FontCandidate{Sys("arial.ttf"), true}));
    Install(kDejaVuBold, "arialbd.ttf");
    SetFontDirectoriesOverride(std::vector<std::string>{(dir_ / "sys").string()});
    c = FindFontFiles("ARIAL", true);
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], (FontCandidate{Sys("arialbd.ttf"), false}));
    EXPECT_EQ(c[1], (FontCandidate{Sys("arial.ttf"), true}));
    // The fall-back rows follow, arial last.
    EXPECT_EQ(c.back(), (FontCandidate{Sys("arial.ttf"), true}));
    FontPtr f(OpenPortableFont("ARIAL", 14, true, true));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetPath(), Sys("arialbd.ttf"));
    FontPtr regular(OpenPortableFont("Arial", 14, false, true));
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->GetPath(), Sys("arial.ttf"));
    EXPECT_EQ(TTF_GetFontStyle(regular->GetTtfFont()), TTF_STYLE_NORMAL);
}

TEST_F(PortableFonts, OnlyTheRegularFileOpensEmboldened) {
    Install(kDejaVu, "arial.ttf");
    FontPtr f(OpenPortableFont("Arial", 14, true, true));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetPath(), Sys("arial.ttf"));
    EXPECT_EQ(TTF_GetFontStyle(f->GetTtfFont()), TTF_STYLE_BOLD);
}

TEST_F(PortableFonts, TheFirstFolderWinsAndOnlyFontFilesAreIndexed) {
    Install(kDejaVu, "verdana.ttf", "user");
    Install(kDejaVuBold, "Verdana.TTF", "sys");
    Install(kDejaVu, "readme.txt");
    fs::create_directories(dir_ / "sys" / "nested");
    Install(kDejaVu, "nested/tahoma.ttf");
    EXPECT_EQ(FindSystemFontFile("verdana.ttf"), Sys("Verdana.TTF"));
    EXPECT_EQ(FindSystemFontFile("readme.txt"), "");
    EXPECT_EQ(FindSystemFontFile("tahoma.ttf"), "");
}

TEST_F(PortableFonts, TracesOnlyWhenTheFileDoesNotMatchTheFace) {
    TraceCapture trace;
    Install(kDejaVu, "verdana.ttf");
    Install(kDejaVu, "DejaVuSans.ttf");
    FontPtr v(OpenPortableFont("Verdana", 12, false, true));
    ASSERT_TRUE(v);
    EXPECT_TRUE(trace.Lines().empty());
    FontPtr other(OpenPortableFont("Papyrus", -12, true, false));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetPath(), Sys("DejaVuSans.ttf"));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"text: 'Papyrus' -12 bold -> " + Sys("DejaVuSans.ttf")});
}

TEST_F(PortableFonts, NoFontAtAllIsTracedAndGivesNone) {
    TraceCapture trace;
    FontPtr f(OpenPortableFont("Verdana", 12, false, true));
    EXPECT_FALSE(f);
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"text: no font for 'Verdana'"});
}

TEST_F(PortableFonts, RegistrationFilesByFamilyOnceAndTracesEachTime) {
    TraceCapture trace;
    Install(kDejaVu, "GameFont.ttf", "user");
    const std::string path = (dir_ / "user" / "GameFont.ttf").string();
    const std::string wrongCase = (dir_ / "USER" / "gamefont.TTF").string();
    EXPECT_TRUE(RegisterFontFile(wrongCase));
    EXPECT_TRUE(RegisterFontFile(path));
    EXPECT_EQ(trace.Count("text: registered '" + path + "' as 'DejaVu Sans'"), 2);
    auto c = FindFontFiles("dejavu SANS", false);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], (FontCandidate{path, false}));
    EXPECT_EQ(std::count(c.begin(), c.end(), FontCandidate{path, false}), 1);

    UnregisterFontFile(path);
    c = FindFontFiles("dejavu sans", false);
    EXPECT_EQ(std::count(c.begin(), c.end(), FontCandidate{path, false}), 0);

    // Missing and unreadable files.
    trace.Clear();
    EXPECT_FALSE(RegisterFontFile((dir_ / "none.ttf").string()));
    EXPECT_TRUE(trace.Lines().empty());
    Install("/etc/hostname", "broken.ttf", "user");
    EXPECT_FALSE(RegisterFontFile((dir_ / "user" / "broken.ttf").string()));
    EXPECT_EQ(trace.CountContaining("text: cannot open font file '"), 1);
}

TEST_F(PortableFonts, AFaceGivenAsAPathInTheWrongCaseOpens) {
    Install(kDejaVu, "Special.ttf", "user");
    const std::string asked = (dir_ / "USER" / "SPECIAL.TTF").string();
    FontPtr f(OpenPortableFont(asked, 12, false, true));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetPath(), (dir_ / "user" / "Special.ttf").string());
}

TEST(PortableFontBlend, WorkedValues) {
    EXPECT_EQ(BlendRgb565(0xFFFF, 0x0000, 128), 0x7BEF);
    EXPECT_EQ(BlendRgb565(0x0000, 0xFFFF, 128), 0x8410);
    EXPECT_EQ(BlendRgb565(0x1234, 0xFFFF, 255), 0xFFFF);
    EXPECT_EQ(BlendRgb565(0x1234, 0xFFFF, 0), 0x1234);
    for (uint32_t a = 0; a <= 255; ++a) {
        EXPECT_EQ(BlendRgb565(0xF800, 0xF800, a), 0xF800);
        EXPECT_EQ(BlendRgb565(0x07E0, 0x07E0, a), 0x07E0);
    }
}

TEST_F(PortableFonts, MeasuresAndDrawsClippedIntoRgb565) {
    Install(kDejaVu, "DejaVuSans.ttf");
    FontPtr f(OpenPortableFont("DejaVu Sans", -14, false, true));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetTextWidth(""), 0);
    const int32_t wA = f->GetTextWidth("A");
    EXPECT_GT(wA, 0);
    EXPECT_EQ(f->GetTextWidth("AAA"), 3 * wA);
    EXPECT_EQ(f->GetTextWidth(std::string("A\x81", 2)), wA);  // undefined bytes measure nothing
    EXPECT_GT(f->GetTextWidth("\x80"), 0);                    // the euro sign has a glyph

    const int W = 60, H = 30;
    std::vector<uint16_t> px(W * H, 0xFFFF);
    f->DrawText("HH", px.data(), W * 2, W, H, 2, 2, 0x0000);
    int dark = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (px[y * W + x] != 0xFFFF) {
                ++dark;
                EXPECT_GE(x, 2);
                EXPECT_LT(x, 2 + f->GetTextWidth("HH") + 1);
                EXPECT_GE(y, 2);
                EXPECT_LT(y, 2 + f->GetHeight());
            }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(std::count(px.begin(), px.end(), 0x0000), std::count(px.begin(), px.end(), uint16_t(0)));

    // Partly above and left of the target: only the visible part, nothing outside the buffer.
    std::vector<uint16_t> guard(W * (H + 2), 0x1111);
    uint16_t* inner = guard.data() + W;  // one guard row each side
    std::fill(inner, inner + W * H, 0xFFFF);
    f->DrawText("Hello", inner, W * 2, W, H, -7, -6, 0x0000);
    f->DrawText("Hello world, and more", inner, W * 2, W, H, 40, 20, 0xF800);
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(guard[x], 0x1111);
        EXPECT_EQ(guard[W * (H + 1) + x], 0x1111);
    }
    EXPECT_NE(std::count(inner, inner + W * H, 0x0000), 0);

    // A solid (not antialiased) font writes only the colour itself.
    FontPtr solid(OpenPortableFont("DejaVu Sans", -14, false, false));
    ASSERT_TRUE(solid);
    std::vector<uint16_t> mono(W * H, 0xFFFF);
    solid->DrawText("Mw", mono.data(), W * 2, W, H, 0, 0, 0x001F);
    for (uint16_t p : mono) EXPECT_TRUE(p == 0xFFFF || p == 0x001F);
    EXPECT_GT(std::count(mono.begin(), mono.end(), 0x001F), 10);
}

TEST(PortableFontNames, ToLowerStringLowersOnlyAsciiLetters) {
    EXPECT_EQ(ToLowerString("Times New ROMAN"), "times new roman");
    EXPECT_EQ(ToLowerString("\xC9tude[]@Z"), "\xC9tude[]@z");
}
