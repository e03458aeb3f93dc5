// A whole update over HTTPS on 127.0.0.1: the server's certificate comes from an authority made
// for the test (the only one the web client trusts meanwhile), the release is signed with the
// test key. The good server updates the folder and the next run is up to date; every refusal
// (a certificate from another authority, for another host, expired; a redirect to plain http; a
// tampered or cut file; a list signed by another key) fails the run with its log line and leaves
// the folder as it was, and a cut file is fetched again by the next run. End to end, a copy of
// this test program stands as the program of an install folder, updates it from such a server,
// restarts into the new program the update brought, and that one finds the folder up to date.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFloor.h"
#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "tests/TestPaths.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tests/launcher/TestCertificates.h"
#include "tests/launcher/UpdaterTestSupport.h"

namespace {

using patch_test::Get;
using patch_test::Put;
using updater_test::LoggedLine;

class UpdateOverTls : public UpdaterFixture {
protected:
    void SetUp() override {
        UpdaterFixture::SetUp();
        ASSERT_TRUE(authority.Valid());
        ASSERT_TRUE(authority.WriteCertificate(certificates / "ca.pem"));
        SetTrustedCaFile(certificates / "ca.pem");
        Put(game / "Game Files/v2data00.dda", "the player's old data");
        Put(game / "mine.txt", "not the update's");
    }
    void TearDown() override {
        SetTrustedCaFile("");
        for (auto& s : tlsServers) s->Stop();
        UpdaterFixture::TearDown();
    }

    // An HTTPS server of the release with a certificate for `altNames` from `issuer`.
    loopback_http::Server& TlsServer(test_certificates::Authority& issuer, const std::string& altNames,
                                     long fromDays = -1, long toDays = 30) {
        const std::string name = std::to_string(tlsServers.size());
        EXPECT_TRUE(issuer.IssueServer(altNames, certificates / (name + ".crt"), certificates / (name + ".key"),
                                       fromDays, toDays));
        tlsServers.push_back(std::make_unique<loopback_http::Server>());
        loopback_http::Server& s = *tlsServers.back();
        EXPECT_TRUE(s.UseTls(certificates / (name + ".crt"), certificates / (name + ".key")));
        s.ServeFolder("/live/", release.Path());
        EXPECT_TRUE(s.Start());
        return s;
    }

    int Run(const std::string& base) {
        UpdaterOverrides o = Overrides();
        o.patchBase = base;
        SetUpdaterOverridesForTesting(o);
        ClearLines();
        bool replaced = false;
        return RunUpdate("Main", false, replaced);
    }

    bool Logged(const std::string& text) const {
        for (const LoggedLine& line : Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::string BodyOf(const std::string& path) const {
        return release.Path() + "/files/" + patch::Sha256Text(files.at(path)) + ".gz";
    }

    patch_test::TempFolder certificates;
    test_certificates::Authority authority{"morvane test authority"};
    std::vector<std::unique_ptr<loopback_http::Server>> tlsServers;
};

TEST_F(UpdateOverTls, TheTrustedServerUpdatesAndTheNextRunIsUpToDate) {
    Publish();
    loopback_http::Server& good = TlsServer(authority, "IP:127.0.0.1,DNS:localhost");
    EXPECT_EQ(Run(good.Base() + "live/"), kUpdateUpToDate);
    for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
    EXPECT_TRUE(Logged("patch: update done"));
    EXPECT_EQ(Run(good.Base("localhost") + "live/"), kUpdateUpToDate);
    EXPECT_TRUE(Logged(": 0 file(s) to update (0 bytes), 0 to delete")) << "the second run finds nothing to do";
}

TEST_F(UpdateOverTls, ServersThatCannotBeTrustedAreRefusedAndNothingChanges) {
    Publish();
    test_certificates::Authority stranger("another authority");
    ASSERT_TRUE(stranger.Valid());
    loopback_http::Server& plain = server;  // the fixture's plain http server of the same release
    loopback_http::Server& redirecting = TlsServer(authority, "IP:127.0.0.1");
    redirecting.Route("/live/manifest.txt", {302, "", plain.Base() + "live/manifest.txt"});
    struct Case {
        const char* what;
        std::string base;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a certificate from another authority", TlsServer(stranger, "IP:127.0.0.1").Base() + "live/",
         "failed, curl error 60,"},
        {"a certificate for another host name", TlsServer(authority, "DNS:other.host").Base() + "live/",
         "failed, curl error 60,"},
        {"an expired certificate", TlsServer(authority, "IP:127.0.0.1", -40, -10).Base() + "live/",
         "failed, curl error 60,"},
        {"a redirect to plain http", redirecting.Base() + "live/", "failed, curl error 1, http status 302"},
    };
    const auto before = Snapshot(game.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.base), kUpdateFailed);
        EXPECT_TRUE(Logged("http: " + c.base + "manifest.txt " + c.logged));
        EXPECT_TRUE(Logged("patch: list refused or unreachable: "));
        EXPECT_EQ(Snapshot(game.Path()), before);
    }
    EXPECT_TRUE(plain.Targets().empty()) << "the redirect was never followed";
}

