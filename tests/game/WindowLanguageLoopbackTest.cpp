// A language chosen on the launcher's options page shows in every window at the next entry,
// though the windows were built at start-up in the language before: in the order the program
// runs (the demo data's texts in English, the windows built, the language changed and the texts
// read again by the launcher's options page, then the login and the entry over loopback), no
// caption, tab, heading, label or tooltip of any window still shows an English text that the
// second language has in its own words, whole or as a piece of a text the window put together
// (a label with a value, a heading of two texts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Interface/gm/V3_GMDlg.h"
#include "Network/Comm.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "launcher/Pregame.h"
#include "nlohmann/json.hpp"
#include "sprites/TextLabel.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/FreshFlow.h"
#include "tools/demodata/DemoData.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

// Every text of `e` and its children (a text field's label, a button's caption, a tooltip), with
// the top-level window it belongs to.
void CollectTexts(GameUi& e, const std::string& window, std::vector<std::pair<std::string, std::string>>& out) {
    if (TextLabel* tooltip = e.GetTooltipLabel()) out.emplace_back(window, tooltip->GetText());
    if (auto* text = dynamic_cast<StaticTextUI*>(&e)) {
        if (TextLabel* label = text->GetLabel()) out.emplace_back(window, label->GetText());
    } else if (auto* button = dynamic_cast<ButtonUi*>(&e)) {
        out.emplace_back(window, button->GetCaption());
    }
    std::deque<GameUi*> children;
    {
        CriticalSectionLock hold(e.GetElementLock());
        children = e.Children();
    }
    for (GameUi* child : children)
        if (child) CollectTexts(*child, window, out);
}

// The texts of every window of the root but the game-master panel, whose captions are its own
// words, not the table's: (window, text).
std::vector<std::pair<std::string, std::string>> WindowTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    std::deque<GameUi*> windows = root.Children();
    for (GameUi* w : windows)
        if (w && !dynamic_cast<V3_GMDlg*>(w)) CollectTexts(*w, typeid(*w).name(), texts);
    return texts;
}

// What a run finds wrong in the windows' texts after the entry, given the file's two languages.
using TextCheck = std::function<std::vector<std::string>(const nlohmann::json& doc,
                                                         const std::vector<std::pair<std::string, std::string>>&)>;

// The whole run, in the death test's own process (the windows are the process's, built once):
// `translations` is the text file the program reads, with English and French; its exit code is the
// number of faults (each on standard error), or 100 and more when the run itself could not be made.
int RunLanguageChange(const std::string& translations, const TextCheck& check) {
    // The texts, where the program reads them.
    UserSettings& settings = UserSettings::Instance();
    const std::filesystem::path path = settings.GetTranslationsPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << translations;
        if (!out) return 100;
    }
    const nlohmann::json doc = nlohmann::json::parse(translations);
    if (!doc.contains("fr")) return 101;
    settings.SetGameLanguage(0);
    LocalizedTextTable::Reload();
    if (LocalizedTextTable::Get(1159) != doc["en"].value("1159", std::string())) return 102;

    // Start-up: the windows of every family, with the UI root.
    Global::GetInstance().SetViewSize(1024, 768);
    startup::RegisterInterfaceWithRoot();

    // The launcher's options page: French.
    pregame::Options options;
    pregame::LoadOptions(options);
    options.language = 1;
    pregame::SaveOptions(options);

    // The login and the entry, with the session's steps the program fills at start-up.
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--world-life", "0"});
    if (server.Port() == 0) return 103;
    Comm& comm = Comm::Get();
    const ::testing::AssertionResult entered =
        EnterTheWorldAt(comm, server.Port(), QuietWorldEntry(), &ProcessPacket, &FillProgramSessionSteps);
    if (!entered) {
        std::fprintf(stderr, "the entry: %s\n", entered.message());
        return 104;
    }
    std::vector<std::string> faults;
    if (!WaitUntil([] { return GetClientState().inGame.load() != 0; }, 20)) faults.push_back("never in the game");

    const std::vector<std::pair<std::string, std::string>> texts = WindowTexts();
    for (std::string& f : check(doc, texts)) faults.push_back(std::move(f));
    LeaveTheWorld(comm);
    std::filesystem::remove(path, ec);
    for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    std::fprintf(stderr, "%zu texts looked at\n", texts.size());
    return int(std::min<size_t>(faults.size(), 99));
}

// The demo's own French: no text may still be one of the English texts that French says in its
// own words.
std::vector<std::string> WholeEnglishTexts(const nlohmann::json& doc,
                                           const std::vector<std::pair<std::string, std::string>>& texts) {
    std::map<std::string, std::set<std::string>> translated;  // English text -> its ids
    for (auto& [id, text] : doc["fr"].items()) {
        const std::string english = doc["en"].value(id, std::string());
        char m = 0;
        const std::string plain = LocalizedTextTable::StripMnemonic(english, m);
        if (!plain.empty() && LocalizedTextTable::StripMnemonic(text.get<std::string>(), m) != plain)
            translated[plain].insert(id);
    }
    std::vector<std::string> faults;
    std::set<std::string> seen;
    for (const auto& [window, text] : texts) {
        auto it = translated.find(text);
        if (it == translated.end() || !seen.insert(window + text).second) continue;
        std::string ids;
        for (const std::string& id : it->second) ids += " " + id;
        faults.push_back(window + ": \"" + text + "\" (text" + ids + ") is still in English");
    }
    return faults;
}

