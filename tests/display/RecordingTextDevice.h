// A text device for tests: every character is `charWidth` pixels wide and lines are `lineHeight`
// high (in any font), and every piece of drawn text is recorded with its colour and position.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "display/TextDevice.h"

struct DrawnPiece {
    uint32_t color;
    std::string text;
    int32_t x;
    int32_t y;
    int bkMode;
    bool operator==(const DrawnPiece&) const = default;
};

// (colour, text, x) of a piece, for tables that leave y and the background out.
struct Piece {
    uint32_t color;
    std::string text;
    int32_t x;
    bool operator==(const Piece&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "{0x" << std::hex << p.color << std::dec << ", \"" << p.text << "\", " << p.x << "}";
}
inline std::ostream& operator<<(std::ostream& os, const DrawnPiece& p) {
    return os << "{0x" << std::hex << p.color << std::dec << ", \"" << p.text << "\", " << p.x << ", " << p.y << ", bk "
              << p.bkMode << "}";
}

class RecordingTextDevice : public TextDevice {
public:
    int32_t charWidth = 7;
    int32_t lineHeight = 16;

    RecordingTextDevice() { SetActiveTextDevice(this); }
    ~RecordingTextDevice() override { SetActiveTextDevice(nullptr); }

    HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) override {
        std::lock_guard<std::mutex> lock(mutex_);
        HGDIOBJ previous = state_[dc].font;
        state_[dc].font = object;
        return previous;
    }
    COLORREF SetTextColor(HDC dc, COLORREF colour) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(state_[dc].color, colour);
    }
    COLORREF SetBkColor(HDC dc, COLORREF colour) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(state_[dc].bkColor, colour);
    }
    int SetBkMode(HDC dc, int mode) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(state_[dc].bkMode, mode);
    }
    BOOL TextOut(HDC dc, int32_t x, int32_t y, const char* text, int32_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        drawn.push_back({state_[dc].color, std::string(text, size_t(count)), x, y, state_[dc].bkMode});
        fonts.push_back(state_[dc].font);
        return 1;
    }
    BOOL GetTextExtentPoint32(HDC dc, const char* text, int32_t count, SIZE* size) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++measures;
        size->cx = charWidth * count;
        size->cy = lineHeight;
        return 1;
    }

    std::vector<Piece> Pieces() const {
        std::vector<Piece> out;
        for (const DrawnPiece& d : drawn) out.push_back({d.color, d.text, d.x});
        return out;
    }
    void Forget() {
        drawn.clear();
        fonts.clear();
        measures = 0;
    }

    std::vector<DrawnPiece> drawn;
    std::vector<HGDIOBJ> fonts;  // the font selected for each drawn piece
    long measures = 0;

private:
    struct State {
        HGDIOBJ font = nullptr;
        COLORREF color = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = 2;
    };
    std::mutex mutex_;
    std::map<HDC, State> state_;
};
