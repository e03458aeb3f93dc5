#include "core/UserSettings.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/BinaryFile.h"
#include "core/DebugLog.h"
#include "core/FolderHandles.h"
#include "core/PathSafety.h"
#include "core/StringUtils.h"
#include "core/GameFolderLock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettings = "SETTINGS";
constexpr const char* kLauncher = "LAUNCHER";
constexpr const char* kMacros = "MACROS";
constexpr const char* kColors = "COLORS";

struct HotkeyEntry {
    const char* key;
    const char* enable;
    uint8_t letter;
};
constexpr HotkeyEntry kHotkeys[UserSettings::kStoredHotkeyCount] = {
    {"INVENTORY_KEY", "INVENTORY_ENABLE", 'I'},   {"CHARACTER_KEY", "CHARACTER_ENABLE", 'S'},
    {"CHATTER_KEY", "CHATTER_ENABLE", 'L'},       {"GROUPPLAY_KEY", "GROUPPLAY_ENABLE", 'G'},
    {"SPELL_KEY", "SPELL_ENABLE", 'P'},           {"MACRO_KEY", "MACRO_ENABLE", 'M'},
    {"TRADE_KEY", "TRADE_ENABLE", 'T'},           {"OPTION_KEY", "OPTION_ENABLE", 'O'},
    {"SETTING_KEY", "SETTING_ENABLE", 'F'},       {"GUILD_KEY", "GUILD_ENABLE", 'D'},
    {"PROFESSION_KEY", "PROFESSION_ENABLE", 'J'}, {"SHOWWORLDMAP_KEY", "SHOWWORLDMAP_ENABLE", 'W'},
    {"IDENTIFY_KEY", "IDENTIFY_ENABLE", 'N'},
};

constexpr int kResolutions[UserSettings::kResolutionCount][2] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},  {1280, 960},
    {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2048, 1080}, {2560, 1080}, {2560, 1440}, {2560, 1600},
};

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}

std::string TrimCopy(std::string s) {
    Trim(s);
    return s;
}

bool IsFolder(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The words for a folder others may change: "" when only `uid` (or root, above it) may.
std::string OthersMayChange(const std::string& path, const struct stat& st, uid_t uid, bool above) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    if (st.st_uid != uid && !(above && st.st_uid == 0))
        return path + " belongs to uid " + std::to_string(st.st_uid) + ", not to this user";
    // Above the folder, a sticky folder lets no one else rename or remove what is this user's.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(above && (st.st_mode & S_ISVTX) != 0))
        return path + " may be written by other users (mode " + mode + ")";
    return {};
}

// The player's files at the top of `folder` and the player's folders with everything in them
// (a save, a log or a picture goes into any of these): each this user's, and no file or folder
// others may write. A link counts by its owner only (the program never writes through one).
bool IsWhatThePlayerKeepsThisUsersAlone(const fs::path& folder, uid_t uid, std::string& why) {
    struct stat st {};
    const auto check = [&](const fs::path& path) {
        if (::lstat(path.c_str(), &st) != 0) return true;  // gone meanwhile: nothing to write into
        if (S_ISLNK(st.st_mode) && st.st_uid == uid) return true;
        why = OthersMayChange(path.string(), st, uid, false);
        return why.empty();
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const char* pattern : UserSettings::kUserFiles)
            if (::fnmatch(pattern, name.c_str(), FNM_PERIOD) == 0 && !check(it->path())) return false;
    }
    if (ec) {
        why = folder.string() + " cannot be read (" + ec.message() + ")";
        return false;
    }
    std::vector<std::string> subfolders(std::begin(UserSettings::kUserSubfolders),
                                        std::end(UserSettings::kUserSubfolders));
    subfolders.push_back(UserSettings::kUpdateStateFolder);
    for (const std::string& sub : subfolders) {
        const fs::path path = folder / sub;
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            why = path.string() + " is not a folder";
            return false;
        }
        if (why = OthersMayChange(path.string(), st, uid, false); !why.empty()) return false;
        // A folder is met before what it holds: one that others may write stops the walk there.
        for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (!check(it->path())) return false;
        if (ec) {
            why = path.string() + " cannot be read (" + ec.message() + ")";
            return false;
        }
    }
    return true;
}

// True when `folder` can hold the player's files for this user alone: the folder, the player's
// files and folders in it and everything in those are this user's, no one else may write them,
// and no folder above it lets anyone but this user and root rename it. Otherwise `why` says what
// stands in the way.
bool IsThisUsersAlone(const std::string& folder, std::string& why) {
    const uid_t uid = ::geteuid();
    std::error_code ec;
    const fs::path resolved = fs::canonical(folder, ec);
    if (ec) {
        why = folder + " cannot be resolved (" + ec.message() + ")";
        return false;
    }
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = resolved.string() + " is not a folder";
        return false;
    }
    if (why = OthersMayChange(resolved.string(), st, uid, false); !why.empty()) return false;
    for (fs::path above = resolved.parent_path();; above = above.parent_path()) {
        if (::lstat(above.c_str(), &st) != 0) {
            why = above.string() + " cannot be looked at";
            return false;
        }
        if (why = OthersMayChange(above.string(), st, uid, true); !why.empty()) return false;
        if (above == above.root_path() || above.empty()) break;
    }
    // What the program writes into there, when it exists (an older client's, made while the folder
    // was shared, may be another user's or open to others): the player's files at the top, the
    // player's folders and everything in them.
    return IsWhatThePlayerKeepsThisUsersAlone(resolved, uid, why);
}

// The user folder and its folders, made as the check above wants them: written by no one else,
// whatever the creation mask.
bool MakeTree(const std::string& root) {
    if (!MakeDirectories(root)) return false;
    for (const char* sub : UserSettings::kUserSubfolders)
        if (!MakeDirectories(Join(root, sub))) return false;
    return true;
}

}  // namespace

UserSettings::Environment UserSettings::Environment::FromProcess() {
    Environment env;
    if (const char* v = std::getenv("XDG_DATA_HOME")) env.dataHome = v;
    if (const char* v = std::getenv("HOME")) env.home = v;
    return env;
}

