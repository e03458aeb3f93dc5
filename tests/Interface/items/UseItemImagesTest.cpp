// The item picture files: the index keeps at most 1000 entries with names inside their slots and
// is empty for anything that does not unpack; a picture is flipped to top-row-first and refused
// (buffers untouched) when its sizes or its stream are wrong; the game folder stands in for a
// missing server file.
#include "Interface/items/UseItemImages.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& block) {
    uLongf size = compressBound(static_cast<uLong>(block.size()));
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, block.data(), static_cast<uLong>(block.size()));
    out.resize(size);
    return out;
}

std::vector<uint8_t> IndexFile(uint32_t count, const std::vector<std::pair<std::string, uint32_t>>& entries,
                               size_t blockSize = useitem::kIndexBlock) {
    std::vector<uint8_t> block(blockSize, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        for (int b = 0; b < 4; ++b) block[4 * i + size_t(b)] = uint8_t(entries[i].second >> (8 * b));
        const std::string& name = entries[i].first;
        std::memcpy(block.data() + 4000 + 50 * i, name.data(), std::min<size_t>(name.size(), 50));
    }
    const std::vector<uint8_t> packed = Pack(block);
    std::vector<uint8_t> file;
    PutLe32(file, count);
    PutLe32(file, static_cast<uint32_t>(packed.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

TEST(UseItemIndexTest, CountsNamesAndRefusals) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        size_t entries;
    };
    std::vector<uint8_t> badZlib = {2, 0, 0, 0, 4, 0, 0, 0, 0x78, 0x9C, 1, 2};
    std::vector<uint8_t> packedPastEnd = IndexFile(1, {{"a", 0}});
    packedPastEnd[4] += 1;
    const Case cases[] = {
        {"empty count", IndexFile(0, {{"Map", 8}}), 0},
        {"count above the table", IndexFile(1001, {{"Map", 8}}), 1000},
        {"bad stream", badZlib, 0},
        {"packed size past the file", packedPastEnd, 0},
        {"block larger than the table", IndexFile(1, {{"a", 0}}, useitem::kIndexBlock + 1), 0},
        {"too short for the header", {1, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUseItemIndex(c.file).size(), c.entries) << c.name;

    const std::vector<UseItemImage> index =
        ParseUseItemIndex(IndexFile(2, {{"Old map", 12345}, {std::string(50, 'x'), 7}}));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].name, "Old map");
    EXPECT_EQ(index[0].offset, 12345u);
    EXPECT_EQ(index[1].name, std::string(50, 'x')) << "a slot without a zero byte ends at the slot";
    EXPECT_EQ(FindUseItemImage(index, "OLD MAP"), &index[0]);
    EXPECT_EQ(FindUseItemImage(index, "New map"), nullptr);
}

std::vector<uint8_t> PictureFile(uint32_t lead, size_t blockSize) {
    std::vector<uint8_t> block(blockSize, 0);
    for (int32_t k = 0; k < useitem::kHeight && size_t(k + 1) * 608 <= blockSize; ++k)
        block[size_t(k) * 608] = uint8_t(k);
    if (blockSize >= useitem::kPictureBlock) block[useitem::kPixelBytes] = 0xAB;
    const std::vector<uint8_t> packed = Pack(block);
    std::vector<uint8_t> file(lead, 0xEE);
    PutLe32(file, static_cast<uint32_t>(packed.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

TEST(UseItemPictureTest, RowsComeTopFirstWithThePaletteAfterThem) {
    const std::vector<uint8_t> file = PictureFile(10, useitem::kPictureBlock);
    std::vector<uint8_t> pixels(useitem::kPixelBytes, 0x11), palette(useitem::kPaletteBytes, 0x22);
    ASSERT_TRUE(ParseUseItemImage(file, 10, pixels.data(), palette.data()));
    EXPECT_EQ(pixels[454 * 608], 0);
    EXPECT_EQ(pixels[0], 454 % 256);
    EXPECT_EQ(palette[0], 0xAB);
}

TEST(UseItemPictureTest, AWrongPictureLeavesTheBuffersAlone) {
    std::vector<uint8_t> sizePastEnd = PictureFile(0, useitem::kPictureBlock);
    sizePastEnd[0] += 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t offset;
    };
    const Case cases[] = {
        {"offset past the file", PictureFile(0, useitem::kPictureBlock), 1u << 30},
        {"offset at the last bytes", PictureFile(0, useitem::kPictureBlock), 0xFFFFFFFFu},
        {"packed size past the file", sizePastEnd, 0},
        {"block one byte short", PictureFile(0, useitem::kPictureBlock - 1), 0},
        {"block one byte long", PictureFile(0, useitem::kPictureBlock + 1), 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(useitem::kPixelBytes, 0x11), palette(useitem::kPaletteBytes, 0x22);
        EXPECT_FALSE(ParseUseItemImage(c.file, c.offset, pixels.data(), palette.data())) << c.name;
        EXPECT_EQ(pixels, std::vector<uint8_t>(useitem::kPixelBytes, 0x11)) << c.name;
        EXPECT_EQ(palette, std::vector<uint8_t>(useitem::kPaletteBytes, 0x22)) << c.name;
    }
}

TEST(UseItemFilesTest, TheGameFolderStandsInForAMissingServerFile) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "use_item_files";
    std::filesystem::create_directories(dir);
    const std::filesystem::path game = dir / "UseItemBDI.dat";
    std::ofstream(game, std::ios::binary) << "game";
    const std::vector<uint8_t> bytes =
        ReadFirstUseItemFile({(dir / "missing" / "UseItemBDI.dat").string(), "", game.string()});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "game");
    EXPECT_TRUE(ReadFirstUseItemFile({(dir / "none").string()}).empty());
    std::filesystem::remove_all(dir);
}

// A double click reads one picture, not the whole picture file: a picture deep inside a file
// larger than any whole-file read is found by its offset, and the file around it is never read (a
// sparse file of 600 MiB holds nothing else). A picture whose stream runs past the end is refused.
TEST(UseItemFilesTest, APictureIsReadAtItsOffsetWhateverTheFileSize) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "use_item_pictures";
    std::filesystem::create_directories(dir);
    const std::filesystem::path big = dir / "UseItemBDD.dat";
    const std::vector<uint8_t> picture = PictureFile(0, useitem::kPictureBlock);
    constexpr uint64_t kOffset = 550ull << 20;
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(std::streamoff(kOffset));
        out.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    }
    std::filesystem::resize_file(big, 600ull << 20);
    std::vector<uint8_t> pixels(useitem::kPixelBytes, 0x11), palette(useitem::kPaletteBytes, 0x22);
    ASSERT_TRUE(ReadFirstUseItemImage({(dir / "missing.dat").string(), big.string()}, uint32_t(kOffset), pixels.data(),
                                      palette.data()));
    EXPECT_EQ(pixels[0], 454 % 256);
    EXPECT_EQ(palette[0], 0xAB);

    std::vector<uint8_t> untouched(useitem::kPixelBytes, 0x11);
    pixels = untouched;
    EXPECT_FALSE(ReadFirstUseItemImage({big.string()}, uint32_t((600ull << 20) - 100), pixels.data(), palette.data()))
        << "its packed size runs past the end";
    EXPECT_FALSE(ReadFirstUseItemImage({big.string()}, uint32_t(kOffset + 1), pixels.data(), palette.data()));
    EXPECT_FALSE(ReadFirstUseItemImage({(dir / "none").string()}, 0, pixels.data(), palette.data()));
    EXPECT_EQ(pixels, untouched);
    std::filesystem::remove_all(dir);
}

}  // namespace
