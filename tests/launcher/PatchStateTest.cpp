// Fetching the signed list through a fake patch server, and the installed state with its hash
// cache.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launcher/PatchState.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::FakeServer;
using patch_test::Get;
using patch_test::kBase;
using patch_test::Put;
using patch_test::TempFolder;
using patch_test::TestKeys;

std::string ListText(uint64_t version) { return "QYXPATCH\t1\nversion\t" + std::to_string(version) + "\n"; }

std::string Signature(const std::string& text) {
    std::string signature;
    EXPECT_TRUE(patch::SignList(TestKeys().privateHex, text, signature));
    return signature;
}

std::string Fetch(FakeServer& server, uint64_t installed, patch::List* out = nullptr,
                  const std::string& key = TestKeys().publicHex) {
    patch::List list;
    std::string error;
    const bool ok = patch::FetchVerifiedList(kBase, server.Fetcher(), key, installed, list, error);
    if (out) *out = list;
    return ok ? "ok" : error;
}

TEST(PatchFetch, SizeLimitsOfTheListAndTheSignature) {
    // A valid list padded with a comment line to exactly the limit.
    const std::string head = ListText(3) + "#";
    const std::string atLimit = head + std::string(patch::kMaxListBytes - head.size(), 'x');
    ASSERT_EQ(atLimit.size(), 16u * 1024 * 1024);
    FakeServer server;
    server.Set("manifest.txt", atLimit);
    server.Set("manifest.sig", Signature(atLimit));
    EXPECT_EQ(Fetch(server, 0), "ok");
    server.Set("manifest.txt", atLimit + "x");
    EXPECT_EQ(Fetch(server, 0), "cannot download the file list");

    const std::string text = ListText(3);
    const std::string signature = Signature(text);
    server.Set("manifest.txt", text);
    std::string padded = signature;
    while (padded.size() < 4096) padded += "\r\n";
    ASSERT_EQ(padded.size(), 4096u);
    server.Set("manifest.sig", padded);
    EXPECT_EQ(Fetch(server, 0), "ok") << "4,096 bytes";
    server.Set("manifest.sig", padded + "\n");
    EXPECT_EQ(Fetch(server, 0), "cannot download the file list signature") << "4,097 bytes";
}

// Trailing CR and spaces go first, then trailing LF and CR: a space before a line end stays.
TEST(PatchFetch, CleaningTheSignatureText) {
    const std::string text = ListText(3);
    const std::string signature = Signature(text);
    struct Case {
        std::string tail;
        bool verifies;
    };
    const std::vector<Case> cases = {
        {"", true},       {"\n", true},       {"\r\n", true}, {"  ", true},      {"  \r", true},
        {"\n\n\r", true}, {"\r\n\r\n", true}, {" \n", false}, {"  \r\n", false}, {"\t", false},
    };
    FakeServer server;
    server.Set("manifest.txt", text);
    for (const Case& c : cases) {
        server.Set("manifest.sig", signature + c.tail);
        EXPECT_EQ(Fetch(server, 0), c.verifies ? "ok" : "the file list is not signed by QYX: nothing was changed")
            << "[" << c.tail << "]";
    }
}

TEST(PatchFetch, RefusalsChangeNothing) {
    const std::string text = ListText(5);
    FakeServer server;
    server.piece = 3;
    server.Set("manifest.txt", text);
    server.Set("manifest.sig", Signature(text));
    EXPECT_EQ(Fetch(server, 0, nullptr, ""), "patcher not configured (no public key in this build)");
    EXPECT_TRUE(server.asked.empty()) << "nothing fetched without a key";

    patch::List list;
    EXPECT_EQ(Fetch(server, 0, &list), "ok");
    EXPECT_EQ(list.version, 5u);
    EXPECT_EQ(Fetch(server, 5), "ok") << "an equal version is accepted";
    EXPECT_EQ(Fetch(server, 6), "the file list is older than the one already installed: nothing was changed");

    std::string changed = text;
    changed[changed.size() - 2] = '6';
    server.Set("manifest.txt", changed);
    EXPECT_EQ(Fetch(server, 0), "the file list is not signed by QYX: nothing was changed") << "one changed byte";
    server.Set("manifest.txt", text + "\r");
    EXPECT_EQ(Fetch(server, 0), "the file list is not signed by QYX: nothing was changed") << "a CR added";

    const std::string bad = "QYXPATCH\t1\nversion\t1\nbogus\n";
    server.Set("manifest.txt", bad);
    server.Set("manifest.sig", Signature(bad));
    EXPECT_EQ(Fetch(server, 0), "line 3: unknown entry") << "a signed but unreadable list";

    FakeServer down;
    EXPECT_EQ(Fetch(down, 0), "cannot download the file list");
    down.Set("manifest.txt", text);
    EXPECT_EQ(Fetch(down, 0), "cannot download the file list signature");
}

