#include "Interface/character/V3_TrainProfDlg.h"

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/character/TrainerRows.h"
#include "Interface/character/V3_TrainDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "sprites/FontManager.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"

using namespace trainrows;

namespace {
tabbed::HotkeyGate g_trainProfNoHotkey;

uint32_t RowColour(uint8_t state) { return state == 0 ? kRefusedColour : state == 1 ? windowcolour::kValue : 0x00FF00; }
}  // namespace

V3_TrainProfDlg& V3_TrainProfDlg::GetInstance() {
    static V3_TrainProfDlg window;
    return window;
}

V3_TrainProfDlg::V3_TrainProfDlg()
    : CharacterFrame({"V3_TrailProfBack", "V3_TrailProfBackMask", "V3_ProfessionIcon", kNoTab, 1071},
                     g_trainProfNoHotkey),
      learnButton_(&tButtonEvent_, LocalizedTextTable::Get(921), windowcolour::kTitle),
      trainerList_(&itemListEvent_, 1080, 915, 916) {
    EventVisitor::SetOwner(&tButtonEvent_, this);
    EventVisitor::SetOwner(&itemListEvent_, this);
    SetTooltipTextId(297);
    tabbed::SetButtonSprites(learnButton_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    learnButton_.SetHelpTextId(342);
    iconColumn_.SetSprites("V3_TrainProfIcons", false, "");
    SetCaption(label1213_, 1213);

    AddChild(&background_);
    AddChild(&iconColumn_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&learnButton_);
    trainerList_.AddTo(*this);
    AddChild(&label1213_);
    AddChild(&goldLeftText_);
    for (StaticTextUI& t : valueTexts_) AddChild(&t);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
}

V3_TrainProfDlg::~V3_TrainProfDlg() = default;

void V3_TrainProfDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    iconColumn_.SetRect(at(460, 94, 491, 302));
    learnButton_.SetButtonRect(at(468, 366, 560, 390));
    trainerList_.Place(x, y);
    label1213_.SetRect(at(461, 316, 565, 333));
    goldLeftText_.SetRect(at(461, 336, 565, 353));
    for (int k = 0; k < 6; ++k) valueTexts_[size_t(k)].SetRect(at(491, 98 + 35 * k, 565, 123 + 35 * k));
}

void V3_TrainProfDlg::SetProfessions(const std::array<uint16_t, 6>& values, uint32_t gold,
                                     const std::vector<TrainProfEntry>& entries) {
    CriticalSectionLock hold(InterfaceUiLock());
    values_ = values;
    gold_ = gold;
    if (entries.empty()) return;
    List().Clear();
    for (const TrainProfEntry& e : entries) {
        auto* first = new ProfItemUI;
        first->entry = e;
        first->entry.selected = 0;
        ShowIcon(*first, ProfessionIcons().Get(e.kind));
        first->SetTooltipLabel(FontManager::Get().NewLabelFont0(
            train::TrainingTooltip(LocalizedTextTable::Get(1072 + e.kind), e.name, LocalizedTextTable::Get(1078),
                                   e.value, LocalizedTextTable::Get(1079))));
        trainerList_.AddRow(first, e.name, std::to_string(e.cost), "0", RowColour(e.state));
    }
    for (size_t k = 0; k < 6; ++k) SetValue(valueTexts_[k], std::to_string(values_[k]));
    SetValue(goldLeftText_, std::to_string(gold_));
    total_ = 0;
    Toggle();
}

V3_TrainProfDlg::ProfItemUI* V3_TrainProfDlg::Row(int32_t row) {
    return dynamic_cast<ProfItemUI*>(List().GetCell(0, row));
}

void V3_TrainProfDlg::SpinClick(int32_t row, bool up) {
    ProfItemUI* item = Row(row);
    if (!item) return;
    TrainProfEntry& e = item->entry;
    const train::Outcome o = up ? train::ChooseTraining(e, total_, gold_) : train::UnchooseTraining(e, total_);
    if (o.text) Notice(o.text);
    if (o.changed) {
        if (auto* cell = dynamic_cast<StaticTextUI*>(List().GetCell(3, row))) SetValue(*cell, e.selected ? "1" : "0");
        SetValue(goldLeftText_, std::to_string(gold_ - total_));
    }
    PlayTrainerSound(o.sound);
}

void V3_TrainProfDlg::Send(const std::vector<uint16_t>& ids) {
    const ConversationPartnerRecord npc = ConversationPartner::Get();
    VRKPacket p;
    p.Put16(kRequest).Put16(uint32_t(npc.x)).Put16(uint32_t(npc.y)).Put32(npc.objectId).Put16(uint32_t(ids.size()));
    for (uint16_t id : ids) p.Put16(id);
    Comm::Get().SendPacket(p);
}

void V3_TrainProfDlg::Learn() {
    std::vector<uint16_t> ids;
    const int32_t count = List().RowCount();
    for (int32_t i = 0; i < count; ++i)
        if (const ProfItemUI* item = Row(i); item && (count == 1 || item->entry.selected))
            ids.push_back(item->entry.id);
    if (!ids.empty()) Send(ids);
    Hide();
}

void V3_TrainProfDlg::LearnOne(int32_t row) {
    const ProfItemUI* item = Row(row);
    if (!item) return;
    if (const int refusal = train::LearnRefusal(item->entry)) {
        Notice(refusal);
        return;
    }
    Send({item->entry.id});
    Hide();
}

void V3_TrainProfDlg::TButtonEvent::LeftClicked() { static_cast<V3_TrainProfDlg*>(GetOwner())->Learn(); }

void V3_TrainProfDlg::ItemListEvent::LeftClicked() {
    auto* w = static_cast<V3_TrainProfDlg*>(GetOwner());
    if (const auto click = ClickedSpinner(w->List())) w->SpinClick(click->row, click->up);
}

void V3_TrainProfDlg::ItemListEvent::LeftDoubleClicked() {
    auto* w = static_cast<V3_TrainProfDlg*>(GetOwner());
    ListUI& list = w->List();
    if (list.GetClickedColumn() == 4 || !list.GetClickedItem()) return;
    w->LearnOne(list.GetClickedRow());
}
