#include "Interface/character/QuestBookPages.h"

#include <atomic>
#include <cstdio>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"
#include "Interface/windowkit/WindowColours.h"

namespace {

constexpr int kQuestBookPagesTitleText = 799, kListTitleText = 797, kQuestBookPagesWindowHelp = 755, kLevelText = 1210;
constexpr int kPageButtonText = 800;
constexpr int kListCountText = 798, kDetailCountText = 805, kThirdCountText = 806;
constexpr int32_t kQuestWrap = 220, kStepWrap = 232;

std::atomic<TextFont*> g_questBookPagesRowFont{nullptr};
// The quest book has no hotkey; the frame wants a gate all the same.
tabbed::HotkeyGate g_questBookPagesNoHotkey;

void SendBare(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Comm::Get().SendPacket(p);
}

void QuestBookPagesSetLabel(StaticTextUI& label, const std::string& text, uint32_t colour, int32_t wrap) {
    label.SetText(text, colour, wrap, 0, false, 0, false);
}

int32_t PlayerLevelNow() { return int32_t(VRKPlayer::Get(VRKPlayer::Instance().m_level)); }

}  // namespace

// ---- shared ----

uint32_t QuestBookPage::GetLevelColor(uint32_t colour, uint16_t questLevel, int32_t playerLevel) {
    if (colour != 0) return colour;
    const int32_t q = questLevel, l = playerLevel;
    const int32_t low = l - l / 5 - 1, mid = l + l / 10 + 1, high = l + l / 5 + 1;
    if (q < low) return 0xC0C0C0;
    if (q < mid) return 0x00FF00;
    if (q <= high) return 0x00DCFF;
    return 0x0000FF;
}

void QuestBookPage::SetRowFont(TextFont* font) { g_questBookPagesRowFont.store(font); }

QuestBookPage::QuestBookPage(int page, const char* skin)
    : CharacterFrame({skin, "V3_QuestBookMask", "V3_StatIcon", kNoTab, kQuestBookPagesTitleText},
                     g_questBookPagesNoHotkey),
      list_(&listEvent_),
      page_(page) {
    EventVisitor::SetOwner(&listEvent_, this);
    for (int i = 0; i < 3; ++i) {
        pageEvents_[size_t(i)].button = i;
        EventVisitor::SetOwner(&pageEvents_[size_t(i)], this);
        pageButtons_[size_t(i)] = std::make_unique<ButtonUi>(
            &pageEvents_[size_t(i)], LocalizedTextTable::Get(kPageButtonText + i), windowcolour::kTitle);
    }
    list_.SetColumns(1, 20, UIRect(0, 0, 2, 1));
    list_.SetColumnWidth(0, 234);
    marker_.SetSprites("V3_QuestBookSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 236, 20));
    marker_.Unhide(false);
    list_.SetSelectionMarker(&marker_, 0, 0);
    const int32_t screen = Global::GetInstance().GetViewWidth();
    QuestBookPagesSetLabel(listTitle_, LocalizedTextTable::Get(kListTitleText), windowcolour::kTitle, screen);
    SetTooltipTextId(kQuestBookPagesWindowHelp);
}

void QuestBookPage::AddFrontChildren() {
    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& b : pageButtons_) AddChild(b.get());
}

void QuestBookPage::AddListChildren() {
    AddChild(&list_);
    AddChild(&listTitle_);
    AddChild(&countLabel_);
}

void QuestBookPage::PlaceControls(int32_t x, int32_t y) {
    for (int i = 0; i < 3; ++i)
        pageButtons_[size_t(i)]->SetButtonRect(UIRect(x + 33 + 103 * i, y + 63, x + 134 + 103 * i, y + 84));
    list_.SetLayout(x, y, 20, 42, 130, 299, 359, &up_, &down_);
    listTitle_.SetRect(UIRect(x + 44, y + 105, x + 275, y + 120));
    countLabel_.SetRect(UIRect(x + 44, y + 369, x + 275, y + 384));
}

std::vector<ButtonUi*> QuestBookPage::CaptionedButtons() {
    std::vector<ButtonUi*> out;
    for (auto& b : pageButtons_) out.push_back(b.get());
    return out;
}

void QuestBookPage::SetCount(size_t count, int text) {
    char buffer[kRowTextBytes + 1];
    std::snprintf(buffer, sizeof buffer, "%d %s", int(count), LocalizedTextTable::Get(text).c_str());
    QuestBookPagesSetLabel(countLabel_, buffer, windowcolour::kTitle, Global::GetInstance().GetViewWidth());
}

