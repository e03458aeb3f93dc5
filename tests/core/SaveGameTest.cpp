#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "tests/core/WorldDataFixtures.h"

namespace {

GridLayoutRecord Grid(uint32_t key, uint32_t type, int32_t col, int32_t row) { return {key, type, col, row}; }

MacroSaveRecord Macro(uint32_t icon, uint32_t source, uint32_t hotKey, const char* name, int cell) {
    MacroSaveRecord m;
    m.iconId = icon;
    m.sourceId = source;
    m.hotKey = hotKey;
    if (cell >= 0) m.barCells[cell] = 1;
    std::strncpy(m.name, name, sizeof m.name - 1);
    return m;
}

// An ignored name as the chat window hands it over: the field holds the name's bytes as they fit.
SavedIgnoredName Ignored(std::string_view name) {
    SavedIgnoredName r;
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name));
    return r;
}

SavedChatChannel Channel(const char* name, const char* password, uint32_t colour, uint32_t listening) {
    SavedChatChannel c;
    std::strncpy(c.name, name, sizeof c.name - 1);
    std::strncpy(c.password, password, sizeof c.password - 1);
    c.colour = colour;
    c.listening = listening;
    return c;
}

// Grids.bin written field by field: version, the four counts, then the records.
std::vector<uint8_t> GridsFixture(uint16_t version) {
    std::vector<uint8_t> b;
    PutU16(b, version);
    for (uint32_t c : {2u, 1u, 0u, 1u}) PutU32(b, c);
    const uint32_t recs[][4] = {
        {40623, 241, 0, 0}, {40004, 240, 3, 2}, {7, 9, 0xFFFFFFFFu, 5}, {65535, 1, 9, 0x7FFFFFFF}};
    for (const auto& r : recs)
        for (uint32_t v : r) PutU32(b, v);
    return b;
}

std::vector<uint8_t> MacrosFixture(uint16_t version) {
    std::vector<uint8_t> b;
    PutU16(b, version);
    for (uint32_t c : {1u, 0u, 1u}) PutU32(b, c);
    const struct {
        uint32_t icon, source, key;
        int cell;
        const char* name;
    } recs[] = {{241, 40623, 113, 0, "Potion"}, {12, 5, 0x10041, 107, "Heal"}};
    for (const auto& r : recs) {
        PutU32(b, r.icon);
        PutU32(b, r.source);
        PutU32(b, r.key);
        uint8_t cells[108] = {};
        cells[r.cell] = 1;
        PutBytes(b, cells, sizeof cells);
        char name[256] = {};
        std::strcpy(name, r.name);
        PutBytes(b, name, sizeof name);
    }
    return b;
}

std::vector<uint8_t> ChatFixture(uint16_t version) {
    std::vector<uint8_t> b;
    PutU16(b, version);
    PutU32(b, 2);
    PutU32(b, 1);
    const struct {
        const char* name;
        const char* pass;
        uint32_t colour, listening;
    } chans[] = {{"Trade", "", 0xCDB511, 1}, {"Guild", "\x01\x02secret", 0x4B21FF, 0}};
    for (const auto& c : chans) {
        char field[256] = {};
        std::strcpy(field, c.name);
        PutBytes(b, field, 256);
        std::memset(field, 0, sizeof field);
        std::strcpy(field, c.pass);
        PutBytes(b, field, 256);
        PutU32(b, c.colour);
        PutU32(b, c.listening);
    }
    char name[256] = {};
    std::strcpy(name, "Pest");
    PutBytes(b, name, 256);
    return b;
}

