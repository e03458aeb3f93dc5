#include "Interface/items/TradeMessages.h"

#include "Interface/items/V3_TradeDlg.h"
#include "Network/VRKPacket.h"
#include "Interface/items/InventoryMessages.h"

namespace {

// The fewest bytes of one list entry (names empty): a count that the rest cannot hold is refused
// before anything is reserved.
constexpr size_t kBuyEntryBytes = 2 + 2 + 4 + 1 + 2 + 4 + 2;
constexpr size_t kSellEntryBytes = 4 + 2 + 4 + 4 + 2 + 4;
constexpr size_t kStealEntryBytes = 2 + 4 + 2 + 4 + 2;

}  // namespace

TradeOfferMessage DecodeTradeOffer(VRKPacket& p) {
    TradeOfferMessage m;
    m.side = p.Get8();
    m.items = DecodeItemList(p);
    return m;
}

TradeInvitationMessage DecodeTradeInvitation(VRKPacket& p) {
    TradeInvitationMessage m;
    m.name = p.GetString();
    m.id = p.Get32();
    m.x = p.Get16();
    m.y = p.Get16();
    return m;
}

std::vector<MerchantItem> DecodeBuyList(VRKPacket& p) {
    std::vector<MerchantItem> items(p.CheckedCount(p.Get16(), kBuyEntryBytes));
    for (MerchantItem& m : items) {
        m.id = p.Get16();
        m.icon = p.Get16();
        m.price = p.Get32();
        m.useColour = p.Get8() != 0;
        m.name = p.GetString();
        m.colour = p.Get32();
        m.note = p.GetString();
    }
    return items;
}

std::vector<MerchantItem> DecodeSellList(VRKPacket& p) {
    std::vector<MerchantItem> items(p.CheckedCount(p.Get16(), kSellEntryBytes));
    for (MerchantItem& m : items) {
        m.id = p.Get32();
        m.icon = p.Get16();
        m.price = p.Get32();
        m.available = p.Get32();
        m.name = p.GetString();
        m.colour = p.Get32();
    }
    return items;
}

ShopListMessage DecodeShopList(VRKPacket& p, bool named) {
    ShopListMessage m;
    m.items = DecodeBuyList(p);
    if (named) {
        m.shopTag = p.Get16();
        m.merchantName = p.GetString();
    }
    m.amount = p.Get32();
    return m;
}

StealListMessage DecodeStealList(VRKPacket& p) {
    StealListMessage m;
    m.allowed = p.Get8() != 0;
    m.value = p.Get32();
    m.targetName = p.GetString();
    m.items.resize(p.CheckedCount(p.Get16(), kStealEntryBytes));
    for (StealItem& s : m.items) {
        s.icon = p.Get16();
        s.id = p.Get32();
        s.second = p.Get16();
        s.quantity = p.Get32();
        s.label = V3_VolDlg::Label(p.GetString(), s.quantity);
    }
    return m;
}

int ShopModeOf(uint16_t id) {
    switch (id) {
        case trademsg::kShopList: return 2;
        case trademsg::kShopList3: return 3;
        case trademsg::kShopList4: return 4;
        case trademsg::kNamedShopList: return 5;
        default: return -1;
    }
}

void HandleTradeMessage(uint16_t id, VRKPacket& p) {
    using namespace trademsg;
    switch (id) {
        case kOffer: {
            const TradeOfferMessage m = DecodeTradeOffer(p);
            V3_TradeDlg::GetInstance().SetItems(m.side, m.items);
            break;
        }
        case kInvitation: {
            const TradeInvitationMessage m = DecodeTradeInvitation(p);
            V3_TradeDlg::GetInstance().OnInvitation(m.name, m.id, m.x, m.y);
            break;
        }
        case kStates: {
            const int32_t own = p.Get16();
            const int32_t partner = p.Get16();
            V3_TradeDlg::GetInstance().SetStates(own, partner);
            break;
        }
        case kCancelled: V3_TradeDlg::GetInstance().EndCancelled(); break;
        case kCompleted: V3_TradeDlg::GetInstance().EndCompleted(); break;
        case kBegin: {
            const std::string name = p.GetString();
            V3_TradeDlg::GetInstance().Begin(name);
            break;
        }
        case kBuyList: V3_BuyDlg::GetInstance().SetBuyList(DecodeBuyList(p)); break;
        case kSellList: V3_BuyDlg::GetInstance().SetSellList(DecodeSellList(p)); break;
        case kShopList:
        case kShopList3:
        case kShopList4:
        case kNamedShopList: {
            const ShopListMessage m = DecodeShopList(p, id == kNamedShopList);
            V3_BuyDlg::GetInstance().SetShopList(m.items, m.amount, ShopModeOf(id), m.shopTag, m.merchantName);
            break;
        }
        case kStealList: {
            const StealListMessage m = DecodeStealList(p);
            V3_VolDlg::GetInstance().SetItems(m.allowed, m.targetName, m.items);
            break;
        }
        case kStealClose: V3_VolDlg::GetInstance().Close(); break;
        default: break;
    }
}

namespace {
template <uint16_t Id>
void Handle(VRKPacket& p) {
    HandleTradeMessage(Id, p);
}
}  // namespace

void RegisterTradeHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    using namespace trademsg;
    registerHandler(kOffer, &Handle<kOffer>);
    registerHandler(kInvitation, &Handle<kInvitation>);
    registerHandler(kStates, &Handle<kStates>);
    registerHandler(kCancelled, &Handle<kCancelled>);
    registerHandler(kBegin, &Handle<kBegin>);
    registerHandler(kCompleted, &Handle<kCompleted>);
    registerHandler(kBuyList, &Handle<kBuyList>);
    registerHandler(kSellList, &Handle<kSellList>);
    registerHandler(kShopList, &Handle<kShopList>);
    registerHandler(kShopList3, &Handle<kShopList3>);
    registerHandler(kShopList4, &Handle<kShopList4>);
    registerHandler(kNamedShopList, &Handle<kNamedShopList>);
    registerHandler(kStealList, &Handle<kStealList>);
    registerHandler(kStealClose, &Handle<kStealClose>);
}
