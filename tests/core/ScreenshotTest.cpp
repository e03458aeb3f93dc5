#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Screenshot.h"
#include "tests/core/ProbeProcesses.h"
#include "tests/core/WorldDataFixtures.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// 2 x 2: red, green / blue, white; each row padded to 8 bytes with junk the writers must skip.
struct TwoByTwo {
    uint16_t words[2][4] = {{0xF800, 0x07E0, 0x1234, 0x5678}, {0x001F, 0xFFFF, 0x9ABC, 0xDEF0}};
    Rgb565Surface Surface() const { return {words, 2, 2, 8}; }
    static std::vector<Rgb> Expected() { return {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}; }
};

std::vector<Rgb> ReadBmp(const std::string& path, int* w, int* h) {
    const auto f = ReadFileBytes(path);
    std::vector<Rgb> px;
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return px;
    auto u32 = [&](size_t at) {
        return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
    };
    const uint32_t offset = u32(10);
    *w = static_cast<int>(u32(18));
    *h = static_cast<int>(u32(22));
    if (u32(2) != f.size() || f[28] != 24) return px;
    const size_t stride = (size_t(*w) * 3 + 3) & ~size_t(3);
    for (int y = 0; y < *h; ++y) {
        const uint8_t* row = f.data() + offset + stride * size_t(*h - 1 - y);  // bottom-up
        for (int x = 0; x < *w; ++x) px.push_back({row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
    }
    return px;
}

std::vector<Rgb> ReadPng(const std::string& path, int* w, int* h) {
    std::vector<Rgb> px;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return px;
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return px;
    *w = static_cast<int>(img.width);
    *h = static_cast<int>(img.height);
    for (size_t i = 0; i + 2 < buf.size(); i += 3) px.push_back({buf[i], buf[i + 1], buf[i + 2]});
    return px;
}

struct JpegReadError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

std::vector<Rgb> ReadJpeg(const std::string& path, int* w, int* h) {
    std::vector<Rgb> px;
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (bytes.empty()) return px;
    jpeg_decompress_struct cinfo;
    JpegReadError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegReadError*>(c->err)->jump, 1); };
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *w = static_cast<int>(cinfo.output_width);
    *h = static_cast<int>(cinfo.output_height);
    std::vector<uint8_t> row(size_t(*w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        for (int x = 0; x < *w; ++x) px.push_back({row[x * 3], row[x * 3 + 1], row[x * 3 + 2]});
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return px;
}

std::vector<Rgb> ReadTiff(const std::string& path, int* w, int* h) {
    std::vector<Rgb> px;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) return px;
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
    std::vector<uint32_t> raster(size_t(tw) * th);
    if (TIFFReadRGBAImageOriented(tif, tw, th, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        *w = static_cast<int>(tw);
        *h = static_cast<int>(th);
        for (uint32_t p : raster)
            px.push_back({static_cast<uint8_t>(TIFFGetR(p)), static_cast<uint8_t>(TIFFGetG(p)),
                          static_cast<uint8_t>(TIFFGetB(p))});
    }
    TIFFClose(tif);
    return px;
}

struct FormatCase {
    int format;
    const char* ext;
    int tolerance;  // JPEG is lossy
    std::vector<Rgb> (*read)(const std::string&, int*, int*);
};

class ScreenshotFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScreenshotFormats, TwoByTwoReadsBack) {
    const FormatCase c = GetParam();
    ScratchDir dir;
    TwoByTwo img;
    const std::string path = TakeScreenshot({}, c.format, 100.0f, img.Surface(), dir.File("Screenshot"), 0);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.substr(path.size() - 4), std::string(".") + c.ext);
    int w = 0, h = 0;
    const auto px = c.read(path, &w, &h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    ASSERT_EQ(px.size(), 4u);
    const auto expected = TwoByTwo::Expected();
    for (size_t i = 0; i < 4; ++i)
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(px[i][ch], expected[i][ch], c.tolerance) << "pixel " << i << " channel " << ch;
    size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("Screenshot"))) {
        (void)entry;
        ++names;
    }
    EXPECT_EQ(names, 1u) << "no temporary left beside the picture";
}

