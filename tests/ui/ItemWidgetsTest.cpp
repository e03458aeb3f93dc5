// Item slots (their descriptions and the requests of a right click), preview buttons and sliders.
#include <gtest/gtest.h>

#include <memory>

#include "Network/Comm.h"
#include "Network/KWTransport.h"
#include "tests/Network/RecordingTransport.h"
#include "UiTestSupport.h"
#include "core/LocalizedTextTable.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "ui/GameIcons.h"
#include "ui/ItemUI.h"
#include "ui/PreviewButtonUi.h"
#include "ui/SliderUI.h"

namespace {

// ---- item slots ----

using nettest::RecordingTransport;
using nettest::Sent;

class ItemSlotTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Comm& comm = Comm::Get();
        comm.SetTransportFactory([this] { return std::make_unique<RecordingTransport>(sent); });
        comm.SetHost("127.0.0.1");
        comm.SetPort(4000);
        ASSERT_TRUE(comm.Connect());
        // Text 535 as a translator might write it; the name must only ever fill its placeholder.
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"json({"en": {"535": "%s (soulbound)"}})json", 0));
        slot.SetItem(&entry);
        entry.control = &slot;
        entry.objectId = 0x01020304;
    }
    void TearDown() override {
        Comm::Get().Close();
        Comm::Get().SetTransportFactory(Comm::DefaultTransportFactory());
        LocalizedTextTable::Instance().LoadFromText("{}", 0);
        UiTest::TearDown();
    }
    std::vector<Sent> sent;
    ItemEntry entry;
    ItemUI slot;
};

TEST_F(ItemSlotTest, DescriptionsGroupCountsAndFillText535) {
    struct Case {
        std::string name;
        int64_t count;
        int32_t charges;
        std::string label;
    };
    const Case cases[] = {
        {"Sword", 1, 0, "Sword"},
        {"Arrow", 1250000, 0, "Arrow (x 1 250 000)"},
        {"Wand", 2, 5, "Wand (x 2)"},
        {"Wand", 1, 1250, "Wand (x 1 250)"},
        {"Gem", 9000000000000000000, 0, "Gem (x 9 000 000 000 000 000 000)"},
        {"Ring", 0, -1, "Ring (soulbound)"},
        {"%s%n%x", 1, -3, "%s%n%x (soulbound)"},  // a server name is data, never a format
        {"100% Wool", 3, 0, "100% Wool (x 3)"},
    };
    for (const Case& c : cases) {
        entry.name = c.name;
        entry.count = c.count;
        entry.charges = c.charges;
        slot.UpdateLabel();
        EXPECT_EQ(slot.GetLabel(), c.label) << c.name;
        EXPECT_EQ(ItemUI::Describe(entry), c.label);
    }
    entry.name.clear();
    entry.count = 7;
    slot.UpdateLabel();
    slot.RefreshTooltip();
    EXPECT_EQ(slot.GetLabel(), "100% Wool (x 3)") << "an unnamed item keeps its label";
    EXPECT_EQ(slot.GetTooltipLabel(), nullptr) << "and its tooltip";
}

TEST_F(ItemSlotTest, ARightClickAsksForTheNameOnlyWhenUnnamedThenForTheInformation) {
    EXPECT_TRUE(slot.RightButtonUp({0, 0}));
    const std::vector<Sent> unnamed = {{59, {0, 1, 2, 3, 4}}, {122, {1, 2, 3, 4}}};
    EXPECT_EQ(sent, unnamed);
    Global& g = Global::GetInstance();
    g.Lock();
    EXPECT_EQ(g.GetItemInfo().objectId, 0x01020304u);
    EXPECT_EQ(g.GetItemInfo().askedFromList, 1);
    g.Unlock();

    sent.clear();
    entry.name = "Sword";
    slot.RightButtonUp({0, 0});
    EXPECT_EQ(sent, (std::vector<Sent>{{122, {1, 2, 3, 4}}}));

    ItemUI bare;
    sent.clear();
    EXPECT_TRUE(bare.RightButtonUp({0, 0}));
    EXPECT_TRUE(sent.empty()) << "no item: nothing to ask";
}

TEST_F(ItemSlotTest, TheIconSizesTheControl) {
    NamedSprites db({"Sword Icon"});
    CV2Sprite icon;
    icon.LoadFromDatabase("Sword Icon", 0, 1);
    entry.icon = &icon;
    entry.name = "Sword";
    slot.SetIconFromItem();
    EXPECT_EQ(slot.GetRect(), UIRect(0, 0, 4, 2));
    EXPECT_EQ(slot.GetExternalSprite(), &icon);
    EXPECT_EQ(slot.GetLabel(), "Sword");
    slot.SetExternalSprite(nullptr);
}

// ---- preview buttons ----