const std::string kShaA(64, 'a');
const std::string kShaB(64, 'b');

TEST(PatchState, ReadsLfAndCrLfAndDropsBadLines) {
    TempFolder dir;
    const std::string text = "version\t12\r\nf\t3\t100\t" + kShaA + "\tGame Files/A.dda\r\n" + "f\t3\t100\t" +
                             std::string(64, 'A') + "\tupper.sha\n" + "f\t3\t100\t" + kShaA + "\t../escape\n" +
                             "f\t3\t100\t" + kShaA + "\n" + "f\t3\t100\t" + kShaA + "\tx\textra\n" + "f\t-3\t100\t" +
                             kShaA + "\tneg\n" + "junk\n\nf\t4\t200\t" + kShaB + "\tgame files/a.dda\n" +
                             "f\t5\t300\t" + kShaB + "\tlast";
    Put(dir / "state.txt", text);
    patch::State state;
    state.version = 99;
    state.entries.push_back({"stale", {}});
    patch::ReadState(state, dir / "state.txt");
    EXPECT_EQ(state.version, 12u);
    ASSERT_EQ(state.entries.size(), 3u);
    EXPECT_EQ(state.entries[0].first, "game files/a.dda") << "keys are lower-cased";
    EXPECT_EQ(state.entries[0].second, (patch::CachedHash{3, 100, kShaA}));
    EXPECT_EQ(state.entries[2].first, "last");
    EXPECT_EQ(patch::FindCachedHash(state, "GAME FILES/a.dda")->sha256, kShaA) << "the first entry wins";

    patch::ReadState(state, dir / "missing.txt");
    EXPECT_EQ(state.version, 0u);
    EXPECT_TRUE(state.entries.empty());

    Put(dir / "odd.txt", "version\t12ab\n");
    patch::ReadState(state, dir / "odd.txt");
    EXPECT_EQ(state.version, 12u) << "a malformed version keeps the digits before the fault";
}

// A line of this client's form carries the file's change time, inode and device; one without an
// inode (which no file has) or with a field missing or malformed is dropped.
TEST(PatchState, ReadsStampedEntries) {
    const std::string text = "version\t3\nf\t3\t100\t1700000000123456789\t42\t2049\t" + kShaA + "\tGame Files/A.dda\n" +
                             "f\t3\t100\t1\t0\t2049\t" + kShaA + "\tno inode\n" + "f\t3\t100\t1\t2\t" + kShaA +
                             "\ta field missing\n" + "f\t3\t100\tx\t2\t3\t" + kShaA + "\tbad time\n" +
                             "f\t3\t100\t1\t2\t-3\t" + kShaA + "\tbad device\n";
    patch::State state;
    patch::ReadStateText(state, text);
    EXPECT_EQ(state.version, 3u);
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(state.entries[0].first, "game files/a.dda");
    EXPECT_EQ(state.entries[0].second, (patch::CachedHash{3, 100, kShaA, 1700000000123456789u, 42, 2049}));
    EXPECT_EQ(patch::WriteStateText(state),
              "version\t3\nf\t3\t100\t1700000000123456789\t42\t2049\t" + kShaA + "\tgame files/a.dda\n");
}

