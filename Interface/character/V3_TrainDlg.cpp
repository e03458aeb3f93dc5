#include "Interface/character/V3_TrainDlg.h"

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/character/TrainerRows.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "sprites/FontManager.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

using namespace trainrows;

namespace {
tabbed::HotkeyGate g_trainNoHotkey;
std::function<void(train::Sound)> g_trainSoundSink;
WindowSound g_trainQuantitySound{"Quantity Buttons"};
train::SpinStep g_spin;

int64_t PlayerGold() { return VRKPlayer::Get(VRKPlayer::Instance().m_gold); }

VRKPacket AddressedRequest(uint16_t id, size_t count) {
    const ConversationPartnerRecord npc = ConversationPartner::Get();
    VRKPacket p;
    p.Put16(id).Put16(uint32_t(npc.x)).Put16(uint32_t(npc.y)).Put32(npc.objectId).Put16(uint32_t(count));
    return p;
}
}  // namespace

void PlayTrainerSound(train::Sound sound) {
    if (sound == train::Sound::None) return;
    if (g_trainSoundSink) {
        g_trainSoundSink(sound);
        return;
    }
    if (sound == train::Sound::Accept)
        g_trainQuantitySound.Play(1);
    else
        PlayRefusalSound();
}

void V3_TrainDlg::SetSoundSink(std::function<void(train::Sound)> sink) { g_trainSoundSink = std::move(sink); }

V3_TrainDlg& V3_TrainDlg::GetInstance() {
    static V3_TrainDlg window;
    return window;
}

V3_TrainDlg::V3_TrainDlg()
    : CharacterFrame({"V3_TrainBack", "V3_TrainBackMask", "V3_TrainIcon", kNoTab, 924}, g_trainNoHotkey),
      trainButton_(&tButtonEvent_, LocalizedTextTable::Get(924), windowcolour::kTitle),
      learnButton_(&tButtonEvent_, LocalizedTextTable::Get(921), windowcolour::kTitle),
      trainerList_(&itemListEvent_, 922, 915, 923) {
    EventVisitor::SetOwner(&tButtonEvent_, this);
    EventVisitor::SetOwner(&itemListEvent_, this);
    SetTooltipTextId(297);
    for (ButtonUi* b : {&trainButton_, &learnButton_}) {
        tabbed::SetButtonSprites(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
        b->SetHelpTextId(342);
        b->Hide();
    }
    const std::pair<StaticTextUI*, int> captions[] = {
        {&label867_, 867}, {&label917_, 917}, {&label918_, 918}, {&label919_, 919}, {&label957_, 957}};
    for (const auto& [t, id] : captions) SetCaption(*t, id);
    label918_.SetTooltipTextId(333);
    totalText_.SetTooltipTextId(334);
    label917_.SetTooltipTextId(334);
    goldText_.SetTooltipTextId(333);
    label919_.SetTooltipTextId(335);
    goldLeftText_.SetTooltipTextId(335);
    label957_.SetTooltipTextId(341);
    pointsText_.SetTooltipTextId(341);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&trainButton_);
    AddChild(&learnButton_);
    trainerList_.AddTo(*this);
    for (GameUi* c : std::initializer_list<GameUi*>{&label867_, &label917_, &label918_, &label919_, &label957_,
                                                    &totalText_, &goldText_, &goldLeftText_, &pointsText_})
        AddChild(c);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
}

V3_TrainDlg::~V3_TrainDlg() = default;

std::string V3_TrainDlg::TitleText() const { return LocalizedTextTable::Get(mode_ == TRAIN_MODE_CHOICE ? 921 : 924); }

void V3_TrainDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    trainButton_.SetButtonRect(at(468, 366, 560, 390));
    learnButton_.SetButtonRect(at(468, 366, 560, 390));
    trainerList_.Place(x, y);
    label867_.SetRect(at(461, 105, 565, 122));
    label918_.SetRect(at(461, 135, 565, 152));
    totalText_.SetRect(at(461, 155, 565, 172));
    label917_.SetRect(at(461, 185, 565, 202));
    goldText_.SetRect(at(461, 205, 565, 222));
    label919_.SetRect(at(461, 235, 565, 252));
    goldLeftText_.SetRect(at(461, 255, 565, 272));
    label957_.SetRect(at(461, 294, 565, 311));
    pointsText_.SetRect(at(461, 314, 565, 331));
}

void V3_TrainDlg::SetSkillPointList(uint16_t points, const std::vector<TrainEntry>& entries) {
    Fill(TRAIN_MODE_POINTS, points, entries);
}

void V3_TrainDlg::SetSkillChoiceList(uint16_t points, const std::vector<TrainEntry>& entries) {
    Fill(TRAIN_MODE_CHOICE, points, entries);
}

