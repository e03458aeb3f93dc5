// The INI files of the program (qyx.ini, options.ini, gui.ini, bookmarks.ini, server-folders.ini).
//
// Syntax read:
//   - a line of more than two characters that starts with '[' and ends with ']' names a section;
//   - lines that start with ';' or '#' are comments;
//   - other lines hold "key = value"; the value is in double quotes, in single quotes, or runs
//     up to the first ';' or '#' (blanks around key and unquoted value are dropped). A quoted
//     value ends at the last matching quote of the line, so a written value never needs escapes.
//   - keys before the first section belong to the section "".
// Writing: sections in byte order of their names, each after an empty line, then "key = value"
// lines in byte order of the keys. A value that would not read back the same (blanks at either
// end, ';', '#', or a leading quote) is written in double quotes. CR and LF cannot be stored.
// Files are written to a temporary file of each save's own beside them ("<file>.XXXXXX"), which
// then replaces the old one: a reader, even in another process saving the same file, only ever
// finds a whole file. Failures are logged.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using IniSection = std::map<std::string, std::string, std::less<>>;
// Sections by name, each a map of keys, both in byte order: a saved file is therefore sorted.
using IniData = std::map<std::string, IniSection, std::less<>>;

class IniStore {
public:
    // Largest file read; anything longer is cut there (these files are a few kilobytes).
    static constexpr size_t kMaxFileBytes = 8u << 20;

    // The process-wide store. Every INI file of the program goes through it.
    static IniStore& Instance();

    IniStore() = default;
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    // Parses the file into `doc` (replacing its content). A file that cannot be opened gives an
    // empty document; the result says whether the file was read.
    bool Load(IniData& doc, const std::string& path);
    // Writes `doc` to `path` through a temporary file; false (and a debug-log line) on failure, the
    // old file then as it was and the temporary gone. An empty path (no user folder) writes nothing.
    bool Save(const IniData& doc, const std::string& path);
    void Clear(IniData& doc);

    // Typed access. Getters give `def` when the section or key is missing.
    std::string GetString(const IniData& doc, std::string_view section, std::string_view key,
                          std::string_view def = {});
    // `def` when the key is missing, its value is empty or "-1"; otherwise the decimal value
    // (leading blanks and a sign allowed, reading stops at the first non-digit; `def` when no
    // digit is found or the number does not fit in 32 bits).
    int32_t GetInt(const IniData& doc, std::string_view section, std::string_view key, int32_t def);
    // true for "Y", "1", "T", "true", "True", "O"; false for "N", "0", "F", "false", "False";
    // `def` otherwise.
    bool GetBool(const IniData& doc, std::string_view section, std::string_view key, bool def);
    bool Has(const IniData& doc, std::string_view section, std::string_view key);
    // The keys and values of one section in key order (empty when missing).
    std::vector<std::pair<std::string, std::string>> GetSection(const IniData& doc, std::string_view section);

    // Setters create the section and key when missing. A section, key or value holding CR or LF,
    // an empty key, a key holding '=', with blanks at either end or starting with ';', '#' or '['
    // is refused (false, nothing changed, a debug-log line).
    bool SetString(IniData& doc, std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(IniData& doc, std::string_view section, std::string_view key, int64_t value);
    bool SetBool(IniData& doc, std::string_view section, std::string_view key, bool value);
    void RemoveKey(IniData& doc, std::string_view section, std::string_view key);
    void RemoveSection(IniData& doc, std::string_view section);

    // The parser and writer without files or locking (also used by the fuzzer and tests).
    static IniData Parse(std::string_view text);
    static std::string Serialize(const IniData& doc);
    static bool ParseBool(std::string_view value, bool def);
    static int32_t ParseInt(std::string_view value, int32_t def);
    static bool IsStorable(std::string_view text);

private:
    std::mutex mutex_;
};
