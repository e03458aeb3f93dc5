#include "core/SaveGame.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/BinaryFile.h"
#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/PathSafety.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "platform/CodePage.h"

namespace {

bool IsReadableVersion(uint16_t v) { return v >= SaveGame::kOldestFileVersion && v <= SaveGame::kFileVersion; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The zero-terminated text of a fixed field, never past the field.
std::string_view FieldText(const char* field, size_t size) {
    const void* nul = std::memchr(field, 0, size);
    return std::string_view(field, nul ? static_cast<const char*>(nul) - field : size);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

template <class T>
std::optional<T> At(const std::vector<T>& v, size_t i) {
    if (i >= v.size()) return std::nullopt;
    return v[i];
}

void PutGrid(std::vector<uint8_t>& b, const GridLayoutRecord& r) {
    AppendLE32(b, r.layoutKey);
    AppendLE32(b, r.itemType);
    AppendLE32(b, static_cast<uint32_t>(r.column));
    AppendLE32(b, static_cast<uint32_t>(r.row));
}
GridLayoutRecord GetGrid(const uint8_t* p) {
    GridLayoutRecord r;
    r.layoutKey = LoadLE32(p);
    r.itemType = LoadLE32(p + 4);
    r.column = static_cast<int32_t>(LoadLE32(p + 8));
    r.row = static_cast<int32_t>(LoadLE32(p + 12));
    return r;
}

void PutMacro(std::vector<uint8_t>& b, const MacroSaveRecord& r) {
    AppendLE32(b, r.iconId);
    AppendLE32(b, r.sourceId);
    AppendLE32(b, r.hotKey);
    AppendBytes(b, r.barCells, sizeof r.barCells);
    AppendBytes(b, r.name, sizeof r.name);
}
MacroSaveRecord GetMacro(const uint8_t* p) {
    MacroSaveRecord r;
    r.iconId = LoadLE32(p);
    r.sourceId = LoadLE32(p + 4);
    r.hotKey = LoadLE32(p + 8);
    std::memcpy(r.barCells, p + 12, sizeof r.barCells);
    std::memcpy(r.name, p + 120, sizeof r.name);
    r.name[sizeof r.name - 1] = '\0';
    return r;
}

void PutChannel(std::vector<uint8_t>& b, const SavedChatChannel& r) {
    AppendBytes(b, r.name, sizeof r.name);
    AppendBytes(b, r.password, sizeof r.password);
    AppendLE32(b, r.colour);
    AppendLE32(b, r.listening);
}
SavedChatChannel GetChannel(const uint8_t* p) {
    SavedChatChannel r;
    std::memcpy(r.name, p, sizeof r.name);
    std::memcpy(r.password, p + 256, sizeof r.password);
    r.colour = LoadLE32(p + 512);
    r.listening = LoadLE32(p + 516);
    r.name[sizeof r.name - 1] = '\0';
    return r;
}

// Header of `fields` u32 counts after the u16 version; checks the version and that the records
// fit the file exactly or with trailing bytes. Counts are summed in 64 bits.
bool ReadCounts(const char* file, const uint8_t* data, size_t size, int fields, const size_t* recordSizes,
                uint32_t* counts) {
    const size_t header = 2 + 4 * static_cast<size_t>(fields);
    if (!data || size < header) {
        DEBUG_LOG("SaveGame: %s is too short (%zu bytes)", file, size);
        return false;
    }
    const uint16_t version = LoadLE16(data);
    if (!IsReadableVersion(version)) {
        DEBUG_LOG("SaveGame: %s has unknown version %u", file, version);
        return false;
    }
    uint64_t need = header;
    for (int i = 0; i < fields; ++i) {
        counts[i] = LoadLE32(data + 2 + 4 * i);
        need += static_cast<uint64_t>(counts[i]) * recordSizes[i];
    }
    if (need > size) {
        DEBUG_LOG("SaveGame: %s announces %llu bytes but holds %zu", file, static_cast<unsigned long long>(need), size);
        return false;
    }
    return true;
}

}  // namespace

SaveGame& SaveGame::GetInstance() {
    static SaveGame& instance = []() -> SaveGame& {
        static SaveGame save;
        save.SetOptionsHooks(OptionsHooksFor(CharacterOptions::Instance()));
        return save;
    }();
    return instance;
}

SaveGame::OptionsHooks SaveGame::OptionsHooksFor(CharacterOptions& options) {
    OptionsHooks hooks;
    hooks.load = [&options](const std::string& path) { options.Load(path); };
    hooks.save = [&options](const std::string& path) { return options.Save(path); };
    hooks.setLogFileName = [&options](const std::string& name) { options.SetLogFileName(name); };
    return hooks;
}

SaveGame::SaveGame() : explored_(kExploredMapSize, 0) {}

void SaveGame::SetStoreCallback(StoreStep step, std::function<void(SaveGame&)> store) {
    const int i = static_cast<int>(step);
    if (i < 0 || i >= static_cast<int>(StoreStep::Count)) return;
    CriticalSectionLock guard(data_);
    store_[i] = std::move(store);
}

SaveGame::OptionsHooks SaveGame::GetOptionsHooks() {
    CriticalSectionLock guard(data_);
    return options_;
}

void SaveGame::SetOptionsHooks(OptionsHooks hooks) {
    CriticalSectionLock guard(data_);
    options_ = std::move(hooks);
}

std::string SaveGame::BuildCharacterFolder(const std::string& saveGameFolder, std::string_view serverFolder,
                                           std::string_view characterName) {
    // The name is the game's (its code page); the folder is named as the file system names, in
    // UTF-8, and checked as it is named.
    const std::string folderName = qyx::platform::Cp1252ToUtf8(characterName);
    if (saveGameFolder.empty() || !IsSafePathComponent(folderName)) return {};
    if (!serverFolder.empty() && !IsSafePathComponent(serverFolder)) return {};
    std::string path = saveGameFolder;
    if (!serverFolder.empty()) {
        path += '/';
        path.append(serverFolder);
    }
    path += '/';
    path.append(folderName);
    return path;
}

std::string SaveGame::CharacterFolderFor(const std::string& serverName, std::string_view characterName) {
    const UserSettings& settings = UserSettings::Instance();
    const std::string serverFolder = serverName.empty() ? std::string() : settings.FindServerFolder(serverName);
    if (!serverName.empty() && serverFolder.empty()) return {};
    const std::string folder = BuildCharacterFolder(settings.GetSaveGameFolder(), serverFolder, characterName);
    // Earlier versions named the folder with the code page's own bytes: such a folder, when it is
    // there and the UTF-8 one is not, keeps serving its character.
    if (folder.empty() || !IsSafePathComponent(characterName)) return folder;
    const std::string asBefore = folder.substr(0, folder.rfind('/') + 1) + std::string(characterName);
    std::error_code error;
    if (asBefore != folder && !std::filesystem::is_directory(folder, error) &&
        std::filesystem::is_directory(asBefore, error))
        return asBefore;
    return folder;
}

std::string SaveGame::BuildLogFileName(const std::tm& localDate, std::string_view account, std::string_view character) {
    auto clean = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') c = '_';
        }
        return out;
    };
    const std::string acc = clean(account.substr(0, 2));
    const std::string chr = clean(character);
    return FormatString("%04d%02d%02d_%s_%s_log.txt", localDate.tm_year + 1900, localDate.tm_mon + 1, localDate.tm_mday,
                        acc.c_str(), chr.c_str());
}

