#include "Interface/items/V3_VolDlg.h"

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

namespace {

constexpr int kVolTitleText = 1184, kStealText = 925;
constexpr int32_t kHoverWrap = 234;

}  // namespace

V3_VolDlg& V3_VolDlg::GetInstance() {
    static V3_VolDlg window;
    return window;
}

std::string V3_VolDlg::Label(const std::string& name, uint32_t quantity) {
    return name + " x" + std::to_string(quantity);
}

V3_VolDlg::V3_VolDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kRob),
      close_(GetHideEvent(), "", 0),
      steal_(&robEvent_, LocalizedTextTable::Get(kStealText), windowcolour::kTitle),
      titleBar_(&dragEvent_, "", 0),
      grid_(&gridEvent_) {
    SetDragArea(titleBar_);
    steal_.SetTextId(kStealText);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&gridEvent_, &robEvent_})
        EventVisitor::SetOwner(e, this);
    background_.SetSprites("V3_VolBack", true, "V3_VolBackMask");
    icon_.SetSprites("V3_VolIcon", false, "");
    prompts::SetButtonPictures(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    grid_.Setup(17, 4, UIRect(0, 0, 26, 26), UIRect(0, 0, 3, 3));
    grid_.SetHelpTextId(522);
    marker_.SetSprites("GUI_BackInvGridSelect", false, "");
    grid_.SetCellHighlight(&marker_);
    grid_.SetUpButton(&gridUp_);
    grid_.SetDownButton(&gridDown_);
    targetName_.centred = false;
    hoverName_.centred = false;
    prompts::SetButtonPictures(steal_, "V3_Btn72x24_N", "V3_Btn72x24_D", "V3_Btn72x24_H");
    steal_.SetHelpTextId(518);
    SetTooltipTextId(285);
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetRobX(), layout.GetRobY());
    MoveTo(placement_.X(), placement_.Y());
    for (GameUi* c :
         std::initializer_list<GameUi*>{&background_, &icon_, &close_, &grid_, &targetName_, &steal_, &titleBar_})
        AddChild(c);
    Attach();
    BoxUi::Hide();
}

V3_VolDlg::~V3_VolDlg() { grid_.Clear(); }

void V3_VolDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(554, 27, 581, 51));
    grid_.SetLayout(x, y, 20, 46, 72, 566, 186, &gridUp_, &gridDown_);
    targetName_.SetRect(at(57, 199, 203, 223));
    hoverName_.SetRect(at(218, 199, 449, 223));
    steal_.SetButtonRect(at(461, 199, 533, 223));
    titleBar_.SetButtonRect(at(60, 20, 520, 57));
}

void V3_VolDlg::SetItems(bool stealAllowed, const std::string& targetName, const std::vector<StealItem>& items) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (HasModalBox()) return;
    grid_.Clear();
    for (const StealItem& item : items) {
        auto* control = new ItemUI;
        control->item = item;
        CV2Sprite* sprite = iconSource_ ? iconSource_(item.icon) : InventoryIcons().Get(item.icon);
        control->SetExternalSprite(sprite);
        control->SetRect(UIRect(0, 0, sprite ? sprite->GetWidth() : 0, sprite ? sprite->GetHeight() : 0));
        control->SetTooltipLabel(FontManager::Get().NewLabelFont0(item.label));
        grid_.AddItem(control);
    }
    // The name is the server's text: drawn as it stands, never read for colour tags.
    targetName_.SetText(targetName, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    hud::SetShown(steal_, stealAllowed);
    stealAllowed_ = stealAllowed;
    Toggle();
    SetModalBox(this);
}

void V3_VolDlg::Close() {
    CriticalSectionLock hold(InterfaceUiLock());
    Hide();
}

void V3_VolDlg::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    grid_.Clear();
    BoxUi::Hide();
    // Only a drag of one of this window's items ends here: another window's drag goes on.
    if (UiDrag::GetSource() == &grid_) {
        GameUi* dragged = UiDrag::GetItem();
        UiDrag::End();
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        delete dragged;
    }
}

void V3_VolDlg::Steal() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (auto* picked = dynamic_cast<ItemUI*>(UiDrag::GetItem()); picked && UiDrag::GetSource() == &grid_) {
        VRKPacket p;
        p.Put16(kStealRequest).Put32(picked->item.id);
        Comm::Get().SendPacket(p);
        Hide();
        return;
    }
    PlayRefusalSound();
    Notices::Post(LocalizedTextTable::Get(kNothingPickedText), Notices::Style::kOnScreen);
}

void V3_VolDlg::ItemGridEvent::LeftDoubleClicked() {
    auto* self = static_cast<V3_VolDlg*>(GetOwner());
    if (self->stealAllowed_) self->Steal();
}

bool V3_VolDlg::ItemGridEvent::Dropped() { return dynamic_cast<V3_VolDlg::ItemUI*>(UiDrag::GetItem()) != nullptr; }

void V3_VolDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (grid_.GetRect().Contains({mx, my})) {
        auto* hovered = dynamic_cast<ItemUI*>(grid_.GetItemAt({mx, my}));
        if (hovered && hovered->GetTooltipLabel()) {
            hoverName_.SetText(hovered->GetTooltipLabel()->GetText(), windowcolour::kValue, kHoverWrap, 0, false, 0,
                               false);
            hoverName_.Draw(params);
        }
    }
    prompts::DrawCaptions({&steal_});
    const UIRect r = GetRect();
    prompts::DrawTitle(r.left + 68, r.top + 30, LocalizedTextTable::Get(kVolTitleText), windowcolour::kTitle);
}
