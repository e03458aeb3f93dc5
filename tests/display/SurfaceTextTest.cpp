// Text drawn through a surface's device context with the portable text layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "display/DDraw.h"
#include "platform/PortableFont.h"
#include "platform/PortableText.h"
#include "platform/TraceLog.h"
#include "tests/Prerequisites.h"

namespace fs = std::filesystem;
using namespace qyx::platform;

namespace {

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SurfaceText : public ::testing::Test {
protected:
    void SetUp() override {
        MORVANE_REQUIRE_PREREQUISITE(fs::exists(kDejaVu), "fonts-dejavu-core is not installed");
        dir_ = fs::temp_directory_path() / ("morvane_surface_text_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "fonts");
        fs::copy_file(kDejaVu, dir_ / "fonts" / "DejaVuSans.ttf");
        SetFontDirectoriesOverride(std::vector<std::string>{(dir_ / "fonts").string()});
        SetBasePathOverride((dir_ / "program").string() + "/");
        LOGFONTA lf{};
        lf.lfHeight = -20;
        lf.lfWeight = FW_NORMAL;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "DejaVu Sans");
        font_ = PortableCreateFontIndirect(&lf);
        ASSERT_NE(font_, nullptr);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd_, nullptr, nullptr), DD_OK);
    }
    void TearDown() override {
        for (DDrawSurface* s : made_) s->Release();
        if (dd_) dd_->Release();
        if (font_) PortableDeleteObject(font_);
        SetFontDirectoriesOverride(std::nullopt);
        SetBasePathOverride("");
        fs::remove_all(dir_);
    }
    DDrawSurface* Make(int w, int h, uint16_t fill) {
        DDSURFACEDESC2 d{};
        d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = DWORD(w);
        d.dwHeight = DWORD(h);
        DDrawSurface* s = nullptr;
        EXPECT_EQ(dd_->CreateSurface(&d, &s), DD_OK);
        DDBLTFX fx{};
        fx.dwFillColor = fill;
        s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        made_.push_back(s);
        return s;
    }
    static std::vector<uint16_t> Read(DDrawSurface* s) {
        DDSURFACEDESC2 d{};
        s->Lock(nullptr, &d, 0, nullptr);
        const auto* p = static_cast<const uint16_t*>(d.lpSurface);
        return std::vector<uint16_t>(p, p + size_t(d.dwWidth) * d.dwHeight);
    }
    void DrawRedBoxedText(HDC dc) {
        PortableSelectObject(dc, font_);
        PortableSetBkMode(dc, OPAQUE);
        PortableSetBkColor(dc, RGB(255, 0, 0));
        PortableSetTextColor(dc, RGB(0, 0, 255));
        ASSERT_TRUE(PortableTextOut(dc, 0, 0, "Wx", -1));
    }

    fs::path dir_;
    HFONT font_ = nullptr;
    DDraw* dd_ = nullptr;
    std::vector<DDrawSurface*> made_;
};

TEST_F(SurfaceText, EvenWidthDrawsStraightIntoTheSurface) {
    DDrawSurface* s = Make(40, 24, 0x1234);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    DrawRedBoxedText(dc);
    const auto during = Read(s);
    EXPECT_GT(std::count(during.begin(), during.end(), uint16_t(0xF800)), 10) << "the opaque box is on the surface";
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(Read(s), during);
}

TEST_F(SurfaceText, OddWidthDrawingArrivesAtReleaseAndOnlyWhereItChanged) {
    DDrawSurface* s = Make(41, 24, 0x1234);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    DrawRedBoxedText(dc);
    auto before = Read(s);
    EXPECT_EQ(std::count(before.begin(), before.end(), uint16_t(0x1234)), 41 * 24) << "nothing reaches it yet";
    // Meanwhile the right-most column is filled (the holder's own blit).
    RECT column{40, 0, 41, 24};
    DDBLTFX fx{};
    fx.dwFillColor = 0x0707;
    ASSERT_EQ(s->Blt(&column, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    const auto after = Read(s);
    EXPECT_GT(std::count(after.begin(), after.end(), uint16_t(0xF800)), 10);
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(after[size_t(y) * 41 + 40], 0x0707) << "the blit survives: text never got there";
}

}  // namespace