void SaveGame::ClearLists() {
    CriticalSectionLock guard(data_);
    for (auto& l : grids_) l.clear();
    for (auto& l : macros_) l.clear();
    channels_.clear();
    ignored_.clear();
}

std::string SaveGame::FilePath(const char* name) const {
    CriticalSectionLock guard(data_);
    return folder_ + "/" + name;
}

bool SaveGame::ReadFile(const char* name, std::vector<uint8_t>& out) const {
    switch (ReadWholeFile(FilePath(name), kMaxFileSize, out)) {
        case ReadFileResult::Ok: return true;
        case ReadFileResult::Missing: return false;
        case ReadFileResult::TooLarge: DEBUG_LOG("SaveGame: %s is too large, ignored", name); return false;
        case ReadFileResult::Error: DEBUG_LOG("SaveGame: %s cannot be read", name); return false;
    }
    return false;
}

bool SaveGame::WriteFile(const char* name, const std::vector<uint8_t>& bytes) const {
    if (WriteFileReplacing(FilePath(name), bytes.data(), bytes.size())) return true;
    DEBUG_LOG("SaveGame: cannot write %s", FilePath(name).c_str());
    return false;
}

void SaveGame::Load(const Identity& who, std::time_t now) {
    CriticalSectionLock saving(lock_);
    OptionsHooks options;
    {
        CriticalSectionLock guard(data_);
        ClearLists();
        std::fill(explored_.begin(), explored_.end(), 0);
        folder_ = who.characterFolder;
        loaded_ = false;
        options = options_;
    }
    if (who.characterFolder.empty()) {
        DEBUG_LOG("SaveGame: no character folder, nothing loaded");
        return;
    }
    if (options.load) options.load(FilePath(kOptionsFile));
    if (options.setLogFileName) {
        std::tm local{};
        localtime_r(&now, &local);
        options.setLogFileName(BuildLogFileName(local, who.accountName, who.characterName));
    }
    std::vector<uint8_t> bytes;
    if (ReadFile(kGridsFile, bytes)) DecodeGrids(bytes.data(), bytes.size());
    if (ReadFile(kMacrosFile, bytes)) DecodeMacros(bytes.data(), bytes.size());
    if (ReadFile(kChatFile, bytes)) DecodeChat(bytes.data(), bytes.size());
    if (ReadFile(kExploredFile, bytes)) DecodeExplored(bytes.data(), bytes.size());
    CriticalSectionLock guard(data_);
    loaded_ = true;
}

