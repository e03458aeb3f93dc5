// The character's save files, kept in the character's folder (<user>/SaveGame/<server>/<character>):
//   "Grids.bin"   u16 version, 4 x u32 counts, then the 16-byte grid records of the inventory,
//                 personal chest, account chest and guild chest lists;
//   "Macros.bin"  u16 version, 3 x u32 counts (item, spell, skill), then 376-byte macro records;
//   "CCI.bin"     u16 version, u32 channel count, u32 ignored-name count, 520-byte channel records,
//                 then 256-byte ignored names;
//   "RTMap.bin"   the explored map: 8 worlds x 192 rows x 192 columns, one byte (0/1) per cell of
//                 16 x 16 tiles, no header;
//   "options.ini" the character's options, loaded and saved through the options hooks.
// All integers little-endian. Files are written as version 258; versions 256 to 258 are read alike
// and any other version leaves that file's lists empty. Counts are checked against the file size
// before anything is kept: a file that does not hold what its header announces is ignored whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Locks.h"

struct GridLayoutRecord {
    uint32_t layoutKey = 0;  // a 16-bit key, zero-extended
    uint32_t itemType = 0;   // a 16-bit type, zero-extended
    int32_t column = 0;
    int32_t row = 0;
};

// One saved macro (item, spell or skill). For item macros: iconId = item type, sourceId = layout key.
struct MacroSaveRecord {
    uint32_t iconId = 0;  // low 16 bits used
    uint32_t sourceId = 0;
    uint32_t hotKey = 0;         // HotKey value
    uint8_t barCells[108] = {};  // 9 bars x 12 cells, non-zero = placed there
    char name[256] = {};         // zero-terminated
};

struct SavedChatChannel {
    char name[256] = {};
    char password[256] = {};  // in the chat window's protected form
    uint32_t colour = 0;
    uint32_t listening = 0;
};

struct SavedIgnoredName {
    char name[256] = {};  // zero-terminated
};

class SaveGame {
public:
    static constexpr uint16_t kFileVersion = 258;
    static constexpr uint16_t kOldestFileVersion = 256;
    static constexpr size_t kGridRecordSize = 16;
    static constexpr size_t kMacroRecordSize = 376;
    static constexpr size_t kChatChannelSize = 520;
    static constexpr size_t kIgnoredNameSize = 256;
    static constexpr int kWorldCount = 8;
    static constexpr int kExploreCells = 192;     // cells per side of a world
    static constexpr int kExploreCellTiles = 16;  // tiles per side of a cell
    static constexpr size_t kExploredMapSize = size_t(kWorldCount) * kExploreCells * kExploreCells;
    static constexpr const char* kGridsFile = "Grids.bin";
    static constexpr const char* kMacrosFile = "Macros.bin";
    static constexpr const char* kChatFile = "CCI.bin";
    static constexpr const char* kExploredFile = "RTMap.bin";
    static constexpr const char* kOptionsFile = "options.ini";
    // Save files larger than this are not read (far above any real character).
    static constexpr uint64_t kMaxFileSize = 64ull << 20;

    // What the windows store into the lists during Save, in the order Save calls them.
    enum class StoreStep { InventoryGrid, ChestGrid, AccountChestGrid, GuildChestGrid, Macros, ChatSettings, Count };

    // options.ini belongs to the character options: Load calls load(path) and then
    // setLogFileName(name); Save calls save(path).
    struct OptionsHooks {
        std::function<void(const std::string& iniPath)> load;
        std::function<bool(const std::string& iniPath)> save;
        std::function<void(const std::string& logFileName)> setLogFileName;
    };

    // Hooks that load and save the given character options.
    static OptionsHooks OptionsHooksFor(class CharacterOptions& options);

    struct Identity {
        std::string characterFolder;  // see BuildCharacterFolder
        std::string accountName;      // the login account
        std::string characterName;    // the chosen character
    };

    // The process-wide save data; its options hooks are the character options (options.ini).
    static SaveGame& GetInstance();

    SaveGame();
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    // A window registers the function that refills its list(s) during Save. An empty function
    // unregisters. Lists of a step with no registered function keep what was loaded.
    void SetStoreCallback(StoreStep step, std::function<void(SaveGame&)> store);
    void SetOptionsHooks(OptionsHooks hooks);
    OptionsHooks GetOptionsHooks();

    // Empties the lists and the explored map, loads options.ini, sets LOG/FILENAME (from `now`,
    // local date) and reads the four binary files. Missing files leave their lists empty.
    void Load(const Identity& who, std::time_t now);
    void Load(const Identity& who) { Load(who, std::time(nullptr)); }
    // Under the save lock, only while a character is loaded: lets the windows store their data and
    // writes the five files (each to a temporary file, then renamed). False when nothing was
    // loaded or a file could not be written (logged).
    bool Save();
    bool IsLoaded() const;
    // Forgets the character (lists emptied, nothing written).
    void Unload();
    std::string GetCharacterFolder() const;

