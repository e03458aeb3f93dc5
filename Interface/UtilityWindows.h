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

class V3_AskValueDlg : public LayoutWindow {
public:
    static V3_AskValueDlg& GetInstance();

private:
    V3_AskValueDlg();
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

class V3_GMDlg : public LayoutWindow {
public:
    static V3_GMDlg& GetInstance();
    // Opens the panel on a page; for the map page (0) the value is the world index, 0 to 7
    // (others give 0).
    void ShowPage(int ignored, bool shown, int page, int value);
    int GetPage() const { return page_.load(); }
    int GetWorld() const { return world_.load(); }

private:
    V3_GMDlg();
    std::atomic<int> page_{0};
    std::atomic<int> world_{0};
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