void QuestBookPage::DrawRows(const std::vector<DrawnRow>& rows) {
    TextFont* font = g_questBookPagesRowFont.load();
    if (!font || rows.empty()) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    const UIRect r = GetRect();
    const std::string levelText = LocalizedTextTable::Get(kLevelText);
    char buffer[kRowTextBytes + 1];
    for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t y = r.top + 132 + 21 * int32_t(k);
        std::snprintf(buffer, sizeof buffer, "%s", rows[k].name.c_str());
        font->DrawColorText(dc.Get(), r.left + 44, y, rows[k].colour, 0, buffer, 0);
        std::snprintf(buffer, sizeof buffer, "%s %hu", levelText.c_str(), rows[k].level);
        font->DrawColorText(dc.Get(), r.left + 232, y, rows[k].colour, 0, buffer, 0);
    }
}

void QuestBookPage::PageButtonEvent::LeftClicked() {
    auto* page = static_cast<QuestBookPage*>(GetOwner());
    if (button != page->PageIndex()) SendBare(PageRequest(button));
}

void QuestBookPage::ListEvent::LeftClicked() { static_cast<QuestBookPage*>(GetOwner())->QuestClicked(); }

// ---- list page ----

V3_QuestBookP1& V3_QuestBookP1::GetInstance() {
    static V3_QuestBookP1 page;
    return page;
}

V3_QuestBookP1::V3_QuestBookP1() : QuestBookPage(0, "V3_QuestBookP1") {
    questText_.centred = false;
    AddFrontChildren();
    AddListChildren();
    AddChild(&questName_);
    AddChild(&questText_);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
}

void V3_QuestBookP1::PlaceControls(int32_t x, int32_t y) {
    QuestBookPage::PlaceControls(x, y);
    questName_.SetRect(UIRect(x + 311, y + 106, x + 561, y + 122));
    questText_.SetRect(UIRect(x + 311, y + 133, x + 561, y + 383));
}

void V3_QuestBookP1::SetQuests(std::vector<QuestListRecord> quests) { data_.Fill(std::move(quests)); }

void V3_QuestBookP1::SetQuestText(uint16_t id, const std::string& text) {
    CriticalSectionLock hold(data_.Lock());
    for (QuestListRecord& r : data_.Shown())
        if (r.id == id) {
            r.text = text;
            return;
        }
}

void V3_QuestBookP1::QuestClicked() {
    // No pending state: every click on a quest without its text asks again, the repeats that a
    // drag over the list fires among them.
    CriticalSectionLock hold(data_.Lock());
    const int32_t r = list_.GetClickedRow();
    const QuestListRecord* record = data_.ShownAt(r);
    if (record && record->text.empty()) {
        VRKPacket p;
        p.Put16(kTextRequest).Put16(record->id);
        Comm::Get().SendPacket(p);
    }
}

void V3_QuestBookP1::PreDraw() {
    if (!data_.RebuildIfDirty(list_, CompareQuests<QuestListRecord>)) return;
    // A new list forgets the chosen quest's name and text.
    QuestBookPagesSetLabel(questName_, "", windowcolour::kTitle, kQuestWrap);
    QuestBookPagesSetLabel(questText_, "", windowcolour::kTitle, kQuestWrap);
    CriticalSectionLock hold(data_.Lock());
    SetCount(data_.Shown().size(), kListCountText);
}

void V3_QuestBookP1::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    CharacterFrame::Draw(params);
    CriticalSectionLock hold(data_.Lock());
    const int32_t level = PlayerLevelNow();
    auto colour = [level](const QuestListRecord& q) { return GetLevelColor(q.colour, q.level, level); };
    DrawRows(VisibleRows(data_.Shown(), colour));
    if (const QuestListRecord* chosen = data_.ShownAt(list_.GetClickedRow())) {
        QuestBookPagesSetLabel(questName_, chosen->name, colour(*chosen), kQuestWrap);
        QuestBookPagesSetLabel(questText_, chosen->text, windowcolour::kTitle, kQuestWrap);
        questName_.Draw(params);
        questText_.Draw(params);
    }
}

// ---- detail page ----

V3_QuestBookP2& V3_QuestBookP2::GetInstance() {
    static V3_QuestBookP2 page;
    return page;
}

V3_QuestBookP2::V3_QuestBookP2() : QuestBookPage(1, "V3_QuestBookP2"), steps_(&stepEvent_) {
    steps_.SetColumns(1, 70, UIRect(0, 0, 2, 1));
    steps_.SetColumnWidth(0, 232);
    stepMarker_.SetSprites("V3_QuestBookP2Select", false, "");
    stepMarker_.SetRect(UIRect(0, 0, 234, 70));
    stepMarker_.Unhide(false);
    steps_.SetSelectionMarker(&stepMarker_, 0, 0);
    for (StaticTextUI& l : stepLabels_) {
        l.centred = false;
        QuestBookPagesSetLabel(l, "", windowcolour::kTitle, kStepWrap);
    }
    AddFrontChildren();
    for (StaticTextUI& l : stepLabels_) AddChild(&l);
    AddChild(&list_);
    AddChild(&steps_);
    AddChild(&listTitle_);
    AddChild(&countLabel_);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
}

