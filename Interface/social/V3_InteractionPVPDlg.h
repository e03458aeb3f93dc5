// The arena list: the arenas the server offers (message 180), each with its state, level range and
// remaining time (message 181, asked every second while the window is open), the description of
// the clicked arena, and two actions on it: join (227) or watch the running match (231). The
// statistics window's PvP button opens and closes it. It also keeps the name of the arena the
// player last joined, which the match and queue windows put in their titles.
//
// Locks: the server setters only fill the received list, under the list lock that the dispatcher
// holds around a whole message; the draw, under the UI lock, takes the list lock to copy what
// arrived into the shown list. Toggle takes the UI lock; the events and Draw run inside the UI
// root's handling, which holds it. The refresh runs on the window's timer thread and only sends.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/social/ArenaFrame.h"
#include "Interface/windowkit/ServerListWindow.h"
#include "core/KWTimerUtils.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_InteractionPVPDlg : public ArenaFrame {
public:
    static constexpr int32_t kWidth = 780, kHeight = 490;
    static constexpr uint16_t kListRequest = 180, kStateRequest = 181, kJoinRequest = 227, kShowRequest = 231;
    static constexpr int kDrawnRows = 16;
    static constexpr int32_t kWrapLength = 57;
    static constexpr int kRefreshSlot = 1;
    static constexpr int kRefreshMs = 1000;
    static constexpr size_t kNameBytes = 49, kTextBytes = 2047;
    static constexpr int kNoRowText = 1226;
    static constexpr uint32_t kInactiveColour = 0x1414E1, kOpenColour = 0x3695F4, kRunningColour = 0x00A400,
                              kNoRowColour = 0x0000FF;

    struct AreneEntry {
        int32_t key1 = 0, key2 = 0;
        int32_t active = 0;
        int32_t state = 0;
        int32_t minLevel = 0, maxLevel = 0;
        int32_t seconds = 0, minutes = 0;
        std::string name;  // at most kNameBytes
        std::string text;  // at most kTextBytes
    };
    using StrListTmp = ServerListRow;

    // What a row shows: its colour and the texts of its name and time columns.
    struct RowLook {
        uint32_t colour;
        std::string name, time;
        bool operator==(const RowLook&) const = default;
    };
    static RowLook LookOf(const AreneEntry& entry);

    static V3_InteractionPVPDlg& GetInstance();
    ~V3_InteractionPVPDlg() override;

    // Stops the refresh, then hides.
    void Hide() override;
    void Draw(const DrawParams* params) override;

    // The server setters; the caller holds ListLock around a whole message.
    CriticalSectionWrapper& ListLock() { return data_.Lock(); }
    void ClearArenas();
    void AddArena(int32_t key1, int32_t key2, int32_t active, const std::string& name, const std::string& text);
    void MarkListDirty() { data_.MarkDirty(); }
    void UpdateArena(int32_t index, int32_t active, int32_t state, int32_t minLevel, int32_t maxLevel, int32_t seconds,
                     int32_t minutes);
    void MarkStateDirty() { stateDirty_.store(true); }

    // The refresh: slot 1 sends 181.
    void OnRefreshTimer(int slot);

    // The click actions (the buttons' events).
    void Join();
    void ShowMatch();
    // A row clicked: its description is shown (none without a row).
    void ArenaClicked();

    // Under the UI lock.
    const std::string& CurrentArenaName() const { return currentArenaName_; }
    const std::string& Description() const { return description_; }
    const std::vector<AreneEntry>& Shown() { return data_.Shown(); }
    ListUI& List() { return list_; }
    ButtonUi& JoinButton() { return join_; }
    ButtonUi& ShowButton() { return show_; }
    KWTimerUtils& Timer() { return *timer_; }
    // A timer of the given drive in place of the current one (tests tick it by hand).
    void UseTimer(TimerDrive drive);
    // How often the description was wrapped (it is wrapped again only when it changes).
    uint64_t WrapCount() const { return wraps_; }

private:
    // Toggle's opening: opened at its stored place with the refresh armed.
    void OpenByToggle() override;
    V3_InteractionPVPDlg();
    void PlaceControls(int32_t x, int32_t y) override;
    void TakeReceived();
    void ShowButtonsForClick();
    void DrawTexts();

    class JoinEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ShowEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    ServerFilledList<AreneEntry> data_;
    std::atomic<bool> stateDirty_{false};
    std::unique_ptr<KWTimerUtils> timer_;
    std::string description_;
    std::string wrappedSource_;
    std::vector<std::string> wrappedLines_;
    uint64_t wraps_ = 0;
    std::string currentArenaName_;

    JoinEvent joinEvent_;
    ShowEvent showEvent_;
    ListEvent listEvent_;
    ButtonUi join_, show_;
    ListUI list_;
    GraphUI marker_, up_, down_;
    StaticTextUI nameHeader_, timeHeader_;
};