bool SaveGame::Save() {
    // The save lock serialises saves and loads. The windows' store functions run without the list
    // lock, so a window that reads the lists under its own lock cannot deadlock with a save.
    CriticalSectionLock saving(lock_);
    std::function<void(SaveGame&)> store[static_cast<int>(StoreStep::Count)];
    OptionsHooks options;
    std::string folder;
    const StoreStep gridSteps[kGridLists] = {StoreStep::InventoryGrid, StoreStep::ChestGrid,
                                             StoreStep::AccountChestGrid, StoreStep::GuildChestGrid};
    {
        CriticalSectionLock guard(data_);
        if (!loaded_) return false;
        folder = folder_;
        for (int i = 0; i < static_cast<int>(StoreStep::Count); ++i) store[i] = store_[i];
        options = options_;
        // Each list is emptied only when its owner is there to refill it.
        auto has = [&](StoreStep s) { return static_cast<bool>(store[static_cast<int>(s)]); };
        for (int i = 0; i < kGridLists; ++i)
            if (has(gridSteps[i])) grids_[i].clear();
        if (has(StoreStep::Macros))
            for (auto& l : macros_) l.clear();
        if (has(StoreStep::ChatSettings)) {
            channels_.clear();
            ignored_.clear();
        }
    }
    if (!MakeDirectories(folder)) {
        DEBUG_LOG("SaveGame: cannot create %s", folder.c_str());
        return false;
    }
    auto run = [&](StoreStep s) {
        if (auto& f = store[static_cast<int>(s)]) f(*this);
    };
    bool ok = true;
    for (StoreStep s : gridSteps) run(s);
    ok &= WriteFile(kGridsFile, EncodeGrids());
    run(StoreStep::Macros);
    ok &= WriteFile(kMacrosFile, EncodeMacros());
    run(StoreStep::ChatSettings);
    ok &= WriteFile(kChatFile, EncodeChat());
    ok &= WriteFile(kExploredFile, EncodeExplored());
    const std::string optionsPath = FilePath(kOptionsFile);
    if (options.save && !options.save(optionsPath)) {
        DEBUG_LOG("SaveGame: cannot write %s", optionsPath.c_str());
        ok = false;
    }
    return ok;
}

bool SaveGame::IsLoaded() const {
    CriticalSectionLock guard(data_);
    return loaded_;
}

void SaveGame::Unload() {
    CriticalSectionLock saving(lock_);
    CriticalSectionLock guard(data_);
    ClearLists();
    std::fill(explored_.begin(), explored_.end(), 0);
    loaded_ = false;
    folder_.clear();
}

std::string SaveGame::GetCharacterFolder() const {
    CriticalSectionLock guard(data_);
    return folder_;
}

#define SAVEGAME_LIST_ACCESSORS(Name, vec, Type)              \
    void SaveGame::Add##Name(const Type& r) {                 \
        CriticalSectionLock guard(data_);                     \
        vec.push_back(r);                                     \
    }                                                         \
    std::optional<Type> SaveGame::Get##Name(size_t i) const { \
        CriticalSectionLock guard(data_);                     \
        return At(vec, i);                                    \
    }