void V3_TrainDlg::Fill(int mode, uint16_t points, const std::vector<TrainEntry>& entries) {
    CriticalSectionLock hold(InterfaceUiLock());
    totals_.points = points;
    if (entries.empty()) return;
    List().Clear();
    for (const TrainEntry& e : entries) {
        const uint32_t colour = e.enabled ? windowcolour::kValue : kRefusedColour;
        auto* first = new SellItemUI;
        first->entry = e;
        std::string tooltip = e.name;
        if (mode == TRAIN_MODE_POINTS) {
            ShowIcon(*first, TrainerSkillIcons().Get(e.id));
        } else {
            ShowIcon(*first, e.id < 10000 ? TrainerSkillIcons().Get(e.iconId) : SpellIcons().Get(e.iconId));
            tooltip += "; " + e.detail;
        }
        first->SetTooltipLabel(FontManager::Get().NewLabelFont0(tooltip));
        trainerList_.AddRow(first, e.name, std::to_string(e.cost),
                            mode == TRAIN_MODE_POINTS ? std::to_string(e.current) : "0", colour);
    }
    totals_.total = 0;
    WriteTotals();
    SetValue(goldText_, std::to_string(PlayerGold()));
    ToggleMode(mode);
}

void V3_TrainDlg::WriteTotals() {
    SetValue(totalText_, std::to_string(totals_.total));
    SetValue(goldLeftText_, std::to_string(PlayerGold() - totals_.total));
    SetValue(pointsText_, std::to_string(totals_.points));
}

void V3_TrainDlg::ToggleMode(int mode) {
    CriticalSectionLock hold(InterfaceUiLock());
    mode_ = mode;
    Toggle();
}

void V3_TrainDlg::OpeningSteps() {
    if (mode_ == TRAIN_MODE_POINTS) {
        trainButton_.Unhide(false);
        learnButton_.Hide();
    } else {
        trainButton_.Hide();
        learnButton_.Unhide(false);
    }
}

V3_TrainDlg::SellItemUI* V3_TrainDlg::Row(int32_t row) { return dynamic_cast<SellItemUI*>(List().GetCell(0, row)); }

void V3_TrainDlg::Apply(const train::Outcome& outcome, int32_t row, const std::string& value) {
    if (outcome.text) Notice(outcome.text);
    if (outcome.changed) {
        if (auto* cell = dynamic_cast<StaticTextUI*>(List().GetCell(3, row))) SetValue(*cell, value);
        WriteTotals();
    }
    PlayTrainerSound(outcome.sound);
}

void V3_TrainDlg::SpinClick(int32_t row, bool up, int32_t repeat) {
    SellItemUI* item = Row(row);
    if (!item) return;
    TrainEntry& e = item->entry;
    if (mode_ == TRAIN_MODE_POINTS) {
        const train::Outcome o =
            up ? train::RaisePoints(e, totals_, PlayerGold(), g_spin, repeat) : train::LowerPoints(e, totals_);
        Apply(o, row, std::to_string(e.current));
    } else if (mode_ == TRAIN_MODE_CHOICE) {
        const train::Outcome o = up ? train::Choose(e, totals_, PlayerGold()) : train::Unchoose(e, totals_);
        Apply(o, row, e.selected ? std::to_string(e.pointCost) : "0");
    }
}

void V3_TrainDlg::Act() {
    std::vector<TrainEntry> rows;
    const int32_t count = List().RowCount();
    for (int32_t i = 0; i < count; ++i) {
        const SellItemUI* item = Row(i);
        if (!item) continue;
        const TrainEntry& e = item->entry;
        if (mode_ == TRAIN_MODE_POINTS ? e.current != e.base : (count == 1 || e.selected)) rows.push_back(e);
    }
    if (!rows.empty()) {
        const bool points = mode_ == TRAIN_MODE_POINTS;
        VRKPacket p = AddressedRequest(points ? kPointRequest : kChoiceRequest, rows.size());
        for (const TrainEntry& e : rows) {
            p.Put16(e.id);
            if (points) p.Put16(uint32_t(e.current - e.base));
        }
        Comm::Get().SendPacket(p);
    }
    Hide();
}

void V3_TrainDlg::TButtonEvent::LeftClicked() { static_cast<V3_TrainDlg*>(GetOwner())->Act(); }

void V3_TrainDlg::ItemListEvent::LeftClicked() {
    auto* w = static_cast<V3_TrainDlg*>(GetOwner());
    if (const auto click = ClickedSpinner(w->List())) w->SpinClick(click->row, click->up, w->List().GetRepeatCount());
}
