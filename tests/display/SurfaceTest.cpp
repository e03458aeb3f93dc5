#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/DebugLog.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"

namespace {

// A platform that keeps its frame buffer in memory and counts presents.
class FakePlatform : public IDisplayPlatform {
public:
    bool StartOnWindow(void*, int w, int h) override {
        started = true;
        width = w;
        height = h;
        return startResult;
    }
    std::string GetError() override { return "no video device"; }
    void Stop() override { stopped = true; }
    bool GetFrameBuffer(FrameBufferView& v) override {
        if (!haveFrameBuffer) return false;
        v.pixels = frame.data();
        v.pitch = fbWidth * 2 + 8;  // rows padded: the copy must follow the pitch
        v.width = fbWidth;
        v.height = fbHeight;
        return true;
    }
    bool ResizeFrameBuffer(int w, int h) override {
        fbWidth = w;
        fbHeight = h;
        frame.assign(size_t(w * 2 + 8) / 2 * h, 0);
        ++resizes;
        return true;
    }
    bool Present() override {
        ++presents;
        return true;
    }
    bool GetClientSize(void*, int& w, int& h) override {
        w = 640;
        h = 480;
        return true;
    }
    bool IsMinimised(void*) override { return minimised; }
    void GetScreenSize(int& w, int& h) override {
        w = 1920;
        h = 1080;
    }
    void Trace(const std::string& line) override {
        std::lock_guard<std::mutex> lock(mutex);
        traces.push_back(line);
    }

    uint16_t FramePixel(int x, int y) const { return frame[size_t(y) * (fbWidth * 2 + 8) / 2 + x]; }

    bool startResult = true, started = false, stopped = false, haveFrameBuffer = true, minimised = false;
    int width = 0, height = 0, fbWidth = 0, fbHeight = 0, resizes = 0;
    std::atomic<int> presents{0};
    std::vector<uint16_t> frame;
    std::mutex mutex;
    std::vector<std::string> traces;
};

class Surfaces : public ::testing::Test {
public:
    void SetUp() override {
        SetDisplayPlatform(&platform);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &dd, nullptr, nullptr), DD_OK);
        EXPECT_EQ(dd->GetScreenWidth(), 1920);
    }
    void TearDown() override {
        for (DDrawSurface* s : made) s->Release();
        dd->Release();
        SetDisplayPlatform(nullptr);
        SetSurfaceDcWaitMs(200);
    }
    DDrawSurface* Make(int w, int h, const std::vector<uint16_t>& pixels = {}) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = DWORD(w);
        d.dwHeight = DWORD(h);
        DDrawSurface* s = nullptr;
        EXPECT_EQ(dd->CreateSurface(&d, &s), DD_OK);
        made.push_back(s);
        if (!pixels.empty()) Pixels(s, pixels);
        return s;
    }
    DDrawSurface* Primary() {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        DDrawSurface* s = nullptr;
        EXPECT_EQ(dd->CreateSurface(&d, &s), DD_OK);
        made.push_back(s);
        return s;
    }
    static void Pixels(DDrawSurface* s, const std::vector<uint16_t>& px) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        memcpy(d.lpSurface, px.data(), px.size() * 2);
    }
    static std::vector<uint16_t> Read(DDrawSurface* s) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const auto* p = static_cast<const uint16_t*>(d.lpSurface);
        return std::vector<uint16_t>(p, p + size_t(d.dwWidth) * d.dwHeight);
    }
    static std::vector<uint16_t> Ramp(int n, uint16_t base = 100) {
        std::vector<uint16_t> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[size_t(i)] = uint16_t(base + i);
        return v;
    }
    static DDBLTFX Fill(uint16_t colour) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = colour;
        return fx;
    }

    FakePlatform platform;
    DDraw* dd = nullptr;
    std::vector<DDrawSurface*> made;
};

// ---- The edge list, one row per case -------------------------------------------------------

struct EdgeCase {
    const char* what;
    std::function<void(Surfaces&)> run;
};

class SurfaceEdges : public Surfaces, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SurfaceEdges, Case) { GetParam().run(*this); }