// A refused file stops the run where it stands: the files of the list before it are in place
// (each a finished, verified replacement), the refused one and those after it are as they were.
// Each case names the whole folder it expects, modes and links included.
TEST_F(UpdateOverTls, BadFilesAndAForeignSignatureAreRefused) {
    loopback_http::Server& good = TlsServer(authority, "IP:127.0.0.1");
    const std::string base = good.Base() + "live/";
    const std::string data = "Game Files/v2data00.dda";
    const mode_t oldMask = ::umask(022);
    ASSERT_EQ(::symlink("mine.txt", (game / "my link").c_str()), 0);
    const auto start = Snapshot(game.Path());
    // The list's order puts "Game Files/Sub/notes.txt" before the data file and the server's map
    // after it.
    auto withNotes = start;
    withNotes["Game Files/Sub"] = "folder 0755";
    withNotes["Game Files/Sub/notes.txt"] = "file 0644 hello";

    // A file whose body is another valid gzip: refused, the old file stays.
    Publish();
    const std::string body = Get(BodyOf(data));
    std::string other;
    ASSERT_TRUE(patch::GzipText(std::string(files.at(data).size(), 'x'), other));
    Put(BodyOf(data), other);
    EXPECT_EQ(Run(base), kUpdateFailed);
    EXPECT_TRUE(Logged("patch: update failed: downloaded file does not match the signed list: " + data));
    EXPECT_EQ(Snapshot(game.Path()), withNotes);

    // A cut body: refused, nothing more changes; the next run fetches it again and succeeds.
    Put(BodyOf(data), body.substr(0, body.size() / 2));
    EXPECT_EQ(Run(base), kUpdateFailed);
    EXPECT_TRUE(Logged("patch: update failed: downloaded file does not match the signed list: " + data) ||
                Logged("patch: update failed: download failed: " + data));
    EXPECT_EQ(Snapshot(game.Path()), withNotes);
    Put(BodyOf(data), body);
    EXPECT_EQ(Run(base), kUpdateUpToDate);
    auto updated = withNotes;
    updated[data] = start.at(data).substr(0, 10) + files.at(data);  // the replaced file's mode
    updated["Server Files"] = "folder 0755";
    updated["Server Files/Main"] = "folder 0755";
    updated["Server Files/Main/map.dat"] = "file 0644 " + files.at("Server Files/Main/map.dat");
    updated[patch::kInstalledListName] = "file 0644 " + ServedListAsKept();  // the folder's floor
    EXPECT_EQ(Snapshot(game.Path()), updated);
    ::umask(oldMask);

    // A list signed by another key: refused before anything on disk changes.
    files[data] = "a newer release";
    patch_publish::ReleaseOptions options;
    std::string unusedPublic;
    ASSERT_TRUE(patch::GenerateKeys(options.privateKeyHex, unusedPublic));
    options.version = 2;
    patch_test::TempFolder source;
    for (const auto& [path, content] : files) Put(source / path, content);
    patch::List list;
    std::string error;
    ASSERT_TRUE(patch_publish::PublishRelease(source.Path(), release.Path(), options, list, error)) << error;
    const auto before = Snapshot(game.Path());
    EXPECT_EQ(Run(base), kUpdateFailed);
    EXPECT_TRUE(Logged("patch: list refused or unreachable: "));
    EXPECT_EQ(Snapshot(game.Path()), before);
}

constexpr const char* kReleaseMark = "\nMORVANE-TEST-RELEASE-2\n";

