// Shared fixtures of the updater tests: temporary folders, whole-file helpers, one key pair per
// test program, and a fake patch server that serves a release folder through the Fetcher.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/PatchClock.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchState.h"
#include "tools/patchpublish/Publisher.h"

namespace patch_test {

inline const std::string kBase = "https://patch.invalid/live/";

// A fresh folder under the temporary directory, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "patchtest.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// Writes `bytes` to `path`, creating its folders.
inline void Put(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Everything below `folder` (not following links), by relative path: "file <mode> <content>",
// "folder <mode>" or "link -> <target>", the modes in octal. Folder snapshots compare whole states:
// a refused update must leave not only the contents but also the modes and links as they were.
inline std::map<std::string, std::string> FolderState(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        const std::string relative = path.substr(folder.size() + 1);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        if (S_ISLNK(st.st_mode))
            out[relative] = "link -> " + std::filesystem::read_symlink(it->path(), ec).string();
        else if (S_ISDIR(st.st_mode))
            out[relative] = std::string("folder ") + mode;
        else
            out[relative] = std::string("file ") + mode + " " + Get(path);
    }
    return out;
}

struct Keys {
    std::string privateHex, publicHex;
};

// One key pair for the whole test program, made on first use.
inline const Keys& TestKeys() {
    static const Keys keys = [] {
        Keys k;
        if (!patch::GenerateKeys(k.privateHex, k.publicHex)) std::abort();
        return k;
    }();
    return keys;
}

// Serves the files of a release folder (and overrides) by address under kBase, handing each body
// over in pieces of `piece` bytes. Records every address asked for.
class FakeServer {
public:
    explicit FakeServer(std::string releaseFolder = {}) : release_(std::move(releaseFolder)) {}

    void Set(const std::string& name, std::string bytes) { overrides_[name] = std::move(bytes); }
    void Fail(const std::string& name) { failing_.insert(name); }
    size_t piece = 65536;
    std::vector<std::string> asked;

    patch::Fetcher Fetcher() {
        return [this](const std::string& address, const patch::ByteSink& sink) { return Serve(address, sink); };
    }

    // Names of the file bodies asked for ("files/<sha>.gz"), in order.
    std::vector<std::string> FileBodiesAsked() const {
        std::vector<std::string> out;
        for (const std::string& a : asked)
            if (a.rfind(kBase + "files/", 0) == 0) out.push_back(a.substr(kBase.size()));
        return out;
    }

private:
    bool Serve(const std::string& address, const patch::ByteSink& sink) {
        asked.push_back(address);
        if (address.rfind(kBase, 0) != 0) return false;
        const std::string name = address.substr(kBase.size());
        if (failing_.count(name)) return false;
        std::string body;
        if (const auto it = overrides_.find(name); it != overrides_.end()) {
            body = it->second;
        } else if (!release_.empty() && Exists(release_ + "/" + name)) {
            body = Get(release_ + "/" + name);
        } else {
            return false;
        }
        for (size_t at = 0; at < body.size(); at += piece) {
            if (!sink(body.data() + at, std::min(piece, body.size() - at))) return false;
        }
        return true;
    }

    std::string release_;
    std::map<std::string, std::string> overrides_;
    std::set<std::string> failing_;
};

// The run's clocks moved by hand: they stand still from the start of the run until the test moves
// them, however slowly the machine goes.
class HandMovedRunClocks : public patch::RunClocks {
public:
    HandMovedRunClocks() { patch::SetRunClocks(this); }
    ~HandMovedRunClocks() override { patch::SetRunClocks(nullptr); }
    std::chrono::steady_clock::time_point Now() const override { return start_ + std::chrono::milliseconds(moved_); }
    std::chrono::system_clock::time_point WallNow() const override {
        return wallStart_ + std::chrono::milliseconds(moved_);
    }
    // A wait's pause passes on the machine's clock: these stand still through it.
    void Pause(std::chrono::milliseconds pause) const override { std::this_thread::sleep_for(pause); }
    void Move(int ms) { moved_ += ms; }
    // The wall clock stands at `at` (the steady one where it was).
    void SetWall(std::chrono::system_clock::time_point at) { wallStart_ = at - std::chrono::milliseconds(moved_); }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::system_clock::time_point wallStart_ = std::chrono::system_clock::now();
    std::atomic<int64_t> moved_{0};
};

// The last change of `path` (its status time), as the run's wall clock reads it; the epoch when it
// cannot be read.
inline std::chrono::system_clock::time_point LastChange(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(st.st_ctim.tv_sec) + std::chrono::nanoseconds(st.st_ctim.tv_nsec)));
}

}  // namespace patch_test
