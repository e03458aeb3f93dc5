// The active effects window: adding, updating, removing and expiring effects in expiry order, the
// slot assignment with scrolling, the time bar and blinking, tooltips, the layout's fit to the
// screen, moving and resizing (and the size handle as the world mouse pass finds it for the resize
// cursor), and a click on a slot (the spell again, else the item, request 23).
#include "Interface/hud/V3_EffectStatusDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/character/SpellCasting.h"
#include "Interface/options/OptionCatalogue.h"
#include "app/wiring/Wiring.h"
#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "input/Mouse.h"
#include "input/UIMouseEvent.h"
#include "input/WorldActions.h"
#include "sprites/InventoryItems.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"

namespace {

using EffectRequests = std::vector<std::vector<uint8_t>>;

class EffectStatusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        guiPath_ = std::filesystem::temp_directory_path() / ("effects_gui_" + std::to_string(::getpid()) + ".ini");
        WindowLayout::Instance().UseFile([this] { return guiPath_.string(); });
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetActiveSpell(1);
        o.SetHorizontalEffectBar(0);
        o.SetShowEffectBarInfinite(1);
        o.SetCustomizableInterfaces(1);
        o.SetOneClickMacros(1);
        V3_EffectStatusDlg::SetClock(&clock);
        V3_EffectStatusDlg::SetWallClock([this] { return wallSeconds; });
        std::string json = "{\"en\": {\"442\": \" - \", \"531\": \"forever\", \"601\": \"D\", \"376\": \"T376\"}}";
        LocalizedTextTable::Instance().LoadFromText(json, 0);
        WindowLayout::Instance().SetStatusPinned(false);
        WindowLayout::Instance().SetStatusPos(0, 80);
        WindowLayout::Instance().SetEffectSize(10);
        w().ClearEffects();
        w().Open();
    }
    void TearDown() override {
        w().ClearEffects();
        if (w().IsMoving()) w().EndMove();
        if (w().IsResizing()) w().EndResize();
        w().Hide();
        V3_EffectStatusDlg::SetClock(nullptr);
        V3_EffectStatusDlg::SetWallClock(nullptr);
        V3_EffectStatusDlg::SetItemSource({});
        V3_SpellDlg::GetInstance().SetSpells({});
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(guiPath_);
        UiTest::TearDown();
    }
    static V3_EffectStatusDlg& w() { return V3_EffectStatusDlg::GetInstance(); }
    static void Add(uint32_t id, uint64_t duration, uint64_t maximum = 0, const std::string& name = "E",
                    uint16_t itemType = 0) {
        w().AddOrUpdateEffect(id, duration, maximum, 1, name, itemType, false);
    }
    static std::vector<uint32_t> Ids() {
        std::vector<uint32_t> ids;
        for (const auto& e : w().Effects()) ids.push_back(e->id);
        return ids;
    }
    static std::vector<uint32_t> ShownIds() {
        std::vector<uint32_t> ids;
        for (int i = 0; i < V3_EffectStatusDlg::kSlots; ++i)
            if (w().Slot(i).effect) ids.push_back(w().Slot(i).effect->id);
        return ids;
    }
    static UIPoint Inside(int slot) {
        const UIRect r = w().Slot(slot).GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(UIPoint p) {
        UiClick::OnPress(true, clock.NowMs());
        clock.Advance(20);
        UiClick::OnRelease(true, clock.NowMs());
        w().LeftButtonUp(p);
        clock.Advance(1000);
    }

    HeadlessView view{1024, 768};
    CaughtRequests caught;
    int64_t wallSeconds = 5000;
    std::filesystem::path guiPath_;
};