SAVEGAME_LIST_ACCESSORS(InventoryGridRecord, grids_[kInventory], GridLayoutRecord)
SAVEGAME_LIST_ACCESSORS(ChestGridRecord, grids_[kChest], GridLayoutRecord)
SAVEGAME_LIST_ACCESSORS(AccountChestGridRecord, grids_[kAccountChest], GridLayoutRecord)
SAVEGAME_LIST_ACCESSORS(GuildChestGridRecord, grids_[kGuildChest], GridLayoutRecord)
SAVEGAME_LIST_ACCESSORS(ItemMacro, macros_[kItem], MacroSaveRecord)
SAVEGAME_LIST_ACCESSORS(SpellMacro, macros_[kSpell], MacroSaveRecord)
SAVEGAME_LIST_ACCESSORS(SkillMacro, macros_[kSkill], MacroSaveRecord)
#undef SAVEGAME_LIST_ACCESSORS

void SaveGame::AddChatChannel(const SavedChatChannel& r) {
    CriticalSectionLock guard(data_);
    channels_.push_back(r);
}

#define SAVEGAME_COUNT(Name, vec)         \
    size_t SaveGame::Name() const {       \
        CriticalSectionLock guard(data_); \
        return vec.size();                \
    }
SAVEGAME_COUNT(InventoryGridRecordCount, grids_[kInventory])
SAVEGAME_COUNT(ChestGridRecordCount, grids_[kChest])
SAVEGAME_COUNT(AccountChestGridRecordCount, grids_[kAccountChest])
SAVEGAME_COUNT(GuildChestGridRecordCount, grids_[kGuildChest])
SAVEGAME_COUNT(ItemMacroCount, macros_[kItem])
SAVEGAME_COUNT(SpellMacroCount, macros_[kSpell])
SAVEGAME_COUNT(SkillMacroCount, macros_[kSkill])
#undef SAVEGAME_COUNT

void SaveGame::AddIgnoredName(const SavedIgnoredName& r) {
    CriticalSectionLock guard(data_);
    ignored_.push_back(r);
    ignored_.back().name[kIgnoredNameSize - 1] = '\0';
}

std::vector<SavedChatChannel> SaveGame::ChatChannels() const {
    CriticalSectionLock guard(data_);
    return channels_;
}

std::vector<std::string> SaveGame::IgnoredNames() const {
    CriticalSectionLock guard(data_);
    std::vector<std::string> out;
    out.reserve(ignored_.size());
    for (const SavedIgnoredName& r : ignored_) out.emplace_back(FieldText(r.name, sizeof r.name));
    return out;
}

void SaveGame::RemoveChatChannel(std::string_view name) {
    CriticalSectionLock guard(data_);
    for (auto it = channels_.begin(); it != channels_.end(); ++it) {
        if (EqualsNoCase(FieldText(it->name, sizeof it->name), name)) {
            channels_.erase(it);
            return;
        }
    }
}

namespace {
bool ExploreIndex(int x, int y, int world, size_t* index) {
    constexpr int kTiles = SaveGame::kExploreCells * SaveGame::kExploreCellTiles;
    if (world < 0 || world >= SaveGame::kWorldCount || x < 0 || y < 0 || x >= kTiles || y >= kTiles) return false;
    *index =
        (static_cast<size_t>(world) * SaveGame::kExploreCells + static_cast<size_t>(y / SaveGame::kExploreCellTiles)) *
            SaveGame::kExploreCells +
        static_cast<size_t>(x / SaveGame::kExploreCellTiles);
    return true;
}
}  // namespace

void SaveGame::MarkExplored(int x, int y, int world) {
    size_t i;
    if (!ExploreIndex(x, y, world, &i)) return;
    CriticalSectionLock guard(data_);
    explored_[i] = 1;
}

bool SaveGame::IsExplored(int x, int y, int world, int* column, int* row) const {
    if (column) *column = x / kExploreCellTiles;
    if (row) *row = y / kExploreCellTiles;
    size_t i;
    if (!ExploreIndex(x, y, world, &i)) return false;
    CriticalSectionLock guard(data_);
    return explored_[i] != 0;
}

