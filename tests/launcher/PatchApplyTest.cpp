// Carrying out an update plan against a fake patch server serving a release made with the
// publishing tool: good and bad bodies in pieces of every size, write and replace failures,
// deletions, progress, and a rerun after a failure.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::Exists;
using patch_test::FakeServer;
using patch_test::Get;
using patch_test::kBase;
using patch_test::Put;
using patch_test::TempFolder;
using patch_test::TestKeys;

std::string Gzip(const std::string& text) {
    std::string out;
    EXPECT_TRUE(patch::GzipText(text, out));
    return out;
}

// Some bytes that do not compress to nothing.
std::string Noise(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    return out;
}

class PatchApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = {
            {"Game Files/v2data00.dda", Noise(70000, 1)},
            {"Game Files/Sub/zeros.bin", std::string(1 << 20, '\0')},
            {"Server Files/Main/map.dat", Noise(3000, 2)},
            {"morvane", Noise(500, 3)},
        };
        Publish();
        server = FakeServer(release.Path());
        patch::CreateFolders(game / "Game Files");
    }

    void Publish() {
        for (const auto& [path, content] : files) Put(source / path, content);
        patch_publish::ReleaseOptions options;
        options.privateKeyHex = TestKeys().privateHex;
        std::string error;
        ASSERT_TRUE(patch_publish::PublishRelease(source.Path(), release.Path(), options, list, error)) << error;
    }

    const patch::FileEntry& Entry(const std::string& path) {
        for (const patch::FileEntry& e : list.files)
            if (e.path == path) return e;
        std::abort();
    }
    std::string BodyName(const std::string& path) { return "files/" + Entry(path).sha256 + ".gz"; }

    patch::Plan Plan() { return patch::PlanUpdate(list, game.Path(), "Main", state, {true, false, "morvane"}); }

    // Runs the update; "ok" or the error text.
    std::string Apply(const patch::Plan& plan) {
        std::string error;
        const bool ok = patch::ApplyUpdate(
            plan, game.Path(), kBase, server.Fetcher(), state, [&](const patch::Progress& p) { reports.push_back(p); },
            error, inUse);
        return ok ? "ok" : error;
    }

    // Runs the update through `fetcher`, collecting the refused entries; "ok" or the error text.
    std::string ApplyThrough(const patch::Plan& plan, const patch::Fetcher& fetcher) {
        std::string error;
        refused.clear();
        const bool ok = patch::ApplyUpdate(plan, game.Path(), kBase, fetcher, state, {}, error, inUse, &refused);
        return ok ? "ok" : error;
    }

    // True when the cache would vouch for the file at `path` (size and time as on disk) with a
    // hash that is not the file's own.
    bool CacheLiesAbout(const std::string& path) {
        uint64_t size = 0, mtime = 0;
        if (!patch::GetFileSizeAndTime(game / path, size, mtime)) return false;
        const auto cached = patch::FindCachedHash(state, path);
        return cached && cached->size == size && cached->mtime == mtime &&
               cached->sha256 != patch::Sha256Text(Get(game / path));
    }

    bool AnyTemporary() {
        std::vector<std::string> all;
        patch::ListFiles(game.Path(), all);
        for (const std::string& f : all)
            if (f.size() > 7 && f.substr(f.size() - 7) == ".qyxnew") return true;
        return false;
    }

    TempFolder source, release, game;
    std::vector<std::pair<std::string, std::string>> files;
    patch::List list;
    FakeServer server;
    patch::State state;
    std::vector<patch::Progress> reports;
    std::vector<std::string> refused;
    bool inUse = true;
};

TEST_F(PatchApplyTest, InstallsEveryFileWhateverThePieceSize) {
    for (size_t piece : {size_t{1}, size_t{7}, size_t{16384}, size_t{65536}, size_t{1} << 24}) {
        TempFolder fresh;
        patch::State freshState;
        server.piece = piece;
        patch::CreateFolders(fresh / "Game Files");
        const patch::Plan plan = patch::PlanUpdate(list, fresh.Path(), "Main", freshState, {});
        ASSERT_EQ(plan.downloads.size(), files.size());
        std::string error;
        bool replaced = true;
        ASSERT_TRUE(
            patch::ApplyUpdate(plan, fresh.Path(), kBase, server.Fetcher(), freshState, nullptr, error, replaced))
            << "piece " << piece << ": " << error;
        EXPECT_FALSE(replaced);
        for (const auto& [path, content] : files) EXPECT_EQ(Get(fresh / path), content) << path << " piece " << piece;
        EXPECT_TRUE(patch::PlanUpdate(list, fresh.Path(), "Main", freshState, {}).downloads.empty())
            << "the cache knows every file it wrote";
    }
}

TEST_F(PatchApplyTest, ReplacesFilesWhateverTheirCaseOnDisk) {
    std::filesystem::remove(game / "Game Files");
    Put(game / "GAME FILES/V2DATA00.DDA", "old");
    ASSERT_EQ(Apply(Plan()), "ok");
    EXPECT_EQ(Get(game / "GAME FILES/V2DATA00.DDA"), files[0].second);
    EXPECT_FALSE(Exists(game / "Game Files/v2data00.dda")) << "no second copy under the list's spelling";
}