TEST_F(EffectStatusTest, AddUpdateRemoveAndExpireKeepExpiryOrder) {
    Add(1, 5000, 10000, "First");
    Add(2, 3000);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{2, 1}));
    w().AddOrUpdateEffect(1, 1000, 0, 99, "Renamed", 7, true);
    ASSERT_EQ(Ids(), (std::vector<uint32_t>{1, 2})) << "an update moves the effect to its new place";
    const auto& first = *w().Effects()[0];
    EXPECT_EQ(first.name, "First") << "name, icon and item mark keep their first values";
    EXPECT_FALSE(first.fromItem);
    EXPECT_EQ(first.maximum, 1000u) << "a maximum below the duration is raised to it";
    EXPECT_EQ(first.itemType, 7);
    Add(3, 0);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{1, 2})) << "a duration of 0 changes nothing";
    w().RemoveEffect(99);
    w().RemoveEffect(2);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{1}));
    clock.Advance(999);
    w().UpdateTimers();
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{1}));
    clock.Advance(1);
    w().Draw(nullptr);
    EXPECT_TRUE(Ids().empty()) << "gone at the first frame at its expiry tick";
    Add(4, V3_EffectStatusDlg::kPermanentDuration, V3_EffectStatusDlg::kPermanentDuration);
    clock.Advance(5'000'000'000ull);
    w().UpdateTimers();
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{4})) << "permanent effects never expire";
    EXPECT_EQ(w().Effects()[0]->expiry, 0xFFFFFFFFull);
    w().ClearEffects();
    EXPECT_TRUE(Ids().empty());
}

TEST_F(EffectStatusTest, ANewEffectBeyondTheCapDropsTheOldest) {
    const uint32_t extra = 5, total = uint32_t(V3_EffectStatusDlg::kMaxEffects) + extra;
    // Later arrivals run out sooner, so the oldest are the last in expiry order.
    for (uint32_t id = 1; id <= total; ++id) Add(id, 100000 - id);
    ASSERT_EQ(w().Effects().size(), V3_EffectStatusDlg::kMaxEffects);
    std::vector<uint32_t> ids = Ids();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.front(), extra + 1) << "the first five arrivals are gone";
    EXPECT_EQ(ids.back(), total);
    // An update is no arrival: the oldest left still goes first.
    Add(extra + 1, 50);
    Add(total + 1, 70000);
    ids = Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), extra + 1), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), total + 1), 1);
    EXPECT_EQ(w().Effects().size(), V3_EffectStatusDlg::kMaxEffects);
    for (int i = 0; i < V3_EffectStatusDlg::kSlots; ++i)
        if (const auto* e = w().Slot(i).effect) {
            EXPECT_NE(e->id, extra + 1) << "no slot shows a dropped effect";
        }
}

TEST_F(EffectStatusTest, EqualTicksKeepArrivalOrderAndPermanentComeLast) {
    Add(7, V3_EffectStatusDlg::kPermanentDuration);
    for (uint32_t id : {5u, 6u, 3u}) Add(id, 2000);
    Add(9, 1000);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{9, 5, 6, 3, 7}));
    Add(6, 2000);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{9, 5, 6, 3, 7})) << "the same tick again stays in place";
}

TEST_F(EffectStatusTest, HiddenPermanentEffectsStillCountForScrolling) {
    WindowLayout::Instance().SetEffectSize(2);
    w().Open();
    CharacterOptions::Instance().SetShowEffectBarInfinite(0);
    Add(1, V3_EffectStatusDlg::kPermanentDuration);
    Add(2, V3_EffectStatusDlg::kPermanentDuration);
    Add(3, 1000);
    EXPECT_EQ(w().GetScrollRange(), 2);
    EXPECT_TRUE(w().IsScrollEnabled());
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{3}));
    // Scrolling down passes the one shown effect and shows none.
    w().LeftButtonDown(Inside(0));
    const UIRect down = w().ScrollDownButton().GetRect();
    ASSERT_TRUE(w().ScrollDownButton().IsVisible());
    w().LeftButtonDown({down.left + 1, down.top + 1});
    EXPECT_EQ(w().GetScrollPosition(), 1);
    EXPECT_TRUE(ShownIds().empty());
    EXPECT_TRUE(w().ScrollUpButton().IsVisible());
    EXPECT_FALSE(w().ScrollDownButton().IsVisible());
    CharacterOptions::Instance().SetShowEffectBarInfinite(1);
    w().RefreshSlots();
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{1, 2})) << "shown again they fill from the scroll position";
}

