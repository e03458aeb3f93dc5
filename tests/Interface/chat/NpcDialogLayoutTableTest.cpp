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
#include "tests/display/RecordedTextTable.h"

namespace {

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
    ProportionalTableDevice device;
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

TEST(NpcDialogLayoutTable, OrdinaryTalkLaysOutAsRecorded) {
    ExpectRecordedTable(ComputeTalkTable(), "MORVANE_WRITE_TALK_TABLE", "tests/Interface/chat/data/talk-lines.txt");
}

}  // namespace
