#include "tools/demodata/FontFamily.h"

#include <algorithm>
#include <tuple>

namespace demodata {

namespace {

constexpr uint32_t kTagHead = 0x68656164;  // 'head'
constexpr uint32_t kTagName = 0x6E616D65;  // 'name'
constexpr size_t kMaxTables = 512;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}

// The sum of big-endian 32-bit words, the last one padded with zeros.
uint32_t Checksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? data[i + k] : 0);
        sum += word;
    }
    return sum;
}

struct FontTable {
    uint32_t tag;
    size_t offset;
    size_t length;
};

struct NameRecord {
    uint16_t platform, encoding, language, nameId;
    std::vector<uint8_t> text;
    bool operator<(const NameRecord& o) const {
        return std::tie(platform, encoding, language, nameId) < std::tie(o.platform, o.encoding, o.language, o.nameId);
    }
};

// The table directory of a whole sfnt; false for anything malformed.
bool ReadDirectory(const std::vector<uint8_t>& font, uint32_t& version, std::vector<FontTable>& tables,
                   std::string& error) {
    if (font.size() < 12) {
        error = "too short for a font file";
        return false;
    }
    version = U32(font, 0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */) {
        error = "not a TrueType or OpenType font file";
        return false;
    }
    const size_t count = U16(font, 4);
    if (count == 0 || count > kMaxTables || 12 + count * 16 > font.size()) {
        error = "bad table count";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 12 + i * 16;
        FontTable t{U32(font, at), U32(font, at + 8), U32(font, at + 12)};
        if (t.offset > font.size() || t.length > font.size() - t.offset) {
            error = "a table lies outside the file";
            return false;
        }
        for (const FontTable& seen : tables)
            if (seen.tag == t.tag) {
                error = "a table appears twice";
                return false;
            }
        tables.push_back(t);
    }
    return true;
}

// The records of a naming table (format 0 or 1; language-tag records are left out).
bool ReadNames(const std::vector<uint8_t>& font, const FontTable& name, std::vector<NameRecord>& records,
               std::string& error) {
    if (name.length < 6) {
        error = "naming table too short";
        return false;
    }
    const size_t base = name.offset;
    const uint16_t format = U16(font, base);
    const size_t count = U16(font, base + 2);
    const size_t storage = U16(font, base + 4);
    if (format > 1 || 6 + count * 12 > name.length || storage > name.length) {
        error = "bad naming table";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t at = base + 6 + i * 12;
        NameRecord r{U16(font, at), U16(font, at + 2), U16(font, at + 4), U16(font, at + 6), {}};
        const size_t length = U16(font, at + 8);
        const size_t offset = U16(font, at + 10);
        if (storage + offset + length > name.length) {
            error = "a name lies outside the naming table";
            return false;
        }
        if (r.language >= 0x8000) continue;
        const uint8_t* text = font.data() + base + storage + offset;
        r.text.assign(text, text + length);
        records.push_back(std::move(r));
    }
    return true;
}