    // "%04d%02d%02d_%s_%s_log.txt": the date, the first two characters of the account name (all of
    // it when shorter) and the character name; characters that cannot be in a file name become '_'.
    static std::string BuildLogFileName(const std::tm& localDate, std::string_view account, std::string_view character);
    // <save-game folder>/<server folder>/<character> (no server level for an empty server folder),
    // the character's name (the game's code page) in UTF-8. "" when the server folder or the
    // character's name is not a safe path component.
    static std::string BuildCharacterFolder(const std::string& saveGameFolder, std::string_view serverFolder,
                                            std::string_view characterName);
    // The same under the user folder's "SaveGame", with the folder found for the server name.
    static std::string CharacterFolderFor(const std::string& serverName, std::string_view characterName);

    // Empties all nine record lists.
    void ClearLists();

    void AddInventoryGridRecord(const GridLayoutRecord& r);
    void AddChestGridRecord(const GridLayoutRecord& r);
    void AddAccountChestGridRecord(const GridLayoutRecord& r);
    void AddGuildChestGridRecord(const GridLayoutRecord& r);
    size_t InventoryGridRecordCount() const;
    size_t ChestGridRecordCount() const;
    size_t AccountChestGridRecordCount() const;
    size_t GuildChestGridRecordCount() const;
    size_t GuildChestGridCount() const { return GuildChestGridRecordCount(); }
    // A copy of record i, taken under the list lock, or none when i is not below the count. The
    // copy stays the caller's: a Save, Load or ClearLists on another thread refills the lists at
    // any time, so a count read earlier may no longer hold (the reader then gets none).
    std::optional<GridLayoutRecord> GetInventoryGridRecord(size_t i) const;
    std::optional<GridLayoutRecord> GetChestGridRecord(size_t i) const;
    std::optional<GridLayoutRecord> GetAccountChestGridRecord(size_t i) const;
    std::optional<GridLayoutRecord> GetGuildChestGridRecord(size_t i) const;

    void AddItemMacro(const MacroSaveRecord& r);
    void AddSpellMacro(const MacroSaveRecord& r);
    void AddSkillMacro(const MacroSaveRecord& r);
    size_t ItemMacroCount() const;
    size_t SpellMacroCount() const;
    size_t SkillMacroCount() const;
    std::optional<MacroSaveRecord> GetItemMacro(size_t i) const;
    std::optional<MacroSaveRecord> GetSpellMacro(size_t i) const;
    std::optional<MacroSaveRecord> GetSkillMacro(size_t i) const;

    void AddChatChannel(const SavedChatChannel& r);
    void AddIgnoredName(const SavedIgnoredName& r);  // a name filling its field is cut to 255 bytes
    // Copies of the two chat lists, taken at one moment.
    std::vector<SavedChatChannel> ChatChannels() const;
    std::vector<std::string> IgnoredNames() const;
    // Removes the first channel whose name equals `name` ignoring ASCII case.
    void RemoveChatChannel(std::string_view name);

    // Tiles 0..3071 of worlds 0..7; anything else is ignored (marks nothing, reads unexplored).
    void MarkExplored(int x, int y, int world);
    // Whether the cell holding the tile is explored; column = x / 16 and row = y / 16 (toward zero).
    bool IsExplored(int x, int y, int world, int* column = nullptr, int* row = nullptr) const;

    // The file images (also used by tests and fuzzing). The readers replace the lists of their file
    // and return false (lists empty, logged) for a bad version or a size that does not match.
    std::vector<uint8_t> EncodeGrids() const;
    std::vector<uint8_t> EncodeMacros() const;
    std::vector<uint8_t> EncodeChat() const;
    std::vector<uint8_t> EncodeExplored() const;
    bool DecodeGrids(const uint8_t* data, size_t size);
    bool DecodeMacros(const uint8_t* data, size_t size);
    bool DecodeChat(const uint8_t* data, size_t size);
    bool DecodeExplored(const uint8_t* data, size_t size);

    // The save lock, held through Load and Save (window store functions run under it).
    CriticalSectionWrapper& GetLock() { return lock_; }

private:
    enum GridList { kInventory, kChest, kAccountChest, kGuildChest, kGridLists };
    enum MacroList { kItem, kSpell, kSkill, kMacroLists };

    std::string FilePath(const char* name) const;
    bool WriteFile(const char* name, const std::vector<uint8_t>& bytes) const;
    bool ReadFile(const char* name, std::vector<uint8_t>& out) const;

    mutable CriticalSectionWrapper lock_;  // save lock
    mutable CriticalSectionWrapper data_;  // lists, folder, callbacks; never held while calling out
    std::function<void(SaveGame&)> store_[static_cast<int>(StoreStep::Count)];
    OptionsHooks options_;
    bool loaded_ = false;
    std::string folder_;
    std::vector<GridLayoutRecord> grids_[kGridLists];
    std::vector<MacroSaveRecord> macros_[kMacroLists];
    std::vector<SavedChatChannel> channels_;
    std::vector<SavedIgnoredName> ignored_;
    std::vector<uint8_t> explored_;
};
