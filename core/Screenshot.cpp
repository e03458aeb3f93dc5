#include "core/Screenshot.h"

#include <jpeglib.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/BinaryFile.h"
#include "core/DebugLog.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"

namespace {

std::atomic<ScreenshotClipboardHook> g_clipboardHook{nullptr};

bool Usable(const Rgb565Surface& s) {
    return s.pixels && s.width > 0 && s.height > 0 && s.width <= kMaxScreenshotSide && s.height <= kMaxScreenshotSide &&
           s.pitchBytes >= s.width * 2;
}

const uint8_t* Row(const Rgb565Surface& s, int y) {
    return static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * static_cast<size_t>(s.pitchBytes);
}

// 5- and 6-bit channel values widened to 8 bits.
struct Expand {
    uint8_t five[32];
    uint8_t six[64];
    Expand() {
        for (int i = 0; i < 32; ++i) five[i] = static_cast<uint8_t>((i << 3) | (i >> 2));
        for (int i = 0; i < 64; ++i) six[i] = static_cast<uint8_t>((i << 2) | (i >> 4));
    }
};
const Expand kExpand;

bool WriteBmp(const Rgb565Surface& s, std::FILE* f) {
    const uint32_t stride = (static_cast<uint32_t>(s.width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(s.height);
    std::vector<uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    AppendLE32(head, 14 + 40 + imageSize);
    AppendLE32(head, 0);
    AppendLE32(head, 14 + 40);
    AppendLE32(head, 40);
    AppendLE32(head, static_cast<uint32_t>(s.width));
    AppendLE32(head, static_cast<uint32_t>(s.height));  // positive: bottom-up rows
    AppendLE16(head, 1);
    AppendLE16(head, 24);
    AppendLE32(head, 0);  // uncompressed
    AppendLE32(head, imageSize);
    AppendLE32(head, 2835);  // 72 dpi
    AppendLE32(head, 2835);
    AppendLE32(head, 0);
    AppendLE32(head, 0);
    if (std::fwrite(head.data(), 1, head.size(), f) != head.size()) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * 3), bgr(stride, 0);
    for (int y = s.height - 1; y >= 0; --y) {
        Rgb565RowToRgb888(Row(s, y), s.width, rgb.data());
        for (int x = 0; x < s.width; ++x) {
            bgr[x * 3 + 0] = rgb[x * 3 + 2];
            bgr[x * 3 + 1] = rgb[x * 3 + 1];
            bgr[x * 3 + 2] = rgb[x * 3 + 0];
        }
        if (std::fwrite(bgr.data(), 1, stride, f) != stride) return false;
    }
    return true;
}

bool WritePng(const Rgb565Surface& s, std::FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    // A fast level: screenshots are taken between frames.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        Rgb565RowToRgb888(Row(s, y), s.width, rgb.data());
        png_write_row(png, rgb.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    DEBUG_LOG("screenshot: JPEG error: %s", text);
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

int JpegQuality(float q) {
    if (std::isnan(q)) return 90;
    if (q < 1.0f) return 1;
    if (q > 100.0f) return 100;
    return static_cast<int>(std::lround(q));
}

bool WriteJpeg(const Rgb565Surface& s, std::FILE* f, float quality) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(s.width);
    cinfo.image_height = static_cast<JDIMENSION>(s.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    const int q = JpegQuality(quality);
    jpeg_set_quality(&cinfo, q, TRUE);
    if (q >= 90) {
        // Full-resolution colour at high quality: interface text keeps its coloured edges.
        for (int c = 0; c < cinfo.num_components; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < s.height; ++y) {
        Rgb565RowToRgb888(Row(s, y), s.width, rgb.data());
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Writes the TIFF through the open descriptor `fd` (named `name`), which it closes.
bool WriteTiff(const Rgb565Surface& s, int fd, const std::string& name) {
    TIFF* tif = TIFFFdOpen(fd, name.c_str(), "w");
    if (!tif) {
        ::close(fd);
        return false;
    }
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(s.width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(s.height)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * 3);
    for (int y = 0; ok && y < s.height; ++y) {
        Rgb565RowToRgb888(Row(s, y), s.width, rgb.data());
        ok = TIFFWriteScanline(tif, rgb.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// Writes the picture into a new file of a name of its own beside `path` ("<path>.XXXXXX",
// mkostemp: O_CREAT | O_EXCL), never an existing file or whatever a link or a FIFO put at a fixed
// name leads to; its name in `tmp`. False (nothing left) when it could not be written.
bool WriteScreenshotTemporary(const Rgb565Surface& surface, int format, float jpegQuality, const std::string& path,
                              std::string& tmp) {
    if (!Usable(surface)) return false;
    tmp = path + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    if (format == kScreenshotTiff) {
        ok = WriteTiff(surface, fd, tmp) && ok;
    } else if (std::FILE* f = ::fdopen(fd, "wb")) {
        switch (format) {
            case kScreenshotBmp: ok = WriteBmp(surface, f) && ok; break;
            case kScreenshotJpeg: ok = WriteJpeg(surface, f, jpegQuality) && ok; break;
            default: ok = WritePng(surface, f) && ok; break;
        }
        ok = (std::fclose(f) == 0) && ok;
    } else {
        ::close(fd);
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// Gives the written temporary `tmp` the name `path` unless something has that name: 0 when it
// took it (the temporary is gone), EEXIST when the name was taken, another error number when it
// could not be given (the temporary stays).
int ClaimName(const std::string& tmp, const std::string& path) {
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    // A file system without the flag: the name is claimed by making it exclusively, then the
    // picture replaces the empty file that is now ours.
    const int placeholder = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (placeholder < 0) return errno;
    ::close(placeholder);
    if (std::rename(tmp.c_str(), path.c_str()) == 0) return 0;
    const int renameError = errno;
    ::unlink(path.c_str());
    return renameError == EEXIST ? EIO : renameError;
}

}  // namespace

void Rgb565RowToRgb888(const uint8_t* src, int width, uint8_t* rgb) {
    for (int x = 0; x < width; ++x) {
        const uint16_t v = static_cast<uint16_t>(src[2 * x] | (src[2 * x + 1] << 8));
        rgb[3 * x + 0] = kExpand.five[v >> 11];
        rgb[3 * x + 1] = kExpand.six[(v >> 5) & 63];
        rgb[3 * x + 2] = kExpand.five[v & 31];
    }
}

void SetScreenshotClipboardHook(ScreenshotClipboardHook hook) { g_clipboardHook.store(hook); }

const char* ScreenshotExtension(int format) {
    switch (format) {
        case kScreenshotBmp: return "bmp";
        case kScreenshotJpeg: return "jpg";
        case kScreenshotTiff: return "tif";
        default: return "png";
    }
}

std::vector<uint8_t> EncodeScreenshotPng(const Rgb565Surface& surface) {
    if (!Usable(surface)) return {};
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    if (!f) return {};
    const bool ok = WritePng(surface, f);
    const bool closed = std::fclose(f) == 0;
    std::vector<uint8_t> out;
    if (ok && closed && buffer) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

bool WriteScreenshotFile(const Rgb565Surface& surface, int format, float jpegQuality, const std::string& path) {
    std::string tmp;
    if (!WriteScreenshotTemporary(surface, format, jpegQuality, path, tmp)) return false;
    if (std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    ::unlink(tmp.c_str());
    return false;
}

std::string TakeScreenshot(const ScreenshotOptions& options, int format, float jpegQuality,
                           const Rgb565Surface& surface, const std::string& folder, std::time_t when) {
    if (!Usable(surface)) {
        DEBUG_LOG("screenshot: unusable surface %dx%d pitch %d", surface.width, surface.height, surface.pitchBytes);
        return {};
    }
    if (ScreenshotClipboardHook hook = g_clipboardHook.load()) hook(surface);
    if (!MakeDirectories(folder)) {
        DEBUG_LOG("screenshot: cannot create %s", folder.c_str());
        return {};
    }
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local) == 0) std::snprintf(stamp, sizeof stamp, "shot");
    const char* ext = ScreenshotExtension(format);
    const std::string first = FormatString("%s/%s.%s", folder.c_str(), stamp, ext);
    std::string tmp;
    if (!WriteScreenshotTemporary(surface, format, jpegQuality, first, tmp)) {
        DEBUG_LOG("screenshot: cannot write %s", first.c_str());
        return {};
    }
    // The written picture takes the first free name of the second. Each name is claimed in one
    // step that fails when the name exists (another client of the player may take a shot in the
    // same second), never looked at first and taken afterwards.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = n == 1 ? first : FormatString("%s/%s_%d.%s", folder.c_str(), stamp, n, ext);
        const int claimed = ClaimName(tmp, path);
        if (claimed == 0) return path;
        if (claimed != EEXIST) {
            DEBUG_LOG("screenshot: cannot write %s: %s", path.c_str(), std::strerror(claimed));
            break;
        }
    }
    ::unlink(tmp.c_str());
    return {};
}

std::string TakeScreenshot(const ScreenshotOptions& options, int format, float jpegQuality,
                           const Rgb565Surface& surface, const std::string& folder) {
    return TakeScreenshot(options, format, jpegQuality, surface, folder, std::time(nullptr));
}

std::string TakeScreenshot(const ScreenshotOptions& options, int format, float jpegQuality,
                           const Rgb565Surface& surface) {
    return TakeScreenshot(options, format, jpegQuality, surface, UserSettings::Instance().GetScreenshotFolder());
}
