// The in-game help book: a 668 x 455 window showing one full-window picture per page, pages 0 to
// 42, read from the help BMPs in the player's help language. Page 1 is the table of contents with
// eighteen invisible link strips; Previous and Next turn the pages and the index button returns to
// page 1. F1 opens it at page 1, entering the game with a new character at page 0. A page that
// cannot be read (missing, not 8-bit, short) draws no picture and is tried again next frame.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/ButtonUi.h"

struct HelpBitmap;

class V3_DisplayHelpDlg : public BoxUi {
public:
    static constexpr int32_t kWidth = 668, kHeight = 455;
    static constexpr int kLastPage = 42;
    static constexpr int kPastTheEnd = 43;
    static constexpr int kIndexPage = 1;
    static constexpr int kLinkCount = 18;
    // The pages the link strips lead to: the left column top to bottom, then the right column.
    static constexpr std::array<int, kLinkCount> kLinkTargets = {2,  9,  14, 15, 17, 26, 27, 28, 30,
                                                                 31, 32, 34, 35, 37, 38, 39, 41, 42};

    static V3_DisplayHelpDlg& GetInstance();
    ~V3_DisplayHelpDlg() override;

    // The file of a page (the installed help in the game's help language unless replaced; null
    // restores it).
    static void SetPagePath(std::function<std::string(int page)> path);
    // A page picture's pixels top row first, each row `width` bytes, taken from the file's rows
    // at their 4-byte stride; empty for a picture that is not 8-bit or holds fewer rows.
    static std::vector<uint8_t> TopDownRows(const HelpBitmap& bitmap);

    // Under the UI lock: a negative page gives 0, past 42 gives 43; the navigation buttons that
    // page needs are shown (none hidden), the book is shown in front, the links only on page 1.
    // A closed book opens centred in the game view as it is then, never past its edges.
    void ShowPage(int page);
    // Closed: page -1, navigation hidden, the picture released.
    void Hide() override;
    // The page picture (read on the first frame of a page) under the buttons.
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y);
    void PreviousPage();
    void NextPage();

    int GetPage() const { return page_.load(); }
    bool IsPageLoaded() const { return pageLoaded_; }
    CV2Sprite& PagePicture() { return picture_; }
    UIPoint GetPosition() const { return {x_, y_}; }
    ButtonUi& CloseButton() { return close_; }
    ButtonUi& PreviousButton() { return previous_; }
    ButtonUi& NextButton() { return next_; }
    ButtonUi& IndexButton() { return index_; }
    ButtonUi& LinkButton(int i) { return links_[size_t(i)]; }

private:
    template <void (V3_DisplayHelpDlg::*Action)()>
    class ActionEvent final : public EventVisitor {
    public:
        explicit ActionEvent(V3_DisplayHelpDlg* b) : book(b) {}
        void LeftClicked() override { (book->*Action)(); }
        V3_DisplayHelpDlg* book;
    };
    void ShowIndex() { ShowPage(kIndexPage); }
    using PrevButtonEvent = ActionEvent<&V3_DisplayHelpDlg::PreviousPage>;
    using NextButtonEvent = ActionEvent<&V3_DisplayHelpDlg::NextPage>;
    using IndexButtonEvent = ActionEvent<&V3_DisplayHelpDlg::ShowIndex>;
    class LinkButtonEvent final : public EventVisitor {
    public:
        void LeftClicked() override { book->ShowPage(target); }
        V3_DisplayHelpDlg* book = nullptr;
        int target = 0;
    };

    V3_DisplayHelpDlg();
    // Centred a little above the middle of the game view, inside it.
    static UIPoint OpeningPosition();
    void ShowLinks(bool shown);
    void LoadPage(int page);

    int32_t x_ = 0, y_ = 0;
    std::atomic<int> page_{-1};
    GraphUI icon_;
    bool pageLoaded_ = false;
    // Set when reading the current page failed: the next try waits a second (a page file may be
    // up to 64 MiB, and the book is drawn every frame). Opening or turning a page clears it. The
    // time is the windows' clock's (UiClock), in milliseconds.
    bool pageFailed_ = false;
    uint64_t pageFailedAtMs_ = 0;
    CV2Sprite picture_;
    std::vector<uint8_t> picturePalette_;  // the picture refers to it while it lives
    CV2Sprite mask_;
    PrevButtonEvent prevEvent_{this};
    NextButtonEvent nextEvent_{this};
    IndexButtonEvent indexEvent_{this};
    std::array<LinkButtonEvent, kLinkCount> linkEvents_;
    ButtonUi close_{&hideEvent_, "", 0};
    ButtonUi next_{&nextEvent_, "", 0};
    ButtonUi previous_{&prevEvent_, "", 0};
    ButtonUi index_{&indexEvent_, "", 0};
    std::array<ButtonUi, kLinkCount> links_{
        ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0},
        ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0},
        ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0},
        ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0},
        ButtonUi{nullptr, "", 0}, ButtonUi{nullptr, "", 0}};
};
