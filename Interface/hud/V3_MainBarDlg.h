// The main bar at the bottom of the game view: it hosts the chat input line (Interface/chat/
// ChatLine), placing its controls and handing it the typing; it holds the experience bar with its
// percentage, the twelve macro buttons of the current page out of nine, the window buttons (home,
// exit, chat window, chat log, quest book, emotes, arena) and the two drag areas that move it
// sideways. It also owns the game's Escape rule (with no ordinary window open Escape steps through
// eight display presets), the quit confirmation and the answers to the server's text prompts and
// yes/no question. Its member functions are spread over files named for each of these ideas
// (MainBarMacros, MainBarExperience, MainBarPresets, MainBarQuestions, MainBarPrompts).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/hud/MainBarHooks.h"
#include "Interface/windowkit/HudWindows.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class KWTimerUtils;
class MacroItemUI;

class V3_MainBarDlg : public LayoutWindow {
public:
    static constexpr int kMacroPages = 9, kMacroColumns = 12;
    static constexpr int64_t kMaxShownQuantity = 9999;
    static constexpr int32_t kWidth = 700, kShortWidth = 556, kHeight = 85, kTopMargin = 13;
    static constexpr int32_t kShortBarInset = 72;
    static constexpr int kDisplayPresets = 8;
    static constexpr uint32_t kQuitMarker = 0x6969;
    // The quit confirmation and the server's question.
    static constexpr int kQuitConfirm = 0, kServerQuestion = 2;

    // One of the 108 macro buttons: it links to the macro row in the macro window's slot of the
    // same page and column, draws that row's icon centred with the quantity under it, and runs
    // the macro on a click (a single click with ONE_CLICK_MACROS, else a double click). It owns
    // nothing of the macro; an empty button still takes the clicks.
    class MacroButtonUI final : public GraphUI {
    public:
        MacroButtonUI();
        bool LeftButtonDown(UIPoint p) override;
        bool LeftButtonUp(UIPoint p) override;
        void Draw(const DrawParams* params) override;
        void SetLink(MacroItemUI* link) { link_ = link; }
        MacroItemUI* GetLink() const { return link_; }
        void SetIndex(int index) { index_ = index; }
        int GetIndex() const { return index_; }
        StaticTextUI& QuantityLabel() { return quantity_; }

    private:
        void Run();
        MacroItemUI* link_ = nullptr;
        int index_ = 0;
        StaticTextUI quantity_;
    };

