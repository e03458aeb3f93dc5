// Screenshots: an RGB565 surface written as BMP (by hand), PNG, JPEG (with a quality) or TIFF into
// the screenshot folder, named "%Y%m%d_%H%M%S.<ext>" (local time; "_2", "_3"... when taken twice in
// one second, also by two processes: each name is claimed in one step that fails when it exists,
// and a shot never replaces another). Before the file is written the surface is offered to the clipboard hook, which the
// program sets (app/wiring/Screenshot.cpp: a PNG on the system clipboard); nothing until then.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Pixels are 16-bit little-endian RGB565 (5 red, 6 green, 5 blue bits); rows are pitchBytes apart.
struct Rgb565Surface {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchBytes = 0;
};

struct ScreenshotOptions {};

enum ScreenshotFormat : int { kScreenshotBmp = 0, kScreenshotPng = 1, kScreenshotJpeg = 2, kScreenshotTiff = 3 };

constexpr int kMaxScreenshotSide = 16384;

using ScreenshotClipboardHook = void (*)(const Rgb565Surface& surface);
void SetScreenshotClipboardHook(ScreenshotClipboardHook hook);

// "bmp", "jpg", "tif", and "png" for any other format.
const char* ScreenshotExtension(int format);

// Offers the surface to the clipboard hook and writes it into folder (created when missing).
// Returns the file's path, or "" when the surface is not usable or the file could not be written
// (logged).
std::string TakeScreenshot(const ScreenshotOptions& options, int format, float jpegQuality,
                           const Rgb565Surface& surface, const std::string& folder, std::time_t when);
std::string TakeScreenshot(const ScreenshotOptions& options, int format, float jpegQuality,
                           const Rgb565Surface& surface, const std::string& folder);
// Into the user's "Screenshot" folder (UserSettings), now.
std::string TakeScreenshot(const ScreenshotOptions& options, int format, float jpegQuality,
                           const Rgb565Surface& surface);

// The surface as the bytes of a PNG file (as WriteScreenshotFile writes it); empty when the surface
// is not usable.
std::vector<uint8_t> EncodeScreenshotPng(const Rgb565Surface& surface);

// Writes the surface to path in the format (through a temporary file renamed at the end).
bool WriteScreenshotFile(const Rgb565Surface& surface, int format, float jpegQuality, const std::string& path);

// One row of RGB565 pixels to 8-bit R, G, B triples (each channel widened by repeating its top bits).
void Rgb565RowToRgb888(const uint8_t* src, int width, uint8_t* rgb);