std::vector<EdgeCase> Edges() {
    return {
        {"FillOnPrimaryChangesNothingFillWithoutEffectsFails",
         [](Surfaces& t) {
             DDBLTFX fx = Surfaces::Fill(7);
             EXPECT_EQ(t.Primary()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
             DDrawSurface* s = t.Make(4, 4);
             EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
             RECT r{1, 1, 3, 2};
             EXPECT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
             const auto px = Surfaces::Read(s);
             EXPECT_EQ(px[5], 7);
             EXPECT_EQ(px[6], 7);
             EXPECT_EQ(px[4], 0);
             EXPECT_EQ(px[9], 0);
         }},
        {"FillOutsideIsCutOnlyWithAClipper",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(4, 4);
             DDBLTFX fx = Surfaces::Fill(9);
             RECT r{-2, -2, 2, 2};
             EXPECT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
             DDrawClipper* c = nullptr;
             ASSERT_EQ(t.dd->CreateClipper(0, &c), DD_OK);
             s->SetClipper(c);
             EXPECT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
             const auto px = Surfaces::Read(s);
             EXPECT_EQ(px[0], 9);
             EXPECT_EQ(px[5], 9);
             EXPECT_EQ(px[2], 0);
             RECT far{10, 10, 12, 12};
             EXPECT_EQ(s->Blt(&far, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
             c->Release();
         }},
        {"SourceRectangleOutsideTheSourceFailsEvenWithAClipper",
         [](Surfaces& t) {
             DDrawSurface* src = t.Make(4, 4);
             DDrawSurface* dst = t.Make(8, 8);
             DDrawClipper* c = nullptr;
             t.dd->CreateClipper(0, &c);
             dst->SetClipper(c);
             RECT r{2, 0, 5, 4};
             EXPECT_EQ(dst->Blt(nullptr, src, &r, 0, nullptr), DDERR_INVALIDRECT);
             RECT empty{2, 0, 2, 4};
             EXPECT_EQ(dst->Blt(nullptr, src, &empty, 0, nullptr), DDERR_INVALIDRECT);
             c->Release();
         }},
        {"ClippedDestinationCutsTheSourceInProportion",
         [](Surfaces& t) {
             DDrawSurface* src = t.Make(100, 1, Surfaces::Ramp(100, 0));
             DDrawSurface* dst = t.Make(100, 1);
             RECT d{-50, 0, 150, 1};
             EXPECT_EQ(dst->Blt(&d, src, nullptr, 0, nullptr), DDERR_INVALIDRECT);
             DDrawClipper* c = nullptr;
             t.dd->CreateClipper(0, &c);
             dst->SetClipper(c);
             ASSERT_EQ(dst->Blt(&d, src, nullptr, 0, nullptr), DD_OK);
             const auto px = Surfaces::Read(dst);
             for (int x = 0; x < 100; ++x) EXPECT_EQ(px[size_t(x)], 25 + x / 2) << x;
             c->Release();
         }},
        {"StretchAndShrinkTakeTheLowerColumn",
         [](Surfaces& t) {
             DDrawSurface* two = t.Make(2, 1, {10, 11});
             DDrawSurface* five = t.Make(5, 1);
             ASSERT_EQ(five->Blt(nullptr, two, nullptr, 0, nullptr), DD_OK);
             EXPECT_EQ(Surfaces::Read(five), (std::vector<uint16_t>{10, 10, 10, 11, 11}));
             DDBLTFX fx{};
             fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
             ASSERT_EQ(five->Blt(nullptr, two, nullptr, DDBLT_DDFX, &fx), DD_OK);
             EXPECT_EQ(Surfaces::Read(five), (std::vector<uint16_t>{11, 11, 11, 10, 10}));
             Surfaces::Pixels(five, {20, 21, 22, 23, 24});
             ASSERT_EQ(two->Blt(nullptr, five, nullptr, 0, nullptr), DD_OK);
             EXPECT_EQ(Surfaces::Read(two), (std::vector<uint16_t>{20, 22}));
             // Rows too: 1 row onto 3, and a mirrored same-size copy.
             DDrawSurface* tall = t.Make(2, 3);
             ASSERT_EQ(tall->Blt(nullptr, two, nullptr, 0, nullptr), DD_OK);
             EXPECT_EQ(Surfaces::Read(tall), (std::vector<uint16_t>{20, 22, 20, 22, 20, 22}));
             DDrawSurface* m = t.Make(5, 1);
             ASSERT_EQ(m->Blt(nullptr, five, nullptr, DDBLT_DDFX, &fx), DD_OK);
             EXPECT_EQ(Surfaces::Read(m), (std::vector<uint16_t>{24, 23, 22, 21, 20}));
         }},
        {"SourceKeysFromTheSurfaceOrTheOverride",
         [](Surfaces& t) {
             DDrawSurface* src = t.Make(4, 1, {5, 1, 5, 2});
             DDrawSurface* dst = t.Make(4, 1, {9, 9, 9, 9});
             DDCOLORKEY key{5, 5};
             src->SetColorKey(DDCKEY_SRCBLT, &key);
             ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
             EXPECT_EQ(Surfaces::Read(dst), (std::vector<uint16_t>{9, 1, 9, 2}));
             DDBLTFX fx{};
             fx.ddckSrcColorkey.dwColorSpaceLowValue = 0x10002;  // low 16 bits: 2
             ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
             EXPECT_EQ(Surfaces::Read(dst), (std::vector<uint16_t>{5, 1, 5, 2}));
             Surfaces::Pixels(dst, {9, 9, 9, 9});
             ASSERT_EQ(dst->Blt(nullptr, src, nullptr, 0, nullptr), DD_OK);  // no key flag: plain copy
             EXPECT_EQ(Surfaces::Read(dst), (std::vector<uint16_t>{5, 1, 5, 2}));
             // Stretched with a key.
             DDrawSurface* wide = t.Make(8, 1, std::vector<uint16_t>(8, 7));
             ASSERT_EQ(wide->Blt(nullptr, src, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
             EXPECT_EQ(Surfaces::Read(wide), (std::vector<uint16_t>{7, 7, 1, 1, 7, 7, 2, 2}));
         }},
        {"BltFastNeverClips",
         [](Surfaces& t) {
             DDrawSurface* src = t.Make(2, 2, {1, 2, 3, 4});
             DDrawSurface* dst = t.Make(4, 4);
             EXPECT_EQ(dst->BltFast(-1, 0, src, nullptr, 0), DDERR_INVALIDRECT);
             EXPECT_EQ(dst->BltFast(3, 0, src, nullptr, 0), DDERR_INVALIDRECT);
             EXPECT_EQ(dst->BltFast(0, 3, src, nullptr, 0), DDERR_INVALIDRECT);
             EXPECT_EQ(Surfaces::Read(dst), std::vector<uint16_t>(16, 0));
             ASSERT_EQ(dst->BltFast(2, 2, src, nullptr, 0), DD_OK);
             EXPECT_EQ(Surfaces::Read(dst)[15], 4);
             EXPECT_EQ(t.Primary()->BltFast(0, 0, src, nullptr, 0), DDERR_UNSUPPORTED);
         }},
        {"BltFastDestinationKeyWritesOnlyOverTheKey",
         [](Surfaces& t) {
             DDrawSurface* src = t.Make(4, 1, {1, 2, 3, 4});
             DDrawSurface* dst = t.Make(4, 1, {8, 0, 8, 0});
             DDCOLORKEY key{8, 8};
             dst->SetColorKey(DDCKEY_DESTBLT, &key);
             ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_DESTCOLORKEY), DD_OK);
             EXPECT_EQ(Surfaces::Read(dst), (std::vector<uint16_t>{1, 0, 3, 0}));
             DDCOLORKEY srcKey{3, 3};
             src->SetColorKey(DDCKEY_SRCBLT, &srcKey);
             Surfaces::Pixels(dst, {9, 9, 9, 9});
             ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
             EXPECT_EQ(Surfaces::Read(dst), (std::vector<uint16_t>{1, 2, 9, 4}));
         }},
        {"OverlappingSelfBlitReadsTheSourceAsItWas",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(6, 1, {1, 2, 3, 4, 5, 6});
             RECT from{0, 0, 4, 1}, to{2, 0, 6, 1};
             ASSERT_EQ(s->Blt(&to, s, &from, 0, nullptr), DD_OK);
             EXPECT_EQ(Surfaces::Read(s), (std::vector<uint16_t>{1, 2, 1, 2, 3, 4}));
             ASSERT_EQ(s->BltFast(0, 0, s, &to, 0), DD_OK);
             EXPECT_EQ(Surfaces::Read(s), (std::vector<uint16_t>{1, 2, 3, 4, 3, 4}));
         }},
        {"DeviceContextsOnePerSurfaceNoneOnThePrimary",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(4, 4);
             qyx::platform::HDC dc = nullptr;
             qyx::platform::HDC second = nullptr;
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             EXPECT_EQ(s->GetDC(&second), DDERR_CANTCREATEDC);
             EXPECT_EQ(second, nullptr);
             int notAContext = 0;
             qyx::platform::HDC other = reinterpret_cast<qyx::platform::HDC>(&notAContext);
             EXPECT_EQ(s->ReleaseDC(other), DDERR_NODC);
             EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
             EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
             EXPECT_EQ(t.Primary()->GetDC(&dc), DDERR_CANTCREATEDC);
             // The holder blits to its surface without waiting.
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             DDBLTFX fx = Surfaces::Fill(3);
             EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
             uint16_t* bits = nullptr;
             int pitch = 0;
             ASSERT_TRUE(s->GetDCPixels(dc, &bits, &pitch));
             EXPECT_EQ(pitch, 8);
             EXPECT_EQ(bits[0], 3) << "an even-width context draws on the surface's own pixels";
             bits[1] = 44;
             EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
             EXPECT_FALSE(s->GetDCPixels(dc, &bits, &pitch)) << "not in use any more";
             EXPECT_EQ(Surfaces::Read(s)[1], 44);
         }},
        {"OddWidthContextPadsRowsAndWritesBackOnlyChanges",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(3, 2, {1, 2, 3, 4, 5, 6});
             qyx::platform::HDC dc = nullptr;
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             uint16_t* bits = nullptr;
             int pitch = 0;
             ASSERT_TRUE(s->GetDCPixels(dc, &bits, &pitch));
             EXPECT_EQ(pitch, 8) << "3 pixels: rows padded to 8 bytes";
             EXPECT_EQ(bits[4], 4) << "second row starts 8 bytes in";
             bits[1] = 20;  // drawn by the context
             bits[4] = 4;   // rewritten with the same value: no change
             EXPECT_EQ(Surfaces::Read(s)[1], 2) << "not visible before ReleaseDC";
             // Meanwhile the holder blits to pixel 3 (second row, first column).
             RECT r{0, 1, 1, 2};
             DDBLTFX fx = Surfaces::Fill(99);
             ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
             ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
             EXPECT_EQ(Surfaces::Read(s), (std::vector<uint16_t>{1, 20, 3, 99, 5, 6}));
         }},
        {"CreationRules",
         [](Surfaces& t) {
             DDSURFACEDESC2 d{};
             d.dwSize = sizeof d;
             d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
             d.dwWidth = 4;
             d.dwHeight = 4;
             d.ddpfPixelFormat.dwRGBBitCount = 32;
             DDrawSurface* s = reinterpret_cast<DDrawSurface*>(1);
             EXPECT_EQ(t.dd->CreateSurface(&d, &s), DDERR_INVALIDPIXELFORMAT);
             EXPECT_EQ(s, nullptr);
             d.ddpfPixelFormat.dwRGBBitCount = 16;
             d.dwWidth = 0;
             EXPECT_EQ(t.dd->CreateSurface(&d, &s), DDERR_INVALIDPARAMS);
             d.dwWidth = 4;
             d.dwFlags = DDSD_WIDTH;
             EXPECT_EQ(t.dd->CreateSurface(&d, &s), DDERR_INVALIDPARAMS);
             d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
             d.dwWidth = 1u << 20;
             EXPECT_EQ(t.dd->CreateSurface(&d, &s), DDERR_OUTOFMEMORY);
             EXPECT_EQ(t.dd->CreateSurface(nullptr, &s), DDERR_INVALIDPARAMS);
             EXPECT_EQ(Surfaces::Read(t.Make(3, 3)), std::vector<uint16_t>(9, 0)) << "zeroed at creation";
         }},
        {"LockWithARectangle",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(10, 5);
             DDSURFACEDESC2 whole{}, part{};
             ASSERT_EQ(s->Lock(nullptr, &whole, 0, nullptr), DD_OK);
             RECT r{3, 2, 5, 4};
             ASSERT_EQ(s->Lock(&r, &part, 0, nullptr), DD_OK);
             EXPECT_EQ(static_cast<uint16_t*>(part.lpSurface), static_cast<uint16_t*>(whole.lpSurface) + 2 * 10 + 3);
             EXPECT_EQ(part.lPitch, 20);
             EXPECT_EQ(part.dwSize, sizeof(DDSURFACEDESC2));
             EXPECT_EQ(part.dwFlags, 0x1007u);
             EXPECT_EQ(part.ddpfPixelFormat.dwRBitMask, 0xF800u);
             EXPECT_EQ(part.ddsCaps.dwCaps, 0x840u);
             RECT out{8, 0, 11, 1};
             EXPECT_EQ(s->Lock(&out, &part, 0, nullptr), DDERR_INVALIDRECT);
             EXPECT_EQ(s->Lock(nullptr, nullptr, 0, nullptr), DDERR_INVALIDPARAMS);
             EXPECT_EQ(t.Primary()->Lock(nullptr, &part, 0, nullptr), DDERR_UNSUPPORTED);
             // The address stays valid across device contexts: the allocation is the surface's.
             qyx::platform::HDC dc = nullptr;
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             uint16_t* bits = nullptr;
             ASSERT_TRUE(s->GetDCPixels(dc, &bits, nullptr));
             EXPECT_EQ(bits, static_cast<uint16_t*>(whole.lpSurface));
             s->ReleaseDC(dc);
         }},
        {"ColorKeys",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(2, 2);
             DDCOLORKEY k{};
             EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DDERR_NOCOLORKEY);
             EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, nullptr), DDERR_INVALIDPARAMS);
             EXPECT_EQ(s->GetColorKey(0, &k), DDERR_INVALIDPARAMS);
             DDCOLORKEY set{0x1F81F, 0};
             EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
             ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
             EXPECT_EQ(k.dwColorSpaceLowValue, 0xF81Fu);
             EXPECT_EQ(k.dwColorSpaceHighValue, 0xF81Fu);
             EXPECT_EQ(s->GetColorKey(DDCKEY_DESTBLT, &k), DDERR_NOCOLORKEY);
             EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
             EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DDERR_NOCOLORKEY);
             EXPECT_EQ(s->SetColorKey(0, &set), DDERR_INVALIDPARAMS);
         }},
        {"BlitOntoThePrimaryPresentsTheSource",
         [](Surfaces& t) {
             DDrawSurface* src = t.Make(4, 3, Surfaces::Ramp(12));
             DDrawSurface* primary = t.Primary();
             RECT r{1, 1, 3, 3};
             ASSERT_EQ(primary->Blt(nullptr, src, &r, 0, nullptr), DD_OK);
             EXPECT_EQ(t.platform.presents.load(), 1);
             EXPECT_EQ(t.platform.fbWidth, 2);
             EXPECT_EQ(t.platform.FramePixel(0, 0), 105);
             EXPECT_EQ(t.platform.FramePixel(1, 1), 110);
             EXPECT_EQ(src->Blt(nullptr, primary, nullptr, 0, nullptr), DDERR_UNSUPPORTED);
             t.platform.haveFrameBuffer = false;
             EXPECT_EQ(primary->Blt(nullptr, src, nullptr, 0, nullptr), DDERR_GENERIC);
         }},
        {"NeitherFillNorSource",
         [](Surfaces& t) {
             DDrawSurface* s = t.Make(2, 2);
             EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, 0, nullptr), DDERR_INVALIDPARAMS);
             RECT bad{1, 0, 1, 1};
             EXPECT_EQ(s->Blt(&bad, s, nullptr, 0, nullptr), DDERR_INVALIDRECT);
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, SurfaceEdges, ::testing::ValuesIn(Edges()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.what); });

