// The windows' sounds by name: made once and kept while the sound hooks stay, made again under
// new hooks (never played with a handle of the hooks before), silent without hooks; the one
// refusal sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Interface/windowkit/WindowSounds.h"

namespace {

// Hooks whose handles are (hooks' tag, name) pairs, counting what they make and what they play.
struct TaggedSounds {
    explicit TaggedSounds(std::string tag) : tag(std::move(tag)) {}
    void Install() {
        UiSoundHooks hooks;
        hooks.create = [this](const std::string& name) -> UiSoundHandle {
            made.push_back(name);
            handles.push_back(std::make_unique<std::pair<std::string, std::string>>(tag, name));
            return handles.back().get();
        };
        hooks.play = [this](UiSoundHandle h, uint8_t context) {
            const auto* p = static_cast<const std::pair<std::string, std::string>*>(h);
            played.push_back(p->first + ":" + p->second + ":" + std::to_string(context));
        };
        SetUiSoundHooks(std::move(hooks));
    }
    std::string tag;
    std::vector<std::string> made, played;
    std::vector<std::unique_ptr<std::pair<std::string, std::string>>> handles;
};

class WindowSoundsTest : public ::testing::Test {
protected:
    void TearDown() override { SetUiSoundHooks({}); }
};

TEST_F(WindowSoundsTest, ASoundIsMadeOnceWhileTheHooksStay) {
    TaggedSounds a("a");
    a.Install();
    WindowSound page{"Page turning sound"};
    page.Load();
    page.Play(1);
    page.Play(0);
    EXPECT_EQ(a.made, std::vector<std::string>{"Page turning sound"});
    EXPECT_EQ(a.played, (std::vector<std::string>{"a:Page turning sound:1", "a:Page turning sound:0"}));
}

TEST_F(WindowSoundsTest, NewHooksMakeTheSoundAgainAndNeverPlayAnEarlierHandle) {
    TaggedSounds a("a"), b("b");
    WindowSound drop{"Generic drop item"};
    a.Install();
    drop.Play(1);
    b.Install();
    drop.Play(1);
    drop.Play(1);
    EXPECT_EQ(a.played, std::vector<std::string>{"a:Generic drop item:1"});
    EXPECT_EQ(b.made, std::vector<std::string>{"Generic drop item"});
    EXPECT_EQ(b.played, (std::vector<std::string>{"b:Generic drop item:1", "b:Generic drop item:1"}));
}

TEST_F(WindowSoundsTest, WithoutHooksNothingIsMadeAndTheFirstHooksMakeIt) {
    SetUiSoundHooks({});
    WindowSound quantity{"Quantity Buttons"};
    quantity.Load();
    quantity.Play(1);
    TaggedSounds a("a");
    a.Install();
    quantity.Play(1);
    EXPECT_EQ(a.played, std::vector<std::string>{"a:Quantity Buttons:1"});
}

TEST_F(WindowSoundsTest, TheRefusalSoundIsTheOneNaSoundInContextOne) {
    TaggedSounds a("a"), b("b");
    a.Install();
    LoadRefusalSound();
    PlayRefusalSound();
    b.Install();
    PlayRefusalSound();
    EXPECT_EQ(a.made, std::vector<std::string>{"General NA sound"});
    EXPECT_EQ(a.played, std::vector<std::string>{"a:General NA sound:1"});
    EXPECT_EQ(b.played, std::vector<std::string>{"b:General NA sound:1"});
}

}  // namespace