TEST_F(PatchApplyTest, BadBodiesLeaveTheTargetAndNoTemporary) {
    const std::string path = "Server Files/Main/map.dat";
    const std::string content = files[2].second;
    const std::string good = Gzip(content);
    std::string otherSameSize = content;
    otherSameSize[100] ^= 1;
    struct Case {
        const char* name;
        std::string body;
        bool fetchFails;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"longer", Gzip(content + "x"), false, "download failed: "},
        {"shorter", Gzip(content.substr(1)), false, "downloaded file does not match the signed list: "},
        {"wrong hash", Gzip(otherSameSize), false, "downloaded file does not match the signed list: "},
        {"cut", good.substr(0, good.size() - 9), false, "downloaded file does not match the signed list: "},
        {"trailing bytes", good + "junk", false, "download failed: "},
        {"second member", good + good, false, "download failed: "},
        {"not gzip", content, false, "download failed: "},
        {"transfer failed", good, true, "download failed: "},
    };
    for (size_t piece : {size_t{1}, size_t{4096}, size_t{65536}}) {
        for (const Case& c : cases) {
            Put(game / path, "old");
            state = {};
            server = FakeServer(release.Path());
            server.piece = piece;
            server.Set(BodyName(path), c.body);
            if (c.fetchFails) server.Fail(BodyName(path));
            patch::Plan plan;
            plan.downloads = {Entry(path)};
            plan.totalBytes = Entry(path).size;
            EXPECT_EQ(Apply(plan), c.error + path) << c.name << " piece " << piece;
            EXPECT_EQ(Get(game / path), "old") << c.name;
            EXPECT_FALSE(AnyTemporary()) << c.name;
            EXPECT_FALSE(patch::FindCachedHash(state, path).has_value()) << c.name;
        }
    }
}

// A write failure without relying on file modes (root ignores them): the file size limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    struct rlimit old_;
    void (*oldHandler_)(int);
};

TEST_F(PatchApplyTest, AWriteFailureLeavesNoTemporary) {
    Put(game / "Game Files/v2data00.dda", "old");
    patch::Plan plan;
    plan.downloads = {Entry("Game Files/v2data00.dda")};
    std::string result;
    {
        FileSizeLimit limit(1000);
        result = Apply(plan);
    }
    EXPECT_EQ(result, "cannot write Game Files/v2data00.dda");
    EXPECT_EQ(Get(game / "Game Files/v2data00.dda"), "old");
    EXPECT_FALSE(AnyTemporary());
}

TEST_F(PatchApplyTest, FolderAndReplaceFailures) {
    Put(game / "Server Files", "a file where a folder belongs");
    EXPECT_EQ(Apply(Plan()), "cannot create the folder for Server Files/Main/map.dat");
    EXPECT_TRUE(Get(game / "morvane") == files[3].second) << "a refusal under Server Files holds nothing else back";
    std::filesystem::remove(game / "Server Files");
    std::filesystem::remove(game / "morvane");

    Put(game / "morvane/inside", "a folder where the program belongs");
    patch::Plan plan;
    plan.downloads = {Entry("morvane")};
    EXPECT_EQ(Apply(plan), "cannot replace morvane (in use or no permission)");
    EXPECT_FALSE(Exists(game / "morvane.qyxnew"));
}