TEST_F(EffectStatusTest, TimeBarRowsAndBlinking) {
    struct Case {
        uint64_t duration, maximum, elapsed;
        int rows;
        bool icon;
    } cases[] = {
        {60000, 60000, 0, 0, true},        // full time: no row covered
        {60000, 60000, 30000, 20, true},   // 39 - 30000 x 39 / 60000
        {60000, 60000, 44500, 29, true},   // 15.5 s left: shown in the first 700 ms of a second
        {60000, 60000, 44800, 30, false},  // 15.2 s left: hidden for 300 ms
        {60000, 60000, 43900, 29, true},   // 16.1 s left: no blinking yet
        {40000, 40000, 39000, 39, false},  // one second left: all rows
        {60000, 0, 0, 0, true},            // a maximum of 0 is raised to the duration
        {30000, 0xFFFFFFFF, 0, 39, true},  // an open maximum covers every row
        {V3_EffectStatusDlg::kPermanentDuration, 5000, 0, 0, true},
    };
    for (const Case& c : cases) {
        w().ClearEffects();
        Add(1, c.duration, c.maximum);
        clock.Advance(c.elapsed);
        w().Slot(0).Draw(nullptr);
        EXPECT_EQ(w().Slot(0).barRows, c.rows) << c.duration << " " << c.maximum << " " << c.elapsed;
        EXPECT_EQ(w().Slot(0).iconDrawn, c.icon) << c.duration << " " << c.elapsed;
    }
}