class FakeSprite : public CV2Sprite {
public:
    FakeSprite(uint16_t w, uint16_t h) : w_(w), h_(h) {}
    uint16_t GetWidth() const override { return w_; }
    uint16_t GetHeight() const override { return h_; }
    HRESULT DrawEx(int32_t x, int32_t y, const SpriteDrawParams* params, CV2Sprite*) override {
        at = {x, y};
        clip = params && params->clipRect ? *params->clipRect : RECT{};
        flags = params ? params->flags : 0;
        return DD_OK;
    }
    UIPoint at;
    RECT clip{};
    uint32_t flags = 0;

private:
    uint16_t w_, h_;
};

class PreviewTest : public UiTest {
protected:
    struct Event : EventVisitor {
        void LeftClicked() override { log.push_back("click"); }
        void LeftDoubleClicked() override { log.push_back("double"); }
        void LeftPressed(int x, int y) override {
            log.push_back("pressed " + std::to_string(x) + "," + std::to_string(y));
        }
        EventLog log;
    };
    void SetUp() override {
        UiTest::SetUp();
        icons.Add(12, "Helm", 1);
        icons.Add(40, "Crown", 1);
        button.SetIconRegistry(&icons);
        button.SetRect({100, 100, 132, 132});
    }
    NamedSprites db{{"Helm", "Crown", "???"}};
    GameIcons icons;
    Event event;
    PreviewButtonUi button{&event};
};

TEST_F(PreviewTest, TheIndicatorMarksAnAlternativeOnly) {
    struct Case {
        uint16_t item, alt;
        uint16_t shown;  // 0: no preview
        bool indicator;
    };
    const Case cases[] = {
        {12, 0, 12, false}, {12, 40, 40, true}, {12, 12, 12, false}, {0, 0, 0, false}, {0, 40, 40, true}};
    for (const Case& c : cases) {
        button.SetItems(c.item, c.alt);
        if (c.shown == 0) {
            EXPECT_FALSE(button.HasPreview()) << c.item << "/" << c.alt;
        } else {
            ASSERT_TRUE(button.HasPreview()) << c.item << "/" << c.alt;
            EXPECT_EQ(button.GetPreview()->GetExternalSprite(), icons.Get(c.shown));
            EXPECT_EQ(button.GetPreview()->GetRect(), UIRect(0, 0, 4, 2));
        }
        EXPECT_EQ(button.Indicator().IsVisible(), c.indicator) << c.item << "/" << c.alt;
    }
    button.SetItems(12, 40);
    button.ClearPreview();
    EXPECT_FALSE(button.HasPreview());
    EXPECT_FALSE(button.Indicator().IsVisible());
    button.SetList(3, {{1, "a", 2}});
    EXPECT_FALSE(button.IsListEmpty());
    button.SetItems(12, 0);
    EXPECT_TRUE(button.IsListEmpty()) << "new items clear the window's records";
}

TEST_F(PreviewTest, TheIconIsCentredAndCutToTheButton) {
    FakeSprite big(60, 40);
    auto* preview = new PreviewUi;
    preview->SetSprite(&big);
    button.SetPreview(preview);
    button.Draw(nullptr);
    EXPECT_EQ(big.at, UIPoint(86, 96));
    EXPECT_EQ(big.clip.left, 100);
    EXPECT_EQ(big.clip.top, 100);
    EXPECT_EQ(big.clip.right, 132);
    EXPECT_EQ(big.clip.bottom, 132);
    EXPECT_EQ(big.flags, uint32_t(DrawRawPosition));
    preview->SetSprite(nullptr);
    EXPECT_EQ(preview->GetExternalSprite(), &big) << "a null sprite changes nothing";
    EXPECT_EQ(preview->GetRect().Width(), 60);
}

TEST_F(PreviewTest, APressClicksAtOnceAndTheReleaseReportsItsPoint) {
    UiClick::OnPress(true, clock.NowMs());
    EXPECT_TRUE(button.LeftButtonDown({110, 110}));
    EXPECT_EQ(event.log, (EventLog{"click"}));
    UiClick::OnRelease(true, clock.NowMs());
    EXPECT_TRUE(button.LeftButtonUp({111, 112}));
    EXPECT_EQ(event.log, (EventLog{"click", "pressed 111,112"}));
    clock.Advance(40);
    UiClick::OnPress(true, clock.NowMs());
    button.LeftButtonDown({110, 110});
    EXPECT_EQ(event.log.back(), "double");
    PreviewButtonUi silent(nullptr);
    EXPECT_FALSE(silent.LeftButtonDown({0, 0}));
    EXPECT_FALSE(silent.LeftButtonUp({0, 0}));
}

// ---- sliders ----

