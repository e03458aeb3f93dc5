#include "Interface/character/TrainerRules.h"

#include <cstdio>
#include <vector>

namespace train {

uint16_t SpinStep::Next(int32_t repeat) {
    if (repeat == 0) {
        step_ = 1;
        counter_ = 0;
    } else if (++counter_ > 10) {
        counter_ = 0;
        step_ = step_ * 2 > 100 ? 100 : uint16_t(step_ * 2);
    }
    return step_;
}

Outcome RaisePoints(TrainEntry& row, Totals& totals, int64_t gold, SpinStep& spin, int32_t repeat) {
    uint32_t step = spin.Next(repeat);
    if (uint32_t(row.current) + step >= row.maximum) step = row.maximum > row.current ? row.maximum - row.current : 0;
    if (totals.points < step) step = totals.points;
    spin.Store(uint16_t(step));
    const bool possible =
        row.enabled && step >= 1 && uint32_t(row.current) + step <= row.maximum && totals.points >= step;
    if (!possible) {
        Outcome o{false, 0, Sound::Refuse};
        if (!row.enabled)
            o.text = kTextPointDisabled;
        else if (row.current >= row.maximum)
            o.text = kTextMaximum;
        else if (totals.points == 0)
            o.text = kTextPoints;
        return o;
    }
    if (totals.total + int64_t(row.cost) * step > gold) {
        // Only a single unit out of reach says so; a step too large for the gold passes in silence.
        if (totals.total + int64_t(row.cost) > gold) return {false, kTextGold, Sound::None};
        return {};
    }
    row.current = uint16_t(row.current + step);
    totals.total += int64_t(row.cost) * step;
    totals.points = uint16_t(totals.points - step);
    return {true, 0, Sound::Accept};
}

Outcome LowerPoints(TrainEntry& row, Totals& totals) {
    if (row.current <= row.base) return {false, 0, Sound::Refuse};
    totals.total -= row.cost;
    row.current = uint16_t(row.current - 1);
    totals.points = uint16_t(totals.points + 1);
    return {true, 0, Sound::Accept};
}

Outcome Choose(TrainEntry& row, Totals& totals, int64_t gold) {
    if (row.selected) return {};
    if (row.pointCost > totals.points) return {false, kTextPoints, Sound::Refuse};
    if (totals.total + int64_t(row.cost) <= gold && row.enabled) {
        row.selected = true;
        totals.total += row.cost;
        totals.points = uint16_t(totals.points - row.pointCost);
        return {true, 0, Sound::Accept};
    }
    return {false, row.enabled ? kTextGold : kTextChoiceDisabled, Sound::Refuse};
}

Outcome Unchoose(TrainEntry& row, Totals& totals) {
    if (!row.selected) return {false, 0, Sound::Refuse};
    totals.total -= row.cost;
    totals.points = uint16_t(totals.points + row.pointCost);
    row.selected = false;
    return {true, 0, Sound::Accept};
}

Outcome ChooseTraining(TrainProfEntry& row, uint64_t& total, uint64_t gold) {
    if (row.selected) return {};
    if (row.cost > gold) return {false, kTextGold, Sound::Refuse};
    if (total + row.cost <= gold && row.state == 1) {
        row.selected = 1;
        total += row.cost;
        return {true, 0, Sound::Accept};
    }
    Outcome o{false, 0, Sound::Refuse};
    if (row.state == 0)
        o.text = kTextProfRefused;
    else if (row.state == 2)
        o.text = kTextProfKnown;
    else if (total + row.cost > gold)
        o.text = kTextGold;
    return o;
}

Outcome UnchooseTraining(TrainProfEntry& row, uint64_t& total) {
    if (!row.selected) return {false, 0, Sound::Refuse};
    total -= row.cost;
    row.selected = 0;
    return {true, 0, Sound::Accept};
}

int LearnRefusal(const TrainProfEntry& row) {
    if (row.state == 0) return kTextProfRefused;
    if (row.state == 2) return kTextProfKnown;
    return 0;
}

std::string TrainingTooltip(const std::string& profession, const std::string& name, const std::string& before,
                            uint16_t value, const std::string& after) {
    std::vector<char> line(1024);
    std::snprintf(line.data(), line.size(), "%s --> %s : %s %hu %s", profession.c_str(), name.c_str(), before.c_str(),
                  value, after.c_str());
    return std::string(line.data());
}
}  // namespace train