// The second language of the marked table: every entry of the demo's English, each piece of text
// between its placeholders led by this mark, so that every piece of the second language is told
// from the first wherever a window puts it.
constexpr char kMark = '~';

// The pieces of plain text between a text's printf-style conversions.
std::vector<std::string> Pieces(const std::string& text) {
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|z|j|t|L)?[diouxXcsfegEGp%]");
    std::vector<std::string> pieces;
    std::sregex_token_iterator it(text.begin(), text.end(), conversion, -1), end;
    for (; it != end; ++it)
        if (it->length() > 0) pieces.push_back(*it);
    return pieces;
}

std::string Marked(const std::string& text) {
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|z|j|t|L)?[diouxXcsfegEGp%]");
    std::string out;
    std::sregex_token_iterator it(text.begin(), text.end(), conversion, {-1, 0}), end;
    for (; it != end; ++it) {
        const std::string part = *it;
        if (part.empty()) continue;
        if (part[0] != '%') out += kMark;
        out += part;
    }
    return out;
}

// The demo's texts, French being every English entry marked.
std::string MarkedTranslationsJson() {
    nlohmann::ordered_json english = nlohmann::ordered_json::object(), marked = nlohmann::ordered_json::object();
    for (const auto& [id, text] : demodata::EnglishTexts()) {
        english[std::to_string(id)] = text;
        marked[std::to_string(id)] = Marked(text);
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["en"] = english;
    doc["fr"] = marked;
    return doc.dump(1) + "\n";
}

bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// No text may hold a piece of an English entry that is not the marked piece of the second language:
// a piece of at least four characters with a letter, standing as whole words.
std::vector<std::string> NoEnglishPiece(const nlohmann::json& doc,
                                        const std::vector<std::pair<std::string, std::string>>& texts) {
    std::set<std::string> pieces;      // every piece of plain text of the English entries
    std::map<std::string, int> words;  // the pieces looked for -> an entry they come from
    for (auto& [id, text] : doc["en"].items()) {
        char m = 0;
        for (const std::string& piece : Pieces(LocalizedTextTable::StripMnemonic(text.get<std::string>(), m))) {
            pieces.insert(piece);
            std::string trimmed = piece;
            while (!trimmed.empty() && !WordCharacter(trimmed.front())) trimmed.erase(trimmed.begin());
            while (!trimmed.empty() && !WordCharacter(trimmed.back())) trimmed.pop_back();
            if (trimmed.size() >= 4 && std::any_of(trimmed.begin(), trimmed.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) != 0;
                }))
                words.emplace(trimmed, std::stoi(id));
        }
    }
    std::vector<std::string> faults;
    std::set<std::string> seen;
    for (const auto& [window, text] : texts) {
        if (!seen.insert(window + text).second) continue;
        // What the marked pieces cover: from each mark, the longest English piece that follows it.
        std::vector<bool> covered(text.size(), false);
        for (size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1)) {
            size_t longest = 0;
            for (const std::string& piece : pieces)
                if (piece.size() > longest && text.compare(at + 1, piece.size(), piece) == 0) longest = piece.size();
            for (size_t i = at; i <= at + longest && i < text.size(); ++i) covered[i] = true;
        }
        for (const auto& [word, id] : words) {
            for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
                const size_t end = at + word.size();
                if ((at > 0 && WordCharacter(text[at - 1])) || (end < text.size() && WordCharacter(text[end])))
                    continue;
                if (std::all_of(covered.begin() + long(at), covered.begin() + long(end), [](bool c) { return c; }))
                    continue;
                faults.push_back(window + ": \"" + text + "\" holds \"" + word + "\" of text " + std::to_string(id) +
                                 " in English");
                break;
            }
        }
    }
    return faults;
}

TEST(WindowLanguageLoopback, ALanguageChosenAfterStartUpShowsInEveryWindowAtTheEntry) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int faults = RunLanguageChange(demodata::TranslationsJson(), &WholeEnglishTexts);
            std::fflush(stderr);
            std::_Exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// A second language that has every entry in words of its own: after the entry no window shows a
// text of the first, neither whole nor as a piece of a text it put together from the table.
TEST(WindowLanguageLoopback, NoWindowKeepsAPieceOfTheFirstLanguage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int faults = RunLanguageChange(MarkedTranslationsJson(), &NoEnglishPiece);
            std::fflush(stderr);
            std::_Exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

#endif  // MORVANE_HAS_TESTSERVER
