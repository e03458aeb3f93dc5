// The role-play group window: the groups the server offers (name and phrase), the player's own
// group when he is in one (its text and players), the role-play number and bar, and the group
// actions as buttons by the player's group state (0 none, 1 runs a group, 2 takes part).
//
// Two copies of the server data: the received copy, filled by message 170 on the delivery thread
// under the window's list lock, and the shown copy, which the rows, texts, buttons and clicks use
// under the UI lock. The first draw after a message copies the received data over the shown data
// (under the list lock, inside the UI lock) and rebuilds the two lists, scrolled to the top with
// nothing clicked.
//
// Requests: 170 (refresh), 171 (a new group with its phrase), 172 (quit or end), 173 (join the
// clicked group), 174 (the answer to a join request), 175 (expel the clicked player), 176 (invite
// by a click in the world), 177 (the answer to an invitation), 178 (report the clicked group).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/social/InviteByPick.h"
#include "core/Locks.h"
#include "input/HotKey.h"
#include "ui/ButtonUi.h"
#include "ui/EventVisitor.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class TextFont;

class V3_InteractionRPDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 608, kHeight = 455;
    static constexpr size_t kNameBytes = 49, kPhraseBytes = 255;
    static constexpr int kPlayerRows = 5, kPhraseRows = 4, kRowPitch = 21;
    static constexpr size_t kPhraseColumnChars = 50;
    static constexpr size_t kMinPhraseChars = 20, kMaxPhraseChars = 160;
    static constexpr size_t kMessageBytes = 1023;
    static constexpr uint16_t kRefresh = 170, kCreate = 171, kLeave = 172, kJoin = 173, kJoinAnswer = 174, kExpel = 175,
                              kInvite = 176, kInviteAnswer = 177, kReport = 178;
    static constexpr uint32_t kLeaderTextColour = 0x0AAA32, kFirstPlayerColour = 0x0000FF,
                              kShortPhraseColour = 0x0000FF;
    static constexpr int kTitleText = 765, kJoinRequestText = 767, kInvitationText = 780, kShortPhraseText = 1217;

    struct PhraseEntry {
        uint32_t id = 0;
        std::string name;    // at most 49 bytes
        std::string phrase;  // at most 255 bytes
        bool operator==(const PhraseEntry&) const = default;
    };
    struct PlayerEntry {
        uint32_t id = 0;
        std::string name;
        bool operator==(const PlayerEntry&) const = default;
    };
    // A text the window draws itself: where (relative to the window), in which colour.
    struct RowText {
        int32_t x = 0, y = 0;
        uint32_t colour = 0;
        std::string text;
        bool operator==(const RowText&) const = default;
    };
    enum class Button { Refresh, Create, Join, Invite, Quit, End, Report, Expel, kCount };

    static V3_InteractionRPDlg& GetInstance();
    ~V3_InteractionRPDlg() override;

    // The fonts of the player rows and of the phrase column (null: the rows are not drawn).
    static void SetRowFonts(TextFont* names, TextFont* phrases);

    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    // ---- message 170: the caller holds ListLock around all but MarkDirty ----
    CriticalSectionWrapper& ListLock() { return listLock_; }
    void Clear();
    // The percentage of the bar (clamped to 0..100 at the draw), the role-play number (its label
    // takes it at the next draw) and a value the window keeps but shows nowhere.
    void SetGroupInfo(int32_t percentage, int32_t number, int32_t unshownValue);
    // Name and phrase cut to their fields.
    void AddPhrase(uint32_t id, const std::string& name, const std::string& phrase);
    // Without a text the received group text stays.
    void SetGroupText(uint8_t state, const std::string* text);
    void AddPlayer(uint32_t id, const std::string& name);
    void MarkDirty() { dirty_.store(true); }
    bool IsDirty() const { return dirty_.load(); }
    // Under the UI lock: the received data over the shown data when dirty (what the draw does first).
    void TakeReceived();

    // ---- the actions ----
    void PressRefresh();
    void PressCreate();
    void PressJoin();
    void PressInvite();
    void PressExpel();
    void PressQuit();
    void PressEnd();
    void PressReport();
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    void OnConfirmResult(bool yes, int mode) override;
    // Messages 173 and 176: the question on the confirmation popup (mode 0 and 1). While another
    // box is modal the popup cannot open: the request is answered no at once.
    void OnJoinRequest(const std::string& text);
    void OnInvitation(const std::string& text);
    void OnInviteTargetPicked() { pick_.OnClick(); }

    // ---- what the draw shows (UI lock) ----
    const std::vector<PhraseEntry>& ShownPhrases() const { return shownPhrases_; }
    const std::vector<PlayerEntry>& ShownPlayers() const { return shownPlayers_; }
    uint8_t ShownState() const { return shownState_; }
    const std::string& ShownGroupText() const { return shownGroupText_; }
    std::vector<RowText> PlayerRows() const;
    std::vector<RowText> PhraseRows() const;
    // The first line of a phrase wrapped at 50 characters, with "..." when more lines follow.
    static std::string PhraseColumnText(const std::string& phrase);
    // The bar's clip for a percentage, clamped to 0..100.
    static UIRect BarClip(const UIRect& bar, int32_t percentage);
    int32_t Percentage() const { return percentage_.load(); }
    int32_t UnshownValue() const { return unshownValue_.load(); }
    ButtonUi& ButtonOf(Button b) { return *buttons_[size_t(b)]; }
    ListUI& PlayerList() { return players_; }
    ListUI& PhraseList() { return phrases_; }
    StaticTextUI& NumberLabel() { return number_; }
    StaticTextUI& GroupTextLabel() { return groupText_; }
    StaticTextUI& ClickedPhraseLabel() { return clickedPhrase_; }
    GraphUI& Bar() { return bar_; }
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    ButtonUi& DragBar() { return drag_; }
    InviteByPick& Pick() { return pick_; }