std::vector<uint8_t> SaveGame::EncodeGrids() const {
    CriticalSectionLock guard(data_);
    std::vector<uint8_t> b;
    AppendLE16(b, kFileVersion);
    for (const auto& l : grids_) AppendLE32(b, static_cast<uint32_t>(l.size()));
    for (const auto& l : grids_)
        for (const auto& r : l) PutGrid(b, r);
    return b;
}

std::vector<uint8_t> SaveGame::EncodeMacros() const {
    CriticalSectionLock guard(data_);
    std::vector<uint8_t> b;
    AppendLE16(b, kFileVersion);
    for (const auto& l : macros_) AppendLE32(b, static_cast<uint32_t>(l.size()));
    for (const auto& l : macros_)
        for (const auto& r : l) PutMacro(b, r);
    return b;
}

std::vector<uint8_t> SaveGame::EncodeChat() const {
    CriticalSectionLock guard(data_);
    std::vector<uint8_t> b;
    AppendLE16(b, kFileVersion);
    AppendLE32(b, static_cast<uint32_t>(channels_.size()));
    AppendLE32(b, static_cast<uint32_t>(ignored_.size()));
    for (const auto& c : channels_) PutChannel(b, c);
    for (const auto& n : ignored_) AppendBytes(b, n.name, sizeof n.name);
    return b;
}

std::vector<uint8_t> SaveGame::EncodeExplored() const {
    CriticalSectionLock guard(data_);
    return explored_;
}

bool SaveGame::DecodeGrids(const uint8_t* data, size_t size) {
    CriticalSectionLock guard(data_);
    for (auto& l : grids_) l.clear();
    const size_t sizes[kGridLists] = {kGridRecordSize, kGridRecordSize, kGridRecordSize, kGridRecordSize};
    uint32_t counts[kGridLists];
    if (!ReadCounts(kGridsFile, data, size, kGridLists, sizes, counts)) return false;
    const uint8_t* p = data + 2 + 4 * kGridLists;
    for (int l = 0; l < kGridLists; ++l) {
        grids_[l].reserve(counts[l]);
        for (uint32_t i = 0; i < counts[l]; ++i, p += kGridRecordSize) grids_[l].push_back(GetGrid(p));
    }
    return true;
}

bool SaveGame::DecodeMacros(const uint8_t* data, size_t size) {
    CriticalSectionLock guard(data_);
    for (auto& l : macros_) l.clear();
    const size_t sizes[kMacroLists] = {kMacroRecordSize, kMacroRecordSize, kMacroRecordSize};
    uint32_t counts[kMacroLists];
    if (!ReadCounts(kMacrosFile, data, size, kMacroLists, sizes, counts)) return false;
    const uint8_t* p = data + 2 + 4 * kMacroLists;
    for (int l = 0; l < kMacroLists; ++l) {
        macros_[l].reserve(counts[l]);
        for (uint32_t i = 0; i < counts[l]; ++i, p += kMacroRecordSize) macros_[l].push_back(GetMacro(p));
    }
    return true;
}

bool SaveGame::DecodeChat(const uint8_t* data, size_t size) {
    CriticalSectionLock guard(data_);
    channels_.clear();
    ignored_.clear();
    const size_t sizes[2] = {kChatChannelSize, kIgnoredNameSize};
    uint32_t counts[2];
    if (!ReadCounts(kChatFile, data, size, 2, sizes, counts)) return false;
    const uint8_t* p = data + 10;
    channels_.reserve(counts[0]);
    for (uint32_t i = 0; i < counts[0]; ++i, p += kChatChannelSize) channels_.push_back(GetChannel(p));
    ignored_.reserve(counts[1]);
    for (uint32_t i = 0; i < counts[1]; ++i, p += kIgnoredNameSize) {
        SavedIgnoredName n;
        std::memcpy(n.name, p, kIgnoredNameSize);
        n.name[kIgnoredNameSize - 1] = '\0';
        ignored_.push_back(n);
    }
    return true;
}

bool SaveGame::DecodeExplored(const uint8_t* data, size_t size) {
    CriticalSectionLock guard(data_);
    std::fill(explored_.begin(), explored_.end(), 0);
    if (!data || size != kExploredMapSize) {
        DEBUG_LOG("SaveGame: %s has %zu bytes, expected %zu; map left unexplored", kExploredFile, size,
                  kExploredMapSize);
        return false;
    }
    for (size_t i = 0; i < size; ++i) explored_[i] = data[i] ? 1 : 0;
    return true;
}