    // The button events; each acts on the bar.
#define MORVANE_BAR_EVENT(Name)                \
    class Name final : public EventVisitor {   \
    public:                                    \
        void LeftClicked() override;           \
    };
    MORVANE_BAR_EVENT(BtnHomeEvent)
    MORVANE_BAR_EVENT(BtnExitEvent)
    MORVANE_BAR_EVENT(BtnCCDlgEvent)
    MORVANE_BAR_EVENT(BtnChatBoxEvent)
    MORVANE_BAR_EVENT(BtnQuestBookEvent)
    MORVANE_BAR_EVENT(BtnSmileEvent)
    MORVANE_BAR_EVENT(BtnPVPEvent)
    MORVANE_BAR_EVENT(MPUpEvent)
    MORVANE_BAR_EVENT(MPDnEvent)
#undef MORVANE_BAR_EVENT
    // The two drag areas: a press begins the sideways move, the release ends it.
    class DragEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        void LeftPressed(int x, int y) override;
    };

    static V3_MainBarDlg& GetInstance();
    static void SetHooks(MainBarHooks hooks);
    static MainBarHooks GetHooks();

    // Reads SHORT_MAIN_BAR: width 556 and shift 72 when on, else 700 and 0; re-places the bar.
    void ApplySettings();
    int32_t GetShortBarInset() const { return shortBarInset_.load(); }
    int32_t GetBarWidth() const { return 700 - 2 * shortBarInset_.load(); }
    // Under the UI lock: the stored place from the window layout, placed, buttons re-linked, shown.
    void Open();
    void ShowAtSavedPosition();
    // Places the bar and every control for the top-left (x, y); stores nothing.
    void MoveTo(int32_t x, int32_t y);
    void Draw(const DrawParams* params) override;
    UIPoint StoredPosition() const { return {storedX_, storedY_}; }

    // Escape: false (nothing changed) when an ordinary window or the large map is open; else the
    // next display preset is applied and true.
    bool OnEscape();
    // The preset that the five display options form (0 for a combination outside the table).
    static int CurrentDisplayPreset();
    // Whether the chat log's stored rectangle sits on the bar (it then moves with the macro row).
    bool IsChatLogDocked();

    // The quit confirmation for a close request of the window (not while a mandatory prompt is
    // open); the owner gets the answer.
    void AskExit(BoxUi* owner);
    void OnConfirmResult(bool yes, int mode) override;
    void OnSmileResult(int emote) override;
    // Request 47 now and 126 a tenth of a second later.
    void AcceptServerQuestion();
    // Message 47 with true: the question in the chat log and the yes/no popup.
    void AskServerQuestion();

    // ---- the sideways move ----
    void BeginMove(UIPoint pressed);
    void EndMove();
    bool IsMoving() const { return moving_; }

    // ---- the hosted chat line ----
    // Typing and keys go to the chat line; the drop-down list opened by its channel button
    // answers here, and the channel goes on to the line.
    bool OnChar(char c) override;
    bool OnKeyDown(HotKey key) override;
    void OnComboResult(int id, const char* text) override;
    // The emote button: the picker opens above the bar (left by the short bar's shift) answering
    // the bar, or hides when it shows.
    void ToggleEmotes();

    // The server's text prompts; the answer goes back under the id that asked.
    void PromptText(uint16_t messageId);
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;

    // ---- controls ----
    UIRect BackgroundRect() { return fullBack_.GetRect(); }
    MPUpEvent& MacroPageUpEvent() { return pageUpEvent_; }
    MPDnEvent& MacroPageDownEvent() { return pageDownEvent_; }
    // Page up goes one page back (below the first to the last), page down one forward (past the
    // last to the first); the twelve buttons of the new page show, all others hide.
    void MacroPageUp();
    void MacroPageDown();
    int GetMacroPage() const { return macroPage_; }
    StaticTextUI& MacroPageNumber() { return pageNumber_; }
    MacroButtonUI& MacroButton(int page, int column) { return macros_[size_t(page)][size_t(column)]; }
    // Links every button to the macro window's slot of its page and column, with the macro's
    // name as its tooltip. The macro window calls it whenever its slots change.
    void RefreshMacroButtons();
    StaticTextUI& ExperienceText() { return xpText_; }
    GraphUI& ExperienceBar() { return xpEmpty_; }
    GraphUI& ExperienceFill() { return xpFull_; }
    GraphUI& FullBackground() { return fullBack_; }
    GraphUI& ShortBackground() { return shortBack_; }
    ButtonUi& HomeButton() { return home_; }
    ButtonUi& ExitButton() { return exit_; }
    ButtonUi& ChatWindowButton() { return chatWindow_; }
    ButtonUi& ChatLogButton() { return chatLog_; }
    ButtonUi& QuestBookButton() { return questBook_; }
    ButtonUi& EmoteButton() { return emotes_; }
    ButtonUi& ArenaButton() { return arena_; }
    ButtonUi& LeftDragArea() { return dragLeft_; }
    ButtonUi& RightDragArea() { return dragRight_; }
    ButtonUi& PageUpButton() { return pageUp_; }
    ButtonUi& PageDownButton() { return pageDown_; }

    // The percentage of the current level's experience reached: (E - B) x 100 / (N - B), 0 when
    // the level spans nothing.
    static float ExperiencePercent(int64_t experience, int64_t nextLevel, int64_t levelStart);
    // The percentage as the bar writes it ("%.2f %%").
    static std::string ExperienceText(float percent);

private:
    V3_MainBarDlg();
    ~V3_MainBarDlg() override;
    void ShowMacroPage(int page);
    void PlaceExperience(int32_t x, int32_t y, int32_t s);
    void RunLater(uint32_t delayMs, std::function<void()> action);
    int32_t ClampX(int32_t x) const;

    std::atomic<int32_t> shortBarInset_{0};
    int32_t storedX_ = 0, storedY_ = 0;
    int32_t pressX_ = 0;
    bool moving_ = false;
    int macroPage_ = 0;

    BtnHomeEvent homeEvent_;
    BtnExitEvent exitEvent_;
    BtnCCDlgEvent chatWindowEvent_;
    BtnChatBoxEvent chatLogEvent_;
    BtnQuestBookEvent questBookEvent_;
    BtnSmileEvent emoteEvent_;
    BtnPVPEvent arenaEvent_;
    MPUpEvent pageUpEvent_;
    MPDnEvent pageDownEvent_;
    DragEvent dragEvent_;

    GraphUI fullBack_, shortBack_, xpEmpty_, xpFull_;
    StaticTextUI xpText_;
    ButtonUi dragLeft_, dragRight_, home_, exit_, chatWindow_;
    StaticTextUI pageNumber_;
    ButtonUi pageUp_, pageDown_, chatLog_, emotes_, questBook_, arena_;
    std::array<std::array<MacroButtonUI, kMacroColumns>, kMacroPages> macros_;
    std::unique_ptr<KWTimerUtils> timer_;
    int nextTimerSlot_ = 1;
    // The bar is built at start-up, before the display and the palettes: its pictures are taken
    // again at its first opening.
    bool picturesLoaded_ = false;
};