// ---- Device contexts across threads --------------------------------------------------------

TEST_F(Surfaces, AnotherThreadWaitsForTheDeviceContextThenGoesOn) {
    SetSurfaceDcWaitMs(50);
    ResetSurfaceDcWaitNote();
    DDrawSurface* s = Make(4, 4);
    qyx::platform::HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);

    HRESULT otherGetDc = DD_OK;
    HRESULT otherBlt = DDERR_GENERIC;
    std::thread other([&] {
        qyx::platform::HDC mine = nullptr;
        otherGetDc = s->GetDC(&mine);  // waits its time, then fails
        DDBLTFX fx = Fill(5);
        otherBlt = s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);  // waits, then draws anyway
    });
    other.join();
    EXPECT_EQ(otherGetDc, DDERR_CANTCREATEDC);
    EXPECT_EQ(otherBlt, DD_OK);
    uint16_t* bits = nullptr;
    ASSERT_TRUE(s->GetDCPixels(dc, &bits, nullptr));
    EXPECT_EQ(bits[0], 5);
    {
        std::lock_guard<std::mutex> lock(platform.mutex);
        ASSERT_EQ(platform.traces.size(), 1u) << "the two wait messages share one note";
        EXPECT_EQ(platform.traces[0], "ddraw: GetDC waited 50 ms for another thread's DC");
    }
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
}

