// The stand-in typeface: an open font file renamed to the game's family, so that the client's
// screens draw their labels with a face of the width their layouts assume.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/SystemFonts.h"
#include "display/TextFont.h"
#include "platform/PortableFont.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/FontFamily.h"
#include "SpriteTestSupport.h"

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint32_t Sum(const std::vector<uint8_t>& b) {
    uint32_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4; ++k) w = w << 8 | (i + k < b.size() ? b[i + k] : 0);
        sum += w;
    }
    return sum;
}
bool Contains(const std::vector<uint8_t>& hay, const std::string& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// A small sfnt: 'head', 'name' (family "Old Face", a copyright and a licence, Macintosh records)
// and an opaque 'glyf' table of 5 bytes.
std::vector<uint8_t> SmallFont() {
    std::vector<uint8_t> head(54, 0);
    head[0] = 0x00;
    head[1] = 0x01;
    head[12] = 0x5F;  // magic number 0x5F0F3CF5
    head[13] = 0x0F;
    head[14] = 0x3C;
    head[15] = 0xF5;
    const std::vector<std::pair<uint16_t, std::string>> names = {
        {0, "Copyright test"}, {1, "Old Face"}, {2, "Book"}, {4, "Old Face Book"}, {13, "Licence text"}};
    std::vector<uint8_t> name, storage;
    Put16(name, 0);
    Put16(name, uint32_t(names.size()));
    Put16(name, uint32_t(6 + names.size() * 12));
    for (const auto& [id, text] : names) {
        Put16(name, 1);
        Put16(name, 0);
        Put16(name, 0);
        Put16(name, id);
        Put16(name, uint32_t(text.size()));
        Put16(name, uint32_t(storage.size()));
        storage.insert(storage.end(), text.begin(), text.end());
    }
    name.insert(name.end(), storage.begin(), storage.end());
    const std::vector<uint8_t> glyf = {'G', 'L', 'Y', 'P', 'H'};
    struct T {
        const char* tag;
        const std::vector<uint8_t>* data;
    };
    const T tables[] = {{"glyf", &glyf}, {"head", &head}, {"name", &name}};
    std::vector<uint8_t> out;
    Put32(out, 0x00010000);
    Put16(out, 3);
    Put16(out, 32);
    Put16(out, 1);
    Put16(out, 16);
    size_t offset = 12 + 3 * 16;
    std::vector<uint8_t> body;
    for (const T& t : tables) {
        out.insert(out.end(), t.tag, t.tag + 4);
        Put32(out, 0);
        Put32(out, uint32_t(offset + body.size()));
        Put32(out, uint32_t(t.data->size()));
        body.insert(body.end(), t.data->begin(), t.data->end());
        body.resize((body.size() + 3) & ~size_t{3}, 0);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(DemoTypeface, RenamesTheFamilyAndKeepsEverythingElse) {
    const std::vector<uint8_t> font = SmallFont();
    ASSERT_EQ(demodata::DeclaredFamilyName(font), "Old Face");
    std::string error;
    const auto renamed = demodata::WithFamilyName(font, "QYX BrackwellV2", error);
    ASSERT_TRUE(renamed) << error;
    EXPECT_EQ(demodata::DeclaredFamilyName(*renamed), "QYX BrackwellV2");
    EXPECT_TRUE(Contains(*renamed, "Copyright test"));
    EXPECT_TRUE(Contains(*renamed, "Licence text"));
    EXPECT_TRUE(Contains(*renamed, "GLYPH"));
    EXPECT_FALSE(Contains(*renamed, "Old Face"));
    // Every table on a 4-byte boundary with its checksum, and the whole file summing to the magic
    // number through head's adjustment.
    const size_t count = size_t((*renamed)[4]) << 8 | (*renamed)[5];
    ASSERT_EQ(count, 3u);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 12 + i * 16;
        const uint32_t offset = Get32(*renamed, entry + 8), length = Get32(*renamed, entry + 12);
        EXPECT_EQ(offset % 4, 0u);
        ASSERT_LE(size_t(offset) + length, renamed->size());
        std::vector<uint8_t> table(renamed->begin() + offset, renamed->begin() + offset + length);
        if (Get32(*renamed, entry) == 0x68656164) table[8] = table[9] = table[10] = table[11] = 0;
        EXPECT_EQ(Sum(table), Get32(*renamed, entry + 4)) << "table " << i;
    }
    EXPECT_EQ(Sum(*renamed), 0xB1B0AFBAu);
    // Renaming again gives the same file.
    const auto again = demodata::WithFamilyName(*renamed, "QYX BrackwellV2", error);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *renamed);
}

TEST(DemoTypeface, RefusesWhatIsNotAWholeFont) {
    const std::vector<uint8_t> good = SmallFont();
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = good;
        std::copy(bytes.begin(), bytes.end(), f.begin() + long(at));
        return f;
    };
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"cut inside the directory", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut inside a table", std::vector<uint8_t>(good.begin(), good.end() - 20)},
        {"not a font", with(0, {'P', 'K', 3, 4})},
        {"no tables", with(4, {0, 0})},
        {"a table past the end", with(12 + 8, {0x7F, 0xFF, 0xFF, 0xF0})},
        {"a table twice", with(12 + 16, {'g', 'l', 'y', 'f'})},
        {"no naming table", with(12 + 32, {'n', 'a', 'm', 'x'})},
        {"a name past its table", with(60 + 8 + 56 + 6 + 10, {0x7F, 0x00})},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(demodata::WithFamilyName(bytes, "QYX BrackwellV2", error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    std::string error;
    EXPECT_FALSE(demodata::WithFamilyName(good, "", error));
    EXPECT_FALSE(demodata::WithFamilyName(good, "Line\nbreak", error));
}

class DemoTypefaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat st {};
        if (::stat(demodata::kStandInTypeface, &st) != 0)
            GTEST_SKIP() << demodata::kStandInTypeface << " is missing (Debian package fonts-dejavu-extra)";
    }
    TempFolder dir;
};

