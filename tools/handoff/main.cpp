// morvane_handoff: prints the launcher hand-off that starts the client logged in to a server.
//
//   morvane_handoff --host H --port P --account A [--server-name N]
//
// The password is read from the environment variable MORVANE_HANDOFF_PASSWORD, so that it does not
// show in this tool's command line; without it the tool refuses (an empty password is refused by
// every server). The output is one line: the
// argument to give the client. The hand-off is an encoding, not protection (its key travels with
// it): a demonstration and test tool.
#include <crypto++/osrng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/LauncherHandoff.h"
#include "tools/handoff/HandoffWriter.h"

namespace {

bool HasWordOrBreak(const std::string& value) {
    for (const char* word : {"-servername", "-host", "-port", "-account", "-password"})
        if (value.find(word) != std::string::npos) return true;
    return value.find_first_of("\r\n") != std::string::npos;
}

constexpr const char* kUsage =
    "usage: morvane_handoff --host H --port P --account A [--server-name N]\n"
    "       (the password comes from the environment variable MORVANE_HANDOFF_PASSWORD)\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host, port, account, serverName = "Local";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::string* field = nullptr;
        if (arg == "--host")
            field = &host;
        else if (arg == "--port")
            field = &port;
        else if (arg == "--account")
            field = &account;
        else if (arg == "--server-name")
            field = &serverName;
        if (!field) {
            std::fprintf(stderr, "morvane_handoff: unknown argument \"%s\"\n", arg.c_str());
            return Usage();
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "morvane_handoff: %s needs a value\n", arg.c_str());
            return Usage();
        }
        *field = argv[++i];
    }
    if (host.empty() || port.empty() || account.empty()) return Usage();
    const char* envPassword = std::getenv("MORVANE_HANDOFF_PASSWORD");
    if (!envPassword || !*envPassword) {
        std::fprintf(stderr,
                     "morvane_handoff: set the password in the environment variable "
                     "MORVANE_HANDOFF_PASSWORD\n");
        return 2;
    }
    std::string password = envPassword;
    for (const std::string* v : {&host, &port, &account, &serverName, &password})
        if (HasWordOrBreak(*v)) {
            std::fprintf(stderr, "morvane_handoff: a value holds a line break or a field word\n");
            return 2;
        }

    std::string plain = "-servername " + serverName + " -host " + host + " -port " + port + " -account " + account +
                        " -password " + password;
    LauncherHandoff check;
    std::string error;
    if (!ParseHandoffWords(plain, check, error)) {
        std::fprintf(stderr, "morvane_handoff: %s\n", error.c_str());
        return 2;
    }

    CryptoPP::AutoSeededRandomPool random;
    std::string key(32, '\0'), iv(16, '\0');
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(key.data()), key.size());
    random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(iv.data()), iv.size());
    const std::string line = handoffwriter::Write(plain, key, iv);
    WipeString(plain);
    WipeString(password);
    std::printf("%s\n", line.c_str());
    return 0;
}
