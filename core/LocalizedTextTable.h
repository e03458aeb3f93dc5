// User-visible texts by number, from "translations.json" in "Game Files":
//   {"en": {"9": "text", ...}, "fr": {...}, "de": {...}, "pt": {...}, "es": {...}}
// The table holds the texts of the chosen language over the English ones. A '_' in a text marks
// the next character as the text's mnemonic and is removed.
// A text from this file is data, never a printf format: fill its placeholders with
// FillPlaceholders.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class LocalizedTextTable {
public:
    static constexpr const char* kFileName = "translations.json";
    static constexpr const char* kNotLoadedText = "Cannot open language file: translations.json.";
    static constexpr const char* kMissingTextPrefix = "Localized std::string not initialized. Id: ";
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // "en", "fr", "de", "pt", "es" for 0..4; "en" otherwise.
    static const char* LanguageCode(int language);

    // `path` is the file; `language` gives the language index (0..4) each time the file is read.
    LocalizedTextTable(std::string path, std::function<int()> language);
    LocalizedTextTable(const LocalizedTextTable&) = delete;
    LocalizedTextTable& operator=(const LocalizedTextTable&) = delete;

    // The process-wide table: the translations.json and language of UserSettings::Instance(),
    // loaded on first use.
    static LocalizedTextTable& Instance();
    static std::string Get(int id) { return Instance().Text(id); }
    static char GetMnemonic(int id) { return Instance().Mnemonic(id); }
    static void Reload() { Instance().Load(); }

    // Empties the table and reads the file in the current language. False (and a debug-log line)
    // when the file is missing, too large or not valid; the table then answers kNotLoadedText.
    bool Load();
    // The same from JSON text in memory.
    bool LoadFromText(std::string_view json, int language);

    // The text of `id` without mnemonic marks; kMissingTextPrefix + id when the table has none;
    // kNotLoadedText when the file was not loaded.
    std::string Text(int id) const;
    // The mnemonic character of `id`, 0 when none.
    char Mnemonic(int id) const;
    bool IsLoaded() const;
    size_t Size() const;
    // Counts the reads of the table: what was taken from it before may be out of date once this
    // changed.
    uint64_t Generation() const { return generation_.load(); }

    // Removes the '_' marks; `mnemonic` gets the character after the first one (0 when none).
    static std::string StripMnemonic(std::string_view raw, char& mnemonic);

private:
    struct Entry {
        std::string text;
        char mnemonic = 0;
    };
    std::string path_;
    std::function<int()> language_;
    mutable std::shared_mutex mutex_;
    std::unordered_map<int, Entry> entries_;
    bool loaded_ = false;
    std::atomic<uint64_t> generation_{0};
};

// Replaces the printf-style conversions of `text` (%s, %d, %u, %lu, %i, %x, %c and the like,
// with optional flags, width and length) by the given strings in order; "%%" gives "%". A
// conversion without an argument becomes empty. The text is never interpreted as a format.
std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args);

// The checked form for texts that take numbers: the text must hold exactly as many integer
// conversions (%d, %i or %u, with optional flags, width and length letters) as there are values,
// and no other conversion ("%%" gives "%"); each is replaced by its value in decimal. Nothing when
// the text does not fit, so the caller can fall back to its own text.
std::optional<std::string> FillIntegers(std::string_view text, std::initializer_list<long long> values);

// One value for FillChecked: a text (taken by %s) or an integer (taken by %d, %i or %u).
struct TextArg {
    TextArg(std::string_view s) : text(s), isText(true) {}
    TextArg(const char* s) : text(s ? s : ""), isText(true) {}
    TextArg(const std::string& s) : text(s), isText(true) {}
    TextArg(long long v) : value(v) {}
    TextArg(int v) : value(v) {}
    TextArg(unsigned v) : value(v) {}
    std::string_view text;
    long long value = 0;
    bool isText = false;
};

// The checked form for texts that take texts and numbers: the text must hold exactly one
// conversion per value, in order, each of the value's kind (%s for a text, %d, %i or %u for a
// number, with optional flags, width and length letters), and no other conversion ("%%" gives
// "%"). Nothing when the text does not fit, so the caller can fall back to its own text.
std::optional<std::string> FillChecked(std::string_view text, std::initializer_list<TextArg> values);
