// The pieces of the tests that hold a layout to a table recorded from an earlier build: a measure
// that gives each character a width of its own (3 to 9 pixels, none for the bytes a font lacks), as
// a proportional font does, and the line-by-line comparison with the recorded table.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/TextDevice.h"
#include "tests/TestPaths.h"

// The active text device while it lives.
class ProportionalTableDevice : public TextDevice {
public:
    ProportionalTableDevice() { SetActiveTextDevice(this); }
    ~ProportionalTableDevice() override { SetActiveTextDevice(nullptr); }
    static int32_t Advance(unsigned char c) {
        if (c == 0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return 0;
        return 3 + c % 7;
    }
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return nullptr; }
    COLORREF SetTextColor(HDC, COLORREF) override { return 0; }
    COLORREF SetBkColor(HDC, COLORREF) override { return 0; }
    int SetBkMode(HDC, int) override { return 0; }
    BOOL TextOut(HDC, int32_t, int32_t, const char*, int32_t) override { return 1; }
    BOOL GetTextExtentPoint32(HDC, const char* text, int32_t count, SIZE* size) override {
        int32_t width = 0;
        for (int32_t i = 0; i < count; ++i) width += Advance(static_cast<unsigned char>(text[i]));
        size->cx = width;
        size->cy = 12;
        return 1;
    }
};

// Compares `table` line by line with the recorded one (`recorded`, below the source folder), naming
// the case (its last line starting with "#") of the first line that differs. With the environment
// variable `writeTo` set to a file, the table is written there instead and the test is skipped.
inline void ExpectRecordedTable(const std::string& table, const char* writeTo, const std::string& recorded) {
    if (const char* path = std::getenv(writeTo)) {
        std::ofstream(path) << table;
        GTEST_SKIP() << "table written to " << path;
    }
    std::ifstream in(std::string(morvane_test::SourceDir()) + "/" + recorded);
    ASSERT_TRUE(in) << "the recorded table";
    std::stringstream text;
    text << in.rdbuf();
    const auto split = [](const std::string& s) {
        std::vector<std::string> lines;
        std::istringstream lineIn(s);
        for (std::string line; std::getline(lineIn, line);) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> want = split(text.str()), got = split(table);
    std::string header;
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<none>", g = i < got.size() ? got[i] : "<none>";
        if (!w.empty() && w[0] == '#') header = w;
        ASSERT_EQ(g, w) << "line " << i + 1 << " of the table, in the case " << header;
    }
}
