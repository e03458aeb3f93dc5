#include "tools/demodata/DemoData.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "sprites/SpriteFileSettings.h"
#include "tools/demodata/FontFamily.h"
#include "world/VisualObjectList.h"

namespace demodata {

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The lower-cased names in a folder.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) names.insert(Lower(e->d_name));
        closedir(d);
    }
    return names;
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// Puts the staged files `names` into `folder` under the same names, as one unit: all of them when
// none exists there yet (a hard link never replaces a file), none otherwise.
void Place(const std::string& staging, const std::string& folder, const std::vector<std::string>& names,
           Result& result) {
    const std::set<std::string> present = NamesIn(folder);
    std::vector<std::string> existing;
    for (const std::string& n : names)
        if (present.count(Lower(n))) existing.push_back(n);
    if (!existing.empty()) {
        for (const std::string& n : names) result.kept.push_back(n);
        if (existing.size() != names.size())
            result.errors.push_back("kept " + existing.front() + " and did not add the rest of its set");
        return;
    }
    std::vector<std::string> placed;
    for (const std::string& n : names) {
        if (link((staging + "/" + n).c_str(), (folder + "/" + n).c_str()) != 0) {
            if (errno == EEXIST) {
                result.kept.push_back(n);
            } else {
                result.errors.push_back("could not write " + folder + "/" + n + ": " + std::strerror(errno));
                result.ok = false;
            }
            continue;
        }
        placed.push_back(n);
    }
    for (const std::string& n : placed) result.written.push_back(n);
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// Tells one build of this program from another: its executable's size, time and file number.
std::optional<uint64_t> ThisGenerator() {
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0) return std::nullopt;
    const std::string identity = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                                 std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ino);
    return ContentHash(identity);
}

std::optional<uint64_t> FileHash(const std::string& path) {
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return ContentHash(*bytes);
}

// The files an earlier run wrote, by their exact names, with the hash of the bytes it wrote. Lines
// that are not "<16 hex digits> <name>" are ignored.
using WrittenList = std::map<std::string, uint64_t>;
// The entry holding the hash of the program that wrote the list: while it is the same program,
// what it wrote is what it makes, and nothing needs making again to compare.
constexpr const char* kGeneratorEntry = "/generator";

WrittenList ReadWrittenList(const std::string& folder) {
    WrittenList list;
    const std::optional<std::string> text = ReadBytes(folder + "/" + kWrittenListFile);
    if (!text) return list;
    size_t at = 0;
    while (at < text->size()) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(at, end - at);
        at = end + 1;
        if (line.size() < 18 || line[16] != ' ') continue;
        if (!std::all_of(line.begin(), line.begin() + 16,
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            continue;
        const std::string name = line.substr(17);
        if (name == kGeneratorEntry) {
            list[name] = std::strtoull(line.substr(0, 16).c_str(), nullptr, 16);
            continue;
        }
        if (name.find('/') != std::string::npos || name == "." || name == "..") continue;
        list[name] = std::strtoull(line.substr(0, 16).c_str(), nullptr, 16);
    }
    return list;
}

// Writes the list through the working folder and renames it into place.
bool SaveWrittenList(const std::string& staging, const std::string& folder, const WrittenList& list) {
    std::string text;
    char hex[17];
    for (const auto& [name, hash] : list) {
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        text += std::string(hex) + " " + name + "\n";
    }
    const std::string staged = staging + "/" + kWrittenListFile;
    if (!spritewriter::WriteFile(staged, std::vector<uint8_t>(text.begin(), text.end()))) return false;
    if (std::rename(staged.c_str(), (folder + "/" + kWrittenListFile).c_str()) == 0) return true;
    unlink(staged.c_str());
    return false;
}

bool Failed(Result& result, const std::string& error) {
    result.ok = false;
    result.errors.push_back(error);
    return false;
}

// Makes "<installFolder>/<name>" and a private working folder inside it, where everything is
// written first and then linked into place, so that a file that appears meanwhile is never replaced
// and a failed write never leaves half a file. False (the error recorded) when either cannot be made.
bool MakeFolderAndStaging(const std::string& installFolder, const std::string& folder, std::string& staging,
                          Result& result) {
    if (!MakeFolder(installFolder) || !MakeFolder(folder))
        return Failed(result, "could not make the folder " + folder + ": " + std::strerror(errno));
    std::string pattern = folder + "/.demodata-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return Failed(result, "could not make a working folder in " + folder + ": " + std::strerror(errno));
    staging = pattern;
    return true;
}
}  // namespace

// A light image: a warm glow fading from the centre to the edge of its ellipse, three bytes (red,
// green, blue) per pixel, rows top first, no header.
std::vector<uint8_t> LightImage(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0);
            const double f = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(255 * f);
            p[1] = static_cast<uint8_t>(215 * f);
            p[2] = static_cast<uint8_t>(150 * f);
        }
    return rgb;
}

