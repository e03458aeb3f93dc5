// The root of the UI tree and the icon registry.
#include "ui/RootBoxUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/CV2Sprite.h"
#include "ui/GameIcons.h"

namespace {

class Window : public GameUi {
public:
    Window(std::string name, std::vector<std::string>& log, RootBoxUI& root) : name_(std::move(name)), log_(log), root_(root) {}
    void Draw(DDrawSurface*) override {
        log_.push_back((root_.GetLock().IsHeldByCurrentThread() ? "draw " : "UNLOCKED draw ") + name_);
    }
    void Update(void*) override {
        log_.push_back((root_.GetLock().IsHeldByCurrentThread() ? "update " : "UNLOCKED update ") + name_);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    RootBoxUI& root_;
};

TEST(RootBoxUI, DrawsVisibleWindowsBackToFrontAndUpdatesAllUnderTheUiLock) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    std::vector<std::string> log;
    Window back("back", log, root), hidden("hidden", log, root), front("front", log, root);
    back.Show();
    front.Show();
    root.AddChild(&back);
    root.AddChild(&hidden);
    root.AddChild(&front);
    root.AddChild(&front);  // once only
    EXPECT_EQ(root.ChildCount(), 3u);
    EXPECT_EQ(root.GetOrigin().x, 0);
    EXPECT_EQ(root.GetOrigin().y, 0);

    root.Draw(nullptr);
    root.Update(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"draw back", "draw front", "update back", "update hidden", "update front"}));
    for (GameUi* w : std::vector<GameUi*>{&back, &hidden, &front}) root.RemoveChild(w);
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST(GameUi, VisibilityAndRectangle) {
    GameUi element;
    EXPECT_FALSE(element.IsVisible());
    element.Show();
    EXPECT_TRUE(element.IsVisible());
    element.SetRect({10, 20, 30, 40});
    const RECT r = element.GetRect();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    element.Hide();
    EXPECT_FALSE(element.IsVisible());
}

TEST(GameIcons, UnknownIdsGiveTheSharedDefaultAndTheFirstEntryOfAnIdStays) {
    GameIcons icons;
    CV2Sprite* fallback = icons.Get(7);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, GameIcons::DefaultIcon());
    icons.Add(7, "first", 1);
    CV2Sprite* first = icons.Get(7);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, fallback);
    icons.Add(7, "second", 1);
    EXPECT_EQ(icons.Get(7), first);
    EXPECT_EQ(icons.Count(), 1u);
    EXPECT_EQ(GameIcons().Get(1), fallback) << "one default for every registry";
}

}  // namespace
