#include "tools/patchpublish/Publisher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "launcher/PatchApply.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchPaths.h"

namespace patch_publish {

bool WriteWholeFile(const std::string& path, const std::string& bytes, bool isPrivate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, isPrivate ? 0600 : 0644);
    if (fd < 0) return false;
    if (isPrivate && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return false;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && wrote;
}

bool WriteSignedList(const std::string& release, const std::string& text, const std::string& privateKeyHex,
                     std::string& error) {
    std::string signature;
    if (!patch::SignList(privateKeyHex, text, signature)) {
        error = "cannot sign the list (bad private key?)";
        return false;
    }
    if (!patch::CreateFolders(release) || !WriteWholeFile(release + "/manifest.txt", text) ||
        !WriteWholeFile(release + "/manifest.sig", signature + "\n")) {
        error = "cannot write the list into " + release;
        return false;
    }
    return true;
}

bool PublishRelease(const std::string& folder, const std::string& release, const ReleaseOptions& options,
                    patch::List& list, std::string& error) {
    std::vector<std::string> files;
    if (!patch::ListFiles(folder, files)) {
        error = "not a folder: " + folder;
        return false;
    }
    list = patch::List{};
    list.version = options.version;
    list.created = options.created;
    list.sweep = options.sweep;
    list.keep = options.keep;
    list.deletes = options.deletes;
    const std::string store = release + "/files";
    if (!patch::CreateFolders(store)) {
        error = "cannot create " + store;
        return false;
    }
    for (const std::string& path : files) {
        if (!patch::IsSafeFilePath(path)) {
            error = "file name not allowed in a patch list: " + path;
            return false;
        }
        const std::string full = folder + "/" + path;
        patch::FileEntry entry;
        entry.path = path;
        if (!patch::Sha256File(full, entry.sha256, entry.size)) {
            error = "cannot read " + full;
            return false;
        }
        const std::string packed = store + "/" + entry.sha256 + ".gz";
        uint64_t size = 0, mtime = 0;
        if (!patch::GetFileSizeAndTime(packed, size, mtime) && !patch::GzipFile(full, packed)) {
            error = "cannot write " + packed;
            return false;
        }
        list.files.push_back(std::move(entry));
    }
    const std::string text = patch::WriteList(list);
    patch::List check;
    if (!patch::ParseList(text, check, error)) return false;
    return WriteSignedList(release, text, options.privateKeyHex, error);
}

}  // namespace patch_publish
