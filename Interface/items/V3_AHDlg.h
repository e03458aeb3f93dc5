// The auction house: the whole auction list the server sends, shown per tab (one item category,
// a name search or the player's own auctions) in seven columns, sorted by the checked arrow, with
// the player's gold and the buttons that buy, bid on, cancel and sell. The server opens and closes
// the window with the list; every action is a request, and the list changes only when the next
// list arrives.
//
// Locks: the setters, Toggle, Hide and RebuildList take the UI lock themselves (it is recursive);
// Draw and the events run under the UI lock held by the root. The entries and the cells are only
// touched under it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/TabEvent.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

// One auction as the server describes it.
struct AuctionEntry {
    int32_t sellerId = 0;
    std::string name;
    int32_t auctionId = 0;
    int64_t quantity = 0;
    uint32_t secondsLeft = 0;
    int64_t buyNowPrice = 0;    // 0 or less: no buy-now
    int64_t startingPrice = 0;  // 0 or less: no bidding
    int64_t highestBid = 0;
    int32_t highestBidderId = 0;
    int32_t category = 0;
    int32_t reference = 0;  // echoed unchanged in the buy, bid and cancel requests
};

class V3_AHDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 780, kHeight = 450;
    static constexpr int kTabCount = 17;
    static constexpr int kSearchTab = 15;
    static constexpr int32_t kSearchCode = 43690, kOwnCode = 48059;
    static constexpr std::array<int32_t, kTabCount> kTabCodes = {0, 4, 1, 2,  3,  14,    6,           15,      5,
                                                                 7, 8, 9, 10, 16, 65535, kSearchCode, kOwnCode};
    static constexpr int kColumns = 7;
    static constexpr int kPriceColumn = 3;
    static constexpr uint16_t kBidRequest = 142, kCancelRequest = 143, kAskRequest = 144;
    static constexpr uint8_t kBidKind = 0, kBuyNowKind = 1;
    static constexpr uint32_t kOwnColour = 0x00FF00;
    static constexpr size_t kSearchLength = 40;

    enum class Sort { kNameUp, kNameDown, kQuantityUp, kQuantityDown, kPriceUp, kPriceDown };
    static constexpr int kSortCount = 6;

    static V3_AHDlg& GetInstance();
    ~V3_AHDlg() override;

    // ---- the dispatcher ----
    // Replaces every entry and the own id, then Refresh; whether shown or not.
    void SetEntries(int32_t ownId, const std::vector<AuctionEntry>& entries);
    // (The kit's Toggle: visible, hidden; hidden, placed at the stored position and shown in front.)
    void Hide() override;

    // ---- the list ----
    void RebuildList(int32_t tabCode, bool search, const std::string& text);
    void Refresh() { RebuildList(currentTab_, false, ""); }
    void ClickTab(int tab);
    void OpenSearchPrompt();
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    // Checks the arrow and re-sorts when the window is shown and the arrow is not checked yet.
    void ClickSort(Sort sort);
    Sort CheckedSort() const { return sort_; }
    // Sorts the entries in place by the order (ties as the order says).
    static void SortEntries(std::vector<AuctionEntry>& entries, Sort sort);
    // "%dd %dh%d" of the days, hours and minutes in the seconds.
    static std::string FormatTimeLeft(uint32_t seconds);
    // The amount with its thousands apart by a blank (signed).
    static std::string FormatAmount(int64_t amount);
    // Whether the name holds the text, the letters A to Z compared without case.
    static bool NameMatches(const std::string& name, const std::string& text);

    // ---- the actions ----
    // The entry of the last clicked cell (left or right click); null for none.
    const AuctionEntry* Selected();
    void ShowActionButtons();
    void BuyNow();
    void OpenBidPrompt();
    void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value) override;
    void CancelAuction();
    // The right click's step after the list recorded the cell: the price column shows the unit
    // price, another column asks the server about the auction.
    void RightClicked();
    void OpenSellForm();
    // The minimum a new bid must reach.
    static int64_t MinimumBid(const AuctionEntry& entry);

    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    // A cell of the list.
    class ListDlgUI : public StaticTextUI {
    public:
        ~ListDlgUI() override;
        std::string text;
        int32_t marker = 0;
        int32_t entryIndex = -1;
    };

    // ---- what tests look at ----
    const std::vector<AuctionEntry>& Entries() const { return entries_; }
    int32_t OwnId() const { return ownId_; }
    int32_t CurrentTab() const { return currentTab_; }
    const std::string& SavedSearch() const { return savedSearch_; }
    int32_t PendingAuctionId() const { return pendingAuctionId_; }
    int32_t PendingReference() const { return pendingReference_; }
    ListUI& List() { return list_; }
    ButtonUi& Tab(int i) { return *tabs_[size_t(i)]; }
    ButtonUi& SortArrow(Sort s) { return *arrows_[size_t(s)]; }
    ButtonUi& BuyNowButton() { return buyNow_; }
    ButtonUi& BidButton() { return bid_; }
    ButtonUi& CancelButton() { return cancel_; }
    ButtonUi& SellButton() { return sell_; }
    ButtonUi& TitleBar() { return titleBar_; }
    StaticTextUI& GoldText() { return gold_; }
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    // How often the gold text was set (it is set again only when the gold changes).
    uint64_t GoldTextUpdates() const { return goldUpdates_; }

private:
    V3_AHDlg();

    class SortEvent : public EventVisitor {
    public:
        explicit SortEvent(Sort sort) : sort_(sort) {}
        void LeftClicked() override { static_cast<V3_AHDlg*>(GetOwner())->ClickSort(sort_); }

    private:
        Sort sort_;
    };
    class SoldListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        void RightClicked() override;
    };
    template <void (V3_AHDlg::*Action)()>
    class ButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override { (static_cast<V3_AHDlg*>(GetOwner())->*Action)(); }
    };

    GraphUI background_, icon_, listUp_, listDown_, marker_;
    ButtonUi close_;
    SoldListEvent listEvent_;
    ListUI list_;
    ButtonEvent<&V3_AHDlg::BuyNow> buyNowEvent_;
    ButtonEvent<&V3_AHDlg::CancelAuction> cancelEvent_;
    ButtonEvent<&V3_AHDlg::OpenBidPrompt> bidEvent_;
    ButtonEvent<&V3_AHDlg::OpenSellForm> sellEvent_;
    ButtonUi buyNow_, cancel_, bid_, sell_;
    std::vector<std::unique_ptr<TabEvent<V3_AHDlg>>> tabEvents_;
    std::vector<std::unique_ptr<ButtonUi>> tabs_;
    StaticTextUI gold_;
    std::array<StaticTextUI, kColumns> headers_;
    std::vector<std::unique_ptr<SortEvent>> sortEvents_;
    std::vector<std::unique_ptr<ButtonUi>> arrows_;
    ButtonUi titleBar_;

    int32_t ownId_ = 0;
    int32_t currentTab_ = 0;
    Sort sort_ = Sort::kNameUp;
    int32_t pendingAuctionId_ = 0, pendingReference_ = 0;
    std::string savedSearch_;
    std::vector<AuctionEntry> entries_;
    std::string goldShown_;
    bool goldSet_ = false;
    uint64_t goldUpdates_ = 0;
    // The column headers are rendered at the first draw, on the drawing thread and with the
    // game's fonts loaded (the window is made at start-up, before them).
    bool headersSet_ = false;
};