void V3_QuestBookP2::PlaceControls(int32_t x, int32_t y) {
    QuestBookPage::PlaceControls(x, y);
    steps_.SetLayout(x, y, 20, 308, 103, 561, 385, &stepUp_, &stepDown_);
    for (int n = 0; n < kStepLabels; ++n)
        stepLabels_[size_t(n)].SetRect(UIRect(x + 310, y + 105 + 71 * n, x + 538, y + 170 + 71 * n));
}

void V3_QuestBookP2::SetQuests(std::vector<QuestDetailRecord> quests) {
    CriticalSectionLock hold(data_.Lock());
    data_.Fill(std::move(quests));
    selectedIndex_ = -1;
}

void V3_QuestBookP2::QuestClicked() {
    CriticalSectionLock hold(data_.Lock());
    selectionChanged_ = true;
    const int32_t r = list_.GetClickedRow();
    if (r >= 0 && !data_.Shown().empty()) selectedIndex_ = r;
}

uint32_t V3_QuestBookP2::StepColor(size_t s, uint8_t current) {
    const size_t number = s + 1;
    if (number == current) return kCurrentStepColour;
    return number > current ? kLaterStepColour : kEarlierStepColour;
}

void V3_QuestBookP2::RebuildStepList() {
    steps_.ForgetClick();
    steps_.Clear();
    const QuestDetailRecord* shown = data_.ShownAt(shownIndex_);
    if (!shown) {
        shownIndex_ = -1;
        return;
    }
    for (size_t s = 0; s < shown->steps.size(); ++s) {
        steps_.AddRow(false);
        steps_.SetLastRowCell(0, new StrListTmp);
    }
    steps_.SetPosition(0);
}

void V3_QuestBookP2::PreDraw() {
    CriticalSectionLock hold(data_.Lock());
    if (data_.RebuildIfDirty(list_, CompareQuests<QuestDetailRecord>)) {
        selectedIndex_ = -1;
        selectionChanged_ = true;
        SetCount(data_.Shown().size(), kDetailCountText);
    }
    if (selectionChanged_) {
        shownIndex_ = selectedIndex_;
        RebuildStepList();
        selectionChanged_ = false;
    }
}

void V3_QuestBookP2::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    CharacterFrame::Draw(params);
    CriticalSectionLock hold(data_.Lock());
    const int32_t level = PlayerLevelNow();
    auto colour = [level](const QuestDetailRecord& q) { return GetLevelColor(q.colour, q.level, level); };
    DrawRows(VisibleRows(data_.Shown(), colour));
    // Each label is set once a frame to what it shows, so a steady page renders no text again.
    const QuestDetailRecord* shown = data_.ShownAt(shownIndex_);
    for (int n = 0; n < kStepLabels; ++n) {
        const size_t s = size_t(steps_.GetPosition()) + size_t(n);
        if (shown && s < shown->steps.size())
            QuestBookPagesSetLabel(stepLabels_[size_t(n)], shown->steps[s], StepColor(s, shown->currentStep),
                                   kStepWrap);
        else
            QuestBookPagesSetLabel(stepLabels_[size_t(n)], "", windowcolour::kTitle, kStepWrap);
        stepLabels_[size_t(n)].Draw(params);
    }
}

// ---- third page ----

V3_QuestBookP3& V3_QuestBookP3::GetInstance() {
    static V3_QuestBookP3 page;
    return page;
}

V3_QuestBookP3::V3_QuestBookP3() : QuestBookPage(2, "V3_QuestBookP3") {
    AddFrontChildren();
    AddListChildren();
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
}

void V3_QuestBookP3::SetEntries(std::vector<QuestPage3Record> entries) { data_.Fill(std::move(entries)); }

void V3_QuestBookP3::PreDraw() {
    if (!data_.RebuildIfDirty(list_, CompareQuests<QuestPage3Record>)) return;
    CriticalSectionLock hold(data_.Lock());
    SetCount(data_.Shown().size(), kThirdCountText);
}

void V3_QuestBookP3::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    CharacterFrame::Draw(params);
    CriticalSectionLock hold(data_.Lock());
    DrawRows(VisibleRows(data_.Shown(), [](const QuestPage3Record&) { return kRowColour; }));
}

// ---- main bar ----

bool HideOpenQuestPage() {
    for (QuestBookPage* page : {static_cast<QuestBookPage*>(&V3_QuestBookP1::GetInstance()),
                                static_cast<QuestBookPage*>(&V3_QuestBookP2::GetInstance()),
                                static_cast<QuestBookPage*>(&V3_QuestBookP3::GetInstance())})
        if (page->IsVisible()) {
            page->Hide();
            return true;
        }
    return false;
}
