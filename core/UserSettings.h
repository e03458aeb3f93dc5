// Client settings (qyx.ini in the user folder) and the folder layout.
//
// Folders:
//   install folder  the folder of the executable (no trailing separator); data in "Game Files"
//                   and "Server Files/<server folder>";
//   user folder     $XDG_DATA_HOME/Quillmont (else $HOME/.local/share/Quillmont, else the install
//                   folder when it is this user's alone, else none: UserFolderRefusal), holding
//                   "Logs", "SaveGame" and "Screenshot".
// Setters change the settings in memory; Save() writes qyx.ini (at exit, on exit requests and
// when settings change).
// Names from outside (server names, folder names from server-folders.ini) are checked with
// IsSafePathComponent; a path that would be built from a bad one comes back empty.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/IniStore.h"

// How filling a test server's folder went: ready (filled now, there already, or nothing to fill
// it from), failed, or refused because its files would take more than the disk has free.
enum class TestFolderResult { kReady, kFailed, kNoSpace };

// What a test folder copy tells and asks while it runs; its caller fills them for that copy.
struct TestFolderCopyHooks {
    // After each block: the file under way (from 1) of the files, and the bytes gone through of all
    // their lengths.
    std::function<void(int64_t file, int64_t files, int64_t bytesDone, int64_t bytesTotal)> progress;
    // The bytes the user may still write on the disk of the open folder; false when that cannot be
    // told. Empty: UserSettings::FreeBytesInFolder.
    std::function<bool(int folder, uint64_t& bytes)> freeBytes;
    // When the copy gives up: the wait for the game folder's lock and the removal of a scratch
    // folder left by a cut-off copy end there at the latest.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // The wait for the game folder's lock ends here at the latest (and never later than 2 minutes
    // from its start, nor past `deadline`): a copy that follows the update run of the same Connect
    // waits only what is left of that Connect's one wait.
    std::chrono::steady_clock::time_point lockWaitUntil = std::chrono::steady_clock::time_point::max();
};

// How many entries of "Server Files" a lookup of a test server's regular folder in another letter
// case reads at most.
inline constexpr size_t kMostServerFilesEntriesRead = 4096;

class UserSettings {
public:
    static constexpr const char* kUserFolderName = "Quillmont";
    static constexpr const char* kSettingsFile = "qyx.ini";
    // The folders made in the user folder for the logs, the saved games and the screenshots.
    static constexpr const char* kUserSubfolders[] = {"Logs", "SaveGame", "Screenshot"};
    // The files the user folder holds at its top: the settings, the window places, the bookmarks,
    // the saved accounts and their key, the running clients' locks ('*' patterns).
    static constexpr const char* kUserFiles[] = {"qyx.ini",      "gui.ini",  "bookmarks.ini",
                                                 "accounts.bin", "seal.key", "client-*.lock"};
    // The updater's folder in the user folder (its state, its lock, the bodies it keeps).
    static constexpr const char* kUpdateStateFolder = "patch";
    static constexpr const char* kServerFoldersFile = "server-folders.ini";
    static constexpr const char* kServerFoldersSection = "SERVERS";
    static constexpr const char* kGameFilesFolder = "Game Files";
    static constexpr const char* kServerFilesFolder = "Server Files";
    static constexpr const char* kTestServerMark = "[t]";
    static constexpr const char* kTestFolderPrefix = "test_";
    static constexpr int kResolutionCount = 19;
    static constexpr int kHotkeyCount = 14;         // window shortcut indexes 0..13
    static constexpr int kStoredHotkeyCount = 13;   // 0..12 have a stored letter and flag
    static constexpr uint8_t kAttackModeKey = 'A';  // index 13 and above
    static constexpr size_t kMaxColors = 100;

    // Where the folders come from. Empty members are taken from the process.
    struct Environment {
        std::string installFolder;  // "" = the executable's folder
        std::string dataHome;       // $XDG_DATA_HOME
        std::string home;           // $HOME
        static Environment FromProcess();
    };