TEST_F(Surfaces, AWaitingThreadGetsTheDeviceContextOnceItIsGivenBack) {
    SetSurfaceDcWaitMs(5000);
    DDrawSurface* s = Make(4, 4);
    qyx::platform::HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    HRESULT result = DDERR_GENERIC;
    qyx::platform::HDC got = nullptr;
    std::thread other([&] {
        result = s->GetDC(&got);
        if (result == DD_OK) s->ReleaseDC(got);
    });
    while (s->DcWaiters() < 1) std::this_thread::yield();  // waiting in GetDC
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    other.join();
    EXPECT_EQ(result, DD_OK);
    EXPECT_EQ(got, dc) << "the persistent context is handed out again";
}

// A surface released while other threads wait to take its device context: each waiter is sent
// away at once with a failed GetDC, and the pixels go only after every waiter has left them (the
// sanitizer build reports any read of the freed body).
TEST_F(Surfaces, ReleaseSendsDeviceContextWaitersAwayBeforeFreeing) {
    SetSurfaceDcWaitMs(60000);      // a waiter left to its time-out would keep the test a minute
    for (int width : {4, 5}) {      // the persistent context and the temporary one
        DDrawSurface* s = nullptr;  // released here, not by the fixture
        DDSURFACEDESC2 d{};
        d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = DWORD(width);
        d.dwHeight = 4;
        ASSERT_EQ(dd->CreateSurface(&d, &s), DD_OK);
        qyx::platform::HDC dc = nullptr;
        ASSERT_EQ(s->GetDC(&dc), DD_OK);
        HRESULT results[2] = {DD_OK, DD_OK};
        std::vector<std::thread> waiters;
        for (HRESULT& result : results)
            waiters.emplace_back([&] {
                qyx::platform::HDC got = nullptr;
                result = s->GetDC(&got);
            });
        // Both are waiting in GetDC now (a thread that only started may not have reached it yet).
        while (s->DcWaiters() < 2) std::this_thread::yield();
        const auto before = std::chrono::steady_clock::now();
        s->Release();
        for (std::thread& t : waiters) t.join();
        const auto waited = std::chrono::steady_clock::now() - before;
        EXPECT_LT(waited, std::chrono::seconds(30)) << "the waiters were not left to their time-out";
        for (HRESULT r : results) EXPECT_EQ(r, DDERR_CANTCREATEDC) << "width " << width;
    }
}