std::string UserSettings::ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    std::string folder = exe.parent_path().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? "/" : folder;
}

UserSettings::UserSettings(const Environment& env) {
    // The log and the store are used again by the destructor: make them first so they outlive us.
    (void)DebugLog::IsEnabled();
    (void)IniStore::Instance();
    installFolder_ = env.installFolder.empty() ? ExecutableFolder() : env.installFolder;
    while (installFolder_.size() > 1 && installFolder_.back() == '/') installFolder_.pop_back();

    // Only absolute XDG_DATA_HOME values count; otherwise ~/.local/share.
    std::string dataHome;
    if (!env.dataHome.empty() && env.dataHome[0] == '/')
        dataHome = env.dataHome;
    else if (!env.home.empty() && env.home[0] == '/')
        dataHome = Join(env.home, ".local/share");
    if (!dataHome.empty()) {
        userFolder_ = Join(dataHome, kUserFolderName);
        if (!MakeTree(userFolder_)) {
            DEBUG_LOG("Cannot create the user folder %s; using the program folder", userFolder_.c_str());
            userFolder_.clear();
        }
    }
    if (userFolder_.empty()) {
        // No home folder to use: the game folder takes the player's files only when no one else
        // may write, rename or remove them there. Otherwise the program keeps nothing of the
        // player's, and says how to mend the home.
        std::string why;
        if (!IsThisUsersAlone(installFolder_, why)) {
            userFolderRefusal_ =
                "no folder of this user's own for the settings, saved games and logs: " +
                (dataHome.empty() ? std::string("HOME is not set (nor XDG_DATA_HOME)")
                                  : "the user folder " + Join(dataHome, kUserFolderName) + " cannot be made") +
                ", and the game folder " + installFolder_ + " cannot take them (" + why +
                "); set HOME (or XDG_DATA_HOME) to a folder of this user's own and start the program again (the "
                "files an older version kept in the game folder stay there, to be moved into the new user folder)";
            DEBUG_LOG("%s", userFolderRefusal_.c_str());
            return;
        }
        userFolder_ = installFolder_;
        userFolderIsFallback_ = true;
        MakeTree(userFolder_);
    }
    LoadFile();
}

UserSettings::~UserSettings() {
    // The last save runs at the exit, where an exception would end the process at once.
    try {
        if (!userFolder_.empty()) Save();
    } catch (...) {
        DEBUG_LOG_EXCEPTION_NOTHROW("settings: not saved at the exit");
    }
}

UserSettings& UserSettings::Instance() {
    static UserSettings settings(Environment::FromProcess());
    return settings;
}

bool UserSettings::MakeInstallFolderCurrent() const {
    if (::chdir(installFolder_.c_str()) != 0) {
        DEBUG_LOG("Cannot make %s the current folder", installFolder_.c_str());
        return false;
    }
    return true;
}

void UserSettings::LoadFile() {
    if (userFolder_.empty()) return;
    IniStore& store = IniStore::Instance();
    store.Load(doc_, GetSettingsPath());
    int lang = store.GetInt(doc_, kSettings, "GAME_LANGUAGE", 1);
    if (lang < 0 || lang > 4) lang = 0;
    language_.store(static_cast<uint8_t>(lang));
}

bool UserSettings::Save() { return !userFolder_.empty() && IniStore::Instance().Save(doc_, GetSettingsPath()); }

// ---- raw access ----
std::string UserSettings::GetStr(const char* section, const char* key, const char* def) const {
    return IniStore::Instance().GetString(doc_, section, key, def);
}
bool UserSettings::GetFlag(const char* section, const char* key, bool def) const {
    return IniStore::Instance().GetBool(doc_, section, key, def);
}
int32_t UserSettings::GetNum(const char* section, const char* key, int32_t def) const {
    return IniStore::Instance().GetInt(doc_, section, key, def);
}
void UserSettings::SetStr(const char* section, const char* key, const std::string& value) {
    IniStore::Instance().SetString(doc_, section, key, value);
}
void UserSettings::SetFlag(const char* section, const char* key, bool value) {
    IniStore::Instance().SetBool(doc_, section, key, value);
}
void UserSettings::SetNum(const char* section, const char* key, int64_t value) {
    IniStore::Instance().SetInt(doc_, section, key, value);
}

// ---- paths ----
// Without a user folder (refused) every path in it is "", which opens nothing.
std::string UserSettings::GetUserFilePath(const std::string& name) const {
    return userFolder_.empty() ? std::string() : Join(userFolder_, name);
}
std::string UserSettings::GetInstallFilePath(const std::string& name) const { return Join(installFolder_, name); }
std::string UserSettings::GetLogPath(const std::string& name) const {
    return userFolder_.empty() ? std::string() : Join(Join(userFolder_, "Logs"), name);
}
std::string UserSettings::GetSaveGameFolder() const { return GetUserFilePath("SaveGame"); }
std::string UserSettings::GetScreenshotFolder() const { return GetUserFilePath("Screenshot"); }
std::string UserSettings::GetServerFoldersPath() const {
    return Join(Join(installFolder_, kServerFilesFolder), kServerFoldersFile);
}

std::string UserSettings::ServerPath(const std::string& file, const std::string& server) const {
    if (server.empty()) return Join(Join(installFolder_, kGameFilesFolder), file);
    const std::string folder = FindServerFolder(server);
    if (!IsSafePathComponent(folder)) {
        DEBUG_LOG("Server folder refused: %s", folder.c_str());
        return {};
    }
    return Join(Join(Join(installFolder_, kServerFilesFolder), folder), file);
}