TEST(SaveGameFiles, GoldenBytesRoundTrip) {
    SaveGame g;
    const auto grids = GridsFixture(258);
    ASSERT_TRUE(g.DecodeGrids(grids.data(), grids.size()));
    ASSERT_EQ(g.InventoryGridRecordCount(), 2u);
    ASSERT_EQ(g.ChestGridRecordCount(), 1u);
    EXPECT_EQ(g.AccountChestGridRecordCount(), 0u);
    ASSERT_EQ(g.GuildChestGridCount(), 1u);
    EXPECT_EQ(g.GetInventoryGridRecord(0)->layoutKey, 40623u);
    EXPECT_EQ(g.GetInventoryGridRecord(1)->row, 2);
    EXPECT_EQ(g.GetChestGridRecord(0)->column, -1);
    EXPECT_EQ(g.GetGuildChestGridRecord(0)->row, 0x7FFFFFFF);
    EXPECT_EQ(g.GetInventoryGridRecord(2), std::nullopt);
    EXPECT_EQ(g.GetAccountChestGridRecord(0), std::nullopt);
    EXPECT_EQ(g.EncodeGrids(), grids);

    const auto macros = MacrosFixture(258);
    ASSERT_TRUE(g.DecodeMacros(macros.data(), macros.size()));
    ASSERT_EQ(g.ItemMacroCount(), 1u);
    EXPECT_EQ(g.SpellMacroCount(), 0u);
    ASSERT_EQ(g.SkillMacroCount(), 1u);
    EXPECT_STREQ(g.GetItemMacro(0)->name, "Potion");
    EXPECT_EQ(g.GetItemMacro(0)->hotKey, 113u);
    EXPECT_EQ(g.GetSkillMacro(0)->barCells[107], 1);
    EXPECT_EQ(g.GetSpellMacro(0), std::nullopt);
    EXPECT_EQ(g.EncodeMacros(), macros);

    const auto chat = ChatFixture(258);
    ASSERT_TRUE(g.DecodeChat(chat.data(), chat.size()));
    ASSERT_EQ(g.ChatChannels().size(), 2u);
    ASSERT_EQ(g.IgnoredNames().size(), 1u);
    EXPECT_STREQ(g.ChatChannels().at(1).name, "Guild");
    EXPECT_EQ(g.ChatChannels().at(1).colour, 0x4B21FFu);
    EXPECT_EQ(g.IgnoredNames(), std::vector<std::string>{"Pest"});
    EXPECT_EQ(g.EncodeChat(), chat);
}

TEST(SaveGameFiles, EncodedFromListsMatchesTheFixtures) {
    SaveGame g;
    g.AddInventoryGridRecord(Grid(40623, 241, 0, 0));
    g.AddInventoryGridRecord(Grid(40004, 240, 3, 2));
    g.AddChestGridRecord(Grid(7, 9, -1, 5));
    g.AddGuildChestGridRecord(Grid(65535, 1, 9, 0x7FFFFFFF));
    EXPECT_EQ(g.EncodeGrids(), GridsFixture(258));
    g.AddItemMacro(Macro(241, 40623, 113, "Potion", 0));
    g.AddSkillMacro(Macro(12, 5, 0x10041, "Heal", 107));
    EXPECT_EQ(g.EncodeMacros(), MacrosFixture(258));
    g.AddChatChannel(Channel("Trade", "", 0xCDB511, 1));
    g.AddChatChannel(Channel("Guild", "\x01\x02secret", 0x4B21FF, 0));
    g.AddIgnoredName(Ignored("Pest"));
    EXPECT_EQ(g.EncodeChat(), ChatFixture(258));
}