// A link or a FIFO that someone who may write the screenshot folder put at the picture's
// temporary name ("<name>.tmp", once a fixed name) leads the picture nowhere: the file it names
// stays as it was, the shot is written, and nothing waits on the FIFO.
TEST_P(ScreenshotFormats, ALinkOrFifoAtTheTemporaryNameLeadsNowhere) {
    const FormatCase c = GetParam();
    ScratchDir dir;
    TwoByTwo img;
    std::filesystem::create_directories(dir.File("Screenshot"));
    { std::ofstream(dir.File("accounts.bin")) << "accounts"; }
    const std::string path = dir.File("Screenshot/shot.") + c.ext;
    std::filesystem::create_symlink("../accounts.bin", path + ".tmp");
    ASSERT_TRUE(WriteScreenshotFile(img.Surface(), c.format, 100.0f, path));
    EXPECT_EQ(ReadFileBytes(dir.File("accounts.bin")), (std::vector<uint8_t>{'a', 'c', 'c', 'o', 'u', 'n', 't', 's'}));
    int w = 0, h = 0;
    EXPECT_EQ(c.read(path, &w, &h).size(), 4u);

    const std::string fifoPath = dir.File("Screenshot/fifo.") + c.ext;
    ASSERT_EQ(::mkfifo((fifoPath + ".tmp").c_str(), 0666), 0);
    ASSERT_TRUE(WriteScreenshotFile(img.Surface(), c.format, 100.0f, fifoPath)) << "no wait on the FIFO";
    EXPECT_EQ(c.read(fifoPath, &w, &h).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenshotFormats,
                         ::testing::Values(FormatCase{kScreenshotBmp, "bmp", 0, ReadBmp},
                                           FormatCase{kScreenshotPng, "png", 0, ReadPng},
                                           FormatCase{7, "png", 0, ReadPng},  // unknown formats write PNG
                                           FormatCase{kScreenshotJpeg, "jpg", 12, ReadJpeg},
                                           FormatCase{kScreenshotTiff, "tif", 0, ReadTiff}));

TEST(Screenshot, JpegQualityIsApplied) {
    // A noisy 64 x 64 picture: low quality must give a clearly smaller file.
    std::vector<uint16_t> noise(64 * 64);
    uint32_t x = 1;
    for (auto& p : noise) {
        x = x * 1103515245u + 12345u;
        p = static_cast<uint16_t>(x >> 16);
    }
    const Rgb565Surface s{noise.data(), 64, 64, 128};
    ScratchDir dir;
    ASSERT_TRUE(WriteScreenshotFile(s, kScreenshotJpeg, 100.0f, dir.File("hi.jpg")));
    ASSERT_TRUE(WriteScreenshotFile(s, kScreenshotJpeg, 10.0f, dir.File("lo.jpg")));
    ASSERT_TRUE(WriteScreenshotFile(s, kScreenshotJpeg, -5.0f, dir.File("clamped.jpg")));
    ASSERT_TRUE(WriteScreenshotFile(s, kScreenshotJpeg, std::nanf(""), dir.File("nan.jpg")));
    const auto hi = ReadFileBytes(dir.File("hi.jpg")).size(), lo = ReadFileBytes(dir.File("lo.jpg")).size();
    EXPECT_LT(lo * 2, hi);
    int w = 0, h = 0;
    EXPECT_EQ(ReadJpeg(dir.File("clamped.jpg"), &w, &h).size(), 64u * 64);
}

std::vector<int> g_hookWidths;
void RecordHook(const Rgb565Surface& s) { g_hookWidths.push_back(s.width); }

TEST(Screenshot, NamesClipboardHookAndBadSurfaces) {
    ScratchDir dir;
    TwoByTwo img;
    g_hookWidths.clear();
    SetScreenshotClipboardHook(&RecordHook);
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    const std::time_t when = mktime(&t);
    const std::string folder = dir.File("Screenshot");
    const std::string a = TakeScreenshot({}, kScreenshotPng, 100.0f, img.Surface(), folder, when);
    const std::string b = TakeScreenshot({}, kScreenshotPng, 100.0f, img.Surface(), folder, when);
    const std::string c = TakeScreenshot({}, kScreenshotBmp, 100.0f, img.Surface(), folder, when);
    SetScreenshotClipboardHook(nullptr);
    EXPECT_EQ(a, folder + "/20261214_090507.png");
    EXPECT_EQ(b, folder + "/20261214_090507_2.png");  // never overwrites
    EXPECT_EQ(c, folder + "/20261214_090507.bmp");
    EXPECT_EQ(g_hookWidths, (std::vector<int>{2, 2, 2}));

    const Rgb565Surface bad[] = {
        {nullptr, 2, 2, 8},
        {img.words, 0, 2, 8},
        {img.words, 2, -1, 8},
        {img.words, 2, 2, 3},
        {img.words, kMaxScreenshotSide + 1, 1, 1 << 20},
    };
    for (const auto& s : bad) EXPECT_EQ(TakeScreenshot({}, kScreenshotPng, 100.0f, s, folder, when), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3);
    // A folder that cannot be made.
    ASSERT_TRUE(WriteFileBytes(dir.File("file"), {1}));
    EXPECT_EQ(TakeScreenshot({}, kScreenshotPng, 100.0f, img.Surface(), dir.File("file/sub"), when), "");
}

TEST(Screenshot, ChannelWidening) {
    const uint8_t src[] = {0x00, 0x00, 0xFF, 0xFF, 0x10, 0x84};  // black, white, 0x8410 (mid grey)
    uint8_t rgb[9];
    Rgb565RowToRgb888(src, 3, rgb);
    const uint8_t expected[] = {0, 0, 0, 255, 255, 255, 132, 130, 132};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rgb[i], expected[i]) << i;
}

