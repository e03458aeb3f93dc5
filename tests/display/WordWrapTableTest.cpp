// The lines of ordinary chat, talk and page texts in every wrap mode, compared line by line with a
// recorded table (data/word-wrap-lines.txt). The measure gives each character a width of its own
// (3 to 9 pixels, the bytes a font lacks none), as a proportional font does. With
// MORVANE_WRITE_WRAP_TABLE=<file> the test writes the table it computes there instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "tests/display/RecordedTextTable.h"

namespace {

std::string WrapTablePlayer(const std::string& text) { return EncodeMixedText(MixedText{{text, true}}); }

std::vector<std::string> WrapTableTexts() {
    return {
        // Chat lines: the time in quotes, senders, colours, players' words drawn as typed.
        "[\"08:15:02 PM\"]Ann: hello there, how are you doing today? The market opens at noon.",
        "[:red:]Warning:[/] the gate closes at [:#00FF00:]nightfall[/], hurry back to town before then.",
        "[:yellow:][Guild][/] Bob: anyone up for the crypt? need a healer and two more swords",
        "[\"23:59:59\"]" + WrapTablePlayer("Eve: look at [:red:]this[/] and that <> not a break"),
        "[:gray:]" + WrapTablePlayer("Zed") + ":[/] " +
            WrapTablePlayer("averyveryverylongwordwithoutanyspaceatalltocut"),
        WrapTablePlayer("[brackets]inside[words]and[more]brackets[and]more[stuff]here[ok]"),
        "Visit http://example.com/a/very/long/path/that/needs/cutting/into/pieces/index.html today",
        "[:blue:]averyveryverylong[:red:]colouredword[/]thatgoesonandon[/]andon and done",
        "[:green:]unfinished [: tag and [/] stray closers [/] [/] and [:a:] tiny",
        "a[::]b[::]c [:x:]d[/]e[/]f[/] [/]x[:",
        // Talk texts: keywords in quotes, forced breaks.
        "Welcome, traveller! Say \"quest\" to ask about work, or \"trade\" to see my wares.<>Mind the wolves.",
        "I have <>  <> many things to say, \"friend\", [:orange:]but[/] little time.<><>Farewell.",
        // Page texts: paragraphs of a book.
        "Chapter one. In the beginning there was the river, and the river ran through the valley "
        "where the old mill stood. Nobody remembers who built it.<>Chapter two. The miller's "
        "daughter, [:purple:]Ilse[/], kept the ledgers in a chest of oak bound with iron.",
        "supercalifragilisticexpialidocious antidisestablishmentarianism "
        "pneumonoultramicroscopicsilicovolcanoconiosis",
    };
}

std::string EscapeWrapLine(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else
            out += char(c);
    }
    return out;
}

// Every text in every mode at several limits, one block per case: a header line and its lines.
std::string ComputeWrapTable() {
    ProportionalTableDevice device;
    TextFont font;
    auto slot = reinterpret_cast<qyx::platform::HFONT>(0x99);
    std::ostringstream out;
    const std::vector<std::string> texts = WrapTableTexts();
    const int32_t widths[] = {40, 90, 160, 300};
    const int32_t lengths[] = {6, 13, 30};
    for (size_t t = 0; t < texts.size(); ++t) {
        for (int mode = 0; mode < 4; ++mode) {  // tags, literal, mixed, breaks not parsed
            for (int single = 0; single < 2; ++single) {
                for (int indent = 0; indent < 2; ++indent) {
                    if (single && indent) continue;
                    for (int how = 0; how < 3; ++how) {  // by font, by slot, by length
                        const auto& limits = how == 2 ? std::vector<int32_t>(std::begin(lengths), std::end(lengths))
                                                      : std::vector<int32_t>(std::begin(widths), std::end(widths));
                        for (int32_t limit : limits) {
                            WordWrap wrap;
                            wrap.SetLiteral(mode == 1);
                            wrap.SetMixed(mode == 2);
                            wrap.SetParseLineBreaks(mode != 3);
                            wrap.SetSingleLine(single != 0);
                            wrap.AddText(texts[t]);
                            if (how == 0)
                                wrap.WrapToWidth(limit, &font, indent != 0);
                            else if (how == 1)
                                wrap.WrapToWidthForFont(limit, &slot, indent != 0);
                            else
                                wrap.WrapToLength(limit, indent != 0);
                            out << "# text " << t << " mode " << mode << " single " << single << " indent " << indent
                                << " how " << how << " limit " << limit << "\n";
                            for (const std::string& line : wrap.GetLines()) out << "|" << EscapeWrapLine(line) << "\n";
                        }
                    }
                }
            }
        }
    }
    return out.str();
}

TEST(WordWrapTable, OrdinaryTextsWrapAsRecorded) {
    ExpectRecordedTable(ComputeWrapTable(), "MORVANE_WRITE_WRAP_TABLE", "tests/display/data/word-wrap-lines.txt");
}

}  // namespace
