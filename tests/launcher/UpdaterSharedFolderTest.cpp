// Update runs in game folders that other users may write: what a neighbour's renames may not lead a
// sweep to, and what a folder someone filled with names costs a run's letter-case look-ups.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "launcher/PatchFiles.h"
#include "launcher/Updater.h"
#include "tests/OtherUser.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tests/launcher/UpdaterTestSupport.h"

namespace {

using patch_test::Exists;
using patch_test::Get;
using patch_test::Put;

// The crowded folder of the look-up test, the case-blind reads of it counted, and the names the
// first install plants in another spelling.
std::string g_crowdedFolder;
int g_crowdedReads = 0;
std::vector<std::string> g_plantAfterFirstInstall;

DIR* CountCrowdedReads(const char* folder) {
    if (folder == g_crowdedFolder) ++g_crowdedReads;
    return ::opendir(folder);
}

int PlantAfterFirstInstall(const char* from, const char* to) {
    const int result = ::rename(from, to);
    if (result == 0 && !g_plantAfterFirstInstall.empty()) {
        for (const std::string& name : g_plantAfterFirstInstall) Put(g_crowdedFolder + "/" + name, "planted");
        g_plantAfterFirstInstall.clear();
    }
    return result;
}

}  // namespace

// A release that adds files to a server folder someone filled with names: the run reads that
// folder in another letter case once, however many files it adds there, and never again in the
// run. So a name planted in another spelling of a listed file once the first file is in (after the
// run's one read) is not taken for it: the file goes in under its listed name, and the planted one
// stays as it is.
TEST_F(UpdaterFixture, ARunReadsACrowdedFolderInAnotherLetterCaseOnce) {
    constexpr int kAdded = 20;
    std::vector<std::string> added;
    for (int i = 0; i < kAdded; ++i) {
        added.push_back("new" + std::to_string(i) + ".dat");
        files["Server Files/Main/" + added.back()] = "new file " + std::to_string(i);
    }
    Publish();
    for (const auto& [path, content] : files)
        if (path.find("/new") == std::string::npos) Put(game / path, content);
    g_crowdedFolder = game / "Server Files/Main";
    for (int i = 0; i < 2000; ++i) Put(g_crowdedFolder + "/planted-" + std::to_string(i) + std::string(200, 'n'), "");
    g_crowdedReads = 0;
    g_plantAfterFirstInstall.clear();
    for (const std::string& name : added) {
        std::string other = name;
        std::transform(other.begin(), other.end(), other.begin(), [](unsigned char c) { return std::toupper(c); });
        g_plantAfterFirstInstall.push_back(other);
    }
    patch::FileSystemCalls calls;
    calls.rename = &PlantAfterFirstInstall;
    calls.opendir = &CountCrowdedReads;
    patch::SetFileSystemCallsForTesting(calls);
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    patch::SetFileSystemCallsForTesting({});
    EXPECT_EQ(result, kUpdateUpToDate) << GetUpdateStatus().message;
    EXPECT_EQ(g_crowdedReads, 1) << "case-blind reads of the crowded folder";
    for (int i = 0; i < kAdded; ++i) {
        const std::string& name = added[static_cast<size_t>(i)];
        EXPECT_EQ(Get(g_crowdedFolder + "/" + name), "new file " + std::to_string(i)) << name;
    }
    size_t plantedKept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(g_crowdedFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("NEW", 0) == 0) {
            EXPECT_EQ(Get(entry.path().string()), "planted") << name;
            ++plantedKept;
        }
    }
    EXPECT_EQ(plantedKept, added.size()) << "the names planted after the first install";
}
