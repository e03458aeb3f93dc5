// The rules of the two trainer windows, apart from their controls: what a click on a row's up or
// down arrow does to the row, the running gold total and the points left, and which text and sound
// answer it. Gold sums and comparisons are 64-bit, so a total never wraps and gold above 2^32 counts
// in full.
#pragma once
#include <cstdint>
#include <string>

// One row of the skill trainer: a skill raised by points (message 40) or a skill or spell learned
// by choice (message 55).
struct TrainEntry {
    uint32_t id = 0;
    bool enabled = true;
    std::string name;
    std::string detail;
    uint32_t cost = 0;  // gold per point, or the gold price of a choice
    uint16_t current = 0;
    uint16_t base = 0;  // the value when the list came; never lowered below
    uint16_t maximum = 0;
    bool selected = false;
    uint32_t pointCost = 0;
    uint32_t iconId = 0;
};

// One training of the profession trainer (message 204).
struct TrainProfEntry {
    uint8_t state = 0;  // 0 refused (red), 1 can be chosen, any other value known (green)
    uint8_t selected = 0;
    uint8_t kind = 0;  // profession 0..5
    uint16_t id = 0;
    uint16_t value = 0;
    uint32_t cost = 0;
    std::string name;
};

namespace train {
enum class Sound { None, Accept, Refuse };

struct Outcome {
    bool changed = false;
    int text = 0;  // a refusal text for the chat log, 0 for none
    Sound sound = Sound::None;
    bool operator==(const Outcome&) const = default;
};

constexpr int kTextGold = 536, kTextChoiceDisabled = 537, kTextPoints = 538, kTextPointDisabled = 539,
              kTextMaximum = 540, kTextProfRefused = 607, kTextProfKnown = 608;

// The running values of the skill trainer window.
struct Totals {
    int64_t total = 0;  // gold of the changes
    uint16_t points = 0;
};

// The raise step of a held up arrow: 1 for the first eleven events of a press, then doubled every
// eleven events up to 100. Shared by every row and kept between lists.
class SpinStep {
public:
    // The step of this event; `repeat` is the list's repeat count (0 on the first event of a press).
    uint16_t Next(int32_t repeat);
    void Store(uint16_t step) { step_ = step; }
    uint16_t Step() const { return step_; }

private:
    uint16_t step_ = 1;
    uint16_t counter_ = 0;
};

Outcome RaisePoints(TrainEntry& row, Totals& totals, int64_t gold, SpinStep& spin, int32_t repeat);
Outcome LowerPoints(TrainEntry& row, Totals& totals);
Outcome Choose(TrainEntry& row, Totals& totals, int64_t gold);
Outcome Unchoose(TrainEntry& row, Totals& totals);

Outcome ChooseTraining(TrainProfEntry& row, uint64_t& total, uint64_t gold);
Outcome UnchooseTraining(TrainProfEntry& row, uint64_t& total);
// The refusal text of a double-click learning, 0 when the training may be learned.
int LearnRefusal(const TrainProfEntry& row);

// The row's tooltip in the profession trainer: "<profession> --> <name> : <before> <value> <after>",
// cut to fit a 1024-byte line.
std::string TrainingTooltip(const std::string& profession, const std::string& name, const std::string& before,
                            uint16_t value, const std::string& after);
}  // namespace train