// Writes each set whose files are all missing, and brings up to date each set that an earlier run
// of another generator wrote and nobody changed since (see the header); the rest are kept.
static void PlaceFileSets(const std::string& folder, const std::string& staging, const std::vector<FileSet>& sets,
                          std::optional<uint64_t> generator, Result& result) {
    const std::set<std::string> present = NamesIn(folder);
    WrittenList list = ReadWrittenList(folder);
    bool listChanged = false;
    const bool sameGenerator = generator && list.count(kGeneratorEntry) && list[kGeneratorEntry] == *generator;
    for (const FileSet& u : sets) {
        bool any = false;
        for (const std::string& n : u.names) any = any || present.count(Lower(n));
        // A set that exists is left alone unless an earlier run of another generator wrote all of
        // it and nobody has changed it since: then it is brought up to what this one makes.
        bool ours = any && !sameGenerator;
        for (const std::string& n : u.names) {
            if (!ours) break;
            const auto listed = list.find(n);
            const std::optional<uint64_t> hash = FileHash(folder + "/" + n);
            ours = listed != list.end() && hash && *hash == listed->second;
        }
        if (any && !ours) {
            Place(staging, folder, u.names, result);  // records them as kept
            continue;
        }
        if (!u.write(staging)) {
            result.ok = false;
            result.errors.push_back("could not write " + u.names.front() + " into " + staging);
            continue;
        }
        std::map<std::string, uint64_t> staged;
        for (const std::string& n : u.names)
            if (const std::optional<uint64_t> hash = FileHash(staging + "/" + n)) staged[n] = *hash;
        if (any) {
            bool same = true;
            for (const std::string& n : u.names) same = same && staged.count(n) && staged[n] == list[n];
            if (same) {
                for (const std::string& n : u.names) result.kept.push_back(n);
                continue;
            }
            for (const std::string& n : u.names) {
                if (std::rename((staging + "/" + n).c_str(), (folder + "/" + n).c_str()) != 0) {
                    result.ok = false;
                    result.errors.push_back("could not replace " + folder + "/" + n + ": " + std::strerror(errno));
                    continue;
                }
                result.replaced.push_back(n);
                list[n] = staged[n];
                listChanged = true;
            }
            continue;
        }
        const size_t before = result.written.size();
        Place(staging, folder, u.names, result);
        for (size_t i = before; i < result.written.size(); ++i) {
            const std::string& n = result.written[i];
            if (staged.count(n)) {
                list[n] = staged[n];
                listChanged = true;
            }
        }
    }
    if (generator && !sameGenerator && result.ok) {
        list[kGeneratorEntry] = *generator;
        listChanged = true;
    }
    if (listChanged && !SaveWrittenList(staging, folder, list))
        result.errors.push_back(std::string("could not write ") + folder + "/" + kWrittenListFile +
                                ": the next run will keep these files as they are");
}

