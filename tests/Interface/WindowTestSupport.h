// What the window tests share: message bytes written as big-endian fields, a packet over given
// bytes, the text a control shows, sprites of a given size, and whether a label draws its text as
// it comes.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Network/VRKPacket.h"
#include "display/DDrawTypes.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/display/RecordingTextDevice.h"
#include "ui/StaticTextUI.h"

// The fields' bytes, each a value and its size in bytes, high byte first.
inline std::vector<uint8_t> BigEndian(std::initializer_list<std::pair<uint64_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

// A message's fields after its id, as the dispatcher hands them over.
inline VRKPacket PacketOf(const std::vector<uint8_t>& bytes) { return VRKPacket(bytes.data(), bytes.size()); }

// What a text control shows ("" before its first text).
inline std::string ShownText(StaticTextUI& text) { return text.GetLabel() ? text.GetLabel()->GetText() : ""; }

// A sprite of a size and no pixels, for the cells and icons the windows measure.
class SizedSprite : public CV2Sprite {
public:
    explicit SizedSprite(uint16_t w = 26, uint16_t h = 26) : w_(w), h_(h) {}
    uint16_t GetWidth() const override { return w_; }
    uint16_t GetHeight() const override { return h_; }

private:
    uint16_t w_, h_;
};

// A loaded sprite of a size, every pixel white (colour 1), with magenta (255) as its colour key.
class SolidSprite {
public:
    SolidSprite(uint16_t w, uint16_t h) : image_(size_t(w) * h, 1), palette_(768, 0) {
        palette_[3] = palette_[4] = palette_[5] = 255;
        palette_[765] = 255, palette_[767] = 255;  // 255: magenta, the colour key
        ok = sprite.LoadSpriteData(image_.data(), palette_.data(), w, h, 1) == DD_OK;
    }
    CV2Sprite sprite;
    bool ok = false;

private:
    std::vector<uint8_t> image_, palette_;
};

// With every character 7 pixels wide, a label that reads colour tags measures them as nothing;
// one that draws its text as it comes measures every character.
inline bool DrawsTextAsItComes(TextLabel* label) {
    RecordingTextDevice device;
    return label && label->GetTextWidth("[:red:]ab") == 7 * 9;
}
