#include "launcher/PatchList.h"

#include <algorithm>
#include <unordered_set>

#include "launcher/PatchPaths.h"

namespace patch {

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

namespace {

void SplitTabsInto(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    SplitTabsInto(line, fields);
    return fields;
}

bool IsSha256Hex(std::string_view text) {
    if (text.size() != 64) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ParseUInt64(std::string_view text, uint64_t& number) {
    if (text.empty() || text.size() > 19) return false;
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

bool ParseList(std::string_view text, List& list, std::string& error) {
    list = List{};
    uint64_t lineNumber = 0;
    bool headerSeen = false;
    bool versionSeen = false;
    // Lower-cased file paths, for the duplicate checks (a hash set: one pass, no sorting).
    std::unordered_set<std::string> lowerFiles;
    bool listedTwice = false;
    // A file line takes at least 72 bytes: room for that many entries, and no more.
    const size_t mostFiles =
        std::min<size_t>(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1, text.size() / 72 + 1);
    lowerFiles.reserve(mostFiles);
    list.files.reserve(mostFiles);
    std::vector<std::string_view> f;

    const auto fail = [&](std::string message) {
        error = std::move(message);
        return false;
    };

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        const std::string_view line = TrimLineEnd(raw);
        if (line.empty() || line.front() == '#') continue;
        SplitTabsInto(line, f);

        if (!headerSeen) {
            if (f.size() != 2 || f[0] != "QYXPATCH" || f[1] != "1")
                return fail("not a QYX patch list (or a newer format)");
            headerSeen = true;
            continue;
        }

        const auto prefix = [lineNumber] { return "line " + std::to_string(lineNumber); };
        if (f[0] == "version" && f.size() == 2) {
            if (!ParseUInt64(f[1], list.version)) return fail(prefix() + ": bad version");
            versionSeen = true;
        } else if (f[0] == "created" && f.size() == 2) {
            list.created = std::string(f[1]);
        } else if (f[0] == "file" && f.size() == 4) {
            FileEntry entry;
            if (IsSha256Hex(f[1]) && ParseUInt64(f[2], entry.size) && f[3].size() > kMaxFilePathBytes)
                return fail(prefix() + ": a file path of more than " + std::to_string(kMaxFilePathBytes) +
                            " bytes cannot be installed: " + std::string(f[3]));
            if (!IsSha256Hex(f[1]) || !ParseUInt64(f[2], entry.size) || !IsSafeFilePath(f[3]))
                return fail(prefix() + ": bad file entry");
            if (!FitsNameLimit(f[3]))
                return fail(prefix() + ": a file name of " + std::to_string(kMaxFileNameBytes + 1) +
                            " bytes or more cannot be installed: " + std::string(f[3]));
            entry.sha256 = std::string(f[1]);
            entry.path = std::string(f[3]);
            if (!lowerFiles.insert(LowerPath(entry.path)).second) listedTwice = true;
            list.files.push_back(std::move(entry));
        } else if (f[0] == "sweep" && f.size() == 2 && (f[1] == "0" || f[1] == "1")) {
            list.sweep = f[1] == "1";
        } else if (f[0] == "keep" && f.size() == 2) {
            if (!IsSafePath(f[1])) return fail(prefix() + ": bad keep pattern");
            list.keep.emplace_back(f[1]);
        } else if (f[0] == "delete" && f.size() == 2) {
            if (!IsSafeFilePath(f[1])) return fail(prefix() + ": bad delete entry");
            list.deletes.emplace_back(f[1]);
        } else {
            return fail(prefix() + ": unknown entry");
        }
    }

    if (!headerSeen || !versionSeen) return fail("incomplete patch list");

    if (listedTwice) return fail("a file is listed twice");
    for (const std::string& path : list.deletes) {
        if (lowerFiles.count(LowerPath(path)) != 0) return fail("a file is both listed and deleted: " + path);
    }
    return true;
}

std::string WriteList(const List& list) {
    std::string out = "QYXPATCH\t1\nversion\t" + std::to_string(list.version) + "\n";
    if (!list.created.empty()) out += "created\t" + list.created + "\n";
    for (const FileEntry& f : list.files)
        out += "file\t" + f.sha256 + "\t" + std::to_string(f.size) + "\t" + f.path + "\n";
    for (const std::string& d : list.deletes) out += "delete\t" + d + "\n";
    if (list.sweep) out += "sweep\t1\n";
    for (const std::string& k : list.keep) out += "keep\t" + k + "\n";
    return out;
}

}  // namespace patch
