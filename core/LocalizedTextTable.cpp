#include "core/LocalizedTextTable.h"

#include <charconv>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameFileOpen.h"
#include "core/UserSettings.h"
#include "platform/CodePage.h"

namespace {

bool ReadFileCapped(const std::string& path, std::string& out, size_t cap) {
    bool cut = false;
    return ReadGameFile(path, cap, out, &cut) && !cut;
}

bool ParseId(const std::string& key, int& id) {
    const char* b = key.data();
    const char* e = b + key.size();
    auto [p, ec] = std::from_chars(b, e, id);
    return ec == std::errc() && p == e && !key.empty();
}

}  // namespace

const char* LocalizedTextTable::LanguageCode(int language) {
    static const char* const codes[] = {"en", "fr", "de", "pt", "es"};
    return (language >= 0 && language < 5) ? codes[language] : "en";
}

LocalizedTextTable::LocalizedTextTable(std::string path, std::function<int()> language)
    : path_(std::move(path)), language_(std::move(language)) {}

LocalizedTextTable& LocalizedTextTable::Instance() {
    static LocalizedTextTable table(UserSettings::Instance().GetTranslationsPath(),
                                    [] { return static_cast<int>(UserSettings::Instance().GetGameLanguage()); });
    static const bool loaded = [] {
        table.Load();
        return true;
    }();
    (void)loaded;
    return table;
}

std::string LocalizedTextTable::StripMnemonic(std::string_view raw, char& mnemonic) {
    mnemonic = 0;
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '_') {
            out += raw[i];
            continue;
        }
        if (mnemonic == 0 && i + 1 < raw.size() && raw[i + 1] != '_') mnemonic = raw[i + 1];
    }
    return out;
}

bool LocalizedTextTable::Load() {
    const int language = language_ ? language_() : 0;
    std::string text;
    if (!ReadFileCapped(path_, text, kMaxFileBytes)) {
        DEBUG_LOG("Cannot read %s (missing, unreadable or larger than %zu bytes)", path_.c_str(), kMaxFileBytes);
        std::unique_lock<std::shared_mutex> lock(mutex_);
        entries_.clear();
        loaded_ = false;
        generation_.fetch_add(1);
        return false;
    }
    return LoadFromText(text, language);
}

bool LocalizedTextTable::LoadFromText(std::string_view json, int language) {
    std::unordered_map<int, Entry> entries;
    bool ok = false;
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        DEBUG_LOG("%s is not a valid language file", kFileName);
    } else {
        ok = true;
        size_t skipped = 0;
        auto take = [&](const char* code) {
            auto it = doc.find(code);
            if (it == doc.end()) return;
            if (!it->is_object()) {
                ++skipped;
                return;
            }
            for (auto& [key, value] : it->items()) {
                int id = 0;
                if (!value.is_string() || !ParseId(key, id)) {
                    ++skipped;
                    continue;
                }
                Entry e;
                // The file is UTF-8, as every JSON file; the program's texts are the game's code page.
                e.text = StripMnemonic(qyx::platform::Utf8ToCp1252(value.get_ref<const std::string&>()), e.mnemonic);
                entries[id] = std::move(e);
            }
        };
        take("en");
        const char* code = LanguageCode(language);
        if (std::string_view(code) != "en") take(code);
        if (skipped) DEBUG_LOG("%s: %zu entries are not texts and were ignored", kFileName, skipped);
    }
    std::unique_lock<std::shared_mutex> lock(mutex_);
    entries_ = std::move(entries);
    loaded_ = ok;
    generation_.fetch_add(1);
    return ok;
}

std::string LocalizedTextTable::Text(int id) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    if (!loaded_) return kNotLoadedText;
    auto it = entries_.find(id);
    if (it == entries_.end()) return kMissingTextPrefix + std::to_string(id);
    return it->second.text;
}

char LocalizedTextTable::Mnemonic(int id) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? 0 : it->second.mnemonic;
}

bool LocalizedTextTable::IsLoaded() const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return loaded_;
}

size_t LocalizedTextTable::Size() const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return entries_.size();
}

namespace {

// Walks a text with printf-style conversions: plain characters and "%%" (as '%') are appended to
// `out`; at every other '%' `conversion` is called with the text from that '%' and answers how
// many characters it used (the conversion), or 0 to keep the '%' as a plain character, or -1 to
// stop the walk (false).
template <class Conversion>
bool WalkConversions(std::string_view text, std::string& out, Conversion&& conversion) {
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const long used = conversion(text.substr(i));
        if (used < 0) return false;
        if (used == 0) {
            out += '%';
            continue;
        }
        i += static_cast<size_t>(used) - 1;
    }
    return true;
}

// The length of the conversion at the start of `spec` ("%" flags... letter) when its letter is
// one of `letters` after characters of `modifiers`; 0 otherwise.
size_t ConversionLength(std::string_view spec, std::string_view modifiers, std::string_view letters) {
    size_t j = 1;
    while (j < spec.size() && modifiers.find(spec[j]) != std::string_view::npos) ++j;
    return j < spec.size() && letters.find(spec[j]) != std::string_view::npos ? j + 1 : 0;
}

}  // namespace

std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    WalkConversions(text, out, [&](std::string_view spec) -> long {
        const size_t n = ConversionLength(spec, "-+ #0123456789.lhzjtL", "sdiuxXcpfgeEGoa");
        if (n > 0 && next != args.end()) out.append(*next++);
        return static_cast<long>(n);  // not a conversion: kept as it is
    });
    return out;
}

std::optional<std::string> FillIntegers(std::string_view text, std::initializer_list<long long> values) {
    std::string out;
    auto next = values.begin();
    const bool ok = WalkConversions(text, out, [&](std::string_view spec) -> long {
        const size_t n = ConversionLength(spec, "-+ #0123456789lh", "diu");
        if (n == 0 || next == values.end()) return -1;
        out += std::to_string(*next++);
        return static_cast<long>(n);
    });
    if (!ok || next != values.end()) return std::nullopt;
    return out;
}

std::optional<std::string> FillChecked(std::string_view text, std::initializer_list<TextArg> values) {
    std::string out;
    auto next = values.begin();
    const bool ok = WalkConversions(text, out, [&](std::string_view spec) -> long {
        if (next == values.end()) return -1;
        const size_t n = next->isText ? ConversionLength(spec, "-0123456789", "s")
                                      : ConversionLength(spec, "-+ #0123456789lh", "diu");
        if (n == 0) return -1;
        if (next->isText)
            out.append(next->text);
        else
            out += std::to_string(next->value);
        ++next;
        return static_cast<long>(n);
    });
    if (!ok || next != values.end()) return std::nullopt;
    return out;
}