    // Resolves the folders, creates the user folder tree and loads qyx.ini.
    explicit UserSettings(const Environment& env);
    // Writes qyx.ini once more.
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // The process-wide settings, built from the process environment on first use.
    static UserSettings& Instance();
    // The folder that holds the running executable (from /proc/self/exe), "." when unknown.
    static std::string ExecutableFolder();

    // Makes the install folder the current directory.
    bool MakeInstallFolderCurrent() const;
    bool Save();
    bool UserFolderIsFallback() const { return userFolderIsFallback_; }
    // Why there is no user folder, "" when there is one: no home folder can be used, and the game
    // folder is not this user's alone (see the constructor). The program then keeps nothing of the
    // player's, every user path is "", and it ends saying this.
    const std::string& UserFolderRefusal() const { return userFolderRefusal_; }

    // ---- Folders and paths ('/' joins) ----
    const std::string& GetInstallFolder() const { return installFolder_; }
    const std::string& GetUserFolder() const { return userFolder_; }
    std::string GetUserFilePath(const std::string& name) const;  // the user folder for ""
    std::string GetInstallFilePath(const std::string& name) const;
    std::string GetLogPath(const std::string& name) const;  // <user>/Logs[/name]; creates nothing
    std::string GetSaveGameFolder() const;
    std::string GetScreenshotFolder() const;
    std::string GetSettingsPath() const { return GetUserFilePath(kSettingsFile); }
    std::string GetServerFoldersPath() const;
    // "" -> <install>/Game Files/<name>; else <install>/Server Files/<FindServerFolder>/<name>.
    // No existence test. "" when the folder found is not a safe name.
    std::string GetServerFilePath(const std::string& name, const std::string& server) const;
    std::string GetCliItmPdPath(const std::string& server) const;
    std::string GetTmiMapPath(const std::string& server) const;
    std::string GetUseItemBdiPath(const std::string& server) const;
    std::string GetUseItemBddPath(const std::string& server) const;
    std::string GetTranslationsPath() const;  // Game Files/translations.json
    std::string GetSoundFxPath(const std::string& name = {}) const;
    std::string GetMusicPath(const std::string& name = {}) const;
    std::string GetHelpImagePath(int page) const;  // <install>/help/help_%02d_<code>.bmp
    const char* GetHelpLanguageCode() const;       // "fr", "de" or "en"
    const char* GetHelpLanguageName() const;       // "French", "German" or "English"

    // ---- Server folders ----
    // server-folders.ini [SERVERS] by ACCOUNT_IP "host:port", then the host, then the name; else
    // "test_<bare name>" for a "[t]" name whose folder exists; else the name itself.
    std::string FindServerFolder(const std::string& server) const;
    // For a "[t]" name: the server-folders.ini entry of the rest (trimmed, lower-cased) or that
    // rest; otherwise FindServerFolder.
    std::string GetServerFolder(const std::string& server) const;
    // fstatvfs of the open folder: the bytes an unprivileged user may still write on its disk.
    static bool FreeBytesInFolder(int folder, uint64_t& bytes);
    // Whether a connection to `server` first needs its test folder filled: a "[t]" name whose test
    // folder is missing while its regular folder exists (or whose folder names are refused).
    bool NeedsTestServerFolder(const std::string& server) const;
    // Copies the plain files of the regular folder into a missing test folder, each file with its
    // holes. Refused, with nothing made, when the files take more of the disk (their blocks, not
    // their lengths) than `hooks.freeBytes` tells is free, or when the disk fills up meanwhile.
    // Failed when the copy fails (or a folder name is unsafe); ready otherwise.
    // Decides first, within `hooks.deadline` (NeedsTestServerFolder), and fails at the deadline
    // wherever the copy is (the rest is left as the next copy finds it).
    TestFolderResult PrepareTestServerFolder(const std::string& server, const TestFolderCopyHooks& hooks = {}) const;
    static bool IsTestServerName(const std::string& server);
    static std::string BareServerName(const std::string& server);  // without the mark, trimmed
    // The server chosen for this run (not stored); a non-empty name also sets ACCOUNT_SERVER_NAME.
    void SetServerName(const std::string& name);
    std::string GetServerName() const;

