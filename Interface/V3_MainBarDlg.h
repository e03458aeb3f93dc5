// The main bar at the bottom of the game view: the chat input line (in chat mode its lines go to
// the chat line sender; in page mode to the player named in the recipient field), the current chat
// channel, and its place on screen onto which the chat history window docks.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Interface/HudWindows.h"
#include "ui/ButtonUi.h"
#include "ui/EditUI.h"
#include "ui/StaticTextUI.h"

class MacroItemUI;

class V3_MainBarDlg : public LayoutWindow {
public:
    static constexpr int kMacroPages = 9, kMacroColumns = 12;
    static constexpr int64_t kMaxShownQuantity = 9999;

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

    // The events of the two macro-page buttons (the wheel over the bar fires them too): they
    // turn the macro bar a page up or down through the step the macro bar registers.
    class MPUpEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class MPDnEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    static constexpr int32_t kWidth = 700, kHeight = 85;
    static constexpr int32_t kShortBarInset = 72;
    static constexpr int kDisplayPresets = 8;
    static constexpr int kPageMode = 2, kChatMode = 3;
    static constexpr unsigned kChatLineLength = 1000, kRecipientLength = 256;
    static constexpr int kRecipientHelpText = 258;
    static constexpr int kNoChannelText = 487;
    static constexpr uint32_t kChannelLabelColour = 0x7BA5CF;

    static V3_MainBarDlg& GetInstance();
    // Reads the short-bar option: the inset becomes 72 with GRAPHIC/SHORT_MAIN_BAR on, else 0.
    void ApplySettings();
    int32_t GetShortBarInset() const { return shortBarInset_.load(); }
    void Open();
    // Hides every open ordinary window and answers false when one was open; when none was, steps
    // to the next display preset and answers true.
    bool OnEscape();
    int GetDisplayPreset() const { return preset_.load(); }

    // Enter sends the chat line (and empties it); Backspace removes the character before the caret.
    bool OnKeyDown(HotKey key) override;
    // The line as typed goes out: in page mode to the recipient, otherwise to the chat line sender.
    void SendChatLine();

    int GetChatMode() const { return chatMode_.load(); }
    // Page mode: the recipient field shows and the chat line takes the focus.
    void EnterPageMode();
    // Chat mode: the recipient field hides and the chat line takes the focus.
    void EnterChatMode();
    void SetRecipient(const std::string& name);
    std::string GetRecipient();
    EditUI& ChatLine() { return chatLine_; }

    // The area of the bar's background graphic ("V3_MainBarBack"): the whole bar.
    UIRect BackgroundRect() { return GetRect(); }
    MPUpEvent& MacroPageUpEvent() { return pageUp_; }
    MPDnEvent& MacroPageDownEvent() { return pageDown_; }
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
    // The bar's drawing: the page number, then the controls.
    void Draw(const DrawParams* params) override;

    // Request 49 to the current channel; without one, text 487 in the chat log.
    void SendChannelText(const std::string& text);
    // The drop-down list's answer: the text becomes the current channel.
    void OnComboResult(int id, const char* text) override;
    std::string GetChannel();
    // The emote picker's answer: request 159 with the number.
    void OnSmileResult(int emote) override;

private:
    V3_MainBarDlg();
    void PlaceFields();
    void ShowMacroPage(int page);

    std::atomic<int32_t> shortBarInset_{0};
    std::atomic<int> preset_{0};
    std::atomic<int> chatMode_{kChatMode};
    EditUI chatLine_;
    EditUI recipient_;
    std::string channel_;
    MPUpEvent pageUp_;
    MPDnEvent pageDown_;
    int macroPage_ = 0;
    StaticTextUI pageNumber_;
    std::array<std::array<MacroButtonUI, kMacroColumns>, kMacroPages> macros_;
};
