#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "display/IDirectXDraw.h"

namespace {

class CapturedLog {
public:
    CapturedLog() {
        DebugLog::SetFolder("");
        DebugLog::SetEnabled(true);
        DebugLog::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() {
        DebugLog::SetSink(nullptr);
        DebugLog::SetEnabled(false);
    }
    std::vector<std::string> lines;
};

struct TextCase {
    uint32_t code;
    const char* text;
};

TEST(LogDDError, TextsOfTheCodesTheLayerUses) {
    const TextCase cases[] = {
        {0x80004005, " - Undefined error condition."},
        {0x80004001, " - Operation not supported."},
        {0x80070057, " - One or more parameters are incorrect."},
        {0x8007000E, " - DirectDraw does not have enough memory."},
        {0x800401F0, " - Interface method called before the object was initialized."},
        {0x88760082, " - DirectDraw received an invalid DirectDraw object pointer."},
        {0x88760091, " - The pixel format was invalid as specified."},
        {0x88760096, " - The provided rectangle was invalid."},
        {0x887600D7, " - The surface does not have a color key."},
        {0x887601C2, " - Surface memory is gone. Call Restore()."},
        {0x8876021C, " - Previous blit operation is still incomplete."},
        {0x88760249, " - Windows cannot create any more device contexts."},
        {0x8876024A, " - No DC has been created for this surface."},
        {0x12345678, " - Unknown error."},
        {0x88760001, " - Unknown error."},
    };
    for (const TextCase& c : cases) EXPECT_STREQ(DDErrorText(HRESULT(c.code)), c.text) << std::hex << c.code;
    // Every other code of the table has a one-sentence text of the same shape.
    for (uint32_t n = 0; n < 0x400; ++n) {
        const std::string text = DDErrorText(HRESULT(0x88760000u + n));
        EXPECT_EQ(text.rfind(" - ", 0), 0u);
        EXPECT_EQ(text.back(), '.');
    }
}

TEST(LogDDError, OneLineForAFailureNothingForSuccess) {
    CapturedLog log;
    LogDDError(DD_OK, "DirectDraw Init");
    EXPECT_TRUE(log.lines.empty());
    LogDDError(DDERR_INVALIDPARAMS, "DirectDraw Init");
    LogDDError(HRESULT(0x80001234), "Raw Sprite");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find(
                  "File: IDirectXDraw Line: 680 Message: DirectDraw Init - One or more parameters are incorrect."),
              std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[1].find("Message: Raw Sprite - Unknown error."), std::string::npos);
}

class Display : public ::testing::Test {
protected:
    void TearDown() override { SetDirectXDraw(nullptr); }
    IDirectXDraw display;
};

TEST_F(Display, InitPublishesTheRGB565PackingAndClearsTheSurfaces) {
    EXPECT_EQ(ClearBackBuffer(), DDERR_GENERIC) << "before a display object exists";
    ASSERT_EQ(display.Init(nullptr, 32, 16), DD_OK);
    SetDirectXDraw(&display);
    EXPECT_TRUE(display.IsInitialised());
    EXPECT_EQ(display.redMask, 0xF800);
    EXPECT_EQ(display.greenMask, 0x07E0);
    EXPECT_EQ(display.blueMask, 0x001F);
    EXPECT_EQ(display.redShift, 11);
    EXPECT_EQ(display.greenShift, 5);
    EXPECT_EQ(display.blueShift, 0);
    EXPECT_EQ(display.redLoss, 3);
    EXPECT_EQ(display.greenLoss, 2);
    EXPECT_EQ(display.blueLoss, 3);
    EXPECT_EQ(display.PackColor(255, 255, 255), 0xFFFF);
    EXPECT_EQ(display.PackColor(8, 4, 8), 0x0821);
    EXPECT_EQ(display.PackColor(0, 0, 0), 0x0000);
    EXPECT_EQ(display.PackColor(255, 0, 0), 0xF800);
    EXPECT_EQ(display.GetSurfaceDesc().dwSize, 136u);
    EXPECT_EQ(display.GetSurfaceDesc().dwFlags, 0x1007u);
    ASSERT_NE(display.GetBackBuffer(), nullptr);
    EXPECT_EQ(display.GetBackBuffer()->GetWidth(), 32);
    EXPECT_TRUE(display.GetPrimarySurface()->IsPrimary());

    DDSURFACEDESC2 d{};
    ASSERT_NE(display.LockBackBuffer(nullptr, &d, DDLOCK_WAIT), nullptr);
    static_cast<uint16_t*>(d.lpSurface)[5] = 0x1234;
    EXPECT_EQ(ClearBackBuffer(), DD_OK);
    EXPECT_EQ(static_cast<uint16_t*>(d.lpSurface)[5], 0);

    // The surfaces the rest of the program creates are RGB565 system-memory surfaces.
    DDSURFACEDESC2 want{};
    want.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    want.dwWidth = 3;
    want.dwHeight = 2;
    want.ddpfPixelFormat.dwRGBBitCount = 32;  // overwritten
    DDrawSurface* s = nullptr;
    ASSERT_EQ(display.CreateSurface(&want, &s), DD_OK);
    EXPECT_EQ(want.ddsCaps.dwCaps & 0x840u, 0x840u);
    EXPECT_EQ(want.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(display.BltToBackBuffer(s), DD_OK) << "stretched over the whole back buffer";
    s->Release();

    qyx::platform::HDC dc = nullptr;
    display.GetBackBufferDC(&dc);
    ASSERT_NE(dc, nullptr);
    display.ReleaseBackBufferDC(dc);
}

class RecordingPlatform : public IDisplayPlatform {
public:
    // Like the platform core, a start makes the frame buffer at the window's size.
    bool StartOnWindow(void*, int sw, int sh) override {
        if (!startOk) return false;
        ResizeFrameBuffer(sw, sh);
        return true;
    }
    std::string GetError() override { return "refused"; }
    void Stop() override { ++stops; }
    bool GetFrameBuffer(FrameBufferView& v) override {
        v.pixels = frame.data();
        v.width = w;
        v.height = h;
        v.pitch = w * 2;
        return true;
    }
    bool ResizeFrameBuffer(int nw, int nh) override {
        w = nw;
        h = nh;
        frame.assign(size_t(w) * h, 0);
        return true;
    }
    bool Present() override {
        ++presents;
        return true;
    }
    bool GetClientSize(void*, int& cw, int& ch) override {
        cw = 16;
        ch = 8;
        return true;
    }
    bool IsMinimised(void*) override { return minimised; }
    void GetScreenSize(int& sw, int& sh) override {
        sw = 1024;
        sh = 768;
    }
    void Trace(const std::string& line) override { traces.push_back(line); }

    bool startOk = true, minimised = false;
    int stops = 0, presents = 0, w = 0, h = 0;
    std::vector<uint16_t> frame;
    std::vector<std::string> traces;
};

TEST_F(Display, FlipPresentsTheBackBufferUnlessTheWindowIsMinimised) {
    RecordingPlatform platform;
    SetDisplayPlatform(&platform);
    int window = 0;
    {
        IDirectXDraw shown;
        ASSERT_EQ(shown.Init(&window, 16, 8), DD_OK);
        ASSERT_EQ(platform.traces.size(), 1u);
        EXPECT_EQ(platform.traces[0], "SetCooperativeLevel: starting SDL3 on client window 16x8");
        SetDirectXDraw(&shown);
        DDSURFACEDESC2 d{};
        shown.LockBackBuffer(nullptr, &d, 0);
        static_cast<uint16_t*>(d.lpSurface)[17] = 0xABCD;
        FlipBackBuffer();
        EXPECT_EQ(platform.presents, 1);
        EXPECT_EQ(platform.frame[17], 0xABCD);
        platform.minimised = true;
        g_pfnFlipBackBuffer();
        EXPECT_EQ(platform.presents, 1);
        SetDirectXDraw(nullptr);
    }
    EXPECT_EQ(platform.stops, 1) << "releasing the display object stops the platform";

    platform.startOk = false;
    IDirectXDraw refused;
    EXPECT_EQ(refused.Init(&window, 16, 8), DDERR_GENERIC);
    EXPECT_EQ(platform.traces.back(), "SDL3 start FAILED: refused");
    SetDisplayPlatform(nullptr);
}

// Counts the frame-buffer reads of a present that overlap a resize.
class OverlapPlatform : public RecordingPlatform {
public:
    bool GetFrameBuffer(FrameBufferView& v) override {
        if (resizing.load()) overlaps.fetch_add(1);
        return RecordingPlatform::GetFrameBuffer(v);
    }
    bool ResizeFrameBuffer(int nw, int nh) override {
        resizing = true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        const bool ok = RecordingPlatform::ResizeFrameBuffer(nw, nh);
        resizing = false;
        return ok;
    }
    bool Present() override {
        if (resizing.load()) overlaps.fetch_add(1);
        return RecordingPlatform::Present();
    }
    std::atomic<bool> resizing{false};
    std::atomic<int> overlaps{0};
};

// A display object made while another one presents frames: its start resizes the frame buffer
// only while no present copies into it.
TEST_F(Display, InitResizesTheFrameBufferOnlyWhileNoPresentReadsIt) {
    OverlapPlatform platform;
    SetDisplayPlatform(&platform);
    int window = 0;
    IDirectXDraw shown;
    ASSERT_EQ(shown.Init(&window, 16, 8), DD_OK);
    SetDirectXDraw(&shown);
    std::atomic<bool> stop{false};
    std::thread presenter([&] {
        while (!stop.load()) FlipBackBuffer();
    });
    for (int i = 0; i < 40; ++i) {
        IDirectXDraw other;
        ASSERT_EQ(other.Init(nullptr, 20 + i % 3, 10), DD_OK);
        other.Release();
    }
    stop = true;
    presenter.join();
    SetDirectXDraw(nullptr);
    EXPECT_EQ(platform.overlaps.load(), 0);
    EXPECT_GT(platform.presents, 0);
    shown.Release();
    SetDisplayPlatform(nullptr);
}

HRESULT CreateOutOfMemory(const void*, DDraw**, const void*, void*) { return DDERR_OUTOFMEMORY; }
HRESULT CreateThrows(const void*, DDraw**, const void*, void*) { throw std::bad_alloc(); }

// Start-up records the text GetInitFailureText names as the exit error: 396 when the
// DirectDraw-style object cannot be created, 154 for every other failure.
TEST_F(Display, InitNamesTheTextOfItsFailure) {
    RecordingPlatform platform;
    SetDisplayPlatform(&platform);
    int window = 0;
    struct Case {
        const char* what;
        IDirectXDraw::DirectDrawCreateFn create;
        bool platformStarts;
        HRESULT result;
        int text;
    };
    const Case cases[] = {
        {"creation answers an error", &CreateOutOfMemory, true, DDERR_OUTOFMEMORY, 396},
        {"creation throws", &CreateThrows, true, DDERR_GENERIC, 154},
        {"the platform refuses to start", nullptr, false, DDERR_GENERIC, 154},
        {"success", nullptr, true, DD_OK, 0},
    };
    for (const Case& c : cases) {
        IDirectXDraw::SetDirectDrawCreate(c.create);
        platform.startOk = c.platformStarts;
        IDirectXDraw display;
        EXPECT_EQ(display.Init(&window, 16, 8), c.result) << c.what;
        EXPECT_EQ(display.GetInitFailureText(), c.text) << c.what;
        EXPECT_EQ(display.IsInitialised(), c.result == DD_OK) << c.what;
    }
    IDirectXDraw::SetDirectDrawCreate(nullptr);
    SetDisplayPlatform(nullptr);
}

TEST(DisplayDeathTest, ReleaseWithAnotherGameWindowOpenEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IDirectXDraw d;
            d.Init(nullptr, 8, 8);
            IDirectXDraw::SetAnotherClientCheck([] { return true; });
            d.Release();
        },
        ::testing::ExitedWithCode(666 & 0xFF), "");  // exit statuses are 8 bits here
}

}  // namespace