uint64_t ContentHash(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;  // 64-bit FNV-1a
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

Result WriteDemoData(const std::string& installFolder) {
    Result result;
    const std::string folder = installFolder + "/Game Files";
    std::string staging;
    if (!MakeFolderAndStaging(installFolder, folder, staging, result)) return result;
    const SpriteFileSettings settings;  // the built-in file settings the client reads with by default

    struct Unit {
        std::vector<std::string> names;
        std::function<bool()> write;
    };
    std::vector<Unit> units = {
        {{"translations.json"},
         [&] {
             const std::string json = TranslationsJson();
             return spritewriter::WriteFile(staging + "/translations.json",
                                            std::vector<uint8_t>(json.begin(), json.end()));
         }},
        {{"V2DataI.did", "V2Data00.dda"},
         [&] { return spritewriter::WriteSpriteSet(staging, 0, SpriteSet(0), settings); }},
        {{"V2KWSDataI.did", "V2KWSData00.dda"},
         [&] { return spritewriter::WriteSpriteSet(staging, 1, SpriteSet(1), settings); }},
        {{"V2ColorI.dpd"}, [&] { return spritewriter::WritePaletteFile(staging, 0, Palettes(0), settings); }},
        {{"V2KWSColorI.dpd"}, [&] { return spritewriter::WritePaletteFile(staging, 1, Palettes(1), settings); }},
    };
    std::vector<Unit> lights;
    for (int i = 0; i < VisualObjectList::kLights; ++i) {
        const std::string name = VisualObjectList::LightFile(i);
        int w = 0, h = 0;
        VisualObjectList::LightSize(i, w, h);
        lights.push_back({{name}, [&staging, name, w, h] {
                              return spritewriter::WriteFile(staging + "/" + name, LightImage(w, h));
                          }});
    }
    units.insert(units.end(), lights.begin(), lights.end());
    units.push_back({DemoMapFiles(), [&staging] { return WriteDemoMap(staging); }});
    units.push_back({{"CliItmPD.bin"},
                     [&staging] { return spritewriter::WriteFile(staging + "/CliItmPD.bin", LocalObjectsFile()); }});
    for (const char* picture : {"TMI_Map.dat", "RT_Map.dat"})
        units.push_back({{picture}, [&staging, picture] {
                             return spritewriter::WriteFile(staging + "/" + picture,
                                                            WorldPictureFile(picture[0] == 'T'));
                         }});
    units.push_back({GameMasterFiles(), [&staging] { return WriteGameMasterFiles(staging); }});
    units.push_back({ItemPictureFiles(), [&staging] { return WriteItemPictureFiles(staging); }});
    std::vector<FileSet> sets;
    for (const Unit& u : units) sets.push_back({u.names, [write = u.write](const std::string&) { return write(); }});
    PlaceFileSets(folder, staging, sets, ThisGenerator(), result);
    for (const Unit& u : units)
        for (const std::string& n : u.names) unlink((staging + "/" + n).c_str());
    rmdir(staging.c_str());
    return result;
}

Result WriteFileSets(const std::string& installFolder, const std::vector<FileSet>& sets,
                     std::optional<uint64_t> generator) {
    Result result;
    const std::string folder = installFolder + "/Game Files";
    std::string staging;
    if (!MakeFolderAndStaging(installFolder, folder, staging, result)) return result;
    PlaceFileSets(folder, staging, sets, generator, result);
    for (const FileSet& set : sets)
        for (const std::string& n : set.names) unlink((staging + "/" + n).c_str());
    rmdir(staging.c_str());
    return result;
}

Result WriteDemoRules(const std::string& installFolder) {
    Result result;
    struct RulesFile {
        const char* name;
        const char* text;
    };
    // Paragraphs of lines with LF ends, an empty line between them, as the launcher reads them.
    const RulesFile files[] = {
        {"QYX_EULA_TOS_PRIVACY_EN.txt",
         "RULES OF THE REALMS (stand-in text of the local demonstration build)\n"
         "\n"
         "This client is running against the local test server. Nothing you do here\n"
         "is kept on a real server, and no data leaves this machine.\n"
         "\n"
         "Be courteous to other players. Do not cheat, do not exploit faults of the game,\n"
         "and do not share your account.\n"
         "\n"
         "By ticking the box below you accept these rules.\n"},
        {"QYX_EULA_TOS_PRIVACY_FR.txt",
         "R\xC8GLES DES ROYAUMES (texte de remplacement de la version de d\xE9monstration)\n"
         "\n"
         "Ce client joue sur le serveur de test local. Rien n'est conserv\xE9 sur un vrai serveur.\n"
         "\n"
         "En cochant la case ci-dessous, vous acceptez ces r\xE8gles.\n"},
    };
    const std::set<std::string> present = NamesIn(installFolder);
    for (const RulesFile& f : files) {
        if (present.count(Lower(f.name))) {
            result.kept.push_back(f.name);
            continue;
        }
        const std::string text = f.text;
        if (spritewriter::WriteFile(installFolder + "/" + f.name, std::vector<uint8_t>(text.begin(), text.end())))
            result.written.push_back(f.name);
        else
            Failed(result, std::string("could not write ") + f.name + " into " + installFolder);
    }
    return result;
}

Result WriteDemoTypeface(const std::string& installFolder, const std::string& sourceFont) {
    Result result;
    const std::string folder = installFolder + "/Fonts";
    if (NamesIn(folder).count(Lower(kTypefaceFile))) {
        result.kept.push_back(kTypefaceFile);
        return result;
    }
    constexpr std::streamoff kMaxFontBytes = 64 << 20;
    std::ifstream in(sourceFont, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > kMaxFontBytes) {
        Failed(result, "no typeface at " + sourceFont + " (Debian package fonts-dejavu-extra)");
        return result;
    }
    std::vector<uint8_t> font(static_cast<size_t>(size));
    in.seekg(0);
    std::string error;
    std::optional<std::vector<uint8_t>> renamed;
    if (!in.read(reinterpret_cast<char*>(font.data()), size))
        Failed(result, "could not read " + sourceFont);
    else if (!(renamed = WithFamilyName(font, kTypefaceFamily, error)))
        Failed(result, sourceFont + ": " + error);
    std::string staging;
    if (!renamed || !MakeFolderAndStaging(installFolder, folder, staging, result)) return result;
    if (spritewriter::WriteFile(staging + "/" + kTypefaceFile, *renamed))
        Place(staging, folder, {kTypefaceFile}, result);
    else
        Failed(result, std::string("could not write ") + kTypefaceFile + " into " + staging);
    unlink((staging + "/" + kTypefaceFile).c_str());
    rmdir(staging.c_str());
    return result;
}

}  // namespace demodata