TEST(PatchState, WritesThroughATemporaryFileAndReadsBack) {
    TempFolder dir;
    patch::State empty;
    const std::string path = dir / "patch/state-0123456789ab.txt";
    ASSERT_TRUE(patch::WriteState(empty, path)) << "the folder is created";
    EXPECT_EQ(Get(path), "version\t0\n");
    EXPECT_FALSE(patch_test::Exists(path + ".tmp"));

    patch::State state;
    state.version = 4;
    patch::UpdateCachedHash(state, "Game Files/A.dda", {3, 100}, kShaA);
    patch::UpdateCachedHash(state, "b", {1, 2, 30, 40, 50}, kShaB);
    patch::UpdateCachedHash(state, "GAME FILES/a.DDA", {7, 8}, kShaB);
    ASSERT_EQ(state.entries.size(), 2u) << "an existing entry is overwritten";
    ASSERT_TRUE(patch::WriteState(state, path));
    EXPECT_EQ(Get(path),
              "version\t4\nf\t7\t8\t" + kShaB + "\tgame files/a.dda\nf\t1\t2\t30\t40\t50\t" + kShaB + "\tb\n");
    patch::State back;
    patch::ReadState(back, path);
    EXPECT_EQ(back.version, 4u);
    EXPECT_EQ(back.entries, state.entries);

    Put(dir / "file", "x");
    EXPECT_FALSE(patch::WriteState(state, dir / "file/state.txt")) << "a path under a file";
    EXPECT_EQ(Get(path),
              "version\t4\nf\t7\t8\t" + kShaB + "\tgame files/a.dda\nf\t1\t2\t30\t40\t50\t" + kShaB + "\tb\n");
}

// Several runs may write state files into one folder at once (one per game folder, but also two
// processes of one folder's run): each writes through a temporary of its own, so the file is always
// one writer's whole text and no temporary stays behind.
TEST(PatchState, WritersAtOnceLeaveOneWholeFile) {
    TempFolder dir;
    const std::string path = dir / "patch/state-0123456789ab.txt";
    constexpr int kWriters = 8;
    std::vector<patch::State> states(kWriters);
    std::vector<std::string> texts;
    for (int w = 0; w < kWriters; ++w) {
        states[w].version = static_cast<uint64_t>(w + 1);
        for (int i = 0; i < 4000 + 500 * w; ++i)
            patch::UpdateCachedHash(states[w], "Game Files/f" + std::to_string(i) + ".dda", {uint64_t(i), uint64_t(w)},
                                    kShaA);
        texts.push_back(patch::WriteStateText(states[w]));
    }
    for (int round = 0; round < 5; ++round) {
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) writers.emplace_back([&, w] { patch::WriteState(states[w], path); });
        for (std::thread& t : writers) t.join();
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), Get(path)) != texts.end()) << "round " << round;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "patch"))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"state-0123456789ab.txt"}) << "round " << round;
    }
}

TEST(PatchState, EntriesAddedDirectlyAreFound) {
    patch::State state;
    patch::UpdateCachedHash(state, "a", {1, 1}, kShaA);
    state.entries.push_back({"b", {2, 2, kShaB}});
    state.entries.push_back({"b", {3, 3, kShaA}});
    ASSERT_TRUE(patch::FindCachedHash(state, "B").has_value());
    EXPECT_EQ(patch::FindCachedHash(state, "B")->size, 2u);
    EXPECT_FALSE(patch::FindCachedHash(state, "c").has_value());
}

