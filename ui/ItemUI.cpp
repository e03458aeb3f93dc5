#include "ui/ItemUI.h"

#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "Network/Comm.h"
#include "sprites/FontManager.h"
#include "Network/RequestIds.h"

ItemUI::ItemUI() = default;
ItemUI::~ItemUI() = default;

std::string ItemUI::Describe(const ItemEntry& item) {
    if (item.name.empty()) return {};
    if (item.count > 1)
        return FormatString("%s (x %s)", item.name.c_str(),
                            FormatThousandsU64(static_cast<uint64_t>(item.count), ' ').c_str());
    if (item.charges > 0)
        return FormatString("%s (x %s)", item.name.c_str(), FormatThousands(item.charges, ' ').c_str());
    // The text comes from the translations file: its placeholder is filled, never formatted.
    if (item.charges < 0) return FillPlaceholders(LocalizedTextTable::Get(kSpecialStateText), {item.name});
    return item.name;
}

void ItemUI::SetIconFromItem() {
    CV2Sprite* icon = item_ ? item_->icon : nullptr;
    if (icon) SetRect(UIRect(0, 0, icon->GetWidth(), icon->GetHeight()));
    SetExternalSprite(icon);
    UpdateLabel();
}

void ItemUI::UpdateLabel() {
    if (!item_ || item_->name.empty()) return;
    label_ = Describe(*item_);
}

void ItemUI::RefreshTooltip() {
    if (!item_ || item_->name.empty()) return;
    SetTooltipLabel(FontManager::Get().NewLabelFont0(Describe(*item_)));
}

bool ItemUI::RightButtonUp(UIPoint) {
    if (!item_) return true;
    const uint32_t id = item_->objectId;
    if (item_->name.empty()) {
        VRKPacket name;
        name.Put16(request::kItemName).Put8(0).Put32(id);
        Comm::Get().SendPacket(name);
    }
    AskInformation(id);
    return true;
}

void ItemUI::AskInformation(uint32_t id) {
    Global& global = Global::GetInstance();
    global.ClearItemInfo();
    global.SetItemInfoId(id);
    global.SetItemInfoFlag(1);
    VRKPacket info;
    info.Put16(kInformationRequest).Put32(id);
    Comm::Get().SendPacket(info);
}
