// morvane_patch_site: serves a release folder (morvane_patch_publish's layout) over HTTPS on
// 127.0.0.1, for the whole-program update test.
//
//   morvane_patch_site --release FOLDER --authority CA_FILE
//
// It makes a certificate authority of its own and a certificate for 127.0.0.1 signed by it, writes
// the authority's certificate to CA_FILE (what a test build of the client is told to trust, and
// nothing else does), serves the files of FOLDER under /patch/ on a free port and prints one line,
// "patch site https://127.0.0.1:<port>/patch/". The files are read at each request, so the folder
// may be published again while it runs. It ends on SIGTERM or SIGINT.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/launcher/TestCertificates.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"

namespace {

constexpr const char* kPatchSiteUsage = "usage: morvane_patch_site --release FOLDER --authority CA_FILE\n";

int PatchSiteUsage() {
    std::fputs(kPatchSiteUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string release, authorityFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kPatchSiteUsage, stdout);
            return 0;
        }
        std::string* field = arg == "--release" ? &release : arg == "--authority" ? &authorityFile : nullptr;
        if (!field) {
            std::fprintf(stderr, "morvane_patch_site: unknown argument \"%s\"\n", arg.c_str());
            return PatchSiteUsage();
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "morvane_patch_site: %s needs a value\n", arg.c_str());
            return PatchSiteUsage();
        }
        *field = argv[++i];
    }
    if (release.empty() || authorityFile.empty()) return PatchSiteUsage();

    // The signals that end it are taken by sigwait below, on this thread; the server's threads
    // start with them blocked.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    test_certificates::Authority authority("morvane patch site authority");
    const std::string certificate = authorityFile + ".server.crt", key = authorityFile + ".server.key";
    if (!authority.Valid() || !authority.WriteCertificate(authorityFile) ||
        !authority.IssueServer("IP:127.0.0.1", certificate, key)) {
        std::fprintf(stderr, "morvane_patch_site: cannot make the certificates beside %s\n", authorityFile.c_str());
        return 1;
    }
    loopback_http::Server server;
    if (!server.UseTls(certificate, key)) {
        std::fputs("morvane_patch_site: the server certificate was refused\n", stderr);
        return 1;
    }
    server.ServeFolder("/patch/", release);
    if (!server.Start()) {
        std::fputs("morvane_patch_site: cannot listen on 127.0.0.1\n", stderr);
        return 1;
    }
    std::printf("patch site %spatch/\n", server.Base().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
    server.Stop();
    ::unlink(certificate.c_str());
    ::unlink(key.c_str());
    return 0;
}
