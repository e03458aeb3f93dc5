// The quest book: three pages that take turns at the shared position of the large windows. The
// list page shows the quest list and the text of the clicked quest, the detail page the quest
// list and the steps of the clicked quest, the third page a plain list of names and levels. Each
// page's content arrives whole from the server (182, 184, 185); the page buttons ask for a page
// and the answer opens it in front, where the exclusive rule hides the page that asked.
//
// Locks: the setters change only the page's data, under its list lock (the delivery thread calls
// them); the rows, the labels and the list controls change in the draw, under the UI lock, which
// comes before the list lock. Toggle takes the UI lock on its opening path.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/ServerListWindow.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class TextFont;

struct QuestListRecord {
    uint16_t id = 0;
    uint32_t colour = 0;  // 0: coloured by level
    uint16_t level = 0;
    uint8_t value = 0;
    std::string name;
    std::string text;  // filled by message 183, on the shown copy only
};
struct QuestDetailRecord {
    uint16_t id = 0;
    uint32_t colour = 0;
    uint16_t level = 0;
    uint8_t currentStep = 0;  // counted from 1
    std::string name;
    std::vector<std::string> steps;
};
struct QuestPage3Record {
    uint16_t id = 0;
    uint16_t level = 0;
    std::string name;
};

// Level, then name in byte order.
template <typename Record>
bool CompareQuests(const Record& a, const Record& b) {
    if (a.level != b.level) return a.level < b.level;
    return a.name < b.name;
}

// The frame, the controls and the row drawing that the three pages share.
class QuestBookPage : public CharacterFrame {
public:
    static constexpr int kDrawnRows = 11;
    static constexpr uint16_t kListRequest = 182, kTextRequest = 183, kDetailRequest = 184, kThirdRequest = 185;
    static constexpr size_t kRowTextBytes = 1023;

    // The row colour: the record's colour when not 0, else by the quest level against the
    // player's level (grey, green, orange-yellow, red).
    static uint32_t GetLevelColor(uint32_t colour, uint16_t questLevel, int32_t playerLevel);
    // The "Verdana" 6 x 15 game font of the rows (none: rows not drawn).
    static void SetRowFont(TextFont* font);
    // Request of page button i (0, 1, 2); none for the page's own button.
    static uint16_t PageRequest(int button) {
        return button == 0 ? kListRequest : button == 1 ? kDetailRequest : kThirdRequest;
    }

    ListUI& QuestList() { return list_; }
    ButtonUi& PageButton(int i) { return *pageButtons_[size_t(i)]; }
    StaticTextUI& CountLabel() { return countLabel_; }
    int PageIndex() const { return page_; }

protected:
    QuestBookPage(int page, const char* skin);
    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override;
    void AddFrontChildren();  // background, icon, close button, page buttons
    void AddListChildren();   // quest list, list title, count label
    void SetCount(size_t count, int text);
    // Draws the name and the level text of the eleven rows from the scroll position.
    struct DrawnRow {
        std::string name;
        uint16_t level;
        uint32_t colour;
    };
    void DrawRows(const std::vector<DrawnRow>& rows);
    // The rows from the scroll position, at most eleven.
    template <typename Record, typename Colour>
    std::vector<DrawnRow> VisibleRows(const std::vector<Record>& shown, Colour colour) {
        std::vector<DrawnRow> out;
        for (int k = 0; k < kDrawnRows; ++k) {
            const size_t r = size_t(list_.GetPosition()) + size_t(k);
            if (r >= shown.size()) break;
            out.push_back({shown[r].name, shown[r].level, colour(shown[r])});
        }
        return out;
    }

    ListUI list_;
    GraphUI marker_, up_, down_;
    StaticTextUI listTitle_, countLabel_;

private:
    class PageButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        int button = 0;
    };
    class ListEvent : public EventVisitor {
        void LeftClicked() override;
    };

protected:
    virtual void QuestClicked() {}

private:
    int page_;
    std::array<PageButtonEvent, 3> pageEvents_;
    std::array<std::unique_ptr<ButtonUi>, 3> pageButtons_;
    ListEvent listEvent_;
};

class V3_QuestBookP1 : public QuestBookPage {
public:
    using StrListTmp = ServerListRow;
    static V3_QuestBookP1& GetInstance();

    // The delivery thread's setters.
    void SetQuests(std::vector<QuestListRecord> quests);
    void SetQuestText(uint16_t id, const std::string& text);
    void MarkDirty() { data_.MarkDirty(); }

    void Draw(const DrawParams* params) override;
    // Asks for the clicked quest's text while it is empty, at every click (a drag's repeats too).
    void QuestClicked() override;

    ServerFilledList<QuestListRecord>& Data() { return data_; }
    StaticTextUI& QuestName() { return questName_; }
    StaticTextUI& QuestText() { return questText_; }

private:
    V3_QuestBookP1();
    void PreDraw() override;
    void PlaceControls(int32_t x, int32_t y) override;

    ServerFilledList<QuestListRecord> data_;
    StaticTextUI questName_, questText_;
};

class V3_QuestBookP2 : public QuestBookPage {
public:
    using StrListTmp = ServerListRow;
    static constexpr int kStepLabels = 4;
    static constexpr uint32_t kCurrentStepColour = 0x1EA832, kLaterStepColour = windowcolour::kValue,
                              kEarlierStepColour = windowcolour::kTitle;
    static V3_QuestBookP2& GetInstance();

    void SetQuests(std::vector<QuestDetailRecord> quests);
    void MarkDirty() { data_.MarkDirty(); }
    void Draw(const DrawParams* params) override;
    void QuestClicked() override;
    // The colour of step s (from 0) of a quest at current step c (from 1).
    static uint32_t StepColor(size_t s, uint8_t current);

    ServerFilledList<QuestDetailRecord>& Data() { return data_; }
    ListUI& StepList() { return steps_; }
    StaticTextUI& StepLabel(int n) { return stepLabels_[size_t(n)]; }
    int32_t ShownIndex() const { return shownIndex_; }

private:
    V3_QuestBookP2();
    void PreDraw() override;
    void PlaceControls(int32_t x, int32_t y) override;
    void RebuildStepList();

    class NothingEvent : public EventVisitor {};
    ServerFilledList<QuestDetailRecord> data_;
    NothingEvent stepEvent_;
    ListUI steps_;
    GraphUI stepMarker_, stepUp_, stepDown_;
    std::array<StaticTextUI, kStepLabels> stepLabels_;
    int32_t selectedIndex_ = -1, shownIndex_ = -1;
    bool selectionChanged_ = false;
};

class V3_QuestBookP3 : public QuestBookPage {
public:
    using StrListTmp = ServerListRow;
    static constexpr uint32_t kRowColour = windowcolour::kValue;
    static V3_QuestBookP3& GetInstance();

    void SetEntries(std::vector<QuestPage3Record> entries);
    void MarkDirty() { data_.MarkDirty(); }
    void Draw(const DrawParams* params) override;

    ServerFilledList<QuestPage3Record>& Data() { return data_; }

private:
    V3_QuestBookP3();
    void PreDraw() override;

    ServerFilledList<QuestPage3Record> data_;
};

// The main bar's quest book button: hides the first open page (list, detail, third) and answers
// true; false when none is open (the bar then asks for the detail page).
bool HideOpenQuestPage();
