// The profession trainer window: a trainer NPC sells trainings of the six professions (message
// 204). The player chooses rows within the gold and learns them with the Learn button (request
// 204 to the NPC), or learns one row at once with a double click. Beside the list: the gold left
// and the six per-profession values.
//
// Locks: SetProfessions and Toggle take the UI lock; the events and Draw run inside the UI root's
// handling, which holds it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/character/TrainerRows.h"
#include "Interface/character/TrainerRules.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_TrainProfDlg : public CharacterFrame {
public:
    static constexpr uint16_t kRequest = 204;

    class ProfItemUI : public GraphUI {
    public:
        TrainProfEntry entry;
    };

    static V3_TrainProfDlg& GetInstance();
    ~V3_TrainProfDlg() override;

    // Message 204: the values and the gold are kept; a non-empty list replaces the rows (none
    // chosen, total 0) and toggles the window.
    void SetProfessions(const std::array<uint16_t, 6>& values, uint32_t gold,
                        const std::vector<TrainProfEntry>& entries);

    // An arrow click on a row (up chooses, down unchooses).
    void SpinClick(int32_t row, bool up);
    // The Learn button: the single row whatever its state, else the chosen rows; always hides.
    void Learn();
    // A double click: learns the row at once unless its state refuses it.
    void LearnOne(int32_t row);

    ProfItemUI* Row(int32_t row);
    ListUI& List() { return trainerList_.List(); }
    StaticTextUI& GoldLeftText() { return goldLeftText_; }
    StaticTextUI& ValueText(int k) { return valueTexts_[size_t(k)]; }
    uint64_t Total() const { return total_; }
    uint64_t Gold() const { return gold_; }

private:
    V3_TrainProfDlg();

    class TButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ItemListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        void LeftDoubleClicked() override;
    };

    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override { return {&learnButton_}; }
    void Send(const std::vector<uint16_t>& ids);

    std::array<uint16_t, 6> values_{};
    uint64_t gold_ = 0;
    uint64_t total_ = 0;
    ButtonUi learnButton_;
    GraphUI iconColumn_;
    trainrows::TrainerList trainerList_;
    StaticTextUI label1213_, goldLeftText_;
    std::array<StaticTextUI, 6> valueTexts_;
    TButtonEvent tButtonEvent_;
    ItemListEvent itemListEvent_;
};