std::string UserSettings::GetServerFilePath(const std::string& name, const std::string& server) const {
    return ServerPath(name, server);
}
std::string UserSettings::GetCliItmPdPath(const std::string& s) const { return ServerPath("CliItmPD.bin", s); }
std::string UserSettings::GetTmiMapPath(const std::string& s) const { return ServerPath("TMI_Map.dat", s); }
std::string UserSettings::GetUseItemBdiPath(const std::string& s) const { return ServerPath("UseItemBDI.dat", s); }
std::string UserSettings::GetUseItemBddPath(const std::string& s) const { return ServerPath("UseItemBDD.dat", s); }
std::string UserSettings::GetTranslationsPath() const { return ServerPath("translations.json", ""); }

std::string UserSettings::GetSoundFxPath(const std::string& name) const {
    return Join(Join(installFolder_, "Sounds/Fx"), name);
}
std::string UserSettings::GetMusicPath(const std::string& name) const {
    return Join(Join(installFolder_, "Sounds/Music"), name);
}
const char* UserSettings::GetHelpLanguageCode() const {
    switch (GetGameLanguage()) {
        case 1: return "fr";
        case 2: return "de";
        default: return "en";
    }
}
const char* UserSettings::GetHelpLanguageName() const {
    switch (GetGameLanguage()) {
        case 1: return "French";
        case 2: return "German";
        default: return "English";
    }
}
std::string UserSettings::GetHelpImagePath(int page) const {
    return Join(installFolder_, FormatString("help/help_%02d_%s.bmp", page, GetHelpLanguageCode()));
}

// ---- server folders ----
bool UserSettings::IsTestServerName(const std::string& server) {
    return server.size() >= 3 && server[0] == '[' && (server[1] == 't' || server[1] == 'T') && server[2] == ']';
}

std::string UserSettings::BareServerName(const std::string& server) {
    return TrimCopy(IsTestServerName(server) ? server.substr(3) : server);
}

std::string UserSettings::LookupServerFolder(const std::string& key) const {
    if (key.empty()) return {};
    IniData folders;
    IniStore& store = IniStore::Instance();
    store.Load(folders, GetServerFoldersPath());
    return TrimCopy(store.GetString(folders, kServerFoldersSection, key, ""));
}

std::string UserSettings::FindServerFolder(const std::string& server) const {
    IniData folders;
    IniStore& store = IniStore::Instance();
    store.Load(folders, GetServerFoldersPath());
    auto lookup = [&](const std::string& key) -> std::string {
        if (key.empty()) return {};
        return TrimCopy(store.GetString(folders, kServerFoldersSection, key, ""));
    };
    const std::string hostPort = GetAccountIp();
    std::string found = lookup(hostPort);
    if (found.empty()) {
        const size_t colon = hostPort.rfind(':');
        if (colon != std::string::npos) found = lookup(hostPort.substr(0, colon));
    }
    if (found.empty()) found = lookup(server);
    if (!found.empty()) return found;
    if (IsTestServerName(server)) {
        const std::string test = kTestFolderPrefix + BareServerName(server);
        if (IsSafePathComponent(test) && IsFolder(Join(Join(installFolder_, kServerFilesFolder), test))) return test;
    }
    return server;
}

std::string UserSettings::GetServerFolder(const std::string& server) const {
    if (!IsTestServerName(server)) return FindServerFolder(server);
    const std::string rest = ToLower(BareServerName(server));
    const std::string found = LookupServerFolder(rest);
    if (!found.empty()) return found;
    // The regular folder as spelled on disk, found whatever its letter case, as every other
    // lookup in the game folder finds its names (the exact spelling wins).
    if (!IsSafePathComponent(rest)) return rest;
    const std::string serverFiles = Join(installFolder_, kServerFilesFolder);
    if (IsFolder(Join(serverFiles, rest))) return rest;
    // The window thread asks this at Connect: "Server Files" is read no further than a game's own
    // folder ever holds, however many names someone who may write it put there.
    std::string onDisk;
    std::error_code ec;
    size_t read = 0;
    for (fs::directory_iterator it(serverFiles, ec), end; !ec && it != end; it.increment(ec)) {
        if (++read > kMostServerFilesEntriesRead) {
            if (onDisk.empty()) {
                DEBUG_LOG("No regular server folder for %s among the first %zu entries of Server Files", server.c_str(),
                          kMostServerFilesEntriesRead);
                return rest;
            }
            break;
        }
        const std::string name = it->path().filename().string();
        if (ToLower(name) == rest && IsFolder(Join(serverFiles, name)) && (onDisk.empty() || name < onDisk))
            onDisk = name;
    }
    if (onDisk.empty()) {
        DEBUG_LOG("No regular server folder for %s: Server Files/%s is missing", server.c_str(), rest.c_str());
        return rest;
    }
    return onDisk;
}