class SliderTest : public UiTest {
protected:
    struct Event : EventVisitor {
        void LeftClicked() override { ++changes; }
        int changes = 0;
    };
    void SetUp() override {
        UiTest::SetUp();
        RecordUiSounds(played);
        SliderUI::InitSounds();
        // The track runs from x = 10 to 110: 100 pixels between two 10-pixel ends.
        slider.SetLayout(0, 100, 0, 0, 10, 0, 0, 120, 16);
    }
    void TearDown() override {
        SetUiSoundHooks({});
        UiTest::TearDown();
    }
    void Press(int32_t x) {
        UiClick::OnPress(true, clock.NowMs());
        slider.LeftButtonDown({x, 8});
    }
    void Release(int32_t x) {
        UiClick::OnRelease(true, clock.NowMs());
        slider.LeftButtonUp({x, 8});
    }
    Event event;
    SliderUI slider{&event};
    std::vector<std::string> played;
};

TEST_F(SliderTest, PressesAndDragsInTheTrack) {
    Press(10 + 99);
    EXPECT_EQ(slider.GetValue(), 99);
    EXPECT_EQ(event.changes, 1);
    Mouse::SetPosition(110, 30);  // the right edge, below the slider
    slider.Draw(nullptr);
    EXPECT_EQ(slider.GetValue(), 100);
    Mouse::SetPosition(200, 8);
    slider.SetValue(50);
    slider.Draw(nullptr);
    EXPECT_EQ(slider.GetValue(), 50) << "dragged beyond the track: the value stays";
    Release(200);
    slider.Draw(nullptr);
    EXPECT_FALSE(slider.IsDragging());

    const int before = event.changes;
    Press(10 + 50);
    EXPECT_EQ(event.changes, before) << "the position it already has fires nothing";

    struct Case {
        int32_t x;
        int64_t value;
    };
    slider.SetLayout(1, 10, 0, 0, 10, 0, 0, 220, 16);  // 200 pixels for 10 steps
    for (const Case& c : {Case{10, 1}, Case{20, 2}, Case{39, 2}, Case{40, 3}, Case{209, 10}}) {
        Press(c.x);
        EXPECT_EQ(slider.GetValue(), c.value) << c.x;
    }
}

TEST_F(SliderTest, TheEndsActOnRelease) {
    slider.SetValue(5);
    Press(5);
    EXPECT_TRUE(slider.IsMinusHeld());
    EXPECT_EQ(slider.GetValue(), 5) << "the press only shows the end pressed";
    Release(60);
    EXPECT_EQ(slider.GetValue(), 5) << "released elsewhere: nothing";
    Press(5);
    Release(5);
    EXPECT_EQ(slider.GetValue(), 4);
    EXPECT_EQ(event.changes, 1);

    slider.SetValue(250);
    EXPECT_EQ(slider.GetValue(), 100) << "clamped silently";
    EXPECT_EQ(event.changes, 1);
    played.clear();
    Press(115);
    Release(115);
    EXPECT_EQ(slider.GetValue(), 100);
    EXPECT_EQ(event.changes, 1) << "at the maximum the plus end fires nothing";
    EXPECT_EQ(played, (std::vector<std::string>{kPressSoundName, kReleaseSoundName}));
    slider.SetStep(7);
    slider.SetValue(3);
    Press(5);
    Release(5);
    EXPECT_EQ(slider.GetValue(), 0) << "never below the minimum";
}

TEST_F(SliderTest, SixtyFourBitRangesAndDegenerateOnes) {
    slider.SetLayout(0, 1000000000000, 0, 0, 10, 0, 0, 120, 16);
    Press(10 + 50);
    EXPECT_EQ(slider.GetValue(), 500000000000) << "no 32-bit cut of the step index";
    slider.SetLayout(0, INT64_MAX, 0, 0, 10, 0, 0, 120, 16);
    Press(10 + 99);
    EXPECT_GT(slider.GetValue(), 9000000000000000000);
    slider.SetLayout(INT64_MIN, INT64_MAX, 0, 0, 10, 0, 0, 120, 16);  // more steps than 64 bits count
    Press(10 + 99);
    slider.SetLayout(10, 5, 0, 0, 10, 0, 0, 120, 16);  // no steps
    slider.SetValue(7);
    Press(60);
    slider.SetStep(0);
    Press(70);
    slider.Draw(nullptr);
    SUCCEED() << "nothing divides by zero";
}

// Code that holds only the element (a window's child list) reads the same value as the slider's
// own window; an element that is not a slider has none.
TEST_F(SliderTest, TheElementReadsTheSlidersWholeValue) {
    slider.SetLayout(0, 1000000000000, 0, 0, 10, 0, 0, 120, 16);
    slider.SetValue(999999999999);
    const GameUi& element = slider;
    EXPECT_EQ(element.GetValue(), 999999999999);
    const GameUi plain;
    EXPECT_EQ(plain.GetValue(), 0);
}

}  // namespace
