// The words of the demo's windows fit the places the windows give them, in each language of the
// stand-in texts: every window the run opens (its keys, the words said in the chat line, the life
// window's death layout) is drawn over a demo scene in that language and its texts are measured in
// the fonts they are drawn with. No text may pass the edges of its place (a button's or a tab's
// caption the border its picture draws, or a neighbour's drawn over it; a text field's text the
// field), and no two texts of one window may cover the same pixels.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Interface/hud/V3_LifeDlg.h"
#include "core/StringUtils.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "platform/CodePage.h"
#include "sprites/CV2Sprite.h"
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
// height, where the control puts it), the control that holds it and the place it has there.
struct DrawnText {
    std::string text;  // as the report shows it, in UTF-8
    UIRect drawn;
    UIRect control;
    UIRect place;  // the control's area a text may take
};

// A button's picture on the screen: drawn from the button's corner at its own size; none for a
// button without one.
std::optional<UIRect> PictureRect(GameUi& e) {
    auto* button = dynamic_cast<ButtonUi*>(&e);
    CV2Sprite* picture = button && button->IsVisible() && button->HasSprite() ? button->GetSprite() : nullptr;
    if (!picture || picture->GetWidth() == 0 || picture->GetHeight() == 0) return std::nullopt;
    const UIRect r = e.GetRect();
    return UIRect(r.left, r.top, r.left + picture->GetWidth(), r.top + picture->GetHeight());
}

// A button's place for its caption: the area inside the border its picture draws round its edge,
// cut where a neighbour's picture, drawn after it, lies over it (its border is then the one seen
// there); a button without a picture has its whole rectangle. `drawnAfter` are the siblings drawn
// over the button.
UIRect CaptionPlace(ButtonUi& button, const std::vector<GameUi*>& drawnAfter) {
    const std::optional<UIRect> picture = PictureRect(button);
    if (!picture) return button.GetRect();
    constexpr int32_t b = demodata::kButtonBorder;
    UIRect place(picture->left + b, picture->top + b, picture->right - b, picture->bottom - b);
    for (GameUi* sibling : drawnAfter) {
        const std::optional<UIRect> over = PictureRect(*sibling);
        if (!over || over->top >= place.bottom || place.top >= over->bottom) continue;
        if (over->left > place.left && over->left < place.right) place.right = over->left;
        if (over->right < place.right && over->right > place.left) place.left = over->right;
    }
    return place;
}

// The texts of a window's shown controls: a button's caption (centred in the button, in the
// captions' font) and a text field's label (where the field puts it, in the label's own font).
// `drawnAfter` are the element's siblings drawn over it.
void CollectDrawnTexts(GameUi& e, qyx::platform::HDC dc, std::vector<DrawnText>& out,
                       const std::vector<GameUi*>& drawnAfter = {}) {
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
            out.push_back({qyx::platform::Cp1252ToUtf8(caption), UIRect(x, y, x + w, y + h), r,
                           CaptionPlace(*button, drawnAfter)});
        }
    }
    if (auto* field = dynamic_cast<StaticTextUI*>(&e)) {
        TextLabel* label = field->GetLabel();
        if (label && !IsBlank(label->GetText())) {
            const UIPoint at = field->TextOrigin();
            out.push_back({qyx::platform::Cp1252ToUtf8(label->GetText()),
                           UIRect(at.x, at.y, at.x + label->GetTextWidth(), at.y + label->GetHeight()), r, r});
        }
    }
    // The children are drawn from the last to the first: each one's siblings before it come after.
    const std::deque<GameUi*> children = e.Children();
    std::vector<GameUi*> before;
    for (GameUi* child : children) {
        CollectDrawnTexts(*child, dc, out, before);
        before.push_back(child);
    }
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

// Captions the program gives itself, which the demo's words cannot change: known to pass their
// places, each with what it does.
struct TextFitProgramCaption {
    const char* window;
    const char* text;
    const char* what;
};
const TextFitProgramCaption kTextFitProgramCaptions[] = {
    {"game-master panel", "GM Request",
     "the request list's tab, 72 pixels: the caption is 72 pixels in the stand-in face, its first and last "
     "letters on the tab's border"},
};

bool TextFitProgramCaptionKnown(const std::string& window, const std::string& text) {
    for (const TextFitProgramCaption& c : kTextFitProgramCaptions)
        if (window == c.window && text == c.text) return true;
    return false;
}

// What does not fit in the window: a text out of its place on the left or the right, two texts
// over each other.
void CheckTextsFit(GameUi& window, const std::string& name, std::vector<std::string>& faults) {
    BackBufferDc dc;
    std::vector<DrawnText> texts;
    CollectDrawnTexts(window, dc.Get(), texts);
    for (const DrawnText& t : texts) {
        if (TextFitProgramCaptionKnown(name, t.text)) continue;
        const int32_t space = TextFitSpaceAllowed(name, t.control);
        if (t.drawn.left < t.place.left - space || t.drawn.right > t.place.right + space)
            faults.push_back(name + " " + demorun::Place(t.control) + ": \"" + t.text + "\" takes x " +
                             std::to_string(t.drawn.left) + " to " + std::to_string(t.drawn.right) + " (" +
                             std::to_string(t.drawn.Width()) + " pixels), its place " + std::to_string(t.place.left) +
                             " to " + std::to_string(t.place.right) + " (" + std::to_string(t.place.Width()) + ")");
    }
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