// The program of the end-to-end test's install folder (a copy of this test program started by
// it, then the new program it restarts into): one update run against the server the environment
// names, its result and which program ran appended to the report, and a restart when the run asks
// for one. Skipped in every other run.
TEST(EndToEndProbe, UpdatesTheFolderItRunsFromAndRestarts) {
    const char* report = std::getenv("MORVANE_E2E_REPORT");
    if (!report) GTEST_SKIP() << "only run as the program of the end-to-end test's install folder";
    const std::string program = GetOwnExePath();
    const std::string own = Get(program);
    const std::string mark = kReleaseMark;
    const bool isNew = own.size() > mark.size() && own.compare(own.size() - mark.size(), mark.size(), mark) == 0;
    UpdaterOverrides o;
    o.hasPublicKey = true;
    o.publicKeyHex = std::getenv("MORVANE_E2E_KEY");
    o.patchBase = std::getenv("MORVANE_E2E_BASE");
    o.gameFolder = program.substr(0, program.rfind('/'));
    o.stateFolder = std::getenv("MORVANE_E2E_STATE");
    SetUpdaterOverridesForTesting(o);
    SetTrustedCaFile(std::getenv("MORVANE_E2E_CA"));
    bool replaced = false;
    const int result = RunUpdate("", false, replaced);
    // Written beside and renamed into place: the end-to-end test waits for the name, which then
    // stands for the whole result.
    const std::string written = report + std::string(isNew ? ".new" : ".old");
    Put(written + ".part", std::to_string(result));
    EXPECT_EQ(::rename((written + ".part").c_str(), written.c_str()), 0);
    if (result == kUpdateRestartNeeded) {
        EXPECT_TRUE(RestartProgram());
    }
    SetTrustedCaFile("");
    SetUpdaterOverridesForTesting({});
}

TEST(EndToEnd, AnUpdateThatReplacesTheProgramRestartsIntoItAndThatFindsTheFolderUpToDate) {
    SetUpdaterOverridesForTesting({});
    std::string pattern = std::string(morvane_test::BinaryDir()) + "/endtoend.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern, install = root + "/install", release = root + "/release";
    const std::string self = GetOwnExePath();

    // The install folder: this program as "morvane", and old game data.
    Put(install + "/Game Files/v2data00.dda", "old data");
    std::filesystem::copy_file(self, install + "/morvane");
    // The release: a new program (this one with a mark at its end) and new data.
    const std::string newProgram = Get(self) + kReleaseMark;
    {
        patch_test::TempFolder source;
        Put(source / "morvane", newProgram);
        Put(source / "Game Files/v2data00.dda", "new data");
        patch_publish::ReleaseOptions options;
        options.privateKeyHex = patch_test::TestKeys().privateHex;
        options.version = 2;
        patch::List list;
        std::string error;
        ASSERT_TRUE(patch_publish::PublishRelease(source.Path(), release, options, list, error)) << error;
    }
    test_certificates::Authority authority("morvane end-to-end authority");
    ASSERT_TRUE(authority.WriteCertificate(root + "/ca.pem"));
    ASSERT_TRUE(authority.IssueServer("IP:127.0.0.1", root + "/server.crt", root + "/server.key"));
    loopback_http::Server server;
    ASSERT_TRUE(server.UseTls(root + "/server.crt", root + "/server.key"));
    server.ServeFolder("/live/", release);
    ASSERT_TRUE(server.Start());

    const std::string report = root + "/report";
    const std::vector<std::pair<const char*, std::string>> environment = {
        {"GTEST_FILTER", "EndToEndProbe.*"},
        {"MORVANE_E2E_REPORT", report},
        {"MORVANE_E2E_KEY", patch_test::TestKeys().publicHex},
        {"MORVANE_E2E_BASE", server.Base() + "live/"},
        {"MORVANE_E2E_STATE", root + "/state"},
        {"MORVANE_E2E_CA", root + "/ca.pem"},
    };
    for (const auto& [name, value] : environment) ::setenv(name, value.c_str(), 1);
    int code = -1, error = 0;
    const bool ran = StartProcess(install + "/morvane", {}, install, true, code, error);
    for (const auto& [name, value] : environment) ::unsetenv(name);
    ASSERT_TRUE(ran) << error;
    EXPECT_EQ(code, 0);
    for (int i = 0; i < 600 && !patch_test::Exists(report + ".new"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Get(report + ".old"), std::to_string(kUpdateRestartNeeded)) << "the first start updated itself";
    EXPECT_EQ(Get(report + ".new"), std::to_string(kUpdateUpToDate)) << "the restarted, new program is up to date";
    EXPECT_EQ(Get(install + "/Game Files/v2data00.dda"), "new data");
    EXPECT_TRUE(Get(install + "/morvane") == newProgram);
    struct stat st {};
    ASSERT_EQ(::stat((install + "/morvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "the new program is executable";
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