TEST_F(EffectStatusTest, TooltipTimes) {
    struct Case {
        uint64_t seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"}, {125, "02:05"},     {5, "05"}, {90061, "1 D, 01:01:01"},
                 {86400, "1 D, "},   {3600, "01:00:00"}, {0, ""},   {60, "01:00"}};
    for (const Case& c : cases) EXPECT_EQ(V3_EffectStatusDlg::RemainingTimeText(c.seconds, "D"), c.text) << c.seconds;

    Add(1, 3725'500, 0, "Haste");
    Add(2, V3_EffectStatusDlg::kPermanentDuration, 0, "Blessing");
    w().UpdateTimers();
    EXPECT_EQ(w().Slot(0).GetTooltipLabel()->GetText(), "Haste - 01:02:05");
    EXPECT_EQ(w().Slot(1).GetTooltipLabel()->GetText(), "Blessing - forever");
    clock.Advance(60'000);
    w().UpdateTimers();
    EXPECT_EQ(w().Slot(0).GetTooltipLabel()->GetText(), "Haste - 01:02:05") << "rewritten only while shown";
    for (int slot : {0, 1})
        EXPECT_TRUE(DrawsTextAsItComes(w().Slot(slot).GetTooltipLabel())) << "names draw as they come";
}

TEST_F(EffectStatusTest, ARightClickShowsTheTooltipWhichThenFollowsTheTime) {
    Add(1, 3725'500, 0, "Haste");
    w().UpdateTimers();
    UiClick::OnPress(false, clock.NowMs());
    clock.Advance(20);
    UiClick::OnRelease(false, clock.NowMs());
    const UIRect r = w().Slot(0).GetRect();
    w().RightButtonUp({r.left, r.top + 5});
    EXPECT_FALSE(w().Slot(0).IsTooltipShown()) << "the slot's edge is no hit";
    w().RightButtonUp(Inside(0));
    ASSERT_TRUE(w().Slot(0).IsTooltipShown());
    clock.Advance(60'000);
    w().UpdateTimers();
    EXPECT_EQ(w().Slot(0).GetTooltipLabel()->GetText(), "Haste - 01:01:05") << "rewritten while shown";
    w().Slot(0).ShowTooltip(false, 0, 0);
}

TEST_F(EffectStatusTest, WithActiveSpellOffTheWindowStaysHiddenAndKeepsWhatRanOut) {
    CharacterOptions::Instance().SetActiveSpell(0);
    w().Open();
    w().Draw(nullptr);
    EXPECT_FALSE(w().IsVisible()) << "hidden at its first frame";
    Add(1, 1000);
    clock.Advance(2000);
    w().Draw(nullptr);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{1})) << "not drawn, so not expired";
    CharacterOptions::Instance().SetActiveSpell(1);
    w().ShowWindow();
    w().Draw(nullptr);
    EXPECT_TRUE(Ids().empty()) << "removed at the first frame shown";
}

TEST_F(EffectStatusTest, LayoutFitsTheScreenWithoutStoringTheSmallerCount) {
    WindowLayout::Instance().SetEffectSize(30);
    w().Open();
    // Vertical at y 80: bottom 80 + 42 x 30 + 58 = 1398 on a 768 screen: 15 slots fit.
    EXPECT_EQ(w().GetShownSlotCount(), 15);
    EXPECT_EQ(w().GetRect(), UIRect(0, 80 - 48, 44, 80 + 42 * 15 + 58));
    EXPECT_EQ(WindowLayout::Instance().GetEffectSize(), 30);
    CharacterOptions::Instance().SetHorizontalEffectBar(1);
    w().ApplySettings(true);
    EXPECT_EQ(w().GetShownSlotCount(), 21) << "(24 + 44 x 30 + 58 - 1024) / 44, rounded up, is 9";
    EXPECT_TRUE(w().HorizontalSizeHandle().IsVisible());
    EXPECT_FALSE(w().VerticalSizeHandle().IsVisible());
    EXPECT_EQ(w().Slot(1).GetRect(), UIRect(24 + 44, 80, 68 + 44, 122));
    w().MoveTo(2000, 80);
    EXPECT_EQ(w().GetShownSlotCount(), 1) << "at least one slot";
}

TEST_F(EffectStatusTest, ResizeStepsByFortyTwoPixelsBetweenTwoAndThirty) {
    const UIRect handle = w().VerticalSizeHandle().GetRect();
    const UIPoint press{handle.left + 2, handle.top + 2};
    struct Case {
        int32_t dy;
        int slots;
    } cases[] = {{18, 11}, {17, 10}, {-18, 9}, {-17, 10}, {-1000, 2}, {84 + 18, 13}, {5000, 30}};
    for (const Case& c : cases) {
        w().BeginResize(press);
        ASSERT_TRUE(w().IsResizing());
        Mouse::SetPosition(press.x, press.y + c.dy);
        w().Draw(nullptr);
        EXPECT_EQ(w().GetSlotCount(), c.slots) << c.dy;
        Mouse::SetPosition(press.x, press.y);
        w().Draw(nullptr);
        EXPECT_EQ(w().GetSlotCount(), 10);
        w().EndResize();
    }
    w().BeginResize(press);
    Mouse::SetPosition(press.x, press.y + 60);
    w().Draw(nullptr);
    w().EndResize();
    EXPECT_EQ(WindowLayout::Instance().GetEffectSize(), 12) << "(60 + 24) / 42 more, stored at the release";
}

// The world mouse pass asks the program's world actions whether the pointer is on the size
// handle, for the resize cursor: the handle of the bar's orientation, while the window is shown
// with no modal box over it, and not while it is pinned (a press there resizes nothing).
TEST_F(EffectStatusTest, TheProgramsWorldActionsFindTheSizeHandleForTheResizeCursor) {
    startup::WireInput();
    startup::InstallInterfaceHooks({});  // the HUD's answers to the world mouse pass
    struct Unwire {
        ~Unwire() {
            SetWorldActionWindowHooks({});
            UIMouseEvent::SetReceiver(nullptr);
            MouseCursor::SetTable(nullptr, nullptr);
            MouseCursor::SetDrawHooks({});
            SetWorldActionEnv(nullptr);
        }
    } unwire;
    WorldActionEnv& env = GetWorldActionEnv();
    const auto at = [&](GameUi& control, bool side) {
        const UIRect r = control.GetRect();
        return env.AtEffectSizeControl((r.left + r.right) / 2, (r.top + r.bottom) / 2, side);
    };
    EXPECT_TRUE(at(w().VerticalSizeHandle(), false)) << "vertical bar";
    EXPECT_FALSE(at(w().Slot(0), false)) << "a slot";
    EXPECT_FALSE(at(w().MoveButton(), false)) << "the move button";

    struct Modal final : BoxUi {
    } modal;
    modal.Show(true, true);
    modal.SetModalBox(&modal);
    EXPECT_FALSE(at(w().VerticalSizeHandle(), false)) << "under a modal box";
    BoxUi::ClearModalBox();

    const UIRect pin = w().PinOffButton().GetRect();
    w().LeftButtonDown({pin.left + 1, pin.top + 1});
    ASSERT_TRUE(w().IsPinned());
    EXPECT_FALSE(at(w().VerticalSizeHandle(), false)) << "pinned";
    w().LeftButtonDown({pin.left + 1, pin.top + 1});
    ASSERT_FALSE(w().IsPinned());

    CharacterOptions::Instance().SetHorizontalEffectBar(1);
    w().ApplySettings(true);
    EXPECT_TRUE(at(w().HorizontalSizeHandle(), true)) << "horizontal bar";
    w().Hide();
    EXPECT_FALSE(at(w().HorizontalSizeHandle(), true)) << "hidden";
}

TEST_F(EffectStatusTest, MovesInsideTheViewAndPinningStopsMovesAndResizes) {
    const UIRect move = w().MoveButton().GetRect();
    w().LeftButtonDown({move.left + 1, move.top + 1});
    ASSERT_TRUE(w().IsMoving());
    Mouse::SetPosition(5000, 5000);
    w().LeftButtonUp({0, 0});
    EXPECT_EQ(w().Anchor(), (UIPoint{1024 - 44, 768 - 42}));
    EXPECT_EQ(WindowLayout::Instance().GetStatusX(), 1024 - 44);
    const UIRect pin = w().PinOffButton().GetRect();
    w().LeftButtonDown({pin.left + 1, pin.top + 1});
    EXPECT_TRUE(w().IsPinned());
    EXPECT_TRUE(WindowLayout::Instance().IsStatusPinned());
    EXPECT_TRUE(w().PinOnButton().IsVisible());
    EXPECT_FALSE(w().MoveButton().IsVisible());
    w().BeginMove({0, 0});
    w().BeginResize({0, 0});
    EXPECT_FALSE(w().IsMoving() || w().IsResizing());
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    w().LeftButtonDown({pin.left + 1, pin.top + 1});
    EXPECT_FALSE(w().IsPinned()) << "the pin works whatever CUSTOMIZABLE_INTERFACES says";
    w().BeginMove({0, 0});
    EXPECT_FALSE(w().IsMoving());
}

TEST_F(EffectStatusTest, SlotClickCastsTheSpellElseUsesTheItemAndThrottlesTheLine) {
    spellbook::SpellInfo known;
    known.id = 40;
    known.targetKind = 0;
    V3_SpellDlg::GetInstance().SetSpells({known});
    VRKPlayer& self = VRKPlayer::Instance();
    VRKPlayer::Set(self.m_id, 0x0A0B0C0D);
    VRKPlayer::Set(self.m_x, 300);
    VRKPlayer::Set(self.m_y, 410);
    struct SentCasts : SpellCastWorld {
        void Send(const VRKPacket& p) override { sent.emplace_back(p.Data(), p.Data() + p.Size()); }
        EffectRequests sent;
    } casts;
    SetSpellCastWorld(&casts);
    int formatted = 0;
    EffectItemSource items;
    items.useFirstOfType = [&](uint16_t type, bool withLine, uint32_t& id, std::string& line) {
        if (type != 12) return false;
        id = 0xCAFE0001;
        if (withLine) line = "used " + std::to_string(++formatted);
        return true;
    };
    V3_EffectStatusDlg::SetItemSource(items);
    Add(40, 9000, 0, "Spell", 12);
    Add(50, 10000, 0, "Potion", 12);
    Add(60, 11000, 0, "Scroll", 13);
    Add(70, 12000, 0, "Plain", 0);
    TakeLogLines();
    Click(Inside(0));
    SetSpellCastWorld(nullptr);
    EXPECT_EQ(casts.sent, EffectRequests{Bytes().U16(32).U16(40).U16(300).U16(410).U32(0x0A0B0C0D).b})
        << "a spell of the book is cast on the player even from an item";
    EXPECT_TRUE(caught.Take().empty());
    const EffectRequests use{Bytes().U16(23).U16(0).U16(0).U32(0xCAFE0001).b};
    for (int64_t t : {5000, 5001, 5002, 5003}) {
        wallSeconds = t;
        Click(Inside(1));
        EXPECT_EQ(caught.Take(), use) << t;
    }
    std::vector<LogLine> lines = TakeLogLines();
    EXPECT_EQ(lines, (std::vector<LogLine>{{"used 1", 0x00E38D}, {"used 2", 0x00E38D}}))
        << "at most one line in three seconds";
    Click(Inside(2));
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T376", 0x00E38D}})) << "no item of the type";
    Click(Inside(3));
    EXPECT_TRUE(caught.Take().empty());
    EXPECT_TRUE(TakeLogLines().empty()) << "item type 0 does nothing";

    // A release on the edge where two slots meet reaches neither.
    const UIRect r = w().Slot(1).GetRect();
    Click({r.left + 5, r.top});
    Click({r.left, r.top + 5});
    EXPECT_TRUE(caught.Take().empty());
}

// The program's HUD module gives the window the carried items at its hooks step: a click on an
// item's effect uses the first carried item of the type; taken back, the window finds none.
TEST_F(EffectStatusTest, TheHudModuleGivesTheWindowTheCarriedItemsAndTakesThemBack) {
    InventoryItemList& carried = InventoryItemList::Instance();
    auto* potion = new ItemEntry;
    potion->objectId = 0x5150;
    potion->iconId = 12;
    potion->count = 3;
    potion->name = "Potion";
    carried.AddToTail(potion);
    struct Uncarry {
        ~Uncarry() { InventoryItemList::Instance().DeleteAll(); }
    } uncarry;
    Add(50, 10000, 0, "Potion", 12);
    TakeLogLines();
    startup::InstallInterfaceHooks({});
    Click(Inside(0));
    EXPECT_EQ(caught.Take(), (EffectRequests{Bytes().U16(23).U16(0).U16(0).U32(0x5150).b}));
    startup::UninstallInterfaceModules();
    wallSeconds += 10;
    TakeLogLines();
    Click(Inside(0));
    EXPECT_TRUE(caught.Take().empty());
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T376", 0x00E38D}})) << "no item found";
}

TEST_F(EffectStatusTest, MessagesCutShortCallNoSetter) {
    VRKPacket full;
    full.Put32(8).Put32(5000).Put32(6000).Put32(3).Put16(4).PutBytes("Rage").Put16(9).Put8(1);
    const std::vector<uint8_t> bytes(full.Data(), full.Data() + full.Size());
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        VRKPacket part(bytes.data(), cut);
        if (cut == bytes.size() - 1) {
            HandleEffectMessage(part);
            continue;
        }
        EXPECT_ANY_THROW(HandleEffectMessage(part)) << cut;
        EXPECT_TRUE(Ids().empty()) << cut;
    }
    ASSERT_EQ(Ids(), (std::vector<uint32_t>{8})) << "without the last byte it is not from an item";
    EXPECT_FALSE(w().Effects()[0]->fromItem);
    VRKPacket whole(bytes.data(), bytes.size());
    EffectMessage m = DecodeEffectMessage(whole);
    EXPECT_EQ(m.name, "Rage");
    EXPECT_TRUE(m.fromItem);
    VRKPacket shortEnd(bytes.data(), 3);
    EXPECT_ANY_THROW(HandleEffectEndMessage(shortEnd));
    VRKPacket end;
    end.Put32(8);
    VRKPacket endRead(end.Data(), end.Size());
    HandleEffectEndMessage(endRead);
    EXPECT_TRUE(Ids().empty());
}

TEST_F(EffectStatusTest, TheReloadEmptiesTheWindowAndAReloadCutShortChangesNothing) {
    // The reload resets the windows through the game flow's hook, the effects window among them.
    GameFlowHooks saved = GetGameFlowHooks();
    GameFlowHooks flow;
    int cleared = 0;
    flow.clearWindows = [&] {
        ++cleared;
        ResetEffectsForReload();
    };
    flow.send = [](const VRKPacket&) {};
    SetGameFlowHooks(flow);
    const std::string chosen = GetChosenCharacterName(), inPlay = GetPlayer().GetCharacterInPlay();
    const int inGame = GetClientState().inGame.load();
    CharacterListReply list;
    list.entries.resize(2);
    list.entries[1].name = "Bob";
    AccountCharacters::Instance().SetList(list);
    AccountCharacters::Instance().SetSwitchIndex(1);
    Add(1, 5000);
    Add(2, V3_EffectStatusDlg::kPermanentDuration);

    VRKPacket empty;
    EXPECT_ANY_THROW(HandleReloadCharacter(empty));
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(Ids().size(), 2u) << "a reload without its byte resets nothing";
    VRKPacket refused;
    refused.Put8(1);
    VRKPacket refusedRead(refused.Data(), refused.Size());
    HandleReloadCharacter(refusedRead);
    EXPECT_EQ(Ids().size(), 2u) << "only a zero byte reloads";
    VRKPacket reload;
    reload.Put8(0);
    VRKPacket reloadRead(reload.Data(), reload.Size());
    HandleReloadCharacter(reloadRead);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(Ids().empty()) << "the permanent effect goes too";
    EXPECT_FALSE(w().IsScrollEnabled());

    SetGameFlowHooks(saved);
    SetChosenCharacterName(chosen);
    GetPlayer().SetCharacterInPlay(inPlay);
    GetClientState().inGame = inGame;
    GetGameFlow().enterState = 0;
    GetGameFlow().worldReload = 0;
    GetGameFlow().reentryMark = false;
    AccountCharacters::Instance().SetSwitchIndex(-1);
}

}  // namespace
