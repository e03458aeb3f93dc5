// The launcher's texts: the translation file with the built-in English table behind it, and the
// reader of the rules' text files.
#include <fstream>
#include <iterator>

#include "core/GameFileOpen.h"
#include "core/LocalizedTextTable.h"
#include "launcher/Pregame.h"
#include "platform/CodePage.h"

namespace pregame {

namespace {

struct BuiltIn {
    int32_t id;
    const char* text;
};

constexpr BuiltIn kBuiltIn[] = {
    {1400, "Remember this account"},
    {1401, "Choose a server"},
    {1402, "Account"},
    {1403, "Loading the server list..."},
    {1404, "The server list could not be loaded."},
    {1405, "Retry"},
    {1406, "Server news"},
    {1407, "Saved accounts"},
    {1408, "Back"},
    {1409, "General"},
    {1410, "Language"},
    {1411, "Game font"},
    {1412, "Macro shortcuts"},
    {1413, "Reset shortcuts"},
    {1414, "Display"},
    {1415, "Chat colors"},
    {1416, "Edit"},
    {1417, "Open settings folder"},
    {1418, "Full reset"},
    {1419, "Save"},
    {1420, "Disable connect music"},
    {1421, "Minimize to the notification area"},
    {1422, "Go directly to the character list"},
    {1423, "Force DPI scaling to 100%"},
    {1424, "Play 64 bits"},
    {1425, "Check for updates at start"},
    {1426, "Display and font changes apply the next time the game starts."},
    {1427, "Rules of the Realms"},
    {1428, "I have read and accept the rules"},
    {1429, "Decline"},
    {1430, "Enter an account name and a password."},
    {1431, "Choose a server first."},
    {1432, "Server address (host:port)"},
    {1433, "Accept"},
    {1434, "Inventory"},
    {1435, "Character"},
    {1436, "Communications"},
    {1437, "Party"},
    {1438, "Spell book"},
    {1439, "Macros"},
    {1440, "Trade"},
    {1441, "Options"},
    {1442, "Configs"},
    {1443, "Identifications"},
    {1444, "Maps"},
    {1445, "Guild"},
    {1446, "Jobs"},
    {1447, "Combat mode"},
    {1448, "Resolution"},
    {1449, "Windowed"},
    {1450, "Full screen"},
    {1451, "Add"},
    {1452, "Remove"},
    {1453, "Reset"},
    {1454, "Cancel"},
    {1455, "OK"},
    {1456, "online"},
    {1457, "Checking game files..."},
    {1458, "Updating game files: %d of %d (%d%%)"},
    {1459, "Game files are up to date"},
    {1460, "Check for updates"},
    {1461, "You have no permission to write the game folder: the update cannot be installed."},
    {1462, "Update now"},
    {1463, "Restarting to finish the update..."},
    {1464, "Updating as administrator..."},
    {1465, "Update failed:"},
    {1466, "The game file update took too long and was stopped. Connect again to play."},
    {1467, "Not enough free disk space to copy the test server's files. Free some space and connect again."},
};
static_assert(std::size(kBuiltIn) == 68);

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Windows-1252 bytes 0x80..0x9F and the code points they stand for (0 where unassigned).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char AnsiOf(uint32_t c) {
    if (c < 128 || (c >= 160 && c <= 255)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c) return static_cast<char>(0x80 + i);
    switch (c) {
        case 0x2212:
        case 0x2010:
        case 0x2011: return '-';
        case 0x202F:
        case 0x2009:
        case 0x200A:
        case 0x2007: return ' ';
        default: return '?';
    }
}

}  // namespace

const char* BuiltInText(int id) {
    for (const BuiltIn& b : kBuiltIn)
        if (b.id == id) return b.text;
    return "";
}

std::string Text(int id) {
    std::string t = LocalizedTextTable::Get(id);
    if (!t.empty() && !StartsWith(t, "Localized std::string not initialized") &&
        !StartsWith(t, "Cannot open language file"))
        return t;
    for (const BuiltIn& b : kBuiltIn)
        if (b.id == id) return b.text;
    return t;
}

std::string UpdatingFilesText(long long current, long long count, long long percent) {
    if (std::optional<std::string> s = FillIntegers(Text(1458), {current, count, percent})) return *s;
    return *FillIntegers(BuiltInText(1458), {current, count, percent});
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsUtf8(const std::string& text) { return qyx::platform::HoldsUtf8(text); }

std::string Utf8ToAnsi(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        uint32_t c;
        size_t extra;
        if (b >= 240) {
            extra = 3;
            c = b & 7;
        } else if (b >= 224) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 192) {
            extra = 1;
            c = b & 0x1F;
        } else {
            extra = 0;
            c = b;
        }
        ++i;
        for (size_t k = 0; k < extra && i < n; ++k, ++i) c = (c << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
        out += AnsiOf(c);
    }
    return out;
}

std::string ReadTextFile(const std::string& path) {
    std::string content;
    // A text page never needs more than kMaxTextFileBytes: the rest is left unread.
    if (!ReadGameFile(path, kMaxTextFileBytes, content)) return {};
    if (content.size() >= 3 && content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
    if (IsUtf8(content)) return Utf8ToAnsi(content);
    return content;
}

}  // namespace pregame
