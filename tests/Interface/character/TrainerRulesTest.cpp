#include "Interface/character/TrainerRules.h"

#include <gtest/gtest.h>

namespace {

const train::Outcome kAccepted{true, 0, train::Sound::Accept};
const train::Outcome kRefused{false, 0, train::Sound::Refuse};
train::Outcome Says(int text, train::Sound sound = train::Sound::Refuse) { return {false, text, sound}; }

TrainEntry PointRow(uint16_t current, uint16_t maximum, uint32_t cost = 1, bool enabled = true) {
    TrainEntry e;
    e.current = e.base = current;
    e.maximum = maximum;
    e.cost = cost;
    e.enabled = enabled;
    return e;
}

TEST(TrainPointSpinner, SingleClicksFollowTheRowTheGoldAndThePoints) {
    struct Click {
        bool up;
        int32_t repeat;
        train::Outcome expected;
        uint16_t current;
    };
    struct Case {
        const char* name;
        TrainEntry row;
        uint16_t points;
        int64_t gold;
        uint16_t presetStep;  // the step a held press has reached before the clicks
        std::vector<Click> clicks;
    };
    const Case cases[] = {
        {"up to the maximum",
         PointRow(5, 7),
         10,
         1000,
         1,
         {{true, 0, kAccepted, 6}, {true, 0, kAccepted, 7}, {true, 0, Says(540), 7}}},
        {"no points left", PointRow(5, 9), 0, 1000, 1, {{true, 0, Says(538), 5}}},
        {"row not enabled", PointRow(5, 9, 1, false), 5, 1000, 1, {{true, 0, Says(539), 5}, {false, 0, kRefused, 5}}},
        {"lower stops at base",
         PointRow(5, 9),
         5,
         1000,
         1,
         {{false, 0, kRefused, 5}, {true, 0, kAccepted, 6}, {false, 0, kAccepted, 5}, {false, 0, kRefused, 5}}},
        {"step 4 over the gold, one unit within: silent",
         PointRow(0, 50, 30),
         50,
         100,
         4,
         {{true, 11, train::Outcome{}, 0}}},
        {"one unit over the gold: text 536 without sound",
         PointRow(0, 50, 30),
         50,
         20,
         4,
         {{true, 11, Says(536, train::Sound::None), 0}}},
        {"gold above 2^32 still pays",
         PointRow(0, 9, 0xFFFFFFFFu),
         9,
         (int64_t(1) << 32) + 5,
         1,
         {{true, 0, kAccepted, 1}, {true, 0, Says(536, train::Sound::None), 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainEntry row = c.row;
        train::Totals totals{0, c.points};
        train::SpinStep spin;
        spin.Store(c.presetStep);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            SCOPED_TRACE(i);
            const Click& k = c.clicks[i];
            const train::Outcome o =
                k.up ? train::RaisePoints(row, totals, c.gold, spin, k.repeat) : train::LowerPoints(row, totals);
            EXPECT_EQ(o, k.expected);
            EXPECT_EQ(row.current, k.current);
        }
        // Points and gold follow the value.
        EXPECT_EQ(totals.points, c.points - (row.current - row.base));
        EXPECT_EQ(totals.total, int64_t(row.cost) * (row.current - row.base));
    }
}

TEST(TrainPointSpinner, HeldUpArrowDoublesItsStepEveryElevenEventsUpTo100) {
    TrainEntry row = PointRow(0, 60000);
    train::Totals totals{0, 60000};
    train::SpinStep spin;
    std::vector<int> steps;
    for (int32_t event = 0; event < 90; ++event) {
        const uint16_t before = row.current;
        ASSERT_EQ(train::RaisePoints(row, totals, int64_t(1) << 40, spin, event), kAccepted);
        steps.push_back(row.current - before);
    }
    for (int event = 0; event < 90; ++event) {
        const int group = event / 11;
        const int expected = group >= 7 ? 100 : 1 << group;
        EXPECT_EQ(steps[size_t(event)], expected) << "event " << event + 1;
    }
    // A new press starts over at 1.
    const uint16_t before = row.current;
    train::RaisePoints(row, totals, int64_t(1) << 40, spin, 0);
    EXPECT_EQ(row.current - before, 1);
}

TEST(TrainPointSpinner, AStepClampedToTheMaximumIsKeptForLaterDoubling) {
    TrainEntry row = PointRow(0, 3);
    train::Totals totals{0, 100};
    train::SpinStep spin;
    spin.Store(8);
    for (int i = 0; i < 10; ++i) spin.Next(1);  // the eleventh event of the group doubles next
    EXPECT_EQ(train::RaisePoints(row, totals, 1000, spin, 1), kAccepted);
    EXPECT_EQ(row.current, 3);
    EXPECT_EQ(spin.Step(), 3);
}

TEST(TrainChoiceSpinner, ChoosingAndUnchoosing) {
    struct Case {
        const char* name;
        uint32_t pointCost, cost;
        bool enabled;
        uint16_t points;
        int64_t gold;
        train::Outcome up;
    };
    const Case cases[] = {
        {"too few points", 3, 10, true, 2, 100, Says(538)},
        {"not enabled", 3, 10, false, 5, 100, Says(537)},
        {"gold short", 3, 10, true, 5, 9, Says(536)},
        {"accepted", 3, 10, true, 5, 10, kAccepted},
        {"gold above 2^32", 1, 0xFFFFFFFFu, true, 5, (int64_t(1) << 32) + 5, kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainEntry row;
        row.pointCost = c.pointCost;
        row.cost = c.cost;
        row.enabled = c.enabled;
        train::Totals totals{0, c.points};
        EXPECT_EQ(train::Choose(row, totals, c.gold), c.up);
        EXPECT_EQ(row.selected, c.up.changed);
        if (!c.up.changed) {
            EXPECT_EQ(train::Unchoose(row, totals), kRefused);
            continue;
        }
        EXPECT_EQ(totals.points, c.points - c.pointCost);
        EXPECT_EQ(totals.total, int64_t(c.cost));
        EXPECT_EQ(train::Choose(row, totals, c.gold), train::Outcome{});  // a chosen row: nothing at all
        EXPECT_EQ(train::Unchoose(row, totals), kAccepted);
        EXPECT_EQ(totals.points, c.points);
        EXPECT_EQ(totals.total, 0);
        EXPECT_FALSE(row.selected);
    }
}

TrainProfEntry Training(uint8_t state, uint32_t cost) {
    TrainProfEntry e;
    e.state = state;
    e.cost = cost;
    return e;
}

TEST(ProfessionChoice, ChoicesStayWithinTheGold) {
    uint64_t total = 0;
    TrainProfEntry first = Training(1, 60), second = Training(1, 50);
    EXPECT_EQ(train::ChooseTraining(first, total, 100), kAccepted);
    EXPECT_EQ(total, 60u);
    EXPECT_EQ(train::ChooseTraining(second, total, 100), Says(536));
    EXPECT_EQ(train::ChooseTraining(first, total, 100), train::Outcome{});
    EXPECT_EQ(train::UnchooseTraining(first, total), kAccepted);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(train::UnchooseTraining(first, total), kRefused);

    struct Case {
        const char* name;
        TrainProfEntry row;
        train::Outcome expected;
    };
    const Case cases[] = {
        {"state 0 over the gold: the price comes first", Training(0, 500), Says(536)},
        {"state 0 within the gold", Training(0, 10), Says(607)},
        {"state 2", Training(2, 10), Says(608)},
        {"state 3: only the sound", Training(3, 10), kRefused},
        {"gold above 2^32 is not cut", Training(1, 0xFFFFFFFFu), kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainProfEntry row = c.row;
        uint64_t t = 0;
        const uint64_t gold = c.row.cost == 0xFFFFFFFFu ? (uint64_t(1) << 32) + 1 : 100;
        EXPECT_EQ(train::ChooseTraining(row, t, gold), c.expected);
    }
}

TEST(ProfessionTooltip, IsFormattedAndCutToItsLine) {
    EXPECT_EQ(train::TrainingTooltip("Smith", "Anvil", "level", 12, "needed"), "Smith --> Anvil : level 12 needed");
    const std::string longName(5000, 'n');
    const std::string line = train::TrainingTooltip("Smith", longName, "a", 1, "b");
    EXPECT_EQ(line.size(), 1023u);
    EXPECT_EQ(line.substr(0, 15), "Smith --> nnnnn");
}
}  // namespace
