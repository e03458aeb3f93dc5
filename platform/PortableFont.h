// The portable font engine: Windows face names and LOGFONTA heights become open SDL_ttf fonts at
// the right pixel size; Windows-1252 text is measured and drawn into RGB565 pixels. Installed
// fonts are found by file name in the font folders (Windows-style folders when WINDIR or
// LOCALAPPDATA are set, then every folder fontconfig knows), through a table of common faces and a
// list of fall-backs; font files added at run time are filed under the family name they declare.
//
// Locking: FontEngineMutex() serialises every SDL_ttf call of the program. The text calls
// (PortableText.h) take it inside their own TextStateMutex, never the other way round.
#pragma once
#include <SDL3_ttf/SDL_ttf.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qyx::platform {

class PortableFont {
public:
    PortableFont(TTF_Font* font, std::string path, int32_t height, int32_t ascent, bool antialiased, int32_t yOffset)
        : font_(font),
          path_(std::move(path)),
          height_(height),
          ascent_(ascent),
          antialiased_(antialiased),
          yOffset_(yOffset) {}
    PortableFont(const PortableFont&) = delete;
    PortableFont& operator=(const PortableFont&) = delete;

    // The cell height in pixels.
    int32_t GetHeight() const { return height_; }
    // The width of a Windows-1252 text: the sum of the glyph advances (no kerning).
    int32_t GetTextWidth(std::string_view text) const;
    // Draws a Windows-1252 text with its cell's top-left corner at (x, y) into RGB565 pixels of
    // `pitch` bytes per row, clipping every pixel to width x height. `colour` is RGB565.
    void DrawText(std::string_view text, uint16_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t x,
                  int32_t y, uint16_t colour) const;

    const std::string& GetPath() const { return path_; }
    int32_t GetAscent() const { return ascent_; }
    int32_t GetYOffset() const { return yOffset_; }
    bool IsAntialiased() const { return antialiased_; }
    TTF_Font* GetTtfFont() const { return font_; }

private:
    friend void DestroyPortableFont(PortableFont* font);
    TTF_Font* font_;
    std::string path_;
    int32_t height_;
    int32_t ascent_;
    bool antialiased_;
    int32_t yOffset_;
};

struct FontCandidate {
    std::string path;
    bool syntheticBold = false;
    bool operator==(const FontCandidate&) const = default;
};

std::mutex& FontEngineMutex();

// Opens a face. `height` is a LOGFONTA height: positive the cell height, negative the character
// height, 0 the default (16). `averageWidth` is a LOGFONTA width: 0 keeps the face's own
// proportions; otherwise the glyphs are scaled across until the face's average character width
// (its OS/2 table's) is that many pixels. None (null) when no candidate opens ("text: no font for
// '%s'").
PortableFont* OpenPortableFont(const std::string& face, int32_t height, bool bold, bool antialiased,
                               int32_t averageWidth = 0);
void DestroyPortableFont(PortableFont* font);

// Files a font file under the family name it declares. False when it cannot be found or opened or
// has no family name.
bool RegisterFontFile(const std::string& file);
// Removes the file from every family.
void UnregisterFontFile(const std::string& file);
// The families that registered files give (at least one file each), each once, named as the
// family's first file names it.
std::vector<std::string> RegisteredFontFamilies();

// The ordered candidates for a face: a path, the registered files, the table of common faces, then
// the fall-backs. Duplicates stay; the first that opens wins.
std::vector<FontCandidate> FindFontFiles(const std::string& face, bool bold);
// The indexed path of a lower-case file name such as "dejavusans.ttf", or "".
std::string FindSystemFontFile(const std::string& fileName);
// Replaces the font folders (none: back to the default list) and forgets the index. Tests.
void SetFontDirectoriesOverride(std::optional<std::vector<std::string>> folders);

// A copy with A-Z lowered; every other byte unchanged.
std::string ToLowerString(std::string_view text);

// One antialiased RGB565 pixel: `colour` over `dst` with coverage `alpha` (0-255), each channel
// rounded on its own.
inline uint16_t BlendRgb565(uint16_t dst, uint16_t colour, uint32_t alpha) {
    if (alpha >= 255) return colour;
    if (alpha == 0) return dst;
    const uint32_t inv = 255 - alpha;
    const uint32_t r = (((dst >> 11) & 0x1F) * inv + ((colour >> 11) & 0x1F) * alpha + 127) / 255;
    const uint32_t g = (((dst >> 5) & 0x3F) * inv + ((colour >> 5) & 0x3F) * alpha + 127) / 255;
    const uint32_t b = ((dst & 0x1F) * inv + (colour & 0x1F) * alpha + 127) / 255;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

}  // namespace qyx::platform