// A local user who can write into "Server Files" may block a server folder: a link or a plain
// file where the folder belongs, or a folder where a file belongs. Each entry there is refused by
// name, but every other entry is carried out (the program's own files included, wherever the list
// puts them) and the run still fails.
TEST_F(PatchApplyTest, ARefusalUnderServerFilesStopsNoOtherEntry) {
    TempFolder outside;
    Put(outside / "gone.txt", "theirs");
    const std::string extra = Noise(400, 7);
    server.Set("files/" + patch::Sha256Text(extra) + ".gz", Gzip(extra));
    patch::Plan plan;
    plan.downloads = {Entry("Game Files/v2data00.dda"),
                      Entry("Server Files/Main/map.dat"),
                      {patch::Sha256Text(extra), extra.size(), "Server Files/Main/extra.dat"},
                      Entry("morvane")};
    plan.deletes = {"Server Files/Main/gone.txt", "Game Files/old.txt"};
    const std::string link = "a symbolic link was refused: Server Files/Main (on the way to ";
    struct Case {
        const char* what;
        std::function<void()> block;
        std::vector<std::string> refused;
    };
    const std::vector<Case> cases = {
        {"a file where the server folder belongs",
         [&] { Put(game / "Server Files/Main", "blocker"); },
         {"cannot create the folder for Server Files/Main/map.dat",
          "cannot create the folder for Server Files/Main/extra.dat",
          "cannot delete Server Files/Main/gone.txt (a file on the way)"}},
        {"a link where the server folder belongs",
         [&] {
             patch::CreateFolders(game / "Server Files");
             std::filesystem::create_directory_symlink(outside.Path(), game / "Server Files/Main");
         },
         {link + "Server Files/Main/map.dat)", link + "Server Files/Main/extra.dat)",
          link + "Server Files/Main/gone.txt)"}},
        {"a folder where a server file belongs",
         [&] {
             Put(game / "Server Files/Main/map.dat/inside", "blocker");
             Put(game / "Server Files/Main/gone.txt", "old");
         },
         {"cannot replace Server Files/Main/map.dat (in use or no permission)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(game / "Server Files");
        std::filesystem::remove_all(game / "morvane");
        Put(game / "Game Files/v2data00.dda", "old");
        Put(game / "Game Files/old.txt", "old");
        state = {};
        c.block();
        const auto outsideBefore = patch_test::FolderState(outside.Path());
        const std::string result = ApplyThrough(plan, server.Fetcher());
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(result, c.refused.size() == 1 ? c.refused[0]
                                                : c.refused[0] + " (and " + std::to_string(c.refused.size() - 1) +
                                                      " more entries refused)");
        EXPECT_TRUE(Get(game / "morvane") == files[3].second)
            << "the program is installed whatever a data folder holds";
        EXPECT_TRUE(Get(game / "Game Files/v2data00.dda") == files[0].second);
        EXPECT_FALSE(Exists(game / "Game Files/old.txt")) << "the deletions go on too";
        EXPECT_TRUE(patch::FindCachedHash(state, "morvane").has_value());
        EXPECT_FALSE(patch::FindCachedHash(state, "Server Files/Main/map.dat").has_value());
        EXPECT_EQ(patch_test::FolderState(outside.Path()), outsideBefore);
        EXPECT_FALSE(AnyTemporary());
        if (c.refused.size() == 1) {
            EXPECT_TRUE(Get(game / "Server Files/Main/extra.dat") == extra);
            EXPECT_FALSE(Exists(game / "Server Files/Main/gone.txt"));
        }
    }
    std::filesystem::remove_all(game / "Server Files");

    // Outside "Server Files" a refusal still ends the run at once.
    std::filesystem::remove_all(game / "Game Files");
    Put(game / "Game Files", "a file where a folder belongs");
    std::filesystem::remove_all(game / "morvane");
    EXPECT_EQ(ApplyThrough(plan, server.Fetcher()), "cannot create the folder for Game Files/v2data00.dda");
    EXPECT_FALSE(Exists(game / "morvane"));
}

// A local user who sees a temporary's name renames a file of theirs over it while it downloads:
// only the bytes this run wrote and verified are ever installed, and the listed hash is cached
// only for them.
TEST_F(PatchApplyTest, ATemporarySwappedDuringItsDownloadIsNeverInstalled) {
    const std::string path = "Server Files/Main/map.dat";
    const std::string theirs = "their bytes, of another size and hash";
    server.piece = 256;
    Put(game / path, "old");
    Put(game / "theirs", theirs);
    patch::Fetcher inner = server.Fetcher();
    int swaps = 0;
    const patch::Fetcher swapping = [&](const std::string& address, const patch::ByteSink& sink) {
        return inner(address, [&](const char* data, size_t size) {
            std::vector<std::string> all;
            patch::ListFiles(game / "Server Files/Main", all);
            for (const std::string& name : all)
                if (name.size() > 7 && name.substr(name.size() - 7) == ".qyxnew" &&
                    std::rename((game / "theirs").c_str(), (game / ("Server Files/Main/" + name)).c_str()) == 0)
                    ++swaps;
            return sink(data, size);
        });
    };
    patch::Plan plan;
    plan.downloads = {Entry(path)};
    const std::string result = ApplyThrough(plan, swapping);
    EXPECT_NE(Get(game / path), theirs) << "never the swapped-in bytes";
    EXPECT_FALSE(CacheLiesAbout(path));
    if (result == "ok") {
        EXPECT_TRUE(Get(game / path) == files[2].second);
    } else {
        // Where the system has no unnamed files, the temporary has a name while it downloads.
        EXPECT_EQ(result, "the temporary file of " + path + " was replaced by another program during the update");
        EXPECT_EQ(swaps, 1);
        EXPECT_EQ(Get(game / path), "old");
    }
}

std::string g_swapIn;        // renamed over the temporary at the moment it is installed
bool g_removeFirst = false;  // or the temporary is removed then
int SwappingRename(const char* from, const char* to) {
    const std::string source = from;
    if (source.size() > 7 && source.substr(source.size() - 7) == ".qyxnew") {
        if (!g_swapIn.empty()) ::rename(g_swapIn.c_str(), from);
        if (g_removeFirst) ::unlink(from);
        g_swapIn.clear();
        g_removeFirst = false;
    }
    return ::rename(from, to);
}

class PatchApplyRaces : public PatchApplyTest {
protected:
    void SetUp() override {
        PatchApplyTest::SetUp();
        patch::SetFileSystemCallsForTesting({SwappingRename, nullptr});
    }
    void TearDown() override {
        patch::SetFileSystemCallsForTesting({});
        g_swapIn.clear();
        g_removeFirst = false;
    }
};

// The swap comes at the last moment, between the checks and the rename: the installed name is not
// the file this run wrote. It is not this run's to remove (another run's verified copy looks just
// the same): it stays, its hash is not cached, and the run says so.
TEST_F(PatchApplyRaces, AFileSwappedInAtItsInstallationStaysButIsNeverTrusted) {
    const std::string path = "Game Files/v2data00.dda";
    Put(game / path, "old");
    Put(game / "theirs", "their bytes");
    g_swapIn = game / "theirs";
    patch::Plan plan;
    plan.downloads = {Entry(path), Entry("morvane")};
    EXPECT_EQ(ApplyThrough(plan, server.Fetcher()),
              "the temporary file of " + path + " was replaced by another program during the update");
    EXPECT_EQ(Get(game / path), "their bytes");
    EXPECT_FALSE(CacheLiesAbout(path));
    EXPECT_FALSE(patch::FindCachedHash(state, path).has_value());
    EXPECT_FALSE(AnyTemporary());
}

// Another run (of another user, whose update lock is not this one's) removed the temporary: the
// run says what happened rather than blaming a file in use.
TEST_F(PatchApplyRaces, ATemporaryThatVanishedIsSaidSo) {
    const std::string path = "Game Files/v2data00.dda";
    Put(game / path, "old");
    g_removeFirst = true;
    patch::Plan plan;
    plan.downloads = {Entry(path)};
    EXPECT_EQ(ApplyThrough(plan, server.Fetcher()),
              "the temporary file of " + path + " vanished during the update (another program removed it)");
    EXPECT_EQ(Get(game / path), "old");
    EXPECT_FALSE(patch::FindCachedHash(state, path).has_value());
}

int g_busyRenames = 0;
int BusyRename(const char* from, const char* to) {
    if (g_busyRenames > 0) {
        --g_busyRenames;
        errno = ETXTBSY;
        return -1;
    }
    return ::rename(from, to);
}
int g_busyUnlinks = 0;
int BusyUnlink(int folder, const char* name, int flags) {
    if (g_busyUnlinks > 0) {
        --g_busyUnlinks;
        errno = EBUSY;
        return -1;
    }
    return ::unlinkat(folder, name, flags);
}

class PatchApplyInUse : public PatchApplyTest {
protected:
    void SetUp() override {
        PatchApplyTest::SetUp();
        g_busyRenames = g_busyUnlinks = 0;
        patch::SetFileSystemCallsForTesting({BusyRename, BusyUnlink});
    }
    void TearDown() override { patch::SetFileSystemCallsForTesting({}); }
};

TEST_F(PatchApplyInUse, ATargetInUseIsSetAside) {
    Put(game / "Server Files/Main/map.dat", "old");
    patch::Plan plan;
    plan.downloads = {Entry("Server Files/Main/map.dat")};
    g_busyRenames = 1;
    EXPECT_EQ(Apply(plan), "ok");
    EXPECT_TRUE(inUse);
    EXPECT_EQ(Get(game / "Server Files/Main/map.dat"), files[2].second);
    EXPECT_EQ(Get(game / "Server Files/Main/map.dat.qyxold"), "old");

    patch::RemoveOldCopies(game.Path());
    EXPECT_FALSE(Exists(game / "Server Files/Main/map.dat.qyxold"));
}

TEST_F(PatchApplyInUse, AFileToDeleteInUseGoesUnderItsSetAsideName) {
    Put(game / "a/b/old.dll", "x");
    Put(game / "a/b/c.txt", "y");
    patch::Plan plan;
    plan.deletes = {"a/b/OLD.DLL", "a/b/c.txt"};
    g_busyUnlinks = 1;
    EXPECT_EQ(Apply(plan), "ok");
    EXPECT_TRUE(inUse);
    EXPECT_EQ(Get(game / "a/b/old.dll.qyxold"), "x");
    EXPECT_FALSE(Exists(game / "a/b/c.txt"));

    Put(game / "stuck", "z");
    plan.deletes = {"stuck"};
    g_busyUnlinks = 1;
    g_busyRenames = 1;
    EXPECT_EQ(Apply(plan), "cannot delete stuck");
    EXPECT_EQ(Get(game / "stuck"), "z");
}

TEST_F(PatchApplyTest, ReplacingOrDeletingTheOwnProgramAsksForARestart) {
    Put(game / "morvane", "old program");
    patch::Plan plan;
    plan.downloads = {Entry("morvane")};
    plan.ownProgramPath = "Morvane";
    EXPECT_EQ(Apply(plan), "ok");
    EXPECT_TRUE(inUse) << "Linux replaces a running program silently";

    patch::Plan removal;
    removal.deletes = {"morvane"};
    removal.ownProgramPath = "MORVANE";
    EXPECT_EQ(Apply(removal), "ok");
    EXPECT_TRUE(inUse);
    EXPECT_FALSE(Exists(game / "morvane"));

    Put(game / "other", "x");
    removal.deletes = {"other"};
    EXPECT_EQ(Apply(removal), "ok");
    EXPECT_FALSE(inUse);
}

// A replaced program must stay a program: each new file takes the permission bits of the file it
// replaces; a file new to the folder is plain data, unless it is the program itself.
TEST_F(PatchApplyTest, NewFilesTakeTheModeOfTheFileTheyReplace) {
    struct Case {
        const char* path;
        int before;  // -1: no file there yet
        mode_t after;
    };
    const std::vector<Case> cases = {
        {"morvane", 0755, 0755},
        {"Game Files/v2data00.dda", 0600, 0600},
        {"Game Files/Sub/zeros.bin", -1, 0755},  // ".bin" is a program file by its name
        {"Server Files/Main/map.dat", 0750, 0750},
    };
    patch::Plan plan;
    for (const Case& c : cases) {
        if (c.before >= 0) {
            Put(game / c.path, "old");
            ASSERT_EQ(::chmod((game / c.path).c_str(), static_cast<mode_t>(c.before)), 0);
        }
        plan.downloads.push_back(Entry(c.path));
    }
    const mode_t oldMask = ::umask(077);  // the creation mask must not decide the outcome
    EXPECT_EQ(Apply(plan), "ok");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        struct stat st {};
        ASSERT_EQ(::stat((game / c.path).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
    }

    // A program arriving in a folder that did not have it yet is executable: the running program,
    // and any other program or library file; other new files are plain data.
    TempFolder fresh;
    patch::Plan program;
    program.downloads = {Entry("morvane")};
    program.ownProgramPath = "morvane";
    const std::vector<std::pair<std::string, mode_t>> arriving = {
        {"Game Files/helper.exe", 0755}, {"hook.DLL", 0755}, {"Game Files/readme.txt", 0644}};
    for (const auto& [path, mode] : arriving) {
        const std::string content = Noise(300, static_cast<uint32_t>(path.size()));
        program.downloads.push_back({patch::Sha256Text(content), content.size(), path});
        server.Set("files/" + patch::Sha256Text(content) + ".gz", Gzip(content));
    }
    std::string error;
    ASSERT_TRUE(patch::ApplyUpdate(program, fresh.Path(), kBase, server.Fetcher(), state, {}, error, inUse)) << error;
    ::umask(oldMask);
    struct stat st {};
    ASSERT_EQ(::stat((fresh / "morvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    for (const auto& [path, mode] : arriving) {
        SCOPED_TRACE(path);
        ASSERT_EQ(::stat((fresh / path).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

// A symbolic link inside the game folder never carries a write or a deletion out of it: the
// update refuses the entry and the folder the link points to stays as it was.
TEST_F(PatchApplyTest, LinksInsideTheGameFolderNeverLeadWritesOutOfIt) {
    TempFolder outside;
    Put(outside / "old.txt", "theirs");
    Put(outside / "v2data00.dda", "theirs");
    std::filesystem::remove_all(game / "Game Files");
    std::filesystem::create_directory_symlink(outside.Path(), game / "Game Files");
    std::filesystem::create_directory_symlink(outside.Path(), game / "Server Files");

    Put(game / "Data/real/keep.txt", "mine");
    std::filesystem::create_directory_symlink(outside.Path(), game / "Data/link");

    struct Case {
        const char* what;
        std::vector<std::string> downloads, deletes;
        const char* error;  // says which link was refused
    };
    const std::vector<Case> cases = {
        {"a file replaced through a linked folder",
         {"Game Files/v2data00.dda"},
         {},
         "a symbolic link was refused: Game Files (on the way to Game Files/v2data00.dda)"},
        {"a file made in a folder below a link",
         {"Game Files/Sub/zeros.bin"},
         {},
         "a symbolic link was refused: Game Files (on the way to Game Files/Sub/zeros.bin)"},
        {"a file in a linked folder written in other letter case",
         {"Server Files/Main/map.dat"},
         {},
         "a symbolic link was refused: Server Files (on the way to Server Files/Main/map.dat)"},
        {"a deletion through a linked folder",
         {},
         {"Game Files/old.txt"},
         "a symbolic link was refused: Game Files (on the way to Game Files/old.txt)"},
        {"a deletion through a link deeper down",
         {},
         {"data/LINK/old.txt"},
         "a symbolic link was refused: Data/link (on the way to data/LINK/old.txt)"},
    };
    const auto outsideBefore = patch_test::FolderState(outside.Path());
    const auto gameBefore = patch_test::FolderState(game.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        patch::Plan plan;
        for (const std::string& path : c.downloads) plan.downloads.push_back(Entry(path));
        plan.deletes = c.deletes;
        EXPECT_EQ(Apply(plan), c.error);
        EXPECT_EQ(patch_test::FolderState(outside.Path()), outsideBefore);
        EXPECT_EQ(patch_test::FolderState(game.Path()), gameBefore) << "the links themselves stay";
    }
}

// Only the folders a run's deletions emptied go: an empty folder it did not empty may be another
// run's new one, still waiting for its first file.
TEST_F(PatchApplyTest, OnlyTheFoldersADeletionEmptiedGo) {
    patch::CreateFolders(game / "empty/chain");
    patch::Plan downloadsOnly;
    downloadsOnly.downloads = {Entry("morvane")};
    EXPECT_EQ(Apply(downloadsOnly), "ok");
    EXPECT_TRUE(patch::IsDirectory(game / "empty/chain"));

    Put(game / "x/y/z.txt", "1");
    Put(game / "w/kept.txt", "1");
    Put(game / "w/v.txt", "1");
    patch::Plan deletion;
    deletion.deletes = {"x/y/z.txt", "w/v.txt", "never/there"};
    EXPECT_EQ(Apply(deletion), "ok");
    EXPECT_FALSE(Exists(game / "x"));
    EXPECT_EQ(Get(game / "w/kept.txt"), "1");
    EXPECT_TRUE(patch::IsDirectory(game / "empty/chain"));
    EXPECT_TRUE(patch::IsDirectory(game.Path()));
}

// A file to be swept that became a folder is refused by name: it is never set aside (a rename of a
// folder would ask for a restart), and refused outside "Server Files" it ends the run as any refusal.
TEST_F(PatchApplyTest, AFolderWhereAFileIsToBeDeletedIsRefused) {
    Put(game / "Game Files/hook.dll/inside", "theirs");
    patch::Plan plan;
    plan.deletes = {"Game Files/hook.dll"};
    EXPECT_EQ(ApplyThrough(plan, server.Fetcher()), "cannot delete Game Files/hook.dll (a folder stands there)");
    EXPECT_FALSE(inUse);
    EXPECT_EQ(Get(game / "Game Files/hook.dll/inside"), "theirs");
    EXPECT_FALSE(Exists(game / "Game Files/hook.dll.qyxold"));

    // Under "Server Files" the refusal stops nothing else.
    Put(game / "Server Files/Main/hook.dll/inside", "theirs");
    Put(game / "Game Files/old.txt", "old");
    plan.deletes = {"Server Files/Main/hook.dll", "Game Files/old.txt"};
    EXPECT_EQ(ApplyThrough(plan, server.Fetcher()), "cannot delete Server Files/Main/hook.dll (a folder stands there)");
    EXPECT_EQ(refused, std::vector<std::string>{"cannot delete Server Files/Main/hook.dll (a folder stands there)"});
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(Exists(game / "Game Files/old.txt"));
    EXPECT_EQ(Get(game / "Server Files/Main/hook.dll/inside"), "theirs");
}

// The sweep removes a file only from the folder it judged it in: folders renamed between the plan
// and the removals (the game's "Game Files" moved away, another folder of the same names moved in
// its place) lead no removal into the folder now at the path. What the path now names stays and is
// counted; swept files whose folders stayed go, and the list's own deletions go by their path.
TEST_F(PatchApplyTest, ASweptFileGoesOnlyFromTheFolderItWasJudgedIn) {
    for (const auto& [path, content] : files) Put(game / path, content);
    list.sweep = true;
    list.deletes = {"Game Files/listed-old.txt"};
    const std::vector<std::string> swept = {"Game Files/stray.txt", "Game Files/deep/a.txt"};
    for (const std::string& path : swept) Put(game / path, "the game's");
    Put(game / "Game Files/listed-old.txt", "the game's");
    Put(game / "Server Files/Main/old.dll", "the game's");
    const patch::Plan plan = Plan();
    ASSERT_EQ(std::count(plan.deletes.begin(), plan.deletes.end(), "Server Files/Main/old.dll"), 1);
    for (const std::string& path : swept) ASSERT_EQ(std::count(plan.deletes.begin(), plan.deletes.end(), path), 1);

    std::filesystem::rename(game / "Game Files", game / "x");
    for (const std::string& path : swept) Put(game / ("Other/" + path.substr(11)), "another's");
    Put(game / "Other/listed-old.txt", "another's");
    std::filesystem::rename(game / "Other", game / "Game Files");
    std::string error;
    uint64_t steered = 0;
    EXPECT_TRUE(patch::ApplyUpdate(plan, game.Path(), kBase, server.Fetcher(), state, {}, error, inUse, nullptr,
                                   nullptr, std::chrono::steady_clock::time_point::max(), nullptr, &steered))
        << error;
    for (const std::string& path : swept) EXPECT_EQ(Get(game / path), "another's") << path;
    EXPECT_EQ(steered, swept.size());
    EXPECT_FALSE(Exists(game / "Server Files/Main/old.dll")) << "a swept file whose folder stayed goes";
    EXPECT_FALSE(Exists(game / "Game Files/listed-old.txt")) << "the list's deletion goes by its path";
}

// Files the sweep found deep in the game folder, beyond what one path the system takes can name
// (here a folder whose path takes 3,900 bytes, and names of 250): each deletion goes through the
// folders as the plan spells them, one open folder at a time, and removes exactly the file named,
// never another spelling of it in the same folder (64 of them here). A refusal there names the
// path by its ends, so that the reason stays on the trace's line.
TEST_F(PatchApplyTest, DeletionsBeyondTheSystemsPathLengthRemoveExactlyTheFileNamed) {
    std::string folder = "Server Files/Main";
    const size_t wanted = 3900 - game.Path().size() - 1;
    while (folder.size() < wanted) {
        const size_t room = wanted - folder.size() - 1;
        folder += "/" + std::string(std::min<size_t>(200, room), 'd');
        if (wanted - folder.size() == 1) folder += "e";  // never a component of nothing
    }
    ASSERT_EQ(game.Path().size() + 1 + folder.size(), 3900u);
    ASSERT_TRUE(patch::CreateFolders(game / folder));
    const int at = ::open((game / folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    // Every spelling of "abcdef" in letter case, with the same long tail.
    std::vector<std::string> spellings;
    for (int bits = 0; bits < 64; ++bits) {
        std::string name = "abcdef";
        for (int i = 0; i < 6; ++i)
            if (bits & (1 << i)) name[i] = static_cast<char>(name[i] - 'a' + 'A');
        spellings.push_back(name + std::string(240, 'x') + ".dll");
    }
    std::vector<std::string> others;
    for (int i = 0; i < 2000; ++i) others.push_back(std::to_string(i) + std::string(240, 'y') + ".dll");
    for (const std::vector<std::string>* names : {&spellings, &others})
        for (const std::string& name : *names) {
            const int fd = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << name;
            ::close(fd);
        }
    ASSERT_EQ(::mkdirat(at, "blocked.dll", 0755), 0);
    patch::Plan plan;
    plan.deletes.push_back(folder + "/" + spellings.front());
    for (const std::string& name : others) plan.deletes.push_back(folder + "/" + name);
    plan.deletes.push_back(folder + "/blocked.dll");
    const std::string error = ApplyThrough(plan, server.Fetcher());
    struct stat st;
    EXPECT_NE(::fstatat(at, spellings.front().c_str(), &st, AT_SYMLINK_NOFOLLOW), 0) << "the file named stays";
    for (size_t i = 1; i < spellings.size(); ++i)
        EXPECT_EQ(::fstatat(at, spellings[i].c_str(), &st, AT_SYMLINK_NOFOLLOW), 0) << "removed " << spellings[i];
    for (const std::string& name : others) EXPECT_NE(::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0);
    ::close(at);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(error, refused.front());
    EXPECT_LT(error.size(), 500u);
    EXPECT_EQ(error.rfind("cannot delete Server Files/Main/dd", 0), 0u) << error;
    const std::string tail = "/blocked.dll (a folder stands there)";
    ASSERT_GT(error.size(), tail.size());
    EXPECT_EQ(error.substr(error.size() - tail.size()), tail);
}

TEST_F(PatchApplyTest, ReportsProgress) {
    server.piece = 16384;
    const patch::Plan plan = Plan();
    ASSERT_EQ(Apply(plan), "ok");
    ASSERT_GE(reports.size(), plan.downloads.size() + 1);
    const int64_t total = static_cast<int64_t>(plan.totalBytes);
    EXPECT_EQ(reports.front().fileIndex, 1);
    EXPECT_EQ(reports.front().bytesDone, 0);
    int64_t last = 0;
    for (const patch::Progress& p : reports) {
        EXPECT_EQ(p.fileCount, static_cast<int64_t>(plan.downloads.size()));
        EXPECT_EQ(p.bytesTotal, total);
        EXPECT_GE(p.bytesDone, last) << "never goes back";
        last = p.bytesDone;
    }
    EXPECT_EQ(reports.back().bytesDone, total);
    EXPECT_EQ(reports.back().path, plan.downloads.back().path);
    EXPECT_GT(reports.size(), 20u) << "reported after decompressed pieces, not only per file";

    reports.clear();
    EXPECT_EQ(Apply(patch::Plan{}), "ok");
    ASSERT_EQ(reports.size(), 1u) << "an empty plan still reports once";
    EXPECT_EQ(reports[0].bytesDone, reports[0].bytesTotal);
}

TEST_F(PatchApplyTest, ARerunFetchesOnlyTheRest) {
    server.Set(BodyName("Server Files/Main/map.dat"), "broken");
    const patch::Plan first = Plan();
    ASSERT_EQ(first.downloads.size(), 4u);
    EXPECT_EQ(Apply(first), "download failed: Server Files/Main/map.dat");

    server = FakeServer(release.Path());
    const patch::Plan second = Plan();
    std::vector<std::string> rest;
    for (const patch::FileEntry& e : second.downloads) rest.push_back(e.path);
    EXPECT_EQ(rest, (std::vector<std::string>{"Server Files/Main/map.dat", "morvane"}));
    EXPECT_EQ(Apply(second), "ok");
    EXPECT_EQ(server.FileBodiesAsked(),
              (std::vector<std::string>{BodyName("Server Files/Main/map.dat"), BodyName("morvane")}));
    EXPECT_TRUE(Plan().downloads.empty());
}

TEST_F(PatchApplyTest, RefusesAPlanWithUnsafeEntriesBeforeTouchingAnything) {
    patch::Plan plan;
    plan.downloads = {Entry("morvane")};
    plan.deletes = {"../outside"};
    EXPECT_EQ(Apply(plan), "unsafe entry in the update plan: ../outside");
    EXPECT_FALSE(Exists(game / "morvane"));
    plan.deletes.clear();
    plan.downloads[0].sha256 = "../../x";
    EXPECT_EQ(Apply(plan), "unsafe entry in the update plan: morvane");
    EXPECT_TRUE(server.asked.empty());
}

// Temporaries that a run may still be writing (another user's run holds no lock of this user's)
// stay; only those that no run can own any more, unchanged for longer than a run may last, go,
// wherever they lie. The last change counts, which no one can date back or ahead: a file given a
// last-write time in the future goes too.
TEST(PatchLeftovers, OnlyTemporariesOlderThanARunGo) {
    TempFolder game;
    const std::vector<std::string> old = {"deep/b.dda.x1Y2z3W4.QYXNEW", "c.qyxnew", "future.qyxnew"};
    const std::vector<std::string> young = {"a.Ab3dE6gH.qyxnew", "d/e.qyxnew"};
    for (const std::string& path : old) Put(game / path, "half");
    const struct timespec ahead[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (game / "future.qyxnew").c_str(), ahead, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the old ones' last change is older by that
    for (const std::string& path : young) Put(game / path, "being written");
    // The run's wall clock stands at the young ones' last change, however long the sweep then takes.
    patch_test::HandMovedRunClocks clocks;
    clocks.SetWall(patch_test::LastChange(game / young.front()));
    patch::RemoveLeftoverTemporaries(game.Path(), std::chrono::milliseconds(300));
    for (const std::string& path : old) EXPECT_FALSE(Exists(game / path)) << path;
    for (const std::string& path : young) EXPECT_TRUE(Exists(game / path)) << path;
}

TEST(PatchOldCopies, RemovesSetAsideCopiesAnywhere) {
    TempFolder game;
    Put(game / "a.qyxold", "1");
    Put(game / "deep/B.QYXOLD", "2");
    Put(game / ".qyxold", "3");
    Put(game / "a.qyxold.txt", "4");
    patch::RemoveOldCopies(game.Path());
    EXPECT_FALSE(Exists(game / "a.qyxold"));
    EXPECT_FALSE(Exists(game / "deep/B.QYXOLD"));
    EXPECT_TRUE(Exists(game / ".qyxold")) << "a name of 7 characters is no copy";
    EXPECT_TRUE(Exists(game / "a.qyxold.txt"));
}

std::string Inflate(const std::string& body, size_t piece, bool* finished = nullptr, bool* accepted = nullptr) {
    std::string out;
    patch::GzipInflateSink sink([&](const char* d, size_t n) {
        out.append(d, n);
        return true;
    });
    bool ok = true;
    for (size_t at = 0; at < body.size() && ok; at += piece)
        ok = sink.Write(body.data() + at, std::min(piece, body.size() - at));
    if (finished) *finished = sink.Finished();
    if (accepted) *accepted = ok;
    return out;
}

TEST(PatchGzip, InflatesWhatItCompresses) {
    const std::string texts[] = {"", "a", Noise(200000, 9), std::string(3 << 20, 'z')};
    for (const std::string& text : texts) {
        const std::string body = Gzip(text);
        ASSERT_GE(body.size(), 18u) << "gzip header and trailer";
        EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x1f);
        for (size_t piece : {size_t{1}, size_t{13}, size_t{65536}, body.size()}) {
            bool finished = false, accepted = false;
            EXPECT_EQ(Inflate(body, piece, &finished, &accepted), text) << text.size() << " in " << piece;
            EXPECT_TRUE(finished && accepted);
        }
    }
    TempFolder dir;
    const std::string content = Noise(3 << 20, 4);
    Put(dir / "in", content);
    ASSERT_TRUE(patch::GzipFile(dir / "in", dir / "out.gz"));
    EXPECT_EQ(Inflate(Get(dir / "out.gz"), 4096), content);
    EXPECT_FALSE(patch::GzipFile(dir / "missing", dir / "x.gz"));
    EXPECT_FALSE(patch::GzipFile(dir / "in", dir / "in/under-a-file.gz"));
}

TEST(PatchGzip, RefusesWhatComesAfterTheEndOrAfterAFailure) {
    const std::string body = Gzip("hello");
    bool downstreamSays = true;
    patch::GzipInflateSink sink([&](const char*, size_t) { return downstreamSays; });
    ASSERT_TRUE(sink.Write(body.data(), body.size()));
    EXPECT_TRUE(sink.Finished());
    EXPECT_TRUE(sink.Write(body.data(), 0)) << "an empty block after the end is fine";
    EXPECT_FALSE(sink.Write("x", 1));
    EXPECT_TRUE(sink.Failed());
    EXPECT_FALSE(sink.Write(nullptr, 0)) << "failed for good";

    patch::GzipInflateSink refused([&](const char*, size_t) { return false; });
    EXPECT_FALSE(refused.Write(body.data(), body.size()));
    EXPECT_TRUE(refused.Failed());

    const std::string zlibNotGzip = "\x78\x9c\x03\x00\x00\x00\x00\x01";
    patch::GzipInflateSink wrongFormat([](const char*, size_t) { return true; });
    EXPECT_FALSE(wrongFormat.Write(zlibNotGzip.data(), zlibNotGzip.size())) << "only the gzip wrapper";
}

}  // namespace
