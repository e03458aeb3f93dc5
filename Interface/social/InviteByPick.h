// Inviting a player by clicking on him in the world view, for the windows that invite (party,
// guild): the window arms a one-shot callback for the next single left click and hides so that
// the world is free to click; the click looks up the object drawn in the pick grid cell under the
// pointer and, when there is one that is still in the world-object list, sends the window's
// invitation request with the object's id and map position (its view position plus the player's
// own map position, each kept to 16 bits). The window shows again after every click.
//
// Locks: Start runs under the UI lock (taken again, it is recursive); the click takes the UI lock
// and then the Objects lock, in that order.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

class BoxUi;

class InviteByPick {
public:
    struct Cell {
        int32_t column = 0, row = 0;
        bool operator==(const Cell&) const = default;
    };

    // `request`: the invitation request id; `window`: the window that hides while the player
    // picks and shows again afterwards. Both outlive any pending click. `reopen`, when given,
    // brings the window back in the window's own way instead of showing it in front.
    InviteByPick(uint16_t request, BoxUi& window, std::function<void()> reopen = {})
        : request_(request), window_(window), reopen_(std::move(reopen)) {}
    InviteByPick(const InviteByPick&) = delete;
    InviteByPick& operator=(const InviteByPick&) = delete;

    // Arms the pick and hides the window. When another window's pick (or any one-shot left-click
    // callback) is pending, nothing is armed, text 444 goes to the chat log and the window stays.
    // True when armed.
    bool Start();
    // The click: the request for the object under the pointer, if any, then the window again.
    void OnClick();

    // The pick grid cell of a pointer position: ((x + 48) / 32, (y - 8) / 16), toward zero.
    static Cell CellAt(int32_t x, int32_t y) { return {(x + 48) / 32, (y - 8) / 16}; }

    static constexpr int kPendingText = 444;

private:
    static void Clicked(void* self, int button);

    uint16_t request_;
    BoxUi& window_;
    std::function<void()> reopen_;
};
