#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "platform/PathResolve.h"

using qyx::platform::ResolvePathIgnoringCase;
namespace fs = std::filesystem;

class PathResolve : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("morvane_paths_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Data" / "Music");
        fs::create_directories(root_ / "fonts");
        Touch(root_ / "Data" / "Music" / "Title.mp3");
        Touch(root_ / "fonts" / "game.ttf");
        oldCwd_ = fs::current_path();
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        fs::remove_all(root_);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    fs::path root_, oldCwd_;
};

TEST_F(PathResolve, ResolvesTheTable) {
    const std::string r = root_.string();
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        // exists as written: unchanged but for the separators
        {r + "/Data/Music/Title.mp3", r + "/Data/Music/Title.mp3"},
        {r + "\\Data\\Music\\Title.mp3", r + "/Data/Music/Title.mp3"},
        {"Data\\Music\\Title.mp3", "Data/Music/Title.mp3"},
        // case differs
        {r + "/DATA/music/TITLE.MP3", r + "/Data/Music/Title.mp3"},
        {"fonts\\GAME.TTF", "./fonts/game.ttf"},
        {"FONTS/game.ttf", "./fonts/game.ttf"},
        // a trailing separator adds nothing; "." is skipped
        {r + "/data/./MUSIC/", r + "/Data/Music"},
        // ".." is kept as written and the next component is sought through it
        {r + "/data/music/../../FONTS/Game.ttf", r + "/Data/Music/../../fonts/game.ttf"},
        // nothing matches
        {r + "/data/music/none.mp3", ""},
        {r + "/nofolder/Title.mp3", ""},
        {"nofolder\\x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePathIgnoringCase(c.in), c.out) << "input: " << c.in;
}

TEST_F(PathResolve, TwoNamesDifferingOnlyInCaseGiveOneOfThem) {
    Touch(root_ / "Data" / "dup.TXT");
    Touch(root_ / "Data" / "DUP.txt");
    const std::string got = ResolvePathIgnoringCase((root_ / "data" / "Dup.txt").string());
    EXPECT_TRUE(got == (root_ / "Data" / "dup.TXT").string() || got == (root_ / "Data" / "DUP.txt").string()) << got;
}

TEST_F(PathResolve, ALongerOrShorterNameIsNoMatch) {
    EXPECT_EQ(ResolvePathIgnoringCase((root_ / "data" / "music" / "title.mp").string()), "");
    EXPECT_EQ(ResolvePathIgnoringCase((root_ / "data" / "music" / "title.mp33").string()), "");
}

TEST_F(PathResolve, UnderARootExistingPartsTakeTheirStoredSpelling) {
    using qyx::platform::ResolveUnderIgnoringCase;
    const std::string r = root_.string();
    fs::create_directories(root_ / "data");  // beside "Data": the exact spelling wins
    struct Case {
        std::string relative, out;
    } cases[] = {
        {"data/music/TITLE.MP3", r + "/data/music/TITLE.MP3"}, {"Data/music/TITLE.mp3", r + "/Data/Music/Title.mp3"},
        {"fonts/New/Game.ttf", r + "/fonts/New/Game.ttf"},     {"FONTS/GAME.TTF", r + "/fonts/game.ttf"},
        {"Fonts/game.ttf/x", r + "/fonts/game.ttf/x"},         {"", r + "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveUnderIgnoringCase(r, c.relative), c.out) << c.relative;
    EXPECT_EQ(ResolveUnderIgnoringCase(r + "/", "fonts/GAME.ttf"), r + "/fonts/game.ttf");
}

// A folder's names are kept between lookups: whatever changes in the folder afterwards must show
// at the next lookup, whether the change comes at once or long after the folder was listed.
TEST_F(PathResolve, AFolderChangedAfterALookupIsSeenAsItIsNow) {
    const fs::path music = root_ / "Data" / "Music";
    // A folder whose last change is a moment old is listed once and its listing kept: a
    // listing read while the folder's change time may still move is read again at each lookup.
    const auto settled = [] { std::this_thread::sleep_for(std::chrono::milliseconds(120)); };
    const std::string asked = (root_ / "data" / "music" / "LATE.MP3").string();
    for (const bool longAfter : {false, true}) {
        SCOPED_TRACE(longAfter ? "changed long after" : "changed at once");
        fs::remove(music / "Late.mp3");
        if (longAfter) settled();
        EXPECT_EQ(ResolvePathIgnoringCase(asked), "");  // listed without it
        Touch(music / "Late.mp3");
        EXPECT_EQ(ResolvePathIgnoringCase(asked), (music / "Late.mp3").string());
        if (longAfter) settled();
        EXPECT_EQ(ResolvePathIgnoringCase(asked), (music / "Late.mp3").string());  // listed with it...
        fs::rename(music / "Late.mp3", music / "LateR.mp3");                       // ...and gone again
        EXPECT_EQ(ResolvePathIgnoringCase(asked), "");
        fs::remove(music / "LateR.mp3");
    }
    // A folder put in the place of one already listed is read anew.
    settled();
    EXPECT_EQ(ResolvePathIgnoringCase((root_ / "data" / "music" / "title.MP3").string()),
              (music / "Title.mp3").string());
    EXPECT_EQ(ResolvePathIgnoringCase((root_ / "data" / "music" / "title.MP3").string()),
              (music / "Title.mp3").string());
    fs::remove_all(music);
    fs::create_directories(music);
    Touch(music / "Other.mp3");
    settled();
    EXPECT_EQ(ResolvePathIgnoringCase((root_ / "data" / "music" / "title.MP3").string()), "");
    EXPECT_EQ(ResolvePathIgnoringCase((root_ / "data" / "music" / "OTHER.mp3").string()),
              (music / "Other.mp3").string());
}

// A folder someone filled with more names than a look-up keeps between calls is searched as it is
// at each look-up, by the same rules: the exact spelling when it is there, else the first entry the
// system lists in another letter case, no longer or shorter name; and a name that comes or goes
// between two look-ups is seen so.
TEST_F(PathResolve, AFolderTooLargeToKeepFollowsTheSameRules) {
    const fs::path crowd = root_ / "Data" / "Crowd";
    fs::create_directories(crowd);
    for (int i = 0; i < 2500; ++i) Touch(crowd / ("planted-" + std::to_string(i) + std::string(230, 'n')));
    for (const char* name : {"Song.ogg", "dup.TXT", "DUP.txt", "exact.wav", "EXACT.wav"}) Touch(crowd / name);
    // The first of the folder's entries named `lowered` in any letter case, in the system's order.
    const auto firstListed = [&](const std::string& lowered) {
        for (const auto& entry : fs::directory_iterator(crowd)) {
            std::string name = entry.path().filename().string();
            std::string folded = name;
            for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (folded == lowered) return (crowd / name).string();
        }
        return std::string();
    };
    const std::string r = root_.string();
    const struct {
        std::string in, out;
    } cases[] = {
        {r + "/data/crowd/SONG.OGG", (crowd / "Song.ogg").string()},
        {r + "/Data/Crowd/exact.wav", (crowd / "exact.wav").string()},
        {r + "/data/crowd/EXACT.wav", (crowd / "EXACT.wav").string()},
        {r + "/data/crowd/Exact.WAV", firstListed("exact.wav")},
        {r + "/data/crowd/Dup.Txt", firstListed("dup.txt")},
        {r + "/data/crowd/song.og", ""},
        {r + "/data/crowd/song.oggg", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePathIgnoringCase(c.in), c.out) << c.in;
    const std::string late = r + "/data/crowd/LATE.OGG";
    EXPECT_EQ(ResolvePathIgnoringCase(late), "");
    Touch(crowd / "Late.ogg");
    EXPECT_EQ(ResolvePathIgnoringCase(late), (crowd / "Late.ogg").string());
    fs::rename(crowd / "Late.ogg", crowd / "Later.ogg");
    EXPECT_EQ(ResolvePathIgnoringCase(late), "");
}
