// The guild window's settings popup: the description and the four flags (private, role-play,
// PvP, PvE), each flip sent at once as request 240; its description button opens the window's
// description prompt.
#include <utility>

#include "Interface/social/GuildShared.h"
#include "Interface/social/GuildSettingsPopup.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "sprites/FontManager.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"

GuildSettingsPopup::GuildSettingsPopup(BoxUi* owner, std::function<void()> askDescription)
    : owner_(owner),
      askDescription_(std::move(askDescription)),
      x0_((GuildViewWidth() - kWidth) / 2),
      y0_((GuildViewHeight() - kHeight) / 2 - 42),
      flagEvents_{FlagEvent(this, kPrivate), FlagEvent(this, kRolePlay), FlagEvent(this, kPvp), FlagEvent(this, kPve)},
      descEvent_(this),
      close_(GetHideEvent(), "", 0),
      descButton_(&descEvent_, LocalizedTextTable::Get(1182), windowcolour::kTitle) {
    const UIRect::Origin at{x0_, y0_};
    SetRect(at(0, 0, kWidth, kHeight));
    background_.SetSprites("V3_GuildSettingsBack", true, "V3_GuildSettingsBackMask");
    background_.SetRect(at(0, 0, kWidth, kHeight));
    tabbed::SetButtonSprites(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    close_.SetButtonRect(at(477, 27, 504, 51));
    icon_.SetSprites("V3_GuildIcon", false, "");
    icon_.SetRect(at(27, 27, 51, 51));
    static constexpr int kLabelTexts[4] = {1236, 1238, 1239, 1240};
    static constexpr int32_t kLabelRects[4][4] = {
        {42, 91, 224, 108}, {385, 113, 467, 130}, {385, 134, 467, 151}, {385, 155, 467, 172}};
    static constexpr int32_t kBoxRects[4][4] = {
        {230, 91, 247, 108}, {473, 113, 490, 130}, {473, 134, 490, 151}, {473, 155, 490, 172}};
    for (int f = 0; f < 4; ++f) {
        const int32_t* lr = kLabelRects[f];
        labels_[size_t(f)].SetRect(at(lr[0], lr[1], lr[2], lr[3]));
        labels_[size_t(f)].centred = false;
        labels_[size_t(f)].SetText(LocalizedTextTable::Get(kLabelTexts[f]), windowcolour::kValue, GuildViewWidth(), 0,
                                   false, 0, false);
        const int32_t* br = kBoxRects[f];
        setButtons_[size_t(f)] = std::make_unique<ButtonUi>(&flagEvents_[size_t(f)], "", 0);
        clearButtons_[size_t(f)] = std::make_unique<ButtonUi>(&flagEvents_[size_t(f)], "", 0);
        tabbed::SetButtonSprites(*setButtons_[size_t(f)], "V3_Check18_ON_N", "V3_Check18_ON_N", "V3_Check18_ON_H");
        tabbed::SetButtonSprites(*clearButtons_[size_t(f)], "V3_Check18_OFF_N", "V3_Check18_OFF_N", "V3_Check18_OFF_H");
        setButtons_[size_t(f)]->SetButtonRect(at(br[0], br[1], br[2], br[3]));
        clearButtons_[size_t(f)]->SetButtonRect(at(br[0], br[1], br[2], br[3]));
    }
    flagsHeader_.SetRect(at(383, 91, 489, 108));
    flagsHeader_.SetText(LocalizedTextTable::Get(1237), windowcolour::kValue, GuildViewWidth(), 0, false, 0, false);
    descHeader_.SetRect(at(40, 190, 489, 207));
    descHeader_.SetText(LocalizedTextTable::Get(kGuildDescriptionTitle), windowcolour::kValue, GuildViewWidth(), 0,
                        false, 0, false);
    descText_.SetRect(at(42, 213, 487, 335));
    descText_.centred = false;
    descText_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    descText_.SetText("", windowcolour::kValue, 445, 0, false, 2, false);
    tabbed::SetButtonSprites(descButton_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    descButton_.SetButtonRect(at(219, 344, 311, 368));
    descButton_.SetHelpTextId(813);
    AddChild(&background_);
    AddChild(&close_);
    AddChild(&icon_);
    AddChild(&descButton_);
    for (int f = 0; f < 4; ++f) {
        AddChild(setButtons_[size_t(f)].get());
        AddChild(clearButtons_[size_t(f)].get());
    }
    AddChild(&labels_[kPrivate]);
    AddChild(&flagsHeader_);
    for (int f = kRolePlay; f <= kPve; ++f) AddChild(&labels_[size_t(f)]);
    AddChild(&descText_);
    AddChild(&descHeader_);
    BoxUi::Hide();
    RootBoxUI::GetInstance().AddChild(this);
}

GuildSettingsPopup::~GuildSettingsPopup() { RootBoxUI::GetInstance().RemoveChild(this); }

void GuildSettingsPopup::ShowFlag(int f) {
    if (flags_[size_t(f)] != 0) {
        setButtons_[size_t(f)]->Unhide(true);
        clearButtons_[size_t(f)]->Hide();
    } else {
        setButtons_[size_t(f)]->Hide();
        clearButtons_[size_t(f)]->Unhide(true);
    }
}

void GuildSettingsPopup::Open(const std::string& description, const std::array<uint8_t, 4>& flags) {
    CriticalSectionLock hold(InterfaceUiLock());
    description_ = GuildField(description, kGuildDescriptionBytes);
    flags_ = flags;
    for (int f = 0; f < 4; ++f) ShowFlag(f);
    descText_.SetText(description_, kGuildNoteColour, 444, 0, false, 2, false);
    GuildShowAsModal(*this, *owner_);
}

void GuildSettingsPopup::Flip(int f) {
    flags_[size_t(f)] = flags_[size_t(f)] != 0 ? 0 : 1;
    ShowFlag(f);
    VRKPacket p;
    p.Put16(kGuildFlagsRequest);
    for (uint8_t v : flags_) p.Put8(v);
    Comm::Get().SendPacket(p);
}

void GuildSettingsPopup::ChangeDescription() {
    BoxUi::Hide();
    if (askDescription_) askDescription_();
}

void GuildSettingsPopup::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    BoxUi::Draw(params);
    tabbed::DrawCaptionsAndTitle({&descButton_}, 1161, (GuildViewWidth() - kWidth) / 2,
                                 (GuildViewHeight() - kHeight) / 2 - 42);
}
