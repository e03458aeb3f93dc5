#include "Interface/hud/V3_TargetDlg.h"

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/WindowLayout.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace {

using hud::ShowIf;

template <typename E>
V3_TargetDlg* TargetOwner(E* event) {
    return static_cast<V3_TargetDlg*>(event->GetOwner());
}

}  // namespace

V3_TargetDlg::V3_TargetDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kTargetBar),
      dragArea_(&dragEvent_, "", 0),
      pictureFrame_(EmptyEvent::Instance(), "", 0),
      pinOn_(&pinEvent_, "", 0),
      pinOff_(&pinEvent_, "", 0),
      portraits_(new GraphUI[kPortraits]) {
    SetDragArea(dragArea_);
    EventVisitor::SetOwner(&pinEvent_, this);
    background_.SetSprites("V3_TargetBack2", true, "V3_TargetBack2Mask");
    lifeBar_.SetSprites("V3_PVBar", true, "V3_PVBarMask");
    pinOn_.SetSprites("V3_BtnPinOn_N", false, "");
    pinOn_.SetHoverSprites("V3_BtnPinOn_H", false, "");
    pinOff_.SetSprites("V3_BtnPinOff_N", false, "");
    pinOff_.SetHoverSprites("V3_BtnPinOff_H", false, "");
    for (int k = 0; k < kPortraits; ++k) portraits_[size_t(k)].SetSprites(FormatString("%04d", k), false, "");
    hud::SetLabel(caption_, LocalizedTextTable::Get(kTextCaption), windowcolour::kValue);
    caption_.SetTextId(kTextCaption);
    percent_.outline = true;
    // Names come from other players: drawn as they are, never read as colour tags.
    hud::SetLabel(nameText_, "", windowcolour::kValue);
    if (TextLabel* label = nameText_.GetLabel()) label->SetStyle(TextLabel::kStyleLiteral);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetTargetBarX(), layout.GetTargetBarY());
    MoveTo(placement_.X(), placement_.Y());
    for (GameUi* child : std::initializer_list<GameUi*>{&background_, &caption_, &nameText_, &dragArea_, &pictureFrame_,
                                                        &pinOn_, &pinOff_})
        AddChild(child);
    placement_.SetPinned(layout.IsTargetPinned());
    ShowPinState();
    RootBoxUI::GetInstance().AddChild(this);
}

V3_TargetDlg::~V3_TargetDlg() = default;

V3_TargetDlg& V3_TargetDlg::GetInstance() {
    static V3_TargetDlg window;
    return window;
}

void V3_TargetDlg::ShowPinState() {
    ShowIf(pinOn_, placement_.Pinned() != 0);
    ShowIf(pinOff_, placement_.Pinned() == 0);
}

int V3_TargetDlg::Open() {
    if (!CharacterOptions::Instance().GetHpTargetBar()) return 0;
    CriticalSectionLock hold(InterfaceUiLock());
    WindowLayout& layout = WindowLayout::Instance();
    placement_.SetPinned(layout.IsTargetPinned());
    ShowPinState();
    placement_.StoreInView(layout.GetTargetBarX(), layout.GetTargetBarY());
    MoveTo(placement_.X(), placement_.Y());
    if (!picturesLoaded_) {
        picturesLoaded_ = true;
        for (GameUi* e : std::initializer_list<GameUi*>{&background_, &lifeBar_, &pinOn_, &pinOff_})
            hud::LoadPictureAgain(*e);
        for (int k = 0; k < kPortraits; ++k) hud::LoadPictureAgain(portraits_[size_t(k)]);
        hud::RenderTextAgain(caption_);
    }
    Show(true, true);
    return 0;
}

void V3_TargetDlg::Hide() { BoxUi::Hide(); }

void V3_TargetDlg::SetTarget(const std::string& name, int32_t life) {
    name_ = name;
    PlaceNameText(placement_.X(), placement_.Y());
    life_ = life;
}

void V3_TargetDlg::PlaceNameText(int32_t x, int32_t y) {
    const bool raised = name_.find("<>") != std::string::npos;
    nameText_.SetRect(UIRect(x + 73, y + (raised ? 6 : 13), x + 200, y + 30));
}

void V3_TargetDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    pictureFrame_.SetButtonRect(UIRect(x + 10, y + 10, x + 69, y + 69));
    dragArea_.SetButtonRect(UIRect(x + 70, y + 16, x + 212, y + 61));
    caption_.SetRect(UIRect(x + 179, y + 42, x + 187, y + 50));
    PlaceNameText(x, y);
    lifeBar_.SetRect(UIRect(x + 76, y + 39, x + 175, y + 52));
    percent_.SetRect(lifeBar_.GetRect());
    pinOn_.SetButtonRect(UIRect(x + 192, y + 59, x + 212, y + 79));
    pinOff_.SetButtonRect(UIRect(x + 192, y + 59, x + 212, y + 79));
    const UIRect portrait(x + 12, y + 12, x + 67, y + 65);
    for (int k = 0; k < kPortraits; ++k) portraits_[size_t(k)].SetRect(portrait);
}

void V3_TargetDlg::ClearBarText() { hud::SetLabel(percent_, "", hud::kClearedText); }

void V3_TargetDlg::DrawTarget(const DrawParams* params, const VRKObject& target) {
    if (!IsVisible()) return;
    const UIPoint origin = FollowDrag();
    hud::SetLabel(nameText_, name_, windowcolour::kValue);
    nameText_.centred = false;
    GameUi::Draw(params);
    hud::DrawPercentBar(lifeBar_, life_);
    {
        VisualObjectList& list = VisualObjectList::Instance();
        ObjectsHold hold(list);
        const int32_t skin = target.m_skinIndex;
        if (skin == kFigureSkin) {
            const RECT clip{0, 0, origin.x + 100, origin.y + 60};
            list.DrawCharacterFigure(origin.x + 20, origin.y + 80, 2, &clip, &target);
            drawnPicture_ = kFigureSkin;
        } else if (skin >= 0 && skin < kPortraits) {
            portraits_[size_t(skin)].Draw(params);
            drawnPicture_ = skin;
        } else {
            drawnPicture_ = -1;
        }
    }
    if (CharacterOptions::Instance().GetShowHpMpValues()) {
        percent_.SetRect(lifeBar_.GetRect());
        hud::SetLabel(percent_, FormatString("%d %%", life_), hud::kBarText);
        percent_.Draw(params);
    }
}

void V3_TargetDlg::TogglePin() {
    const bool pinned = placement_.TogglePin();
    ShowPinState();
    WindowLayout::Instance().SetTargetPinned(pinned);
    MoveTo(placement_.X(), placement_.Y());
}

void V3_TargetDlg::PinEvent::LeftClicked() {
    if (V3_TargetDlg* w = TargetOwner(this)) w->TogglePin();
}