struct VersionCase {
    uint16_t version;
    bool accepted;
};
class SaveGameVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SaveGameVersions, AcceptedVersionsLoadOthersLeaveEmptyLists) {
    const VersionCase c = GetParam();
    SaveGame g;
    // Lists filled first: a refused file must leave them empty, not stale.
    g.AddInventoryGridRecord(Grid(1, 1, 1, 1));
    g.AddItemMacro(Macro(1, 1, 1, "x", -1));
    g.AddChatChannel(Channel("old", "", 0, 0));
    g.AddIgnoredName(Ignored("old"));
    const auto grids = GridsFixture(c.version), macros = MacrosFixture(c.version), chat = ChatFixture(c.version);
    EXPECT_EQ(g.DecodeGrids(grids.data(), grids.size()), c.accepted);
    EXPECT_EQ(g.DecodeMacros(macros.data(), macros.size()), c.accepted);
    EXPECT_EQ(g.DecodeChat(chat.data(), chat.size()), c.accepted);
    EXPECT_EQ(g.InventoryGridRecordCount(), c.accepted ? 2u : 0u);
    EXPECT_EQ(g.GuildChestGridRecordCount(), c.accepted ? 1u : 0u);
    EXPECT_EQ(g.ItemMacroCount(), c.accepted ? 1u : 0u);
    EXPECT_EQ(g.SkillMacroCount(), c.accepted ? 1u : 0u);
    EXPECT_EQ(g.ChatChannels().size(), c.accepted ? 2u : 0u);
    EXPECT_EQ(g.IgnoredNames().size(), c.accepted ? 1u : 0u);
    // Whatever version was read, the lists are written back as 258.
    if (c.accepted) {
        EXPECT_EQ(g.EncodeGrids(), GridsFixture(258));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SaveGameVersions,
                         ::testing::Values(VersionCase{256, true}, VersionCase{257, true}, VersionCase{258, true},
                                           VersionCase{259, false}, VersionCase{255, false}, VersionCase{0, false},
                                           VersionCase{0xFFFF, false}));

TEST(SaveGameFiles, CountsThatDoNotFitTheFileAreRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto grids = GridsFixture(258);
    cases.push_back({"grids cut by one byte", std::vector<uint8_t>(grids.begin(), grids.end() - 1)});
    auto huge = grids;
    huge[2] = huge[3] = huge[4] = huge[5] = 0xFF;  // inventory count 0xFFFFFFFF
    cases.push_back({"grids count 0xFFFFFFFF", huge});
    auto wrap = grids;
    // 0x10000000 records x 16 bytes wraps to 0 in 32-bit arithmetic.
    wrap[2] = 0;
    wrap[3] = 0;
    wrap[4] = 0;
    wrap[5] = 0x10;
    cases.push_back({"grids count wrapping 32 bits", wrap});
    cases.push_back({"header only half there", std::vector<uint8_t>(grids.begin(), grids.begin() + 9)});
    cases.push_back({"empty file", {}});
    for (const auto& c : cases) {
        SaveGame g;
        EXPECT_FALSE(g.DecodeGrids(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(g.InventoryGridRecordCount() + g.ChestGridRecordCount() + g.GuildChestGridRecordCount(), 0u)
            << c.what;
    }
    auto chat = ChatFixture(258);
    chat[6] = 0xFF;  // ignored-name count far beyond the file
    SaveGame g;
    EXPECT_FALSE(g.DecodeChat(chat.data(), chat.size()));
    EXPECT_EQ(g.ChatChannels().size(), 0u);
    // Bytes after the records are tolerated.
    auto longer = GridsFixture(257);
    longer.push_back(0xAB);
    EXPECT_TRUE(g.DecodeGrids(longer.data(), longer.size()));
}

TEST(SaveGameFiles, UnterminatedNamesAreCutInsideTheirField) {
    auto chat = ChatFixture(258);
    std::memset(chat.data() + 10, 'A', 256);            // first channel name fills its field
    std::memset(chat.data() + 10 + 2 * 520, 'B', 256);  // ignored name fills its field
    SaveGame g;
    ASSERT_TRUE(g.DecodeChat(chat.data(), chat.size()));
    EXPECT_EQ(std::strlen(g.ChatChannels().at(0).name), 255u);
    EXPECT_EQ(g.IgnoredNames().at(0).size(), 255u);
}

TEST(SaveGameExplored, CellEdges) {
    SaveGame g;
    g.MarkExplored(0, 0, 0);
    g.MarkExplored(3071, 3071, 7);
    g.MarkExplored(16, 15, 3);
    const struct {
        int x, y, world;
        bool explored;
        int col, row;
    } cases[] = {
        {0, 0, 0, true, 0, 0},
        {15, 15, 0, true, 0, 0},
        {16, 0, 0, false, 1, 0},
        {0, 16, 0, false, 0, 1},
        {3071, 3071, 7, true, 191, 191},
        {3056, 3056, 7, true, 191, 191},
        {3055, 3071, 7, false, 190, 191},
        {3071, 3071, 6, false, 191, 191},
        {0, 0, 7, false, 0, 0},
        {31, 0, 3, true, 1, 0},
        {16, 15, 3, true, 1, 0},
        {32, 15, 3, false, 2, 0},
        {3072, 0, 0, false, 192, 0},
        {-1, 0, 0, false, 0, 0},
        {0, 0, 8, false, 0, 0},
        {0, 0, -1, false, 0, 0},
    };
    for (const auto& c : cases) {
        int col = -99, row = -99;
        EXPECT_EQ(g.IsExplored(c.x, c.y, c.world, &col, &row), c.explored) << c.x << "," << c.y << " w" << c.world;
        EXPECT_EQ(col, c.col) << c.x;
        EXPECT_EQ(row, c.row) << c.y;
    }
    // Out-of-range marks change nothing.
    const auto before = g.EncodeExplored();
    g.MarkExplored(3072, 0, 0);
    g.MarkExplored(0, -5, 0);
    g.MarkExplored(0, 0, 8);
    EXPECT_EQ(g.EncodeExplored(), before);
    // File image: 8 x 192 x 192 bytes, world-major, row-major.
    ASSERT_EQ(before.size(), 8u * 192 * 192);
    EXPECT_EQ(before[0], 1);
    EXPECT_EQ(before[(3u * 192 + 0) * 192 + 1], 1);
    EXPECT_EQ(before.back(), 1);
    SaveGame h;
    ASSERT_TRUE(h.DecodeExplored(before.data(), before.size()));
    EXPECT_TRUE(h.IsExplored(3071, 3071, 7));
    EXPECT_FALSE(h.DecodeExplored(before.data(), before.size() - 1));
    EXPECT_FALSE(h.IsExplored(3071, 3071, 7));
}

TEST(SaveGameChat, RemoveIgnoresCaseAndTakesTheFirstMatch) {
    SaveGame g;
    g.AddChatChannel(Channel("Trade", "", 1, 1));
    g.AddChatChannel(Channel("TRADE", "", 2, 1));
    g.AddChatChannel(Channel("Help", "", 3, 0));
    g.RemoveChatChannel("Trad");
    g.RemoveChatChannel("");
    EXPECT_EQ(g.ChatChannels().size(), 3u);
    g.RemoveChatChannel("tRaDe");
    ASSERT_EQ(g.ChatChannels().size(), 2u);
    EXPECT_STREQ(g.ChatChannels()[0].name, "TRADE");
    EXPECT_EQ(g.ChatChannels()[0].colour, 2u);
    g.RemoveChatChannel("nothing");
    EXPECT_EQ(g.ChatChannels().size(), 2u);
    g.AddIgnoredName(Ignored(std::string(300, 'z')));
    EXPECT_EQ(g.IgnoredNames().at(0).size(), 255u) << "a full field is cut to end in its terminator";
}

TEST(SaveGamePaths, LogFileNameAndCharacterFolder) {
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 5;
    EXPECT_EQ(SaveGame::BuildLogFileName(date, "A", "Hero"), "20260105_A_Hero_log.txt");
    EXPECT_EQ(SaveGame::BuildLogFileName(date, "account", "Hero"), "20260105_ac_Hero_log.txt");
    EXPECT_EQ(SaveGame::BuildLogFileName(date, "", "Hero"), "20260105__Hero_log.txt");
    EXPECT_EQ(SaveGame::BuildLogFileName(date, "a/", "x\\y"), "20260105_a__x_y_log.txt");

    EXPECT_EQ(SaveGame::BuildCharacterFolder("/u/SaveGame", "main", "Hero"), "/u/SaveGame/main/Hero");
    EXPECT_EQ(SaveGame::BuildCharacterFolder("/u/SaveGame", "", "Hero"), "/u/SaveGame/Hero");
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "x..", "a\nb", "\x7F"})
        EXPECT_EQ(SaveGame::BuildCharacterFolder("/u", "main", bad), "") << bad;
    EXPECT_EQ(SaveGame::BuildCharacterFolder("/u", "..", "Hero"), "");
    EXPECT_EQ(SaveGame::BuildCharacterFolder("/u", std::string_view("a\0b", 3), "Hero"), "");
    EXPECT_EQ(SaveGame::BuildCharacterFolder("", "main", "Hero"), "");
}

// A character's name is the game's text (its code page); its folder is named as the file system
// names, in UTF-8. A folder an earlier version named with the code page's bytes keeps serving its
// character until the UTF-8 one is there.
TEST(SaveGamePaths, TheCharactersFolderIsNamedInUtf8) {
    const std::string name = "Fran\xE7oise l\x92\xE9t\xE9 c\x9Cur 5\x80";
    const std::string utf8 = "Fran\xC3\xA7oise l\xE2\x80\x99\xC3\xA9t\xC3\xA9 c\xC5\x93ur 5\xE2\x82\xAC";
    EXPECT_EQ(SaveGame::BuildCharacterFolder("/u/SaveGame", "main", name), "/u/SaveGame/main/" + utf8);
    EXPECT_EQ(SaveGame::BuildCharacterFolder("/u", "main", ".\x81."), "") << "checked as it is named";

    // Under the user folder's SaveGame, as the program finds it when the character enters.
    const std::string pid = " " + std::to_string(::getpid());
    const std::string saves = UserSettings::Instance().GetSaveGameFolder();
    const std::string asBefore = saves + "/" + name + pid, asNow = saves + "/" + utf8 + pid;
    std::filesystem::remove_all(asBefore);
    std::filesystem::remove_all(asNow);
    EXPECT_EQ(SaveGame::CharacterFolderFor("", name + pid), asNow);
    ASSERT_TRUE(std::filesystem::create_directories(asBefore));
    EXPECT_EQ(SaveGame::CharacterFolderFor("", name + pid), asBefore) << "the earlier version's folder";
    ASSERT_TRUE(std::filesystem::create_directories(asNow));
    EXPECT_EQ(SaveGame::CharacterFolderFor("", name + pid), asNow);
    std::filesystem::remove_all(asBefore);
    std::filesystem::remove_all(asNow);
}

class SaveGameOnDisk : public ::testing::Test {
protected:
    SaveGame::Identity Who() const { return {dir_.File("SaveGame/main/Hero"), "A", "Hero"}; }
    std::time_t FixedDay() const {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 14;
        t.tm_hour = 12;
        return mktime(&t);
    }
    ScratchDir dir_;
};

TEST_F(SaveGameOnDisk, SaveRunsTheWindowsInOrderAndWritesEveryFile) {
    SaveGame g;
    std::vector<std::string> calls;
    SaveGame::OptionsHooks hooks;
    hooks.load = [&](const std::string& p) { calls.push_back("options.load " + p.substr(p.rfind('/') + 1)); };
    hooks.save = [&](const std::string& p) {
        calls.push_back("options.save");
        return WriteFileBytes(p, {'[', ']'});
    };
    hooks.setLogFileName = [&](const std::string& n) { calls.push_back("log " + n); };
    g.SetOptionsHooks(hooks);
    using S = SaveGame::StoreStep;
    g.SetStoreCallback(S::InventoryGrid, [&](SaveGame& s) {
        calls.push_back("inventory");
        s.AddInventoryGridRecord(Grid(40623, 241, 0, 0));
        s.AddInventoryGridRecord(Grid(40004, 240, 3, 2));
    });
    g.SetStoreCallback(S::ChestGrid, [&](SaveGame& s) {
        calls.push_back("chest");
        s.AddChestGridRecord(Grid(7, 9, -1, 5));
    });
    g.SetStoreCallback(S::AccountChestGrid, [&](SaveGame&) { calls.push_back("account chest"); });
    g.SetStoreCallback(S::GuildChestGrid, [&](SaveGame& s) {
        calls.push_back("guild chest");
        s.AddGuildChestGridRecord(Grid(65535, 1, 9, 0x7FFFFFFF));
    });
    g.SetStoreCallback(S::Macros, [&](SaveGame& s) {
        // The grid file is already on disk when the macros are stored.
        calls.push_back(std::filesystem::exists(Who().characterFolder + "/Grids.bin") ? "macros after grids"
                                                                                      : "macros");
        s.AddItemMacro(Macro(241, 40623, 113, "Potion", 0));
        s.AddSkillMacro(Macro(12, 5, 0x10041, "Heal", 107));
    });
    g.SetStoreCallback(S::ChatSettings, [&](SaveGame& s) {
        calls.push_back("chat");
        s.AddChatChannel(Channel("Trade", "", 0xCDB511, 1));
        s.AddChatChannel(Channel("Guild", "\x01\x02secret", 0x4B21FF, 0));
        s.AddIgnoredName(Ignored("Pest"));
    });

    EXPECT_FALSE(g.Save());  // nothing loaded yet
    EXPECT_TRUE(calls.empty());

    g.Load(Who(), FixedDay());
    EXPECT_TRUE(g.IsLoaded());
    g.MarkExplored(100, 200, 2);
    ASSERT_TRUE(g.Save());
    const std::vector<std::string> expected = {"options.load options.ini",
                                               "log 20261214_A_Hero_log.txt",
                                               "inventory",
                                               "chest",
                                               "account chest",
                                               "guild chest",
                                               "macros after grids",
                                               "chat",
                                               "options.save"};
    EXPECT_EQ(calls, expected);
    const std::string folder = Who().characterFolder;
    EXPECT_EQ(ReadFileBytes(folder + "/Grids.bin"), GridsFixture(258));
    EXPECT_EQ(ReadFileBytes(folder + "/Macros.bin"), MacrosFixture(258));
    EXPECT_EQ(ReadFileBytes(folder + "/CCI.bin"), ChatFixture(258));
    EXPECT_EQ(ReadFileBytes(folder + "/RTMap.bin").size(), SaveGame::kExploredMapSize);
    EXPECT_FALSE(std::filesystem::exists(folder + "/Grids.bin.tmp"));

    // A fresh object reads everything back.
    SaveGame h;
    h.Load(Who(), FixedDay());
    EXPECT_EQ(h.InventoryGridRecordCount(), 2u);
    EXPECT_EQ(h.ItemMacroCount(), 1u);
    EXPECT_EQ(h.IgnoredNames().size(), 1u);
    EXPECT_TRUE(h.IsExplored(100, 200, 2));
    EXPECT_FALSE(h.IsExplored(100, 200, 1));
}

TEST_F(SaveGameOnDisk, ListsWithoutARegisteredWindowAreKept) {
    const std::string folder = Who().characterFolder;
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    ASSERT_TRUE(WriteFileBytes(folder + "/CCI.bin", ChatFixture(256)));
    ASSERT_TRUE(WriteFileBytes(folder + "/Grids.bin", GridsFixture(257)));
    SaveGame g;
    g.Load(Who(), FixedDay());
    g.SetStoreCallback(SaveGame::StoreStep::InventoryGrid,
                       [](SaveGame& s) { s.AddInventoryGridRecord(Grid(5, 5, 5, 5)); });
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(ReadFileBytes(folder + "/CCI.bin"), ChatFixture(258));  // kept, written as 258
    EXPECT_EQ(g.InventoryGridRecordCount(), 1u);                      // refilled by its window
    EXPECT_EQ(g.ChestGridRecordCount(), 1u);                          // kept
}

TEST_F(SaveGameOnDisk, MissingAndCorruptFilesLoadEmpty) {
    const std::string folder = Who().characterFolder;
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    auto bad = MacrosFixture(258);
    bad.resize(bad.size() - 10);
    ASSERT_TRUE(WriteFileBytes(folder + "/Macros.bin", bad));
    ASSERT_TRUE(WriteFileBytes(folder + "/RTMap.bin", std::vector<uint8_t>(100, 1)));
    SaveGame g;
    g.Load(Who(), FixedDay());
    EXPECT_TRUE(g.IsLoaded());
    EXPECT_EQ(g.ItemMacroCount() + g.SpellMacroCount() + g.SkillMacroCount(), 0u);
    EXPECT_EQ(g.InventoryGridRecordCount(), 0u);
    EXPECT_FALSE(g.IsExplored(0, 0, 0));
}

TEST_F(SaveGameOnDisk, FailedWritesAreReportedAndKeepTheOldFile) {
    const std::string folder = Who().characterFolder;
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/Macros.bin/blocker"));  // cannot be replaced
    SaveGame g;
    g.Load(Who(), FixedDay());
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(ReadFileBytes(folder + "/Grids.bin").size(), 18u);           // the other files are still written
    for (const auto& entry : std::filesystem::directory_iterator(folder))  // no temporary stays behind
        EXPECT_NE(entry.path().filename().string().rfind("Macros.bin.", 0), 0u) << entry.path();
    std::filesystem::remove_all(folder + "/Macros.bin");
    ASSERT_TRUE(WriteFileBytes(folder + "/Grids.bin", GridsFixture(256)));
    if (geteuid() != 0) {  // root writes into read-only folders
        chmod(folder.c_str(), 0500);
        EXPECT_FALSE(g.Save());
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(ReadFileBytes(folder + "/Grids.bin"), GridsFixture(256));
    }
}

// A link put where an older save wrote its temporary ("<file>.tmp") leads the save nowhere: the
// file it points at keeps its bytes, and the saved file is a file of its own.
TEST_F(SaveGameOnDisk, ALinkAtATemporaryNameLeadsTheSaveNowhere) {
    const std::string folder = Who().characterFolder;
    const std::string victim = dir_.File("victim.txt");
    ASSERT_TRUE(WriteFileBytes(victim, std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    SaveGame g;
    g.Load(Who(), FixedDay());
    ASSERT_TRUE(g.Save());
    std::filesystem::remove(folder + "/Grids.bin");
    std::filesystem::create_symlink(victim, folder + "/Grids.bin.tmp");
    EXPECT_TRUE(g.Save());
    EXPECT_EQ(ReadFileBytes(victim), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/Grids.bin"));
    EXPECT_EQ(ReadFileBytes(folder + "/Grids.bin").size(), 18u);
}

TEST_F(SaveGameOnDisk, WindowsReadingTheListsUnderTheirLockDoNotBlockASave) {
    SaveGame g;
    g.Load(Who(), FixedDay());
    g.AddChatChannel(Channel("Trade", "", 1, 1));
    std::mutex uiLock;  // stands for the UI lock the chat window takes while storing
    std::atomic<bool> storing{false};
    g.SetStoreCallback(SaveGame::StoreStep::ChatSettings, [&](SaveGame& s) {
        storing = true;
        std::lock_guard<std::mutex> ui(uiLock);
        s.AddChatChannel(Channel("Trade", "", 2, 1));
    });
    std::unique_lock<std::mutex> ui(uiLock);
    std::thread saver([&] { EXPECT_TRUE(g.Save()); });
    while (!storing) std::this_thread::yield();
    // The save is waiting for the UI lock, which this thread holds: reads must still go through.
    EXPECT_EQ(g.ChatChannels().size(), 0u);
    ui.unlock();
    saver.join();
    ASSERT_EQ(g.ChatChannels().size(), 1u);
    EXPECT_EQ(g.ChatChannels()[0].colour, 2u);
}

TEST_F(SaveGameOnDisk, CharacterOptionsTravelWithTheCharacter) {
    CharacterOptions options([](int) {});
    SaveGame g;
    g.SetOptionsHooks(SaveGame::OptionsHooksFor(options));
    g.Load(Who(), FixedDay());
    EXPECT_EQ(options.GetLogFileName(), "20261214_A_Hero_log.txt");
    options.SetBrightness(9);
    ASSERT_TRUE(g.Save());
    ASSERT_TRUE(std::filesystem::exists(Who().characterFolder + "/options.ini"));

    CharacterOptions again([](int) {});
    SaveGame h;
    h.SetOptionsHooks(SaveGame::OptionsHooksFor(again));
    h.Load(Who(), FixedDay() + 86400);
    EXPECT_EQ(again.GetBrightness(), 9);
    EXPECT_EQ(again.GetLogFileName(), "20261215_A_Hero_log.txt");
}

TEST_F(SaveGameOnDisk, UnloadForgetsTheCharacter) {
    SaveGame g;
    g.Load(Who(), FixedDay());
    g.AddItemMacro(Macro(1, 2, 3, "m", -1));
    g.Unload();
    EXPECT_FALSE(g.IsLoaded());
    EXPECT_EQ(g.ItemMacroCount(), 0u);
    EXPECT_FALSE(g.Save());
    // An empty folder loads nothing and is not "loaded".
    g.Load({"", "A", "Hero"}, FixedDay());
    EXPECT_FALSE(g.IsLoaded());
}

}  // namespace

// A reader on one thread (a window restoring its layout or macros, the chat window reading its
// channels) while another thread refills the lists (a save at logout, a load, a removed channel):
// what the reader gets stays its own after the lists change. Run under a sanitizer, a reader
// that kept a pointer into the lists reads freed memory here.
// The render thread marks the explored map every frame while the exit's save encodes it.
TEST(SaveGameConcurrent, TheExploredMapIsMarkedWhileASaveEncodesIt) {
    SaveGame g;
    g.MarkExplored(0, 7, 0);
    // The marking starts once a save has encoded the map, and goes on until fifty more encodings
    // ran beside it: on a loaded machine either thread may not run for a long while.
    std::atomic<int> encodings{0};
    std::atomic<bool> done{false};
    std::thread marker([&] {
        while (encodings.load() == 0) std::this_thread::yield();
        const int encodingsBefore = encodings.load();
        for (int round = 0; round < 2000 || encodings.load() < encodingsBefore + 50; ++round)
            g.MarkExplored(round % 100, 7, 0);
        done = true;
    });
    while (!done.load()) encodings += g.EncodeExplored().empty() ? 0 : 1;
    marker.join();
    EXPECT_GE(encodings.load(), 51);
    EXPECT_TRUE(g.IsExplored(99, 7, 0, nullptr, nullptr));
}

TEST(SaveGameConcurrent, ReadersKeepTheirCopiesWhileTheListsAreRefilled) {
    SaveGame g;
    const auto grids = GridsFixture(258), macros = MacrosFixture(258), chat = ChatFixture(258);
    ASSERT_TRUE(g.DecodeGrids(grids.data(), grids.size()));
    ASSERT_TRUE(g.DecodeMacros(macros.data(), macros.size()));
    ASSERT_TRUE(g.DecodeChat(chat.data(), chat.size()));
    // The refills start once the reader has read the full lists, and go on until it has read
    // another hundred times while they ran: on a loaded machine either thread may not run for a
    // long while.
    std::atomic<int> passes{0};
    std::atomic<bool> done{false};
    std::thread refill([&] {
        while (passes.load() == 0) std::this_thread::yield();
        const int passesBefore = passes.load();
        for (int round = 0; round < 3000 || passes.load() < passesBefore + 100; ++round) {
            g.ClearLists();
            g.DecodeGrids(grids.data(), grids.size());
            g.DecodeMacros(macros.data(), macros.size());
            g.DecodeChat(chat.data(), chat.size());
            g.RemoveChatChannel("trade");
            for (int i = 0; i < 8; ++i) g.AddItemMacro({});  // grows the list: it moves
        }
        done = true;
    });
    size_t seen = 0;
    do {
        if (const auto r = g.GetInventoryGridRecord(0)) seen += r->layoutKey == 40623u;
        if (const auto m = g.GetItemMacro(0)) seen += std::strlen(m->name) <= 255;
        if (const auto m = g.GetSkillMacro(0)) seen += m->barCells[107];
        for (const SavedChatChannel& c : g.ChatChannels()) seen += c.name[0] != 0;
        seen += g.IgnoredNames().size();
        ++passes;
    } while (!done.load());
    refill.join();
    EXPECT_GT(seen, 0u);
}
