// Sealing small secrets for the current user: the key file, the sealed text's shape, what opens
// and what is refused, and the strict Base64 underneath.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/UserSealing.h"
#include "tests/core/SettingsFixtures.h"

namespace {

TEST(UserSealing, SealsAndOpensWithAKeyFileOnlyTheUserMayRead) {
    ScratchFolder folder;
    const std::string keyPath = folder.Sub("seal.key");
    UserSealing sealing(keyPath);
    const std::string secret = std::string("pa\0ss", 5) + "\xE9 word";
    const std::optional<std::string> sealed = sealing.Seal(secret);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->find(secret), std::string::npos);
    EXPECT_EQ(sealed->find("\xE9 word"), std::string::npos) << "no piece of the clear text shows";
    EXPECT_TRUE(UserSealing::IsSealed(*sealed));

    struct stat st {};
    ASSERT_EQ(::stat(keyPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(UserSealing::kKeyBytes));

    std::string out;
    EXPECT_EQ(sealing.Open(*sealed, out), UserSealing::Opened::kOpened);
    EXPECT_EQ(out, secret);
    // A second program of the same user reads the same key.
    UserSealing again(keyPath);
    EXPECT_EQ(again.Open(*sealed, out), UserSealing::Opened::kOpened);
    EXPECT_EQ(out, secret);
    // Two seals of one secret differ (fresh nonce).
    EXPECT_NE(*sealing.Seal(secret), *sealed);
}

TEST(UserSealing, ForeignDamagedAndUnmarkedFieldsAreToldApart) {
    ScratchFolder folder;
    UserSealing mine(folder.Sub("a.key")), theirs(folder.Sub("b.key"));
    const std::string sealed = *theirs.Seal("secret");
    std::string out = "left over";
    EXPECT_EQ(mine.Open(sealed, out), UserSealing::Opened::kRefused) << "another user's key";
    EXPECT_TRUE(out.empty());

    std::string raw = *Base64Decode(*mine.Seal("secret"));
    raw.back() ^= 1;
    EXPECT_EQ(mine.Open(Base64Encode(raw), out), UserSealing::Opened::kRefused) << "a changed byte";
    EXPECT_EQ(mine.Open(Base64Encode(std::string("QSL1short")), out), UserSealing::Opened::kRefused)
        << "too short for nonce and tag";

    for (const std::string plain : {"hunter2", "", "aGVsbG8=", "not base64!", "QSL1"}) {
        EXPECT_EQ(mine.Open(plain, out), UserSealing::Opened::kNotSealed) << plain;
    }
}

TEST(UserSealing, WithoutAKeyNothingIsSealed) {
    UserSealing sealing("/nonexistent-folder/seal.key");
    EXPECT_FALSE(sealing.Seal("x"));
    std::string out;
    EXPECT_EQ(sealing.Open(Base64Encode(std::string("QSL1") + std::string(40, 'x')), out),
              UserSealing::Opened::kRefused);
}

TEST(Base64, EncodesAndDecodesStrictly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64Encode(plain), text);
        EXPECT_EQ(Base64Decode(text), plain);
    }
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

}  // namespace