void SetMtime(const std::string& path, time_t seconds) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The cache answers for a file only while its whole stamp is unchanged: its size and last-write
// time, which the file's owner can set, and its status change time, inode and device, which only
// the system sets. Other bytes of the same size with the old time set back, written in place or
// renamed in, are read again; an older client's entry (size and time alone) is never trusted.
TEST(PatchState, HashCacheHitsOnlyOnAnUnchangedStamp) {
    TempFolder dir;
    const std::string file = dir / "Game Files/a.dda";
    Put(file, "abc");
    SetMtime(file, 1600000000);
    patch::State state;
    const auto matches = [&](const std::string& path, const std::string& content, uint64_t size) {
        bool stopped = false;
        patch::PathLookup lookup(dir.Path(), {path});
        const bool match =
            patch::MatchesListedFile(state, lookup, patch::FileEntry{patch::Sha256Text(content), size, path},
                                     std::chrono::steady_clock::now() + std::chrono::minutes(1), stopped);
        EXPECT_FALSE(stopped);
        return match;
    };
    ASSERT_TRUE(matches("game files/A.DDA", "abc", 3));
    ASSERT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(patch::FindCachedHash(state, "Game Files/a.dda")->sha256, patch::Sha256Text("abc"));
    EXPECT_NE(state.entries[0].second.inode, 0u);

    // Nothing changed: the cache answers (here with a hash planted in it) without reading.
    state.entries[0].second.sha256 = patch::Sha256Text("zzz");
    EXPECT_TRUE(matches("Game Files/a.dda", "zzz", 3));
    state.entries[0].second.sha256 = patch::Sha256Text("abc");

    // Same size and time, other content written in place: read again, the entry refreshed.
    Put(file, "xyz");
    SetMtime(file, 1600000000);
    EXPECT_FALSE(matches("Game Files/a.dda", "abc", 3));
    EXPECT_TRUE(matches("Game Files/a.dda", "xyz", 3));
    EXPECT_EQ(state.entries.size(), 1u);
    EXPECT_EQ(patch::FindCachedHash(state, "Game Files/a.dda")->sha256, patch::Sha256Text("xyz"));

    // Same size and time, another file renamed over it (touch -r, then mv): read again.
    Put(dir / "Game Files/.evil", "evl");
    SetMtime(dir / "Game Files/.evil", 1600000000);
    ASSERT_EQ(::rename((dir / "Game Files/.evil").c_str(), file.c_str()), 0);
    EXPECT_FALSE(matches("Game Files/a.dda", "xyz", 3));
    EXPECT_TRUE(matches("Game Files/a.dda", "evl", 3));

    // An entry of an older state file: size and time match, its hash is a lie, and it is not taken.
    patch::State old;
    patch::ReadStateText(old, "version\t1\nf\t3\t" + std::to_string(state.entries[0].second.mtime) + "\t" +
                                  patch::Sha256Text("abc") + "\tgame files/a.dda\n");
    ASSERT_EQ(old.entries.size(), 1u);
    state = old;
    EXPECT_FALSE(matches("Game Files/a.dda", "abc", 3));
    EXPECT_TRUE(matches("Game Files/a.dda", "evl", 3));

    EXPECT_FALSE(matches("Game Files", "", 0)) << "a folder";
    EXPECT_FALSE(matches("missing", "", 0));
}

// A neighbour who may write into the game folder swaps a listed file of the listed size, over and
// over, with an enormous one (here a 1 TiB sparse file): the size is checked and the bytes read
// through one descriptor, never more than the listed size and a byte, so planning never stalls on
// the big one, whichever it opens.
TEST(PatchState, AFileSwappedForAHugeOneIsNeverReadPastItsListedSize) {
    TempFolder dir;
    const std::string content(4096, 'm');
    const std::string target = dir / "Server Files/Main/map.dat", other = dir / "Server Files/Main/other";
    Put(target, content);
    Put(other, "");
    ASSERT_EQ(::truncate(other.c_str(), off_t{1} << 40), 0);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!done.load()) ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    const auto matchesTheListedFile = [&](bool& stopped) {
        patch::State state;  // no cache: every call reads
        patch::PathLookup lookup(dir.Path(), {"Server Files/Main/map.dat"});
        return patch::MatchesListedFile(
            state, lookup, patch::FileEntry{patch::Sha256Text(content), content.size(), "Server Files/Main/map.dat"},
            std::chrono::steady_clock::now() + std::chrono::seconds(3), stopped);
    };
    int stops = 0;
    for (int i = 0; i < 300 && stops == 0; ++i) {
        bool stopped = false;
        (void)matchesTheListedFile(stopped);
        if (stopped) ++stops;
    }
    done = true;
    swapper.join();
    EXPECT_EQ(stops, 0);
    // Which of the two the swaps left in place is the scheduler's: with the listed file put back,
    // the same check finds it (it does not refuse every file it reads).
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    if (st.st_size != static_cast<off_t>(content.size())) {
        ASSERT_EQ(::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
    }
    bool stopped = false;
    EXPECT_TRUE(matchesTheListedFile(stopped));
    EXPECT_FALSE(stopped);
}

}  // namespace