    // ---- SETTINGS ----
    std::string GetAccountIp() const;
    void SetAccountIp(const std::string& hostPort);
    std::string GetAccountLast() const;
    void SetAccountLast(const std::string& account);
    std::string GetAccountServerName() const;
    void SetAccountServerName(const std::string& name);
    uint8_t GetGameLanguage() const { return language_.load(std::memory_order_relaxed); }
    void SetGameLanguage(int language);  // above 4 (or negative) stored as 0
    bool IsNotEnglish() const { return GetGameLanguage() != 0; }
    bool IsFrenchOrGerman() const { return GetGameLanguage() == 1 || GetGameLanguage() == 2; }
    char GetThousandsSeparator() const;
    bool GetGameConnectMusicOff() const;
    void SetGameConnectMusicOff(bool v);
    bool GetSkipIntro() const;
    void SetSkipIntro(bool v);
    std::string GetLastPlayer() const;
    void SetLastPlayer(const std::string& name);
    int GetLoadingBackgroundId() const;  // 1..4
    int GetStartupBackgroundId() const;  // 1..2
    bool GetShowFps() const;
    void SetShowFps(bool v);
    std::string GetFontName() const;
    void SetFontName(const std::string& name);
    int GetGameResolution() const;      // 0..18, or -1 when none is chosen
    void SetGameResolution(int index);  // ignores values outside 0..18
    int GetScreenWidth() const;         // 0 when no resolution is chosen
    int GetScreenHeight() const;
    static bool GetResolutionSize(int index, int& width, int& height);
    bool GetAfkStatus() const;
    void SetAfkStatus(bool v);
    std::string GetAfkMessage() const;
    bool SetAfkMessage(const std::string& text);  // false for a text with CR or LF
    bool GetGameWindowed() const;
    void SetGameWindowed(bool v);
    bool GetGameWindowedFs() const;
    void SetGameWindowedFs(bool v);
    bool GetFirstTimeConnection() const;
    void SetFirstTimeConnection(bool v);
    bool GetBlockDpi() const;
    void SetBlockDpi(bool v);
    bool GetDebugLog() const;

    // ---- COLORS (0x00BBGGRR, in file order) ----
    std::vector<uint32_t> GetColors() const;
    void SetColors(const std::vector<uint32_t>& colors);
    static const std::vector<uint32_t>& DefaultColors();

    // ---- LAUNCHER ----
    bool GetAcceptedRules() const;
    void SetAcceptedRules(bool v);
    bool GetCheckUpdates() const;
    void SetCheckUpdates(bool v);
    std::string GetPatchUrl() const;
    void SetPatchUrl(const std::string& url);
    bool GetKeepExtraFiles() const;
    void SetKeepExtraFiles(bool v);
    bool GetNotificationArea() const;
    void SetNotificationArea(bool v);
    bool GetPlay64Bits() const;
    void SetPlay64Bits(bool v);

