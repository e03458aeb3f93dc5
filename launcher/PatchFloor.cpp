#include "launcher/PatchFloor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/GameFileOpen.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"

namespace patch {

std::string InstalledListPath(const std::string& gameFolder) {
    if (gameFolder.empty()) return kInstalledListName;
    return gameFolder + (gameFolder.back() == '/' ? "" : "/") + kInstalledListName;
}

std::string InstalledListText(const SignedList& signedList) { return signedList.signature + "\n" + signedList.text; }

bool ReadInstalledListText(std::string_view text, std::string_view publicKeyHex, List& list, std::string& error) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd > kMaxSignatureBytes) {
        error = "it holds no signature line";
        return false;
    }
    const std::string_view signature = TrimLineEnd(text.substr(0, lineEnd));
    const std::string_view signedText = text.substr(lineEnd + 1);
    if (signedText.size() > kMaxListBytes) {
        error = "its list is larger than a list may be";
        return false;
    }
    if (!VerifySignature(publicKeyHex, signedText, signature)) {
        error = "its signature does not verify under this build's key";
        return false;
    }
    std::string why;
    if (!ParseList(signedText, list, why)) {
        error = "its list does not read: " + why;
        return false;
    }
    return true;
}

StoredList ReadInstalledList(const std::string& gameFolder, std::string_view publicKeyHex, uint64_t& version,
                             std::string& error) {
    version = 0;
    std::string text;
    bool cut = false;
    RegularFileStatus status = RegularFileStatus::kMissing;
    if (!ReadGameFile(InstalledListPath(gameFolder), kMaxInstalledListBytes, text, &cut, &status)) {
        if (status == RegularFileStatus::kMissing) return StoredList::kNone;
        error = status == RegularFileStatus::kRefused ? "it is not a regular file (or is a symbolic link)"
                                                      : "it cannot be read";
        return StoredList::kIgnored;
    }
    if (cut) {
        error = "it is larger than a list may be";
        return StoredList::kIgnored;
    }
    List list;
    if (!ReadInstalledListText(text, publicKeyHex, list, error)) return StoredList::kIgnored;
    version = list.version;
    return StoredList::kTaken;
}

bool WriteInstalledList(const std::string& gameFolder, const SignedList& signedList, std::string& error) {
    return WriteWholeFile(InstalledListPath(gameFolder), InstalledListText(signedList), error);
}

}  // namespace patch
