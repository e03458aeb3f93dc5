// A language chosen on the launcher's options page shows in every window at the next entry,
// though the windows were built at start-up in the language before: in the order the program
// runs (the demo data's texts in English, the windows built, the language changed and the texts
// read again by the launcher's options page, then the login and the entry over loopback), no
// caption, tab, heading or label of any window still shows an English text that the second
// language has in its own words.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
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

// The whole run, in the death test's own process (the windows are the process's, built once);
// its exit code is the number of faults (each on standard error), or 100 and more when the run
// itself could not be made.
int RunLanguageChange() {
    // The demo data's texts, where the program reads them.
    UserSettings& settings = UserSettings::Instance();
    const std::filesystem::path path = settings.GetTranslationsPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << demodata::TranslationsJson();
        if (!out) return 100;
    }
    const nlohmann::json doc = nlohmann::json::parse(demodata::TranslationsJson());
    if (!doc.contains("fr")) return 101;
    // The English texts the second language says in its own words.
    std::map<std::string, std::set<std::string>> translated;  // English text -> its ids
    for (auto& [id, text] : doc["fr"].items()) {
        const std::string english = doc["en"].value(id, std::string());
        char m = 0;
        const std::string plain = LocalizedTextTable::StripMnemonic(english, m);
        if (!plain.empty() && LocalizedTextTable::StripMnemonic(text.get<std::string>(), m) != plain)
            translated[plain].insert(id);
    }
    settings.SetGameLanguage(0);
    LocalizedTextTable::Reload();
    if (LocalizedTextTable::Get(1159) != doc["en"].value("1159", std::string())) return 102;

    // Start-up: the windows of every family, with the UI root.
    Global::GetInstance().SetViewSize(1024, 768);
    startup::InterfaceRootHooks ui;
    ui.isGameMaster = [] { return false; };
    ui.playerWorld = [] { return 0; };
    startup::RegisterInterfaceWithRoot(ui);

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

    std::vector<std::pair<std::string, std::string>> texts;
    {
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetLock());
        std::deque<GameUi*> windows = root.Children();
        // The game-master panel's captions are its own words, not the table's.
        for (GameUi* w : windows)
            if (w && !dynamic_cast<V3_GMDlg*>(w)) CollectTexts(*w, typeid(*w).name(), texts);
    }
    std::set<std::string> seen;
    for (const auto& [window, text] : texts) {
        auto it = translated.find(text);
        if (it == translated.end() || !seen.insert(window + text).second) continue;
        std::string ids;
        for (const std::string& id : it->second) ids += " " + id;
        faults.push_back(window + ": \"" + text + "\" (text" + ids + ") is still in English");
    }
    LeaveTheWorld(comm);
    std::filesystem::remove(path, ec);
    for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    std::fprintf(stderr, "%zu texts looked at\n", texts.size());
    return int(std::min<size_t>(faults.size(), 99));
}

TEST(WindowLanguageLoopback, ALanguageChosenAfterStartUpShowsInEveryWindowAtTheEntry) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int faults = RunLanguageChange();
            std::fflush(stderr);
            std::_Exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

#endif  // MORVANE_HAS_TESTSERVER
