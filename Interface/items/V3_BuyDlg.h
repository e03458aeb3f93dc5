// The merchant window: what a merchant sells, or what the player can sell to him, in one list
// whose rows carry a quantity chosen with two small spin buttons, the funds, the running total and
// what is left after the deal, and one action button that sends the deal. Six list modes: buy
// (41), sell (56) and four shop modes (209, 265, 266, 272) that the server's list message chooses.
//
// Locks: the setters and Toggle take the UI lock; the events run under it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "platform/PortableText.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

// One entry of a merchant list.
struct MerchantItem {
    uint32_t id = 0;  // buy and shop lists carry 16 bits, sell lists 32
    uint16_t icon = 0;
    uint32_t price = 0;
    std::string name;
    uint32_t colour = 0;     // 0x00BBGGRR
    std::string note;        // kept, not shown
    uint32_t quantity = 0;   // chosen by the player, 0 to 2000
    bool useColour = false;  // buy and shop entries: drawn in the colour, else in red
    uint32_t available = 0;  // sell entries: the most that can be sold
};

// One piece of a title text in one colour.
struct ColourRun {
    std::string text;
    uint32_t colour = 0;
    bool operator==(const ColourRun&) const = default;
};

class V3_BuyDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 608, kHeight = 455;
    static constexpr uint32_t kMaxQuantity = 2000;
    static constexpr int kModeBuy = 0, kModeSell = 1, kModeShopLast = 5;
    static constexpr int32_t kMaxStep = 100, kRepeatsPerStep = 10;
    static constexpr uint16_t kInformationRequest = 122;
    // The request id of each mode.
    static constexpr std::array<uint16_t, 6> kRequestIds = {41, 56, 209, 265, 266, 272};

    // The first cell of a row: the entry's icon and the row's own copy of the entry.
    class SellItemUI : public GraphUI {
    public:
        MerchantItem item;
    };

    static V3_BuyDlg& GetInstance();
    ~V3_BuyDlg() override;

    // The setters of the list messages.
    void SetBuyList(const std::vector<MerchantItem>& list);
    void SetSellList(const std::vector<MerchantItem>& list);
    void SetShopList(const std::vector<MerchantItem>& list, uint32_t amount, int mode, uint16_t shopTag,
                     const std::string& merchantName);
    // Stores the mode; a visible window hides, a hidden one opens with the mode's button and label.
    void Toggle(int mode);
    void Open();
    // Toggle's opening: placed at the stored position, the mode's buttons and label, then Open.
    void OpenByToggle() override;
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    // The title of the mode (text 1360 filled with the merchant name in mode 5).
    std::string Title() const;
    static std::vector<ColourRun> SplitColourRuns(std::string_view text);
    static void DrawColourRuns(qyx::platform::HDC dc, int32_t x, int32_t y, std::string_view text);

    // ---- transactions ----
    // A click on the list (also each repeat while held): column 4 spins the clicked row.
    void ListClicked();
    // The spin of the clicked row: raise or lower by the mode's rules.
    void Spin(bool raise);
    void ListDoubleClicked();
    void ListRightClicked();
    // The action button: the request of the mode for every row with a quantity; always hides.
    void Act();
    // The step pairs back to their start (tests).
    static void ResetSteps();
    static int32_t Step(int group);

    // ---- what tests look at ----
    int Mode() const { return mode_; }
    int64_t Funds() const { return funds_; }
    int64_t Total() const { return total_; }
    uint16_t ShopTag() const { return shopTag_; }
    const std::string& MerchantName() const { return merchantName_; }
    ListUI& List() { return list_; }
    ButtonUi& BuyButton() { return buy_; }
    ButtonUi& SellButton() { return sell_; }
    ButtonUi& ShopButton() { return shop_; }
    StaticTextUI& Heading() { return heading_; }
    StaticTextUI& TotalLabel() { return totalLabel_; }
    StaticTextUI& TotalValue() { return totalValue_; }
    StaticTextUI& FundsValue() { return fundsValue_; }
    StaticTextUI& RemainingValue() { return remainingValue_; }
    SellItemUI* Row(int32_t row) const;
    StaticTextUI* Cell(int32_t column, int32_t row) const;
    // Where the small icons come from (default: the small item icon registry).
    void SetIconSource(std::function<CV2Sprite*(uint16_t)> source) { iconSource_ = std::move(source); }

private:
    V3_BuyDlg();

    class ItemListEvent : public EventVisitor {
    public:
        void LeftClicked() override { static_cast<V3_BuyDlg*>(GetOwner())->ListClicked(); }
        void LeftDoubleClicked() override { static_cast<V3_BuyDlg*>(GetOwner())->ListDoubleClicked(); }
        void RightClicked() override { static_cast<V3_BuyDlg*>(GetOwner())->ListRightClicked(); }
    };
    class BuyButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override { static_cast<V3_BuyDlg*>(GetOwner())->Act(); }
    };

    // Rebuilds the rows of a list drawn in the mode's colours; false for an empty list.
    bool BuildRows(const std::vector<MerchantItem>& list, int mode);
    void ShowValues();
    void Notice(const std::string& text);
    void PlayQuantitySound();
    // The header of every merchant request: id, the conversation partner's x, y and id.
    static void PutHeader(class VRKPacket& p, uint16_t id);
    void SetQuantityCell(int32_t row, uint32_t quantity, uint32_t colour);
    uint32_t RowColour(const MerchantItem& item, bool name) const;

    ItemListEvent listEvent_;
    BuyButtonEvent buyEvent_;
    GraphUI background_, icon_, marker_, listUp_, listDown_;
    ButtonUi close_, dragBar_, buy_, sell_, shop_;
    ListUI list_;
    StaticTextUI nameHeader_, priceHeader_, quantityHeader_, heading_, fundsLabel_, fundsValue_, totalLabel_,
        totalValue_, remainingLabel_, remainingValue_;
    int mode_ = 0;
    uint16_t shopTag_ = 0;
    std::string merchantName_;
    // Funds checks and totals are kept as 64-bit numbers: no price or quantity can wrap them.
    int64_t funds_ = 0;
    int64_t total_ = 0;
    std::function<CV2Sprite*(uint16_t)> iconSource_;
};
