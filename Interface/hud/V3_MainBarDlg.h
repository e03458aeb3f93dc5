// The main bar at the bottom of the game view: it hosts the chat input line (Interface/chat/
// ChatLine), placing its controls and handing it the typing; it holds the window buttons (home,
// exit, chat window, chat log, quest book, emotes, arena), the two drag areas that move it
// sideways and its pieces, each in files of its own: the experience bar with its percentage
// (MainBarExperience), the macro row with the twelve macro buttons of the current page out of nine
// (MainBarMacroRow, in MainBarMacros), the game's Escape rule (MainBarPresets: with no ordinary
// window open Escape steps through eight display presets), the quit confirmation and the server's
// yes/no question (MainBarQuestions) and the server's text prompts (MainBarPrompts). The bar adds
// the pieces' controls among its own, places them, and hands them the popups' answers.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/hud/MainBarExperience.h"
#include "Interface/hud/MainBarHooks.h"
#include "Interface/hud/MainBarMacros.h"
#include "Interface/hud/MainBarPresets.h"
#include "Interface/hud/MainBarPrompts.h"
#include "Interface/hud/MainBarQuestions.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class V3_MainBarDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 700, kShortWidth = 556, kHeight = 85, kTopMargin = 13;
    static constexpr int32_t kShortBarInset = 72;
    // The server's question's popup mode, for the program and other windows.
    static constexpr int kServerQuestion = MainBarQuestions::kServerQuestion;

    // The button events; each acts on the bar.
#define MORVANE_BAR_EVENT(Name)              \
    class Name final : public EventVisitor { \
    public:                                  \
        void LeftClicked() override;         \
    };
    MORVANE_BAR_EVENT(BtnHomeEvent)
    MORVANE_BAR_EVENT(BtnExitEvent)
    MORVANE_BAR_EVENT(BtnCCDlgEvent)
    MORVANE_BAR_EVENT(BtnChatBoxEvent)
    MORVANE_BAR_EVENT(BtnQuestBookEvent)
    MORVANE_BAR_EVENT(BtnSmileEvent)
    MORVANE_BAR_EVENT(BtnPVPEvent)
#undef MORVANE_BAR_EVENT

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
    void MoveTo(int32_t x, int32_t y) override;
    void Draw(const DrawParams* params) override;
    UIPoint StoredPosition() const { return {placement_.X(), placement_.Y()}; }

    // The Escape rule's display presets; the program hands Escape to them through the bar.
    MainBarPresets& Presets() { return presets_; }
    bool OnEscape() { return presets_.OnEscape(); }

    // The quit confirmation and the server's question; the bar hands them the popups' answers.
    MainBarQuestions& Questions() { return questions_; }
    // The quit confirmation for a close request of the window, for the program.
    void AskExit(BoxUi* owner) { questions_.AskExit(owner); }
    void OnConfirmResult(bool yes, int mode) override;
    void OnSmileResult(int emote) override;

    // ---- the sideways move ----
    // (The kit's: both drag areas use the window's DragEvent; the release on the left area ends it.)

    // ---- the hosted chat line ----
    // Typing and keys go to the chat line; the drop-down list opened by its channel button
    // answers here, and the channel goes on to the line.
    bool OnChar(char c) override;
    bool OnKeyDown(HotKey key) override;
    void OnComboResult(int id, const char* text) override;
    // The emote button: the picker opens above the bar (left by the short bar's shift) answering
    // the bar, or hides when it shows.
    void ToggleEmotes();

    // The server's text prompts; the bar hands them the prompt's answer.
    MainBarPrompts& Prompts() { return prompts_; }
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;

    // ---- controls ----
    UIRect BackgroundRect() { return fullBack_.GetRect(); }
    MainBarMacroRow& MacroRow() { return macroRow_; }
    // The macro row's page, buttons and refresh, for the program and other windows.
    int GetMacroPage() const { return macroRow_.GetPage(); }
    MacroButtonUI& MacroButton(int page, int column) { return macroRow_.Button(page, column); }
    void RefreshMacroButtons() { macroRow_.RefreshButtons(); }
    MainBarExperience& Experience() { return experience_; }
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

    // The experience bar's percentage, for the program and other windows.
    static float ExperiencePercent(int64_t experience, int64_t nextLevel, int64_t levelStart) {
        return MainBarExperience::Percent(experience, nextLevel, levelStart);
    }

private:
    // The window layout's place of the bar, kept inside the view (its macro row may stand below the
    // view's edge when the option hides it).
    UIPoint LayoutPlace() const;

    // The end of a move: the bar's x and its row at the bottom of the view.
    void StorePlace(int32_t x, int32_t y) override;
    V3_MainBarDlg();
    ~V3_MainBarDlg() override;

    std::atomic<int32_t> shortBarInset_{0};
    // The stored corner; the bar slides sideways only and is as wide as GetBarWidth.

    BtnHomeEvent homeEvent_;
    BtnExitEvent exitEvent_;
    BtnCCDlgEvent chatWindowEvent_;
    BtnChatBoxEvent chatLogEvent_;
    BtnQuestBookEvent questBookEvent_;
    BtnSmileEvent emoteEvent_;
    BtnPVPEvent arenaEvent_;

    GraphUI fullBack_, shortBack_;
    MainBarExperience experience_;
    ButtonUi dragLeft_, dragRight_, home_, exit_, chatWindow_;
    ButtonUi chatLog_, emotes_, questBook_, arena_;
    MainBarMacroRow macroRow_;
    MainBarQuestions questions_;
    MainBarPrompts prompts_;
    MainBarPresets presets_;
    // The bar is built at start-up, before the display and the palettes: its pictures are taken
    // again at its first opening.
    bool picturesLoaded_ = false;
};
