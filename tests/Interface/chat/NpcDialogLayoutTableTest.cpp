// The lines of ordinary talk texts in the NPC box, glyph by glyph with their colours and links,
// compared with a recorded table (data/talk-lines.txt). The measure gives each character a width
// of its own (3 to 9 pixels, none for the bytes a font lacks), as a proportional font does. With
// MORVANE_WRITE_TALK_TABLE=<file> the test writes the table it computes there instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Interface/chat/NpcDialogBox.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "tests/TestPaths.h"

namespace {

class TalkTableDevice : public TextDevice {
public:
    TalkTableDevice() { SetActiveTextDevice(this); }
    ~TalkTableDevice() override { SetActiveTextDevice(nullptr); }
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

std::vector<std::string> TalkTableTexts() {
    return {
        "Welcome, traveller! Say \"quest\" to ask about work, or \"trade\" to see my wares.<>Mind the wolves.",
        "I have <>  <> many things to say, \"friend\", [:orange:]but[/] little time.<><>Farewell.",
        "{The old man looks at you.} \"Ah, the [:red:]ring[/]!\" he says. \"Bring it to the \"tower\" "
        "before the moon is full, and ask for \"Ilse\".\"",
        "Supercalifragilisticexpialidociousantidisestablishmentarianism is not a word I use often.",
        "[:#80FF80:]Green [:yellow:]and yellow[/] back to green[/] and plain. {aside} \"yes\" \"no\"",
        "A player wrote: " + EncodeMixedText(MixedText{{"x[:#00ff00:]y \"q\" {z}<>[/] and more words here", true}}),
        "Tabs\tand  double  spaces, and a very long line with many short words to wrap across several lines.",
    };
}

std::string DescribeTalkGlyph(const DialogGlyph& g) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02X/%06X/%d ", static_cast<unsigned char>(g.character), g.colour, g.link);
    return buf;
}

std::string ComputeTalkTable() {
    TalkTableDevice device;
    std::ostringstream out;
    const std::vector<std::string> texts = TalkTableTexts();
    for (size_t t = 0; t < texts.size(); ++t) {
        for (int32_t width : {30, 80, 150, 350}) {
            for (int keywords = 0; keywords < 2; ++keywords) {
                std::vector<DialogKeywordLink> links;
                const auto lines =
                    LayoutDialogLines(texts[t], nullptr, width, 0x123456, keywords != 0, 7, {"send"}, links);
                out << "# text " << t << " width " << width << " keywords " << keywords << " links " << links.size()
                    << "\n";
                for (const DialogLine& line : lines) {
                    out << "|";
                    for (const DialogGlyph& g : line) out << DescribeTalkGlyph(g);
                    out << "\n";
                }
            }
        }
    }
    return out.str();
}

std::vector<std::string> SplitTalkTable(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(NpcDialogLayoutTable, OrdinaryTalkLaysOutAsRecorded) {
    const std::string table = ComputeTalkTable();
    if (const char* path = std::getenv("MORVANE_WRITE_TALK_TABLE")) {
        std::ofstream(path) << table;
        GTEST_SKIP() << "table written to " << path;
    }
    std::ifstream in(std::string(morvane_test::SourceDir()) + "/tests/Interface/chat/data/talk-lines.txt");
    ASSERT_TRUE(in) << "the recorded table";
    std::stringstream recorded;
    recorded << in.rdbuf();
    const std::vector<std::string> want = SplitTalkTable(recorded.str()), got = SplitTalkTable(table);
    std::string header;
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<none>", g = i < got.size() ? got[i] : "<none>";
        if (!w.empty() && w[0] == '#') header = w;
        ASSERT_EQ(g, w) << "line " << i + 1 << " of the table, in the case " << header;
    }
}

}  // namespace