namespace {

// A descriptor closed with the object.
class OpenFd {
public:
    explicit OpenFd(int fd = -1) : fd_(fd) {}
    ~OpenFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

constexpr size_t kCopyBlock = 1u << 16;

bool AllZero(const char* bytes, size_t count) {
    return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

bool IsSpaceError(int error) { return error == ENOSPC || error == EDQUOT; }

// Copies the regular file `name` of the open folder `from` to a new file of that name in the open
// folder `to`, with the source's permission bits, writing only what holds data: the source's holes
// (and any block of zeros) stay holes, the length is set at the end. `done` hears how far into the
// file the copy got. A source that became a link or anything but a regular file since it was
// listed is left out. 0, or the errno of the failure (a target is only ever made new).
int CopyFileAt(int from, int to, const std::string& name, const std::function<void(int64_t)>& done,
               std::chrono::steady_clock::time_point deadline, const std::string& toName = {}) {
    OpenFd in(::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.Get() < 0) return errno == ELOOP || errno == ENOENT ? 0 : errno;
    struct stat st;
    if (::fstat(in.Get(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return 0;
    OpenFd out(::openat(to, (toName.empty() ? name : toName).c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0) return errno;
    std::vector<char> buffer(kCopyBlock);
    off_t size = st.st_size;
    for (off_t pos = 0; pos < size;) {
        off_t data = ::lseek(in.Get(), pos, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // nothing but a hole is left
        if (data < 0) data = pos;               // holes cannot be told here: read it all
        off_t hole = ::lseek(in.Get(), data, SEEK_HOLE);
        if (hole <= data || hole > size) hole = size;
        for (off_t at = data; at < hole;) {
            if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
            const size_t want = static_cast<size_t>(std::min<off_t>(off_t(kCopyBlock), hole - at));
            const ssize_t got = ::pread(in.Get(), buffer.data(), want, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) {  // the source shrank meanwhile: the copy ends where it did
                size = hole = at;
                break;
            }
            if (!AllZero(buffer.data(), static_cast<size_t>(got))) {
                for (ssize_t put = 0; put < got;) {
                    const ssize_t n =
                        ::pwrite(out.Get(), buffer.data() + put, static_cast<size_t>(got - put), at + put);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) return n < 0 ? errno : EIO;
                    put += n;
                }
            }
            at += got;
            if (done) done(at);
        }
        pos = hole;
    }
    if (::ftruncate(out.Get(), size) != 0) return errno;
    if (done) done(st.st_size);
    return ::fchmod(out.Get(), st.st_mode & 0777) == 0 ? 0 : errno;
}

// The regular files at the top of the open folder `source`, what they take on its disk (their
// blocks, not their lengths: a sparse file is copied with its holes) and their lengths.
struct SourceFiles {
    std::vector<std::string> names;
    uint64_t allocated = 0;
    int64_t length = 0;
};

// The name of the mark a copy leaves in its scratch folder while it fills it (never one of the
// regular folder's files, which the copy leaves out).
constexpr const char* kCopyMarkName = ".qyx-test-copy";

// What the names of one copy's files may take in all: a regular folder that someone filled with
// far more files than a server's data is refused, whatever it holds, instead of listed whole.
constexpr size_t kMaxCopiedNameBytes = size_t{8} << 20;

// False when `source` cannot be read as a folder, when the listing was cut at `deadline`, or when
// the folder holds more names than a copy takes (kMaxCopiedNameBytes, logged). Each entry is
// decided as the folder is read: nothing but the files to copy is kept.
bool ListSourceFiles(int source, SourceFiles& list, std::chrono::steady_clock::time_point deadline) {
    const auto late = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    size_t nameBytes = 0;
    const bool read = StreamOpenFolder(
        source, "", 0,
        [&](int folder, const std::string& name, const std::string&, bool isFolder) {
            struct stat st;
            if (isFolder || name == kCopyMarkName || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(st.st_mode))
                return;
            nameBytes += name.size();
            if (nameBytes > kMaxCopiedNameBytes) return;
            list.names.push_back(name);
            list.allocated += static_cast<uint64_t>(st.st_blocks) * 512u;
            list.length += st.st_size;
        },
        [&] { return nameBytes > kMaxCopiedNameBytes || late(); });
    if (nameBytes > kMaxCopiedNameBytes) {
        DEBUG_LOG("The regular server folder holds more files than a test copy takes (over %zu bytes of names)",
                  kMaxCopiedNameBytes);
        return false;
    }
    return read && !late();
}

// The text of the mark that a copy puts in the scratch folder it made: the folder's own device and
// inode, so that a mark only ever vouches for the folder it was made in.
std::string CopyMarkText(const struct stat& folder) {
    return std::to_string(static_cast<unsigned long long>(folder.st_dev)) + " " +
           std::to_string(static_cast<unsigned long long>(folder.st_ino)) + "\n";
}

// Marks the scratch folder `scratch` (found as `made`) as this user's copy under way: a file made
// new (never an existing one, never through a link), this user's, naming the folder.
bool MarkScratchFolder(int scratch, const struct stat& made) {
    OpenFd mark(::openat(scratch, kCopyMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (mark.Get() < 0) return false;
    const std::string text = CopyMarkText(made);
    return ::write(mark.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// What stands at the scratch name in the open "Server Files" folder.
enum class Leftover {
    kNone,     // nothing
    kOwn,      // a scratch folder a copy of this user's left (`folder` is what was checked)
    kLink,     // a symbolic link: removed itself, never followed
    kForeign,  // anything else: another user's folder, a folder of the player's renamed there by
               // someone who may write "Server Files", an older client's leftover, a file
};

// A leftover is this user's only when the folder and the mark in it are this user's and the mark
// names that very folder: anyone who may write "Server Files" can rename any folder of the player's
// to the scratch name, but can put no file of the player's into it.
Leftover FindLeftover(int serverFiles, const std::string& scratchName, struct stat& folder) {
    struct stat st;
    if (::fstatat(serverFiles, scratchName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Leftover::kNone : Leftover::kForeign;
    if (S_ISLNK(st.st_mode)) return Leftover::kLink;
    if (!S_ISDIR(st.st_mode)) return Leftover::kForeign;
    OpenFd scratch(OpenFolderAt(serverFiles, scratchName));
    if (scratch.Get() < 0 || ::fstat(scratch.Get(), &folder) != 0 || folder.st_uid != ::geteuid())
        return Leftover::kForeign;
    OpenFd mark(::openat(scratch.Get(), kCopyMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat markStat;
    if (mark.Get() < 0 || ::fstat(mark.Get(), &markStat) != 0 || !S_ISREG(markStat.st_mode) ||
        markStat.st_uid != ::geteuid() || markStat.st_nlink != 1)
        return Leftover::kForeign;
    const std::string expected = CopyMarkText(folder);
    char text[64];
    const ssize_t n = ::pread(mark.Get(), text, sizeof text, 0);
    if (n < 0 || std::string(text, static_cast<size_t>(n)) != expected) return Leftover::kForeign;
    return Leftover::kOwn;
}

// Removes what a cut-off copy of this user's left at the scratch name (a link there itself). False,
// with the reason in the debug log, when something else stands there or it could not go in time.
bool RemoveLeftover(int serverFiles, const std::string& scratchName, const std::string& testName,
                    std::chrono::steady_clock::time_point deadline) {
    struct stat folder;
    bool removed = true;
    switch (FindLeftover(serverFiles, scratchName, folder)) {
        case Leftover::kNone: return true;
        case Leftover::kLink: removed = ::unlinkat(serverFiles, scratchName.c_str(), 0) == 0 || errno == ENOENT; break;
        case Leftover::kOwn: removed = RemoveFolderTreeAt(serverFiles, scratchName, folder, deadline); break;
        case Leftover::kForeign:
            // An empty folder holds nothing of anyone's (one a copy made and could not mark yet).
            if (::unlinkat(serverFiles, scratchName.c_str(), AT_REMOVEDIR) == 0) return true;
            DEBUG_LOG("Cannot fill the test server folder %s: %s is not a copy this user left (it stays as it is)",
                      testName.c_str(), scratchName.c_str());
            return false;
    }
    if (!removed)
        DEBUG_LOG("Cannot remove the leftover %s%s", scratchName.c_str(),
                  std::chrono::steady_clock::now() >= deadline ? " in time" : "");
    return removed;
}

// Fills the new folder `testName` in the open "Server Files" folder with the files at the top of
// its folder `regularName`, through a scratch folder that becomes the test folder only once it is
// complete. Every folder is worked on through its open descriptor: a scratch folder swapped for a
// link (or a source file swapped for one) while the copy runs leads no write or read elsewhere.
// Nothing is made when the files would take more than the disk has free.
TestFolderResult FillTestFolder(int serverFiles, const std::string& regularName, const std::string& testName,
                                const TestFolderCopyHooks& hooks) {
    using Result = TestFolderResult;
    OpenFd source(OpenFolderAt(serverFiles, regularName));
    if (source.Get() < 0) return Result::kFailed;
    const std::string scratchName = testName + ".partial";
    // A scratch folder left by a copy of this user's that was cut off goes first (a link there is
    // removed itself); anything else there stays, and the copy fails.
    if (!RemoveLeftover(serverFiles, scratchName, testName, hooks.deadline)) return Result::kFailed;
    SourceFiles files;
    if (!ListSourceFiles(source.Get(), files, hooks.deadline)) {
        if (std::chrono::steady_clock::now() >= hooks.deadline)
            DEBUG_LOG("Stopped filling the test server folder %s at the copy's deadline", testName.c_str());
        return Result::kFailed;
    }
    uint64_t freeBytes = 0;
    const bool toldFree = hooks.freeBytes ? hooks.freeBytes(serverFiles, freeBytes)
                                          : UserSettings::FreeBytesInFolder(serverFiles, freeBytes);
    if (toldFree && files.allocated > freeBytes) {
        DEBUG_LOG("The test server folder %s needs %llu bytes, %llu are free", testName.c_str(),
                  static_cast<unsigned long long>(files.allocated), static_cast<unsigned long long>(freeBytes));
        return Result::kNoSpace;
    }
    if (::mkdirat(serverFiles, scratchName.c_str(), 0777) != 0)
        return IsSpaceError(errno) ? Result::kNoSpace : Result::kFailed;
    OpenFd scratch(OpenFolderAt(serverFiles, scratchName));
    struct stat made;
    if (scratch.Get() < 0 || ::fstat(scratch.Get(), &made) != 0) return Result::kFailed;

    const int64_t fileCount = static_cast<int64_t>(files.names.size());
    int64_t before = 0;
    int error = MarkScratchFolder(scratch.Get(), made) ? 0 : (errno != 0 ? errno : EIO);
    for (size_t i = 0; i < files.names.size() && error == 0; ++i) {
        if (std::chrono::steady_clock::now() >= hooks.deadline) {
            error = ETIMEDOUT;
            break;
        }
        int64_t reached = 0;
        error = CopyFileAt(
            source.Get(), scratch.Get(), files.names[i],
            [&](int64_t at) {
                reached = at;
                if (hooks.progress)
                    hooks.progress(int64_t(i) + 1, fileCount, std::min(before + at, files.length), files.length);
            },
            hooks.deadline);
        before += reached;
    }
    if (error == ETIMEDOUT)
        DEBUG_LOG("Stopped filling the test server folder %s at the copy's deadline", testName.c_str());
    bool ok = error == 0;
    if (ok) {
        // Renamed first, never over an existing test folder, and then checked: what now stands at
        // the test name must be the folder filled here. Anything else (a link put at the scratch
        // name) goes back to where it was.
        ok = ::renameat2(serverFiles, scratchName.c_str(), serverFiles, testName.c_str(), RENAME_NOREPLACE) == 0;
        struct stat now;
        if (ok && !(::fstatat(serverFiles, testName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(now.st_mode) &&
                    SameFile(now, made))) {
            ::renameat2(serverFiles, testName.c_str(), serverFiles, scratchName.c_str(), RENAME_NOREPLACE);
            ok = false;
        }
        // The test folder is whole: the mark goes (through the folder's own descriptor).
        if (ok) ::unlinkat(scratch.Get(), kCopyMarkName, 0);
    }
    if (!ok) {
        // What this copy made goes again, through the scratch folder's own descriptor and within
        // the copy's deadline; the folder itself only while its name still holds it. The mark goes
        // last: what is left at the deadline is a leftover of this user's, which the next copy
        // removes.
        const auto late = [&hooks] { return std::chrono::steady_clock::now() >= hooks.deadline; };
        StreamOpenFolder(
            scratch.Get(), "", 0,
            [](int folder, const std::string& name, const std::string&, bool isFolder) {
                if (!isFolder && name != kCopyMarkName) ::unlinkat(folder, name.c_str(), 0);
            },
            late);
        struct stat now;
        if (!late() && (::unlinkat(scratch.Get(), kCopyMarkName, 0) == 0 || errno == ENOENT) &&
            ::fstatat(serverFiles, scratchName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, made))
            ::unlinkat(serverFiles, scratchName.c_str(), AT_REMOVEDIR);
        else if (late())
            DEBUG_LOG("The test server folder's scratch folder %s stays for the next copy to remove",
                      scratchName.c_str());
    }
    if (ok) return Result::kReady;
    return IsSpaceError(error) ? Result::kNoSpace : Result::kFailed;
}

}  // namespace

bool UserSettings::FreeBytesInFolder(int folder, uint64_t& bytes) {
    struct statvfs vfs;
    if (::fstatvfs(folder, &vfs) != 0) return false;
    bytes = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
    return true;
}

namespace {

// The regular files at the top of the regular folder that the existing test folder lacks: a test
// folder a copy left partial (one made before copies took the game folder's lock could lose files
// to another copy) is told from a complete one by them. False when either folder cannot be read.
bool FindMissingTestFiles(int serverFiles, const std::string& regularName, const std::string& testName,
                          std::vector<std::string>& missing, std::chrono::steady_clock::time_point deadline,
                          bool& late) {
    missing.clear();
    late = false;
    OpenFd source(OpenFolderAt(serverFiles, regularName));
    OpenFd test(OpenFolderAt(serverFiles, testName));
    SourceFiles files;
    if (source.Get() < 0 || test.Get() < 0) return false;
    if (!ListSourceFiles(source.Get(), files, deadline)) {
        late = std::chrono::steady_clock::now() >= deadline;
        return false;
    }
    size_t looked = 0;
    for (const std::string& name : files.names) {
        if (++looked % 1024 == 0 && std::chrono::steady_clock::now() >= deadline) {
            late = true;
            return false;
        }
        struct stat st;
        if (::fstatat(test.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            missing.push_back(name);
    }
    return true;
}

// Copies the files `names` of the regular folder into the existing test folder, each through a
// scratch name of its own that becomes its name only once it is whole: a copy cut off leaves no
// short file under a name the next check would take for complete.
TestFolderResult FillMissingTestFiles(int serverFiles, const std::string& regularName, const std::string& testName,
                                      const std::vector<std::string>& names, const TestFolderCopyHooks& hooks) {
    OpenFd source(OpenFolderAt(serverFiles, regularName));
    OpenFd test(OpenFolderAt(serverFiles, testName));
    if (source.Get() < 0 || test.Get() < 0) return TestFolderResult::kFailed;
    const int64_t count = static_cast<int64_t>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::chrono::steady_clock::now() >= hooks.deadline) {
            DEBUG_LOG("Stopped filling the test server folder %s at the copy's deadline", testName.c_str());
            return TestFolderResult::kFailed;
        }
        const std::string scratch = names[i] + ".partial";
        ::unlinkat(test.Get(), scratch.c_str(), 0);  // one left by a copy that was cut off
        int error = CopyFileAt(
            source.Get(), test.Get(), names[i],
            [&](int64_t) {
                if (hooks.progress) hooks.progress(int64_t(i) + 1, count, int64_t(i), count);
            },
            hooks.deadline, scratch);
        if (error == 0 &&
            ::renameat2(test.Get(), scratch.c_str(), test.Get(), names[i].c_str(), RENAME_NOREPLACE) != 0 &&
            errno != EEXIST)
            error = errno;
        ::unlinkat(test.Get(), scratch.c_str(), 0);
        if (error == ETIMEDOUT)
            DEBUG_LOG("Stopped filling the test server folder %s at the copy's deadline", testName.c_str());
        if (error != 0) return IsSpaceError(error) ? TestFolderResult::kNoSpace : TestFolderResult::kFailed;
    }
    return TestFolderResult::kReady;
}

}  // namespace

bool UserSettings::NeedsTestServerFolder(const std::string& server) const {
    return DecideTestServerFolder(server, std::chrono::steady_clock::time_point::max()) == TestFolderNeed::kNeeded;
}

UserSettings::TestFolderNeed UserSettings::DecideTestServerFolder(
    const std::string& server, std::chrono::steady_clock::time_point deadline) const {
    using Need = TestFolderNeed;
    if (!IsTestServerName(server)) return Need::kNone;
    const std::string testName = kTestFolderPrefix + BareServerName(server);
    const std::string regularName = GetServerFolder(server);
    // An unsafe name is refused by the copy itself.
    if (!IsSafePathComponent(testName) || !IsSafePathComponent(regularName)) return Need::kNeeded;
    const std::string serverFiles = Join(installFolder_, kServerFilesFolder);
    if (!IsFolder(Join(serverFiles, regularName))) return Need::kNone;
    if (!IsFolder(Join(serverFiles, testName))) return Need::kNeeded;
    OpenFd install(::open(installFolder_.empty() ? "." : installFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    OpenFd files(install.Get() < 0 ? -1 : OpenFolderAt(install.Get(), kServerFilesFolder));
    std::vector<std::string> missing;
    bool late = false;
    const bool found =
        files.Get() >= 0 && FindMissingTestFiles(files.Get(), regularName, testName, missing, deadline, late);
    if (late) return Need::kLate;
    return found && !missing.empty() ? Need::kNeeded : Need::kNone;
}

TestFolderResult UserSettings::PrepareTestServerFolder(const std::string& server,
                                                       const TestFolderCopyHooks& hooks) const {
    // Reading a regular folder of very many files takes a while: the decision is inside the
    // copy's time too.
    const TestFolderNeed need = DecideTestServerFolder(server, hooks.deadline);
    if (need == TestFolderNeed::kNone) return TestFolderResult::kReady;
    if (need == TestFolderNeed::kLate) {
        DEBUG_LOG("Stopped filling the test server folder for %s at the copy's deadline", server.c_str());
        return TestFolderResult::kFailed;
    }
    const std::string serverFiles = Join(installFolder_, kServerFilesFolder);
    const std::string testName = kTestFolderPrefix + BareServerName(server);
    const std::string regularName = GetServerFolder(server);
    if (!IsSafePathComponent(testName) || !IsSafePathComponent(regularName)) {
        DEBUG_LOG("Test server folder refused for %s", server.c_str());
        return TestFolderResult::kFailed;
    }
    const std::string testFolder = Join(serverFiles, testName);
    const std::string regularFolder = Join(serverFiles, regularName);

    // The install folder is taken as the player named it; "Server Files" and everything below it
    // are opened without following a link.
    // One copy at a time in the game folder, whoever makes it, and never beside an update of it:
    // the game folder's update lock, for a bounded time.
    GameFolderLock lock;
    std::string why;
    const GameFolderLock::Result locked =
        lock.Take(installFolder_,
                  std::min({hooks.deadline, hooks.lockWaitUntil,
                            std::chrono::steady_clock::now() + std::chrono::milliseconds(kGameFolderLockWaitMs)}),
                  {}, why);
    if (locked != GameFolderLock::Result::kTaken) {  // without it nothing is written
        DEBUG_LOG("Cannot fill the test server folder %s: %s", testFolder.c_str(), why.c_str());
        return TestFolderResult::kFailed;
    }
    OpenFd install(::open(installFolder_.empty() ? "." : installFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    OpenFd files(install.Get() < 0 ? -1 : OpenFolderAt(install.Get(), kServerFilesFolder));
    TestFolderResult result = TestFolderResult::kFailed;
    if (files.Get() >= 0) {
        // Another copy may have made the folder while this one waited; one left partial is filled.
        OpenFd existing(OpenFolderAt(files.Get(), testName));
        std::vector<std::string> missing;
        bool late = false;
        if (existing.Get() < 0)
            result = FillTestFolder(files.Get(), regularName, testName, hooks);
        else if (FindMissingTestFiles(files.Get(), regularName, testName, missing, hooks.deadline, late))
            result = FillMissingTestFiles(files.Get(), regularName, testName, missing, hooks);
        else if (late)
            DEBUG_LOG("Stopped filling the test server folder %s at the copy's deadline", testName.c_str());
    }
    if (result != TestFolderResult::kReady)
        DEBUG_LOG("Cannot fill the test server folder %s from %s", testFolder.c_str(), regularFolder.c_str());
    return result;
}

void UserSettings::SetServerName(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(serverNameMutex_);
        serverName_ = name;
    }
    if (!name.empty()) SetAccountServerName(name);
}

std::string UserSettings::GetServerName() const {
    std::lock_guard<std::mutex> lock(serverNameMutex_);
    return serverName_;
}

// ---- SETTINGS ----
std::string UserSettings::GetAccountIp() const { return GetStr(kSettings, "ACCOUNT_IP"); }
void UserSettings::SetAccountIp(const std::string& v) { SetStr(kSettings, "ACCOUNT_IP", v); }
std::string UserSettings::GetAccountLast() const { return GetStr(kSettings, "ACCOUNT_LAST"); }
void UserSettings::SetAccountLast(const std::string& v) { SetStr(kSettings, "ACCOUNT_LAST", v); }
std::string UserSettings::GetAccountServerName() const { return GetStr(kSettings, "ACCOUNT_SERVER_NAME"); }
void UserSettings::SetAccountServerName(const std::string& v) { SetStr(kSettings, "ACCOUNT_SERVER_NAME", v); }

void UserSettings::SetGameLanguage(int language) {
    if (language < 0 || language > 4) language = 0;
    language_.store(static_cast<uint8_t>(language));
    SetNum(kSettings, "GAME_LANGUAGE", language);
}

char UserSettings::GetThousandsSeparator() const {
    const uint8_t lang = GetGameLanguage();
    if (lang == 1) return ' ';
    if (lang >= 2 && lang <= 4) return '.';
    return ',';
}

bool UserSettings::GetGameConnectMusicOff() const { return GetFlag(kSettings, "GAME_CONNECT_MUSIC_OFF", true); }
void UserSettings::SetGameConnectMusicOff(bool v) { SetFlag(kSettings, "GAME_CONNECT_MUSIC_OFF", v); }
bool UserSettings::GetSkipIntro() const { return GetFlag(kSettings, "SKIP_INTRO", false); }
void UserSettings::SetSkipIntro(bool v) { SetFlag(kSettings, "SKIP_INTRO", v); }
std::string UserSettings::GetLastPlayer() const { return GetStr(kSettings, "LAST_PLAYER"); }
void UserSettings::SetLastPlayer(const std::string& v) { SetStr(kSettings, "LAST_PLAYER", v); }

int UserSettings::GetLoadingBackgroundId() const {
    const int id = GetNum(kSettings, "LAST_LOADING_ID", 1);
    return (id < 1 || id > 4) ? 1 : id;
}
int UserSettings::GetStartupBackgroundId() const {
    const int id = GetNum(kSettings, "LAST_STARTUP_ID", 1);
    return (id < 1 || id > 2) ? 1 : id;
}

bool UserSettings::GetShowFps() const { return GetFlag(kSettings, "SHOW_FPS", false); }
void UserSettings::SetShowFps(bool v) { SetFlag(kSettings, "SHOW_FPS", v); }
std::string UserSettings::GetFontName() const { return GetStr(kSettings, "FONT_NAME"); }
void UserSettings::SetFontName(const std::string& v) { SetStr(kSettings, "FONT_NAME", v); }

int UserSettings::GetGameResolution() const {
    const int index = GetNum(kSettings, "GAME_RESOLUTION", -1);
    return (index < 0 || index >= kResolutionCount) ? -1 : index;
}
void UserSettings::SetGameResolution(int index) {
    if (index < 0 || index >= kResolutionCount) return;
    SetNum(kSettings, "GAME_RESOLUTION", index);
}
bool UserSettings::GetResolutionSize(int index, int& width, int& height) {
    if (index < 0 || index >= kResolutionCount) return false;
    width = kResolutions[index][0];
    height = kResolutions[index][1];
    return true;
}
int UserSettings::GetScreenWidth() const {
    int w = 0, h = 0;
    return GetResolutionSize(GetGameResolution(), w, h) ? w : 0;
}
int UserSettings::GetScreenHeight() const {
    int w = 0, h = 0;
    return GetResolutionSize(GetGameResolution(), w, h) ? h : 0;
}

bool UserSettings::GetAfkStatus() const { return GetFlag(kSettings, "AFK_STATUS", false); }
void UserSettings::SetAfkStatus(bool v) { SetFlag(kSettings, "AFK_STATUS", v); }
std::string UserSettings::GetAfkMessage() const { return GetStr(kSettings, "AFK_MESSAGE"); }
bool UserSettings::SetAfkMessage(const std::string& v) {
    return IniStore::Instance().SetString(doc_, kSettings, "AFK_MESSAGE", v);
}
bool UserSettings::GetGameWindowed() const { return GetFlag(kSettings, "GAME_WINDOWED", true); }
void UserSettings::SetGameWindowed(bool v) { SetFlag(kSettings, "GAME_WINDOWED", v); }
bool UserSettings::GetGameWindowedFs() const { return GetFlag(kSettings, "GAME_WINDOWED_FS", false); }
void UserSettings::SetGameWindowedFs(bool v) { SetFlag(kSettings, "GAME_WINDOWED_FS", v); }
bool UserSettings::GetFirstTimeConnection() const { return GetFlag(kSettings, "FIRST_TIME_CONNECTION", true); }
void UserSettings::SetFirstTimeConnection(bool v) { SetFlag(kSettings, "FIRST_TIME_CONNECTION", v); }
bool UserSettings::GetBlockDpi() const { return GetFlag(kSettings, "BLOCK_DPI", true); }
void UserSettings::SetBlockDpi(bool v) { SetFlag(kSettings, "BLOCK_DPI", v); }
bool UserSettings::GetDebugLog() const { return GetFlag(kSettings, "DEBUG_LOG", false); }

// ---- COLORS ----
std::vector<uint32_t> UserSettings::GetColors() const {
    std::vector<uint32_t> colors;
    for (const auto& [key, value] : IniStore::Instance().GetSection(doc_, kColors)) {
        if (colors.size() >= kMaxColors) break;
        const std::string v = TrimCopy(value);
        if (v.empty()) continue;
        char* end = nullptr;
        errno = 0;
        const unsigned long long c = std::strtoull(v.c_str(), &end, 0);
        if (errno != 0 || end == v.c_str() || *end != '\0' || v[0] == '-' || c > 0xFFFFFFFFull) continue;
        colors.push_back(static_cast<uint32_t>(c));
    }
    return colors;
}

void UserSettings::SetColors(const std::vector<uint32_t>& colors) {
    IniStore& store = IniStore::Instance();
    store.RemoveSection(doc_, kColors);
    for (size_t i = 0; i < colors.size() && i < kMaxColors; ++i)
        store.SetString(doc_, kColors, FormatString("COLOR_%02zu", i), FormatString("0x%06X", colors[i]));
}

const std::vector<uint32_t>& UserSettings::DefaultColors() {
    static const std::vector<uint32_t> colors = {0xCDB511, 0x4B21FF, 0xD8775A, 0x06CADC,
                                                 0x25C505, 0xCC0AC7, 0xC0C0C0, 0x0A64E0};
    return colors;
}

// ---- LAUNCHER ----
bool UserSettings::GetAcceptedRules() const { return GetFlag(kLauncher, "ACCEPTED_RULES", false); }
void UserSettings::SetAcceptedRules(bool v) { SetFlag(kLauncher, "ACCEPTED_RULES", v); }
bool UserSettings::GetCheckUpdates() const { return GetFlag(kLauncher, "CHECK_UPDATES", true); }
void UserSettings::SetCheckUpdates(bool v) { SetFlag(kLauncher, "CHECK_UPDATES", v); }
std::string UserSettings::GetPatchUrl() const { return GetStr(kLauncher, "PATCH_URL"); }
void UserSettings::SetPatchUrl(const std::string& v) { SetStr(kLauncher, "PATCH_URL", v); }
bool UserSettings::GetKeepExtraFiles() const { return GetFlag(kLauncher, "KEEP_EXTRA_FILES", false); }
void UserSettings::SetKeepExtraFiles(bool v) { SetFlag(kLauncher, "KEEP_EXTRA_FILES", v); }
bool UserSettings::GetNotificationArea() const { return GetFlag(kLauncher, "NOTIFICATION_AREA", false); }
void UserSettings::SetNotificationArea(bool v) { SetFlag(kLauncher, "NOTIFICATION_AREA", v); }
bool UserSettings::GetPlay64Bits() const { return GetFlag(kLauncher, "PLAY_64BITS", true); }
void UserSettings::SetPlay64Bits(bool v) { SetFlag(kLauncher, "PLAY_64BITS", v); }

// ---- MACROS ----
uint8_t UserSettings::DefaultHotkey(int index) {
    if (index < 0) return 0;
    return index < kStoredHotkeyCount ? kHotkeys[index].letter : kAttackModeKey;
}

uint8_t UserSettings::GetHotkey(int index) const {
    if (index < 0) return 0;
    if (index >= kStoredHotkeyCount) return kAttackModeKey;
    const int32_t key = GetNum(kMacros, kHotkeys[index].key, kHotkeys[index].letter);
    return (key < 1 || key > 255) ? kHotkeys[index].letter : static_cast<uint8_t>(key);
}
void UserSettings::SetHotkey(int index, uint8_t key) {
    if (index < 0 || index >= kStoredHotkeyCount || key == 0) return;
    SetNum(kMacros, kHotkeys[index].key, key);
}
bool UserSettings::IsHotkeyEnabled(int index) const {
    if (index < 0) return false;
    if (index >= kStoredHotkeyCount) return true;
    return GetFlag(kMacros, kHotkeys[index].enable, true);
}
void UserSettings::SetHotkeyEnabled(int index, bool on) {
    if (index < 0 || index >= kStoredHotkeyCount) return;
    SetFlag(kMacros, kHotkeys[index].enable, on);
}
void UserSettings::ResetHotkeys() {
    for (int i = 0; i < kStoredHotkeyCount; ++i) {
        SetNum(kMacros, kHotkeys[i].key, kHotkeys[i].letter);
        SetFlag(kMacros, kHotkeys[i].enable, true);
    }
}