// A frame blitted onto the primary surface wakes the window thread only once the surfaces are free:
// the wake-up goes through the display connection, and a thread that finds it broken never comes
// back from it. Were the surface lock still held then, every thread that touches a surface (the
// delivery thread freeing a removed object's picture, and the shutdown waiting for that thread)
// would wait with it. Here another thread frees a surface while the wake-up runs, and must not
// have to wait for the wake-up's end.
TEST_F(Surfaces, AFrameShownWakesTheWindowThreadOnlyOnceTheSurfacesAreFree) {
    struct WakingPlatform : FakePlatform {
        bool PresentPixels(const uint16_t*, int, int, int, const std::vector<qyx::platform::RowBand>*) override {
            ++handedOver;
            return true;
        }
        void WakeForPresentedPixels() override {
            ++wakes;
            if (!other) return;
            DDrawSurface* surface = std::exchange(other, nullptr);
            // Kept past the blit: a release stuck behind the blit's lock ends once the blit does.
            freeing = std::async(std::launch::async, [surface] { return surface->Release(); });
            freedMeanwhile = freeing.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        }
        int handedOver = 0, wakes = 0;
        bool freedMeanwhile = false;
        DDrawSurface* other = nullptr;
        std::future<uint32_t> freeing;
    } waking;
    SetDisplayPlatform(&waking);
    DDrawSurface* primary = Primary();
    DDrawSurface* back = Make(8, 8, Ramp(64));
    // Made here and freed by the platform's wake-up, not by the fixture.
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = d.dwHeight = 4;
    ASSERT_EQ(dd->CreateSurface(&d, &waking.other), DD_OK);

    EXPECT_EQ(primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(waking.handedOver, 1);
    EXPECT_EQ(waking.wakes, 1);
    EXPECT_TRUE(waking.freedMeanwhile) << "the wake-up ran while the surfaces were held";
    // A blit between two other surfaces shows nothing and wakes no one.
    DDrawSurface* other = Make(8, 8);
    EXPECT_EQ(other->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(waking.wakes, 1);
    SetDisplayPlatform(&platform);
}

TEST_F(Surfaces, ReleaseFreesEverythingAndEmptyHandlesAnswerInvalidObject) {
    DDrawSurface* s = nullptr;
    DDSURFACEDESC2 d{};
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 3;
    d.dwHeight = 3;
    ASSERT_EQ(dd->CreateSurface(&d, &s), DD_OK);
    qyx::platform::HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(s->Release(), 0u);  // with a context out: freed all the same (ASan checks)
    DDrawSurface* src = Make(2, 2);
    EXPECT_EQ(src->Blt(nullptr, nullptr, nullptr, 0, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(DirectDrawCreateEx(nullptr, nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
}

// Same-size copies, plain, keyed and mirrored, against a pixel-by-pixel reference: random pixels
// with the key sprinkled in, every width up to 37, destinations inside and cut by the clipper.
TEST_F(Surfaces, SameSizeCopiesMatchThePixelByPixelReference) {
    std::mt19937 rng(9);
    DDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper), DD_OK);
    for (int w = 1; w <= 37; ++w) {
        const int h = 3, tw = 41, th = 5;
        const uint16_t key = uint16_t(rng());
        std::vector<uint16_t> spx(size_t(w) * h), tpx(size_t(tw) * th);
        for (auto& p : spx) p = rng() % 3 == 0 ? key : uint16_t(rng());
        for (auto& p : tpx) p = uint16_t(rng());
        DDrawSurface* src = Make(w, h, spx);
        DDCOLORKEY ck{key, key};
        ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
        // Destination left edges: inside, cut on the left, cut on the right (clipper on).
        for (const int left : {0, 2, -3, tw - w + 4}) {
            for (const bool mirror : {false, true}) {
                for (const bool keyed : {false, true}) {
                    DDrawSurface* dst = Make(tw, th, tpx);
                    if (left < 0 || left + w > tw) dst->SetClipper(clipper);
                    DDBLTFX fx{};
                    fx.dwSize = sizeof fx;
                    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
                    RECT d{left, 1, left + w, 1 + h};
                    const DWORD flags = (mirror ? DDBLT_DDFX : 0) | (keyed ? DDBLT_KEYSRC : 0);
                    ASSERT_EQ(dst->Blt(&d, src, nullptr, flags, &fx), DD_OK);
                    std::vector<uint16_t> want = tpx;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const int tx = left + x;
                            if (tx < 0 || tx >= tw) continue;
                            const uint16_t p = spx[size_t(y) * w + (mirror ? w - 1 - x : x)];
                            if (keyed && p == key) continue;
                            want[size_t(1 + y) * tw + tx] = p;
                        }
                    EXPECT_EQ(Read(dst), want)
                        << "w " << w << " left " << left << " mirror " << mirror << " keyed " << keyed;
                    if (!mirror && left >= 0 && left + w <= tw) {
                        DDrawSurface* fast = Make(tw, th, tpx);
                        RECT whole{0, 0, w, h};
                        ASSERT_EQ(fast->BltFast(left, 1, src, &whole, keyed ? DDBLTFAST_SRCCOLORKEY : 0), DD_OK);
                        EXPECT_EQ(Read(fast), want) << "BltFast w " << w << " left " << left;
                    }
                }
            }
        }
    }
    clipper->Release();
}

}  // namespace

// A tracked surface tells each of its readers where it was written since that reader last asked:
// the frame lights, restores and compares only there, so a write that goes unnoted would leave a
// stale picture on the screen.
TEST_F(Surfaces, EveryWayOfWritingIsNotedForEachReader) {
    const auto tiles = [](const WrittenArea& a) {
        std::vector<RECT> r = a.Rects();
        std::vector<std::array<LONG, 4>> out;
        for (const RECT& x : r) out.push_back({x.left, x.top, x.right, x.bottom});
        return out;
    };
    using Tiles = std::vector<std::array<LONG, 4>>;
    struct Case {
        const char* name;
        std::function<void(Surfaces&, DDrawSurface* target)> write;
        bool whole;
        Tiles expected;  // tiles of 32 x 16
    };
    const std::vector<Case> cases = {
        {"nothing", [](Surfaces&, DDrawSurface*) {}, false, {}},
        {"a colour fill",
         [](Surfaces&, DDrawSurface* s) {
             RECT r{40, 20, 50, 30};
             DDBLTFX fx = Surfaces::Fill(7);
             s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
         },
         false,
         {{32, 16, 64, 32}}},
        {"a fast blit",
         [](Surfaces& t, DDrawSurface* s) {
             DDrawSurface* from = t.Make(8, 8, std::vector<uint16_t>(64, 9));
             s->BltFast(70, 40, from, nullptr, 0);
         },
         false,
         {{64, 32, 96, 48}}},
        {"a stretched blit",
         [](Surfaces& t, DDrawSurface* s) {
             DDrawSurface* from = t.Make(8, 8, std::vector<uint16_t>(64, 9));
             RECT d{0, 0, 40, 10};
             s->Blt(&d, from, nullptr, 0, nullptr);
         },
         false,
         {{0, 0, 64, 16}}},
        {"a lock of a rectangle",
         [](Surfaces&, DDrawSurface* s) {
             RECT r{100, 50, 101, 51};
             DDSURFACEDESC2 d{};
             d.dwSize = sizeof d;
             s->Lock(&r, &d, DDLOCK_WAIT, nullptr);
         },
         false,
         {{96, 48, 128, 64}}},
        {"a lock of the whole surface",
         [](Surfaces&, DDrawSurface* s) {
             DDSURFACEDESC2 d{};
             d.dwSize = sizeof d;
             s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
         },
         true,
         {{0, 0, 128, 64}}},
        {"a lock only to read",
         [](Surfaces&, DDrawSurface* s) {
             DDSURFACEDESC2 d{};
             d.dwSize = sizeof d;
             s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
         },
         false,
         {}},
        {"a lock whose writes the drawer notes",
         [](Surfaces&, DDrawSurface* s) {
             DDSURFACEDESC2 d{};
             d.dwSize = sizeof d;
             s->Lock(nullptr, &d, DDLOCK_WAIT | kLockNotesWrites, nullptr);
             s->NoteWritten(RECT{33, 0, 34, 40});
         },
         false,
         {{32, 0, 64, 48}}},
        {"a context's pixels written by hand",
         [](Surfaces&, DDrawSurface* s) {
             qyx::platform::HDC dc = nullptr;
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             uint16_t* bits = nullptr;
             ASSERT_TRUE(s->GetDCPixels(dc, &bits, nullptr));
             bits[5] = 1;
             s->ReleaseDC(dc);
         },
         true,
         {{0, 0, 128, 64}}},
        {"a context nothing was drawn with",
         [](Surfaces&, DDrawSurface* s) {
             qyx::platform::HDC dc = nullptr;
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             s->ReleaseDC(dc);
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        DDrawSurface* s = Make(128, 64);
        s->TrackWrites(true);
        EXPECT_TRUE(s->TakeWritten(WriteReader::kWorld).Whole()) << c.name << ": nothing is known at the start";
        EXPECT_TRUE(s->TakeWritten(WriteReader::kPresent).Whole()) << c.name;
        c.write(*this, s);
        const WrittenArea world = s->TakeWritten(WriteReader::kWorld);
        EXPECT_EQ(world.Whole(), c.whole) << c.name;
        EXPECT_EQ(tiles(world), c.expected) << c.name;
        EXPECT_TRUE(s->TakeWritten(WriteReader::kWorld).Empty()) << c.name << ": taken once";
        EXPECT_EQ(tiles(s->TakeWritten(WriteReader::kPresent)), c.expected) << c.name << ": the other reader's own";
    }
    DDrawSurface* untracked = Make(40, 20);
    EXPECT_TRUE(untracked->TakeWritten(WriteReader::kPresent).Whole()) << "untracked: anything may have changed";
}

TEST(WrittenAreaTest, MarkedTilesComeBackAsRectanglesAndAsBandsOfRows) {
    WrittenArea a(100, 40);  // 4 x 3 tiles, the last ones cut short
    a.Clear();
    EXPECT_TRUE(a.Empty());
    a.Add(RECT{-5, -5, 3, 3});    // tile (0, 0)
    a.Add(RECT{70, 0, 500, 20});  // tiles (2..3, 0..1)
    a.Add(RECT{0, 33, 1, 34});    // tile (0, 2)
    a.Add(RECT{10, 10, 10, 30});  // empty: nothing
    const std::vector<RECT> rects = a.Rects();
    std::vector<std::array<LONG, 4>> got;
    for (const RECT& r : rects) got.push_back({r.left, r.top, r.right, r.bottom});
    EXPECT_EQ(got,
              (std::vector<std::array<LONG, 4>>{{0, 0, 32, 16}, {64, 0, 100, 16}, {64, 16, 100, 32}, {0, 32, 32, 40}}));
    const auto bands = a.Bands();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].bottom, 16);
    EXPECT_EQ(bands[0].spans, (std::vector<std::pair<int32_t, int32_t>>{{0, 32}, {64, 100}}));
    EXPECT_EQ(bands[1].spans, (std::vector<std::pair<int32_t, int32_t>>{{64, 100}}));
    EXPECT_EQ(bands[2].top, 32);
    EXPECT_EQ(bands[2].bottom, 40);
    WrittenArea other(100, 40);
    other.Clear();
    other.Add(RECT{40, 20, 41, 21});
    a.Add(other);
    EXPECT_EQ(a.Rects().size(), 4u) << "tile (1, 1) joins the run of its row";
    a.Add(WrittenArea(50, 40));  // of another size: anything
    EXPECT_TRUE(a.Whole());
    EXPECT_EQ(a.Bands().size(), 1u);
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(a.Rects().empty());
}
