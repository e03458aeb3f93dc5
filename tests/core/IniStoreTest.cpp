#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/IniStore.h"
#include "tests/core/ProbeProcesses.h"
#include "tests/core/SettingsFixtures.h"

namespace {

// The names in a folder, sorted.
std::vector<std::string> IniFolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A settings file as large as a well-used gui.ini (about 55 KB); its last line, the key LAST of
// the section sorted last, is there only when the whole file is.
IniData IniLargeDocument() {
    IniData doc;
    char name[32];
    for (int s = 0; s < 40; ++s) {
        std::snprintf(name, sizeof name, "SECTION_%02d", s);
        IniSection& section = doc[name];
        for (int k = 0; k < 60; ++k) {
            char key[16];
            std::snprintf(key, sizeof key, "KEY_%02d", k);
            section[key] = "value-" + std::to_string(s * 100 + k);
        }
    }
    doc["ZZ_END"]["LAST"] = "1";
    return doc;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nullopt: the key must not exist
};

const ParseCase kParseCases[] = {
    {"section of three characters", "[a]\nk = v\n", "a", "k", "v"},
    {"two-character brackets are no section", "[]\nk = v\n", "", "k", "v"},
    {"brackets without the closing one", "[ab\nk = v\n", "", "k", "v"},
    {"section name trimmed", "[ SET ]\nk = v\n", "SET", "k", "v"},
    {"semicolon comment", "[s]\n; k = v\n", "s", "k", std::nullopt},
    {"hash comment", "[s]\n# k = v\n", "s", "k", std::nullopt},
    {"indented comment", "[s]\n   ; k = v\n", "s", "k", std::nullopt},
    {"value cut at semicolon", "[s]\nk = abc ; note\n", "s", "k", "abc"},
    {"value cut at hash", "[s]\nk = abc# note\n", "s", "k", "abc"},
    {"semicolon inside double quotes", "[s]\nk = \"a;b#c\" ; note\n", "s", "k", "a;b#c"},
    {"semicolon inside single quotes", "[s]\nk = 'a;b'\n", "s", "k", "a;b"},
    {"quotes keep blanks", "[s]\nk = \"  x \"\n", "s", "k", "  x "},
    {"quote inside double quotes", "[s]\nk = \"say \"hi\"\"\n", "s", "k", "say \"hi\""},
    {"unterminated quote read plain", "[s]\nk = \"abc\n", "s", "k", "\"abc"},
    {"no blanks around =", "[s]\nk=v\n", "s", "k", "v"},
    {"many blanks around =", "[s]\n  k   =    v   \n", "s", "k", "v"},
    {"= inside the value", "[s]\nk = a=b\n", "s", "k", "a=b"},
    {"empty value", "[s]\nk =\n", "s", "k", ""},
    {"line without =", "[s]\njust text\n", "s", "just text", std::nullopt},
    {"empty key ignored", "[s]\n = v\n", "s", "", std::nullopt},
    {"CRLF line ends", "[s]\r\nk = v\r\n", "s", "k", "v"},
    {"last line without newline", "[s]\nk = v", "s", "k", "v"},
    {"later duplicate wins", "[s]\nk = 1\nk = 2\n", "s", "k", "2"},
    {"reopened section merges", "[s]\na = 1\n[t]\nb = 2\n[s]\nc = 3\n", "s", "a", "1"},
    {"key before any section", "k = v\n[s]\n", "", "k", "v"},
    {"keys are case-sensitive", "[s]\nKey = v\n", "s", "key", std::nullopt},
};

class IniParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, ReadsLikeTheRules) {
    const ParseCase& c = GetParam();
    const IniData doc = IniStore::Parse(c.text);
    IniStore store;
    ASSERT_EQ(store.Has(doc, c.section, c.key), c.value.has_value());
    if (c.value) {
        EXPECT_EQ(store.GetString(doc, c.section, c.key, "<none>"), *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniParse, ::testing::ValuesIn(kParseCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(IniStore, ReopenedSectionKeepsBothParts) {
    IniStore store;
    const IniData doc = IniStore::Parse("[s]\na = 1\n[t]\nb = 2\n[s]\nc = 3\n");
    EXPECT_EQ(store.GetString(doc, "s", "c"), "3");
    EXPECT_EQ(store.GetString(doc, "t", "b"), "2");
}

TEST(IniStore, GetBoolTable) {
    struct Case {
        const char* value;
        std::optional<bool> expected;  // nullopt: the default comes back
    } cases[] = {
        {"Y", true},         {"1", true},        {"T", true},           {"true", true},         {"True", true},
        {"O", true},         {"N", false},       {"0", false},          {"F", false},           {"false", false},
        {"False", false},    {"", std::nullopt}, {"yes", std::nullopt}, {"TRUE", std::nullopt}, {"2", std::nullopt},
        {"y", std::nullopt},
    };
    IniStore store;
    for (const auto& c : cases) {
        IniData doc;
        doc["s"]["k"] = c.value;
        for (bool def : {false, true}) {
            EXPECT_EQ(store.GetBool(doc, "s", "k", def), c.expected.value_or(def))
                << '"' << c.value << "\" def " << def;
        }
    }
    IniData empty;
    EXPECT_TRUE(store.GetBool(empty, "s", "k", true));
    EXPECT_FALSE(store.GetBool(empty, "s", "k", false));
}

TEST(IniStore, GetIntTable) {
    struct Case {
        std::optional<std::string> value;  // nullopt: key missing
        int32_t expected;                  // with default 77
    } cases[] = {
        {std::nullopt, 77},
        {"", 77},
        {"-1", 77},
        {"42", 42},
        {"0", 0},
        {"-2", -2},
        {" -12x", -12},
        {"+8", 8},
        {"abc", 77},
        {"99999999999", 77},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 77},
        {" 7 ", 7},
    };
    IniStore store;
    for (const auto& c : cases) {
        IniData doc;
        if (c.value) doc["s"]["k"] = *c.value;
        EXPECT_EQ(store.GetInt(doc, "s", "k", 77), c.expected) << (c.value ? *c.value : "<missing>");
    }
}

TEST(IniStore, SavedFileIsSortedGolden) {
    ScratchFolder dir;
    IniStore store;
    IniData doc;
    store.SetString(doc, "SETTINGS", "LAST_PLAYER", "Aldo");
    store.SetInt(doc, "MACROS", "TRADE_KEY", 84);
    store.SetBool(doc, "SETTINGS", "AFK_STATUS", true);
    store.SetString(doc, "SETTINGS", "AFK_MESSAGE", "back soon; maybe");
    store.SetBool(doc, "LAUNCHER", "CHECK_UPDATES", false);
    store.SetInt(doc, "MACROS", "GUILD_KEY", 68);
    const std::string path = dir.Sub("golden.ini");
    ASSERT_TRUE(store.Save(doc, path));
    EXPECT_EQ(ReadText(path),
              "\n[LAUNCHER]\nCHECK_UPDATES = 0\n"
              "\n[MACROS]\nGUILD_KEY = 68\nTRADE_KEY = 84\n"
              "\n[SETTINGS]\nAFK_MESSAGE = \"back soon; maybe\"\nAFK_STATUS = 1\nLAST_PLAYER = Aldo\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(IniStore, ValuesRoundTripThroughAFile) {
    const std::string values[] = {
        "plain",
        "semi;colon",
        "hash#tag",
        "  leading blanks",
        "trailing blanks  ",
        "\"quoted\"",
        "'single'",
        "\"",
        "'",
        "mixed \"a\" and 'b'; #",
        "",
        "a = b",
        "[bracketed]",
        "x]",
        "tab\tinside",
        "caf\xE9",
    };
    ScratchFolder dir;
    IniStore store;
    IniData doc;
    for (size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(store.SetString(doc, "S", "K" + std::to_string(i), values[i])) << values[i];
    const std::string path = dir.Sub("round.ini");
    ASSERT_TRUE(store.Save(doc, path));
    IniData back;
    ASSERT_TRUE(store.Load(back, path));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store.GetString(back, "S", "K" + std::to_string(i), "<none>"), values[i]);
    EXPECT_EQ(back, doc);
}

TEST(IniStore, LineBreaksAndBadKeysAreRefused) {
    IniStore store;
    IniData doc;
    LogCapture log;
    EXPECT_FALSE(store.SetString(doc, "S", "K", "line\nINJECTED = 1"));
    EXPECT_FALSE(store.SetString(doc, "S", "K", "carriage\rreturn"));
    EXPECT_FALSE(store.SetString(doc, "S\n", "K", "v"));
    EXPECT_FALSE(store.SetString(doc, "S", "K\r", "v"));
    EXPECT_FALSE(store.SetString(doc, "S", "A=B", "v"));
    EXPECT_FALSE(store.SetString(doc, "S", "", "v"));
    EXPECT_FALSE(store.SetString(doc, "S", " K", "v"));
    EXPECT_FALSE(store.SetString(doc, "S", ";K", "v"));
    EXPECT_FALSE(store.SetString(doc, "S", "[K", "v"));
    EXPECT_TRUE(doc.empty());
    EXPECT_TRUE(log.Contains("INI value refused"));
}

TEST(IniStore, MissingFileGivesEmptyDocument) {
    ScratchFolder dir;
    IniStore store;
    IniData doc;
    doc["old"]["k"] = "v";
    EXPECT_FALSE(store.Load(doc, dir.Sub("absent.ini")));
    EXPECT_TRUE(doc.empty());
    EXPECT_FALSE(store.Load(doc, dir.Path()));  // a folder is not a file
    EXPECT_TRUE(doc.empty());
}

TEST(IniStore, FailedSaveIsReportedAndLogged) {
    ScratchFolder dir;
    IniStore store;
    IniData doc;
    store.SetString(doc, "S", "K", "v");
    LogCapture log;
    EXPECT_FALSE(store.Save(doc, dir.Sub("no/such/folder/x.ini")));
    EXPECT_TRUE(log.Contains("Cannot write"));
}

// A save that fails keeps what stood at the name and leaves no temporary file behind, whichever
// step failed: the temporary could not be made, or it was written and could not take the name.
TEST(IniStore, AFailedSaveKeepsWhatWasThereAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        std::string file;  // the name saved to, in the folder
        bool folderInTheWay;
    };
    const Case cases[] = {
        {"no room in the name for a temporary beside it", std::string(250, 'k') + ".ini", false},
        {"a folder holding a file at the name", "keep.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const std::string path = dir.Sub(c.file);
        if (c.folderInTheWay)
            WriteText(path + "/inside", "kept");
        else
            WriteText(path, "[S]\nK = old\n");
        IniData doc;
        IniStore store;
        store.SetString(doc, "S", "K", "new");
        LogCapture log;
        EXPECT_FALSE(store.Save(doc, path));
        EXPECT_TRUE(log.Contains("Cannot"));
        EXPECT_EQ(IniFolderNames(dir.Path()), std::vector<std::string>{c.file});
        EXPECT_EQ(ReadText(c.folderInTheWay ? path + "/inside" : path), c.folderInTheWay ? "kept" : "[S]\nK = old\n");
    }
}

// A save without a file name (a program without a user folder) writes nothing anywhere, not even
// in the current folder.
TEST(IniStore, ASaveWithoutAFileNameWritesNothing) {
    ScratchFolder dir;
    WriteText(dir.Sub(".tmp"), "someone else's");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    IniData doc;
    IniStore store;
    store.SetString(doc, "S", "K", "v");
    const bool saved = store.Save(doc, "");
    std::filesystem::current_path(before);
    EXPECT_FALSE(saved);
    EXPECT_EQ(IniFolderNames(dir.Path()), std::vector<std::string>{".tmp"});
    EXPECT_EQ(ReadText(dir.Sub(".tmp")), "someone else's");
}

TEST(IniStore, ReparsingAWrittenDocumentGivesTheSameDocument) {
    const char* inputs[] = {
        "[s]\nk = \"a;b\"\n[t]\n[k = x] ;c\n",
        "k0 = before\n[ ]\nk1 = in blank section\n",
        "[a]\nx = \"unterminated\n y = '  z'  \n[b]\n=\n[c]\n\t#c\nq = 'it''s'\n",
    };
    for (const char* in : inputs) {
        const IniData first = IniStore::Parse(in);
        EXPECT_EQ(IniStore::Parse(IniStore::Serialize(first)), first) << in;
    }
}

TEST(IniStore, SectionListAndRemoval) {
    IniStore store;
    IniData doc = IniStore::Parse("[C]\nB = 2\nA = 1\n[D]\nx = y\n");
    const auto entries = store.GetSection(doc, "C");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "A");
    EXPECT_EQ(entries[1].first, "B");
    store.RemoveKey(doc, "C", "A");
    EXPECT_FALSE(store.Has(doc, "C", "A"));
    store.RemoveSection(doc, "D");
    EXPECT_TRUE(store.GetSection(doc, "D").empty());
    store.Clear(doc);
    EXPECT_TRUE(doc.empty());
}

// One client of the many that IniStoreAcrossProcesses starts: saves the large file twenty times,
// reading it back after each save. Skipped in every other run.
TEST(IniStoreSaveProbe, SavesAndReadsBackWholeFiles) {
    std::string path;
    if (!probe_processes::IsProbe("MORVANE_INI_SAVE_PROBE", path))
        GTEST_SKIP() << "only run as a copy that IniStoreAcrossProcesses starts";
    IniStore store;
    const IniData doc = IniLargeDocument();
    int failedSaves = 0, partReads = 0;
    for (int i = 0; i < 20; ++i) {
        if (!store.Save(doc, path)) ++failedSaves;
        IniData back;
        if (!store.Load(back, path) || !store.Has(back, "ZZ_END", "LAST")) ++partReads;
    }
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(partReads, 0) << "reads that found a part of the file";
}

// Many clients of one player save the same file at once: each save goes through a temporary file
// of its own, so every save succeeds, every read finds a whole file, and no temporary is left.
TEST(IniStoreAcrossProcesses, ClientsSavingOneFileAtOnceNeverShowAPartOfIt) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir.Sub("settings"));
    std::filesystem::create_directories(dir.Sub("output"));
    const std::string path = dir.Sub("settings/gui.ini");
    IniStore store;
    ASSERT_TRUE(store.Save(IniLargeDocument(), path));
    probe_processes::Crowd clients(dir.Sub("output"));
    ASSERT_TRUE(clients.Start(16, "IniStoreSaveProbe.*", "MORVANE_INI_SAVE_PROBE", path));
    std::string report;
    EXPECT_TRUE(clients.Finish(report)) << report;
    EXPECT_EQ(IniFolderNames(dir.Sub("settings")), std::vector<std::string>{"gui.ini"});
    IniData back;
    ASSERT_TRUE(store.Load(back, path));
    EXPECT_EQ(back, IniLargeDocument());
}

}  // namespace
