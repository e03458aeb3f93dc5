// The saved accounts file: what a damaged, cut or hostile file loads as, what is written, and how
// passwords are sealed for the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/BinaryFile.h"
#include "core/UserSealing.h"
#include "launcher/SavedAccounts.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::Get;
using patch_test::Put;
using patch_test::TempFolder;

std::string Le32(int32_t v) {
    std::vector<uint8_t> b;
    AppendLE32(b, static_cast<uint32_t>(v));
    return std::string(b.begin(), b.end());
}

// One record as the file holds it: scrambled strings with their lengths.
std::string Record(std::string name, std::string field) {
    ScrambleAccountText(name);
    ScrambleAccountText(field);
    return Le32(int32_t(name.size())) + name + Le32(int32_t(field.size())) + field;
}

class SavedAccountsTest : public ::testing::Test {
protected:
    TempFolder folder;
    UserSealing sealing{folder / "seal.key"};
    std::string path = folder / "accounts.bin";
};

TEST_F(SavedAccountsTest, DamagedOrOutOfRangeFilesLoadWhatIsWhole) {
    struct Case {
        const char* name;
        std::string bytes;
        SavedAccounts expected;
    };
    const std::string ann = Record("ann", "pw1"), bob = Record("bob", "pw2");
    const std::string third = Record("cid", "pw3");
    const Case cases[] = {
        {"empty file", "", {}},
        {"three bytes", std::string("\x01\x00\x00", 3), {}},
        {"count 1001", Le32(1001) + ann, {}},
        {"negative count", Le32(-1) + ann, {}},
        {"two and a half records",
         Le32(3) + ann + bob + third.substr(0, third.size() / 2),
         {{"ann", "pw1"}, {"bob", "pw2"}}},
        {"length above 4096", Le32(2) + ann + Le32(4097) + std::string(4097, 'x'), {{"ann", "pw1"}}},
        {"negative length", Le32(2) + ann + Le32(-5), {{"ann", "pw1"}}},
        {"embedded zero", Le32(1) + Record(std::string("al\0ice", 6), "pw"), {{"al", "pw"}}},
        {"empty names dropped", Le32(3) + Record("", "x") + Record(std::string("\0z", 2), "y") + ann, {{"ann", "pw1"}}},
        {"first of a name wins", Le32(2) + Record("ann", "first") + Record("ann", "second"), {{"ann", "first"}}},
        {"trailing bytes ignored", Le32(1) + ann + "junk", {{"ann", "pw1"}}},
        {"empty password", Le32(1) + Record("ann", ""), {{"ann", ""}}},
    };
    for (const Case& c : cases) {
        Put(path, c.bytes);
        EXPECT_EQ(LoadAccounts(path, sealing), c.expected) << c.name;
    }
    EXPECT_TRUE(LoadAccounts(folder / "missing.bin", sealing).empty());
}

TEST_F(SavedAccountsTest, SavedPasswordsAreSealedAndTheFileIsPrivate) {
    const SavedAccounts accounts = {{"bob", "secret"}, {"alice", "hunter2"}, {"\xE9ric", ""}};
    ASSERT_TRUE(SaveAccounts(path, accounts, sealing));
    const std::string bytes = Get(path);
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    std::string unscrambled = bytes;
    ScrambleAccountText(unscrambled);
    EXPECT_EQ(unscrambled.find("hunter2"), std::string::npos) << "not in clear under the table either";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(patch_test::Exists(path + ".tmp"));
    EXPECT_EQ(LoadAccounts(path, sealing), accounts);
    // Map order: byte-wise, 'a' < 'b' < 0xE9.
    EXPECT_EQ(bytes.substr(0, 8), Le32(3) + Le32(5));

    ASSERT_TRUE(SaveAccounts(path, {}, sealing));
    EXPECT_EQ(Get(path), Le32(0));
}

TEST_F(SavedAccountsTest, LegacyClearFieldsAreUsedAndSealedAtTheNextSave) {
    Put(path, Le32(1) + Record("ann", "plain pass"));
    SavedAccounts accounts = LoadAccounts(path, sealing);
    EXPECT_EQ(accounts, (SavedAccounts{{"ann", "plain pass"}}));
    ASSERT_TRUE(SaveAccounts(path, accounts, sealing));
    // count, name length, "ann", field length, field
    std::string field = Get(path).substr(15);
    ScrambleAccountText(field);
    EXPECT_TRUE(UserSealing::IsSealed(field)) << field;
    EXPECT_EQ(LoadAccounts(path, sealing), accounts);
}

TEST_F(SavedAccountsTest, AnotherUsersSealedFieldIsDroppedNotSent) {
    UserSealing other(folder / "other.key");
    const std::string foreign = *other.Seal("their secret");
    Put(path, Le32(2) + Record("ann", foreign) + Record("bob", "legacy"));
    EXPECT_EQ(LoadAccounts(path, sealing), (SavedAccounts{{"ann", ""}, {"bob", "legacy"}}));
}

TEST_F(SavedAccountsTest, AFailedSaveLeavesTheOldFile) {
    Put(path, Le32(1) + Record("ann", "pw"));
    const std::string before = Get(path);
    UserSealing keyless("/nonexistent-folder/seal.key");
    EXPECT_FALSE(SaveAccounts(path, {{"bob", "pw"}}, keyless)) << "a password is never written unsealed";
    EXPECT_FALSE(SaveAccounts(folder / "no-folder/accounts.bin", {{"bob", ""}}, sealing));
    SavedAccounts tooMany;
    for (int i = 0; i <= kMaxSavedAccounts; ++i) tooMany["n" + std::to_string(i)] = "";
    EXPECT_FALSE(SaveAccounts(path, tooMany, sealing)) << "a file the reader would refuse";
    EXPECT_EQ(Get(path), before);
}

TEST(ScrambleAccountText, IsItsOwnInverseAndRepeatsEvery64Bytes) {
    std::string text(130, 'a');
    std::string scrambled = text;
    ScrambleAccountText(scrambled);
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(scrambled[64], scrambled[0]);
    EXPECT_EQ(scrambled[129], scrambled[1]);
    ScrambleAccountText(scrambled);
    EXPECT_EQ(scrambled, text);
}

}  // namespace
