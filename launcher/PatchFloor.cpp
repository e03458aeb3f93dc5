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
    const std::string path = InstalledListPath(gameFolder);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = InstalledListText(signedList);
    bool ok = ::fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // A rename replaces whatever entry stands at the name (a link itself, not its target).
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace patch