// A picture as large as a screen, of a colour of its own.
struct ScreenSizedShot {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0x07E0);
    Rgb565Surface Surface() const { return {pixels.data(), 640, 480, 640 * 2}; }
};

// One client of the eight that ScreenshotsAcrossProcesses starts: takes one shot into the folder
// at the given second ("<folder>|<time>"). Skipped in every other run.
TEST(ScreenshotProbe, TakesOneShot) {
    std::string value;
    if (!probe_processes::IsProbe("MORVANE_SCREENSHOT_PROBE", value))
        GTEST_SKIP() << "only run as a copy that ScreenshotsAcrossProcesses starts";
    const size_t bar = value.find('|');
    ASSERT_NE(bar, std::string::npos);
    const std::time_t when = static_cast<std::time_t>(std::stoll(value.substr(bar + 1)));
    ScreenSizedShot shot;
    EXPECT_NE(TakeScreenshot({}, kScreenshotPng, 100.0f, shot.Surface(), value.substr(0, bar), when), "");
}

// Clients of one player taking a shot in the same second each keep their picture: each claims a
// name of its own ("_2", "_3", ... after the first), never one another took meanwhile.
TEST(ScreenshotsAcrossProcesses, ShotsTakenInTheSameSecondEachKeepTheirName) {
    ScratchDir dir;
    const std::string folder = dir.File("Screenshot");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(dir.File("output"));
    const std::time_t when = 1797238800;  // any second: each copy names its shot after it
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    ASSERT_GT(std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local), 0u);
    probe_processes::Crowd clients(dir.File("output"));
    constexpr int kClients = 8;
    ASSERT_TRUE(clients.Start(kClients, "ScreenshotProbe.*", "MORVANE_SCREENSHOT_PROBE",
                              folder + "|" + std::to_string(static_cast<long long>(when))));
    std::string report;
    EXPECT_TRUE(clients.Finish(report)) << report;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int n = 1; n <= kClients; ++n)
        expected.push_back(std::string(stamp) + (n == 1 ? "" : "_" + std::to_string(n)) + ".png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const std::string& name : names) {
        int w = 0, h = 0;
        EXPECT_EQ(ReadPng(folder + "/" + name, &w, &h).size(), 640u * 480) << name;
    }
}

}  // namespace