std::vector<uint8_t> Ascii(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::vector<uint8_t> Utf16Be(const std::string& s) {
    std::vector<uint8_t> out;
    for (char c : s) {
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}

std::vector<uint8_t> BuildNameTable(std::vector<NameRecord> records) {
    std::sort(records.begin(), records.end());
    std::vector<uint8_t> head, storage;
    Put16(head, 0);
    Put16(head, static_cast<uint32_t>(records.size()));
    Put16(head, static_cast<uint32_t>(6 + records.size() * 12));
    for (const NameRecord& r : records) {
        Put16(head, r.platform);
        Put16(head, r.encoding);
        Put16(head, r.language);
        Put16(head, r.nameId);
        Put16(head, static_cast<uint32_t>(r.text.size()));
        Put16(head, static_cast<uint32_t>(storage.size()));
        storage.insert(storage.end(), r.text.begin(), r.text.end());
    }
    head.insert(head.end(), storage.begin(), storage.end());
    return head;
}

bool IsReplacedName(uint16_t id) {
    // Family, style, unique, full and PostScript names, and the typographic and WWS families.
    return id == 1 || id == 2 || id == 3 || id == 4 || id == 6 || id == 16 || id == 17 || id == 21 || id == 22;
}

}  // namespace

std::optional<std::vector<uint8_t>> WithFamilyName(const std::vector<uint8_t>& font, const std::string& family,
                                                   std::string& error) {
    if (family.empty() || family.size() > 63 ||
        !std::all_of(family.begin(), family.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        error = "the family name must be 1 to 63 printable ASCII characters";
        return std::nullopt;
    }
    uint32_t version = 0;
    std::vector<FontTable> tables;
    if (!ReadDirectory(font, version, tables, error)) return std::nullopt;
    auto name = std::find_if(tables.begin(), tables.end(), [](const FontTable& t) { return t.tag == kTagName; });
    if (name == tables.end()) {
        error = "no naming table";
        return std::nullopt;
    }
    std::vector<NameRecord> records;
    if (!ReadNames(font, *name, records, error)) return std::nullopt;
    std::erase_if(records, [](const NameRecord& r) { return IsReplacedName(r.nameId); });
    std::string postScript;
    for (char c : family)
        if (c != ' ' && c != '(' && c != ')' && c != '[' && c != ']' && c != '{' && c != '}' && c != '<' && c != '>' &&
            c != '/' && c != '%')
            postScript += c;
    const std::pair<uint16_t, std::string> names[] = {
        {1, family}, {2, "Regular"}, {3, family + " Regular"}, {4, family}, {6, postScript}};
    for (const auto& [id, text] : names) {
        records.push_back({1, 0, 0, id, Ascii(text)});
        records.push_back({3, 1, 0x409, id, Utf16Be(text)});
    }
    size_t textBytes = 0;
    for (const NameRecord& r : records) textBytes += r.text.size();
    if (textBytes > 0xFFFF || records.size() > 0x1000) {
        error = "too many names";
        return std::nullopt;
    }
    const std::vector<uint8_t> nameTable = BuildNameTable(std::move(records));

    // The same tables in the same order, the naming table replaced, each on a 4-byte boundary.
    std::sort(tables.begin(), tables.end(), [](const FontTable& a, const FontTable& b) { return a.tag < b.tag; });
    std::vector<uint8_t> out;
    Put32(out, version);
    const size_t count = tables.size();
    size_t power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    Put16(out, static_cast<uint32_t>(count));
    Put16(out, static_cast<uint32_t>(power * 16));
    Put16(out, static_cast<uint32_t>(log2));
    Put16(out, static_cast<uint32_t>(count * 16 - power * 16));
    const size_t directory = out.size();
    out.resize(directory + count * 16, 0);
    size_t headAt = 0;
    bool hasHead = false;
    for (size_t i = 0; i < count; ++i) {
        const FontTable& t = tables[i];
        const uint8_t* data = t.tag == kTagName ? nameTable.data() : font.data() + t.offset;
        const size_t length = t.tag == kTagName ? nameTable.size() : t.length;
        const size_t at = out.size();
        out.insert(out.end(), data, data + length);
        out.resize((out.size() + 3) & ~size_t{3}, 0);
        if (t.tag == kTagHead && length >= 12) {
            headAt = at;
            hasHead = true;
            Set32(out, at + 8, 0);  // checkSumAdjustment counts as 0 in the sums
        }
        const size_t entry = directory + i * 16;
        Set32(out, entry, t.tag);
        Set32(out, entry + 4, Checksum(out.data() + at, length));
        Set32(out, entry + 8, static_cast<uint32_t>(at));
        Set32(out, entry + 12, static_cast<uint32_t>(length));
    }
    if (hasHead) Set32(out, headAt + 8, kChecksumMagic - Checksum(out.data(), out.size()));
    return out;
}

std::string DeclaredFamilyName(const std::vector<uint8_t>& font) {
    uint32_t version = 0;
    std::vector<FontTable> tables;
    std::string error;
    if (!ReadDirectory(font, version, tables, error)) return "";
    auto name = std::find_if(tables.begin(), tables.end(), [](const FontTable& t) { return t.tag == kTagName; });
    std::vector<NameRecord> records;
    if (name == tables.end() || !ReadNames(font, *name, records, error)) return "";
    std::string mac;
    for (const NameRecord& r : records) {
        if (r.nameId != 1) continue;
        if (r.platform == 3) {
            std::string s;
            for (size_t i = 1; i < r.text.size(); i += 2) s += static_cast<char>(r.text[i]);
            return s;
        }
        if (r.platform == 1 && mac.empty()) mac.assign(r.text.begin(), r.text.end());
    }
    return mac;
}

}  // namespace demodata
