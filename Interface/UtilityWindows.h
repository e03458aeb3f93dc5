// The windows the UI root opens or tests besides the HUD: the item information window, the text
// and quantity prompts, the help book and the game-master panel. Window singletons that add
// themselves to the root; their content comes with the windows themselves.
#pragma once
#include <atomic>
#include <functional>

#include "Interface/HudWindows.h"
#include "ui/ButtonUi.h"

// The item information window: opened by the interface's frame when the answer to an item
// information request arrives. Its close button hides it; it is moved by its title bar.
class V3_ItemInfoDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 408, kHeight = 428;

    static V3_ItemInfoDlg& GetInstance();
    // Hides the window when shown, else places and shows it.
    void Toggle(int unused = 0);
    // Hidden (giving up the modal place when it holds it), and the item information record is
    // cleared in any case, so that the window never opens again on the same answer.
    void Hide() override;
    // The window and its controls with the top-left corner at (x, y); the saved position stays.
    void MoveTo(int32_t x, int32_t y);
    ButtonUi& CloseButton() { return close_; }
    // The window's drag control.
    ButtonUi& TitleBar() { return titleBar_; }

private:
    V3_ItemInfoDlg();
    ButtonUi close_;
    ButtonUi titleBar_;
};

// The shared text prompt: a title and an edit line, an optional second labelled line, OK and
// Cancel. OK answers the owner's OnAskValueResult with true, the mode, both texts and the key
// combination; hiding it any other way answers false with mode 0.
class V3_AskValueDlg : public LayoutWindow {
public:
    static V3_AskValueDlg& GetInstance();

    // The first field; removes a second field left from an earlier use.
    void SetPrompt(bool captureKey, HotKey key, const std::string& title, const std::string& initial,
                   unsigned maxLength, int helpText);
    void SetSecondField(const std::string& label, const std::string& initial, unsigned maxLength, int helpText);
    void SetButtons(const std::string& ok, const std::string& cancel, int okHelp, int cancelHelp, bool clearButton);
    void SetPosition(int32_t x, int32_t y);
    void SetOwner(BoxUi* owner) { owner_ = owner; }
    BoxUi* GetOwner() const { return owner_; }
    // Ignored while a mandatory prompt is open; otherwise placed at the stored position and shown.
    void Open(int mode, bool mandatory);
    void Hide() override;

    // The typed texts (cut to their lengths), then OK or Cancel.
    void SetTexts(const std::string& first, const std::string& second);
    void Answer(bool ok);

    std::string GetTitle() const { return title_; }
    unsigned GetMaxLength() const { return maxLength_; }
    bool HasSecondField() const { return hasSecond_; }
    unsigned GetSecondMaxLength() const { return secondMax_; }
    int GetMode() const { return mode_; }

private:
    V3_AskValueDlg();

    BoxUi* owner_ = nullptr;
    std::string title_, first_, second_, secondLabel_, okCaption_, cancelCaption_;
    unsigned maxLength_ = 0, secondMax_ = 0;
    bool hasSecond_ = false, mandatory_ = false, captureKey_ = false, answering_ = false;
    HotKey key_{};
    int mode_ = 0;
    int32_t posX_ = 0, posY_ = 0;
};

class V3_AskValueSldDlg : public LayoutWindow {
public:
    static V3_AskValueSldDlg& GetInstance();

private:
    V3_AskValueSldDlg();
};

class V3_DisplayHelpDlg : public LayoutWindow {
public:
    static constexpr int kLastPage = 43;
    static V3_DisplayHelpDlg& GetInstance();
    // Shows the book at a page: a negative page gives 0, above 42 gives 43.
    void ShowPage(int page);
    int GetPage() const { return page_.load(); }

private:
    V3_DisplayHelpDlg();
    std::atomic<int> page_{0};
};

// The options window. Here: what its option rows and its apply-all do to the status windows of
// the HUD (the bars' value texts, the life window's layout, the compact life display chosen).
class V3OptionsDlg : public LayoutWindow {
public:
    static V3OptionsDlg& GetInstance();
    // After entering the game again: every status window takes the options as they are.
    void ApplyAll();
    // The rows: each stores the option and updates the windows that show it.
    void SetShowHpMpValues(bool on);
    void SetShowMinHpMpValues(bool on);
    void SetShowMinAcValues(bool on);
    void SetHpBar(bool on);
    // A size already chosen turns the compact display off (0) and hides it; another size is
    // stored and shown (the others hide themselves at their next draw).
    void SelectMinLifeDlg(uint8_t size);

private:
    V3OptionsDlg();
};

// Registers the HUD windows and the windows above with the UI root, and the root's hooks into
// them (the main bar's Escape, the large map, the help book and the game-master panel). `hooks`
// brings what the interface cannot know itself (game-master flag, world, reload, chat typing).
struct InterfaceRootHooks {
    std::function<bool()> isGameMaster;
    std::function<int()> playerWorld;
    std::function<void()> reloadAroundPlayer;
};
void RegisterInterfaceWithRoot(const InterfaceRootHooks& hooks);
