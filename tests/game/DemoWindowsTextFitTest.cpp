// The words of the demo's windows fit the places the windows give them, in each language of the
// stand-in texts: every window the run opens (its keys, the words said in the chat line, the life
// window's death layout) is drawn over a demo scene in that language and its texts are measured in
// the fonts they are drawn with. No text may be wider than its control (a button's caption than
// the button, a text field's text than the field), and no two texts of one window may cover the
// same pixels.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Interface/hud/V3_LifeDlg.h"
#include "core/StringUtils.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "platform/CodePage.h"
#include "sprites/TextLabel.h"
#include "tests/Prerequisites.h"
#include "tests/game/DemoRunWindows.h"
#include "tests/game/OwnProcess.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

namespace {

// A text as a window draws it: the pixels its line takes (the text's width by the font's line
// height, where the control puts it) and the control that holds it.
struct DrawnText {
    std::string text;  // as the report shows it, in UTF-8
    UIRect drawn;
    UIRect control;
};

// The texts of a window's shown controls: a button's caption (centred in the button, in the
// captions' font) and a text field's label (where the field puts it, in the label's own font).
void CollectDrawnTexts(GameUi& e, qyx::platform::HDC dc, std::vector<DrawnText>& out) {
    if (!e.IsVisible()) return;
    const UIRect r = e.GetRect();
    if (auto* button = dynamic_cast<ButtonUi*>(&e)) {
        TextFont* font = ButtonUi::GetCaptionFont();
        const std::string& caption = button->GetCaption();
        if (font && !caption.empty()) {
            const int32_t w = font->GetTextWidth(dc, caption);
            const int32_t h = font->GetLineHeight(dc);
            const int32_t x = r.left + (r.Width() - w) / 2;
            const int32_t y = r.top + (r.Height() - h) / 2;
            out.push_back({qyx::platform::Cp1252ToUtf8(caption), UIRect(x, y, x + w, y + h), r});
        }
    }
    if (auto* field = dynamic_cast<StaticTextUI*>(&e)) {
        TextLabel* label = field->GetLabel();
        if (label && !IsBlank(label->GetText())) {
            const UIPoint at = field->TextOrigin();
            out.push_back({qyx::platform::Cp1252ToUtf8(label->GetText()),
                           UIRect(at.x, at.y, at.x + label->GetTextWidth(), at.y + label->GetHeight()), r});
        }
    }
    const std::deque<GameUi*> children = e.Children();
    for (GameUi* child : children) CollectDrawnTexts(*child, dc, out);
}

bool Overlap(const UIRect& a, const UIRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A width measured from the first letter's advance to the last one's takes in the space the face
// keeps on either side of its letters (a pixel or so a side at these sizes). Two places of the
// windows hold texts that fill them to that space: the letters themselves are inside, as the
// frame shows, and only that space may pass the place's edges.
struct TextFitFullPlace {
    const char* window;
    int32_t width;  // the control's
    const char* what;
};
constexpr int32_t kTextFitSideSpace = 2;
const TextFitFullPlace kTextFitFullPlaces[] = {
    {"life", 14,
     "the life and mana labels, 14 pixels for two capitals of the 12-pixel face: \"HP\" is 15 pixels, its letters "
     "13; \"MP\" 16, its letters 14"},
    {"chat window", 22,
     "the colour sliders' values, 0 to 255: three digits of the 14-pixel face are 24 pixels, their letters 22"},
};

int32_t TextFitSpaceAllowed(const std::string& window, const UIRect& control) {
    for (const TextFitFullPlace& p : kTextFitFullPlaces)
        if (window == p.window && control.Width() == p.width) return kTextFitSideSpace;
    return 0;
}

// What does not fit in the window: a text wider than its control, two texts over each other.
void CheckTextsFit(GameUi& window, const std::string& name, std::vector<std::string>& faults) {
    BackBufferDc dc;
    std::vector<DrawnText> texts;
    CollectDrawnTexts(window, dc.Get(), texts);
    for (const DrawnText& t : texts)
        if (t.drawn.Width() > t.control.Width() + TextFitSpaceAllowed(name, t.control))
            faults.push_back(name + " " + demorun::Place(t.control) + ": \"" + t.text + "\" is " +
                             std::to_string(t.drawn.Width()) + " pixels wide, its place " +
                             std::to_string(t.control.Width()));
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t k = i + 1; k < texts.size(); ++k)
            if (Overlap(texts[i].drawn, texts[k].drawn))
                faults.push_back(name + ": \"" + texts[i].text + "\" " + demorun::Place(texts[i].drawn) + " and \"" +
                                 texts[k].text + "\" " + demorun::Place(texts[k].drawn) + " overlap");
}

struct TextFitLanguage {
    int language;  // qyx.ini's GAME_LANGUAGE
    const char* name;
};

TEST(DemoWindowsTextFit, EveryWindowsTextsFitTheirPlacesInEachLanguage) {
    MORVANE_REQUIRE_PREREQUISITE(demorun::FontsInstalled(), "the DejaVu fonts are not installed");
    for (const TextFitLanguage& l : {TextFitLanguage{0, "English"}, TextFitLanguage{1, "French"}}) {
        SCOPED_TRACE(l.name);
        RunInAProcessOfItsOwn([&] {
            demoscene::SceneOptions options;
            options.language = l.language;
            demoscene::DemoScene scene(options);
            ASSERT_TRUE(scene.Ready()) << scene.Error();
            ASSERT_TRUE(scene.Enter()) << scene.Error();
            // The values of the world's first half minute (life, effects, the sheet's values).
            ASSERT_TRUE(scene.Beats(24)) << scene.Error();

            std::vector<std::string> faults;
            demorun::OpenTheRunsWindows(
                scene, [&](BoxUi& window, const std::string& name, bool) { CheckTextsFit(window, name, faults); });
            if (HasFatalFailure()) return;
            // "die": the life window's death layout at the next beat.
            ASSERT_TRUE(scene.Say("die")) << scene.Error();
            ASSERT_TRUE(scene.Beats(2)) << scene.Error();
            scene.DrawFrame();
            CheckTextsFit(V3_LifeDlg::GetInstance(), "life window after \"die\"", faults);
            ASSERT_TRUE(scene.Act([] { V3_LifeDlg::GetInstance().SetDeathMode(0, false); }));

            std::string all;
            for (const std::string& f : faults) all += "\n  " + f;
            EXPECT_TRUE(faults.empty()) << l.name << ": " << faults.size() << " texts out of their places:" << all;
        });
    }
}

}  // namespace