    // ---- MACROS: window shortcuts (Ctrl + letter) ----
    // Index: 0 inventory, 1 character, 2 chatter, 3 group play, 4 spells, 5 macros, 6 trade,
    // 7 options, 8 settings, 9 guild, 10 profession, 11 world map, 12 identify, 13 attack mode.
    enum HotkeyIndex : int {
        kInventoryHotkey,
        kCharacterHotkey,
        kChatterHotkey,
        kGroupPlayHotkey,
        kSpellHotkey,
        kMacroHotkey,
        kTradeHotkey,
        kOptionHotkey,
        kSettingHotkey,
        kGuildHotkey,
        kProfessionHotkey,
        kShowWorldMapHotkey,
        kIdentifyHotkey,
    };
    uint8_t GetHotkey(int index) const;
    void SetHotkey(int index, uint8_t key);
    bool IsHotkeyEnabled(int index) const;      // 13 and above: true
    void SetHotkeyEnabled(int index, bool on);  // 13 and above: ignored
    void ResetHotkeys();                        // letters I S L G P M T O F D J W N, all enabled
    static uint8_t DefaultHotkey(int index);

    // The letter of Ctrl + key that turns the all-hostile (combat) mode over.
    uint8_t GetAttackModeKey() const { return GetHotkey(kStoredHotkeyCount); }
    uint8_t GetInventoryKey() const { return GetHotkey(0); }
    bool GetInventoryEnable() const { return IsHotkeyEnabled(0); }
    uint8_t GetCharacterKey() const { return GetHotkey(1); }
    bool GetCharacterEnable() const { return IsHotkeyEnabled(1); }
    uint8_t GetChatterKey() const { return GetHotkey(2); }
    bool GetChatterEnable() const { return IsHotkeyEnabled(2); }
    uint8_t GetGroupPlayKey() const { return GetHotkey(3); }
    bool GetGroupPlayEnable() const { return IsHotkeyEnabled(3); }
    uint8_t GetSpellKey() const { return GetHotkey(4); }
    bool GetSpellEnable() const { return IsHotkeyEnabled(4); }
    uint8_t GetMacroKey() const { return GetHotkey(5); }
    bool GetMacroEnable() const { return IsHotkeyEnabled(5); }
    uint8_t GetTradeKey() const { return GetHotkey(6); }
    bool GetTradeEnable() const { return IsHotkeyEnabled(6); }
    uint8_t GetOptionKey() const { return GetHotkey(7); }
    bool GetOptionEnable() const { return IsHotkeyEnabled(7); }
    uint8_t GetSettingKey() const { return GetHotkey(8); }
    bool GetSettingEnable() const { return IsHotkeyEnabled(8); }
    uint8_t GetGuildKey() const { return GetHotkey(9); }
    bool GetGuildEnable() const { return IsHotkeyEnabled(9); }
    uint8_t GetProfessionKey() const { return GetHotkey(10); }
    bool GetProfessionEnable() const { return IsHotkeyEnabled(10); }
    uint8_t GetShowWorldMapKey() const { return GetHotkey(11); }
    bool GetShowWorldMapEnable() const { return IsHotkeyEnabled(11); }
    uint8_t GetIdentifyKey() const { return GetHotkey(12); }
    bool GetIdentifyEnable() const { return IsHotkeyEnabled(12); }

private:
    std::string GetStr(const char* section, const char* key, const char* def = "") const;
    bool GetFlag(const char* section, const char* key, bool def) const;
    int32_t GetNum(const char* section, const char* key, int32_t def) const;
    void SetStr(const char* section, const char* key, const std::string& value);
    void SetFlag(const char* section, const char* key, bool value);
    void SetNum(const char* section, const char* key, int64_t value);
    std::string ServerPath(const std::string& file, const std::string& server) const;
    std::string LookupServerFolder(const std::string& key) const;
    void LoadFile();
    // Whether a test folder needs filling (NeedsTestServerFolder), or that the deadline came first.
    enum class TestFolderNeed { kNone, kNeeded, kLate };
    TestFolderNeed DecideTestServerFolder(const std::string& server,
                                          std::chrono::steady_clock::time_point deadline) const;

    std::string installFolder_;
    std::string userFolder_;
    bool userFolderIsFallback_ = false;
    std::string userFolderRefusal_;
    IniData doc_;
    std::atomic<uint8_t> language_{1};
    mutable std::mutex serverNameMutex_;
    std::string serverName_;
};