TEST_F(DemoTypefaceFile, TheClientFilesItUnderTheGameFamilyAndItIsNarrower) {
    const demodata::Result r = demodata::WriteDemoTypeface(dir.Path());
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    ASSERT_EQ(r.written, std::vector<std::string>{demodata::kTypefaceFile});
    const std::string path = dir.Path() + "/Fonts/" + demodata::kTypefaceFile;
    ASSERT_TRUE(qyx::platform::RegisterFontFile(path));
    const auto candidates = qyx::platform::FindFontFiles(demodata::kTypefaceFamily, false);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front().path, path);

    qyx::platform::PortableFont* game = qyx::platform::OpenPortableFont(demodata::kTypefaceFamily, 24, false, true);
    qyx::platform::UnregisterFontFile(path);
    qyx::platform::PortableFont* fallBack = qyx::platform::OpenPortableFont("DejaVu Sans", 24, false, true);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(fallBack, nullptr);
    EXPECT_EQ(game->GetPath(), path);
    EXPECT_LT(game->GetTextWidth("Create Delete Enter"), fallBack->GetTextWidth("Create Delete Enter"));
    qyx::platform::DestroyPortableFont(game);
    qyx::platform::DestroyPortableFont(fallBack);
}

// A registered typeface is listed among the machine's fonts under its family, as a font the
// process added for itself is on the system it comes from, so that the game's fonts find its
// description; once taken back it is gone from the list.
TEST_F(DemoTypefaceFile, TheRegisteredTypefaceIsEnumeratedUnderItsFamily) {
    const auto listed = [] {
        std::vector<std::string> faces;
        for (const qyx::platform::LOGFONTA& lf : ListSystemFonts()) faces.emplace_back(lf.lfFaceName);
        return faces;
    };
    const auto count = [](const std::vector<std::string>& faces) {
        return std::count(faces.begin(), faces.end(), demodata::kTypefaceFamily);
    };
    ASSERT_EQ(count(listed()), 0) << "not a family of the machine's own";
    ASSERT_TRUE(demodata::WriteDemoTypeface(dir.Path()).ok);
    const std::string path = dir.Path() + "/Fonts/" + demodata::kTypefaceFile;
    ASSERT_TRUE(qyx::platform::RegisterFontFile(path));
    ASSERT_TRUE(qyx::platform::RegisterFontFile(path));
    const std::vector<std::string> withIt = listed();
    EXPECT_EQ(count(withIt), 1) << "listed once";
    EXPECT_EQ(withIt.front(), "System");
    FontList list;
    list.EnumerateFonts();
    const std::unique_ptr<TextFont> game(list.CreateTextFont(demodata::kTypefaceFamily));
    EXPECT_STREQ(game->GetLogFont().lfFaceName, demodata::kTypefaceFamily);
    qyx::platform::UnregisterFontFile(path);
    EXPECT_EQ(count(listed()), 0);
}

TEST_F(DemoTypefaceFile, AFileOfTheNameIsKeptWhateverItsCase) {
    ASSERT_EQ(::mkdir((dir.Path() + "/Fonts").c_str(), 0755), 0);
    const std::string own = dir.Path() + "/Fonts/QYXBRACKWELLV2.TTF";
    std::ofstream(own) << "the game's own";
    const demodata::Result r = demodata::WriteDemoTypeface(dir.Path());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.written.empty());
    EXPECT_EQ(r.kept, std::vector<std::string>{demodata::kTypefaceFile});
    std::ifstream in(own);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the game's own");

    TempFolder other;
    const demodata::Result missing = demodata::WriteDemoTypeface(other.Path(), other.Path() + "/none.ttf");
    EXPECT_FALSE(missing.ok);
    ASSERT_FALSE(missing.errors.empty());
}

}  // namespace
