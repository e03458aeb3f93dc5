// Signature check of the patch list with keys made in the test, SHA-256 of texts and files, and
// the hex conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/PatchCrypto.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::TestKeys;

const std::string kText = "QYXPATCH\t1\nversion\t5\n";

std::string Sign(const std::string& text) {
    std::string signature;
    EXPECT_TRUE(patch::SignList(TestKeys().privateHex, text, signature));
    return signature;
}

TEST(PatchCrypto, KeysHaveTheirDocumentedForm) {
    EXPECT_EQ(TestKeys().publicHex.size(), 182u) << "91-byte SubjectPublicKeyInfo, uncompressed point";
    std::string derived;
    ASSERT_TRUE(patch::PublicFromPrivate(TestKeys().privateHex, derived));
    EXPECT_EQ(derived, TestKeys().publicHex);
    const std::string signature = Sign(kText);
    EXPECT_EQ(signature.size(), 128u);
    EXPECT_TRUE(std::all_of(signature.begin(), signature.end(), [](char c) { return !std::isupper(c); }));
}

TEST(PatchCrypto, VerifiesOnlyTheExactTextUnderTheMatchingKey) {
    const std::string signature = Sign(kText);
    EXPECT_TRUE(patch::VerifySignature(TestKeys().publicHex, kText, signature));
    std::string upper = signature;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return std::toupper(c); });
    EXPECT_TRUE(patch::VerifySignature(TestKeys().publicHex, kText, upper)) << "either letter case";

    std::string changed = kText;
    changed[12] ^= 1;
    EXPECT_FALSE(patch::VerifySignature(TestKeys().publicHex, changed, signature)) << "one changed byte";
    EXPECT_FALSE(patch::VerifySignature(TestKeys().publicHex, kText + "\r", signature)) << "an added CR";

    std::string otherPrivate, otherPublic;
    ASSERT_TRUE(patch::GenerateKeys(otherPrivate, otherPublic));
    EXPECT_FALSE(patch::VerifySignature(otherPublic, kText, signature)) << "another key";
}

TEST(PatchCrypto, MalformedSignaturesAndKeysAnswerFalse) {
    const std::string signature = Sign(kText);
    const std::string& key = TestKeys().publicHex;
    const std::vector<std::string> badSignatures = {
        signature.substr(0, 126),
        signature + "00",
        signature.substr(0, 64) + " " + signature.substr(65),
        signature.substr(0, 127) + "\n",
        "",
        "0",
        std::string(128, 'g'),
        std::string(128, '0'),
    };
    for (const std::string& bad : badSignatures) EXPECT_FALSE(patch::VerifySignature(key, kText, bad)) << bad;

    std::string flippedPoint = key;
    flippedPoint[flippedPoint.size() - 1] = flippedPoint.back() == '0' ? '1' : '0';  // point off the curve
    const std::vector<std::string> badKeys = {
        "",
        "abc",
        std::string(182, '0'),
        "3059301306072a8648ce3d020106082a8648ce3d030107034200",
        key.substr(0, 180),
        flippedPoint,
        TestKeys().privateHex,
    };
    for (const std::string& bad : badKeys) EXPECT_FALSE(patch::VerifySignature(bad, kText, signature)) << bad;

    std::string out = "untouched";
    EXPECT_FALSE(patch::SignList("00", kText, out));
    EXPECT_FALSE(patch::SignList("zz", kText, out));
    EXPECT_FALSE(patch::PublicFromPrivate(key, out)) << "a public key is no private key";
    EXPECT_EQ(out, "untouched");
}

TEST(PatchCrypto, HexAndTextDigests) {
    std::string bytes = "x";
    EXPECT_TRUE(patch::HexDecode("0A0b", bytes));
    EXPECT_EQ(bytes, std::string("\x0a\x0b"));
    for (const char* bad : {"", "0", "0g", "0A 0b"}) EXPECT_FALSE(patch::HexDecode(bad, bytes)) << bad;
    EXPECT_EQ(patch::HexEncode(std::string("\x00\xff\x10", 3)), "00ff10");
    EXPECT_EQ(patch::Sha256Text(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(patch::Sha256Text("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(PatchCrypto, FileDigests) {
    patch_test::TempFolder dir;
    std::string digest = "untouched";
    uint64_t size = 99;
    EXPECT_FALSE(patch::Sha256File(dir / "missing", digest, size));
    EXPECT_FALSE(patch::Sha256File(dir.Path(), digest, size)) << "a folder is not a file";
    // A regular file that fails on reading (this process's memory at address 0): nothing changes.
    EXPECT_FALSE(patch::Sha256File("/proc/self/mem", digest, size));
    EXPECT_EQ(digest, "untouched");
    EXPECT_EQ(size, 99u);

    patch_test::Put(dir / "empty", "");
    ASSERT_TRUE(patch::Sha256File(dir / "empty", digest, size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(digest, patch::Sha256Text(""));

    std::string mib(1 << 20, 'q');
    mib[12345] = 'z';
    patch_test::Put(dir / "mib", mib);
    ASSERT_TRUE(patch::Sha256File(dir / "mib", digest, size));
    EXPECT_EQ(size, mib.size());
    EXPECT_EQ(digest, patch::Sha256Text(mib));
    patch_test::Put(dir / "mib1", mib + "!");
    ASSERT_TRUE(patch::Sha256File(dir / "mib1", digest, size));
    EXPECT_EQ(digest, patch::Sha256Text(mib + "!"));

    patch_test::Put(dir / "abc", "abc");
    EXPECT_EQ(patch::Md5File(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(patch::Md5File(dir / "missing"), "");
}

}  // namespace
