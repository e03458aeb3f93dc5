// morvane_patch_publish: the publisher's tool for the updater.
//
//   morvane_patch_publish keygen PRIVATE_KEY_FILE PUBLIC_KEY_FILE
//   morvane_patch_publish release --key PRIVATE_KEY_FILE --from GAME_FOLDER --to RELEASE_FOLDER
//                                 --version N [--created TEXT] [--sweep] [--keep PATTERN]...
//                                 [--delete PATH]...
//
// The release folder then holds manifest.txt, manifest.sig and files/<sha256>.gz, ready to be
// served under the patch address; the public key text is what the client is built with.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "launcher/PatchCrypto.h"
#include "launcher/PatchList.h"
#include "tools/patchpublish/Publisher.h"

namespace {

int Usage() {
    std::cerr << "usage: morvane_patch_publish keygen PRIVATE_KEY_FILE PUBLIC_KEY_FILE\n"
                 "       morvane_patch_publish release --key PRIVATE_KEY_FILE --from FOLDER --to RELEASE\n"
                 "                             --version N [--created TEXT] [--sweep] [--keep PATTERN]...\n"
                 "                             [--delete PATH]...\n";
    return 2;
}

bool ReadKey(const std::string& path, std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    key = text.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return !key.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "keygen") {
        if (argc != 4) return Usage();
        std::string privateKey, publicKey;
        if (!patch::GenerateKeys(privateKey, publicKey)) {
            std::cerr << "cannot make a key pair\n";
            return 1;
        }
        if (!patch_publish::WriteWholeFile(argv[2], privateKey + "\n", true) ||
            !patch_publish::WriteWholeFile(argv[3], publicKey + "\n")) {
            std::cerr << "cannot write the key files\n";
            return 1;
        }
        std::cout << publicKey << "\n";
        return 0;
    }
    if (command != "release") return Usage();

    std::string keyFile, from, to;
    patch_publish::ReleaseOptions options;
    bool versionGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--sweep") {
            options.sweep = true;
        } else if (!hasValue) {
            return Usage();
        } else if (arg == "--key") {
            keyFile = argv[++i];
        } else if (arg == "--from") {
            from = argv[++i];
        } else if (arg == "--to") {
            to = argv[++i];
        } else if (arg == "--version") {
            if (!patch::ParseUInt64(argv[++i], options.version)) return Usage();
            versionGiven = true;
        } else if (arg == "--created") {
            options.created = argv[++i];
        } else if (arg == "--keep") {
            options.keep.emplace_back(argv[++i]);
        } else if (arg == "--delete") {
            options.deletes.emplace_back(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (keyFile.empty() || from.empty() || to.empty() || !versionGiven) return Usage();
    if (!ReadKey(keyFile, options.privateKeyHex)) {
        std::cerr << "cannot read the private key from " << keyFile << "\n";
        return 1;
    }
    patch::List list;
    std::string error;
    if (!patch_publish::PublishRelease(from, to, options, list, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "release " << list.version << ": " << list.files.size() << " files in " << to << "\n";
    return 0;
}
