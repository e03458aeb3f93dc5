// The macro contract: a macro handed over before there is a book is not lost in memory, one handed
// over afterwards reaches the book, and the sources of default macros are each asked once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/windowkit/MacroContract.h"
#include "core/SaveGame.h"

namespace {

class CountedMacro : public MacroDataUI {
public:
    explicit CountedMacro(int& alive) : alive_(alive) { ++alive_; }
    ~CountedMacro() override { --alive_; }

private:
    int& alive_;
};

class KeepingBook : public MacroBook {
public:
    bool AddMacro(MacroDataUI* macro, const std::string& name, MacroEvent*, bool announce) override {
        kept.push_back(macro);
        names.push_back(name + (announce ? "!" : ""));
        return true;
    }
    std::vector<MacroDataUI*> kept;
    std::vector<std::string> names;
};

// Puts back the program's book (the macro window, when a test built it) at the end.
class MacroContractTest : public ::testing::Test {
protected:
    void SetUp() override { before_ = MacroBook::Current(); }
    void TearDown() override { MacroBook::SetCurrent(before_); }

private:
    MacroBook* before_ = nullptr;
};

TEST_F(MacroContractTest, AMacroWithoutABookIsDeletedAndOneWithABookReachesIt) {
    int alive = 0;
    MacroBook::SetCurrent(nullptr);
    EXPECT_FALSE(MacroBook::Add(new CountedMacro(alive), "early", nullptr, true));
    EXPECT_EQ(alive, 0) << "nothing keeps the control: it must not leak";

    KeepingBook book;
    MacroBook::SetCurrent(&book);
    auto* macro = new CountedMacro(alive);
    EXPECT_TRUE(MacroBook::Add(macro, "potion", nullptr, true));
    ASSERT_EQ(book.kept, std::vector<MacroDataUI*>{macro});
    EXPECT_EQ(book.names, std::vector<std::string>{"potion!"});
    delete macro;
    EXPECT_EQ(alive, 0);
}

TEST_F(MacroContractTest, EachDefaultsSourceIsListedOnceInTheOrderItCame) {
    struct Source : MacroEvent {
        void Run(MacroDataUI*) override {}
        void Store(const std::vector<MacroDataUI*>&) override {}
        int64_t GetCount(MacroDataUI*) override { return 0; }
    };
    // Sources live as long as the program: these do too.
    static Source first, second;
    MacroBook::AddDefaultsSource(&first);
    MacroBook::AddDefaultsSource(&second);
    MacroBook::AddDefaultsSource(&first);
    MacroBook::AddDefaultsSource(nullptr);
    std::vector<MacroEvent*> listed;
    for (MacroEvent* s : MacroBook::DefaultsSources())
        if (s == &first || s == &second) listed.push_back(s);
    EXPECT_EQ(listed, (std::vector<MacroEvent*>{&first, &second}));
}

TEST(MacroRecord, ARecordKeepsKeyCellsAndAClippedName) {
    MacroDataUI macro;
    macro.key = HotKey::Make('Q', true, false, false);
    macro.barCells[3] = 1;
    macro.barCells[107] = 1;
    const std::string longName(400, 'n');
    const MacroSaveRecord record = MacroRecordOf(macro, 7, 70, longName);
    MacroDataUI back;
    const std::string name = RestoreMacroRecord(back, record);
    EXPECT_EQ(back.key, macro.key);
    EXPECT_EQ(back.barCells, macro.barCells);
    EXPECT_EQ(name, std::string(255, 'n'));
    EXPECT_EQ(MacroDataUI{}.RepeatKey(), 0) << "a macro has no repeat key unless its kind gives one";
}

}  // namespace