private:
    V3_InteractionRPDlg();
    void RebuildList();
    void ShowButtonsForState();
    void UpdateTexts();
    void DrawRows(int32_t x, int32_t y);
    void DrawRPBar(GraphUI& bar, int32_t percentage);
    void Ask(int textId, const std::string& text, int mode, uint16_t answer);
    static void SendEmpty(uint16_t request);
    static void SendId(uint16_t request, uint32_t id);

    class ButtonEvent : public EventVisitor {
    public:
        explicit ButtonEvent(Button b) : button_(b) {}
        void LeftClicked() override;

    private:
        Button button_;
    };
    class ListEvent : public EventVisitor {
    public:
        void LeftClicked() override {}
    };
    // A row cell: the lists scroll and click; the window draws the texts.
    class StrListTmp : public GameUi {};

    GraphUI background_, icon_, rpIcon_, bar_;
    ButtonUi close_;
    std::array<std::unique_ptr<ButtonUi>, size_t(Button::kCount)> buttons_;
    std::array<std::unique_ptr<ButtonEvent>, size_t(Button::kCount)> events_;
    ListEvent playerEvent_, phraseEvent_;
    ListUI players_, phrases_;
    GraphUI playerMarker_, phraseMarker_;
    std::array<GraphUI, 4> arrows_;
    StaticTextUI nameHeader_, phraseHeader_, number_, groupText_, clickedPhrase_;
    ButtonUi drag_;
    InviteByPick pick_;

    CriticalSectionWrapper listLock_;
    std::vector<PhraseEntry> receivedPhrases_;
    std::vector<PlayerEntry> receivedPlayers_;
    uint8_t receivedState_ = 0;
    std::string receivedGroupText_;
    std::atomic<bool> dirty_{false};

    std::vector<PhraseEntry> shownPhrases_;
    std::vector<PlayerEntry> shownPlayers_;
    uint8_t shownState_ = 0;
    std::string shownGroupText_;

    std::atomic<int32_t> percentage_{0}, number_value_{0}, unshownValue_{0};
    int32_t shownNumber_ = -1;
    bool numberShown_ = false;
};
