// The window of a running arena match: the blue and the red team as two lists of players with
// four numbers each, each team's score, the match time, a heading with the arena's name and two
// values, and a Leave button (228). Message 232 fills it and opens it when it is hidden; while it
// is open after such an opening it asks for a fresh state (232) every five seconds.
//
// Locks: the dispatcher holds the list lock around ClearPlayers, SetMatchState and AddPlayer; the
// draw, under the UI lock, takes the list lock to copy the teams. The scalars are atomics written
// by the delivery thread and read by the draw and the timer thread. Open takes the UI lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/social/ArenaFrame.h"
#include "Interface/windowkit/ServerListWindow.h"
#include "core/KWTimerUtils.h"
#include "core/Locks.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_Arene1PlayDlg : public ArenaFrame {
public:
    static constexpr int32_t kWidth = 608, kHeight = 404;
    static constexpr uint16_t kStateRequest = 232;
    static constexpr int kDrawnRows = 5;
    static constexpr int kRefreshSlot = 1;
    static constexpr int kRefreshMs = 5000;
    static constexpr size_t kNameBytes = 49;
    static constexpr int kHeadingText = 785;
    static constexpr int32_t kBlueTeam = 1;

    struct PlayerEntry {
        uint32_t id = 0;
        std::string name;  // at most kNameBytes
        int32_t values[4] = {0, 0, 0, 0};
    };
    using StrListTmp = ServerListRow;

    static V3_Arene1PlayDlg& GetInstance();
    ~V3_Arene1PlayDlg() override;

    // Stops the refresh, then hides.
    void Hide() override;
    void Draw(const DrawParams* params) override;

    // The server setters; the caller holds ListLock around them.
    CriticalSectionWrapper& ListLock() { return lock_; }
    void ClearPlayers();
    // Negative minutes or seconds are kept as 0; `startRefresh` arms the five-second refresh.
    void SetMatchState(uint32_t key1, uint32_t key2, int16_t minutes, int16_t seconds, uint8_t leave,
                       int32_t headingNumber1, int32_t headingNumber2, int32_t blueScore, int32_t redScore,
                       bool startRefresh);
    // Team 1 is blue, any other team red.
    void AddPlayer(uint32_t id, const std::string& name, int32_t value1, int32_t value2, int32_t value3, int32_t team,
                   int32_t value4);
    void MarkDirty() { dirty_.store(true); }

    // The refresh: slot 1 sends 232 with the arena's keys.
    void OnRefreshTimer(int slot);
    // Leave: 228 with the arena's keys, then hidden.
    void Leave();

    uint32_t Key1() const { return key1_.load(); }
    uint32_t Key2() const { return key2_.load(); }
    int32_t Minutes() const { return minutes_.load(); }
    int32_t Seconds() const { return seconds_.load(); }
    // Under the UI lock.
    const std::vector<PlayerEntry>& BlueShown() const { return blueShown_; }
    const std::vector<PlayerEntry>& RedShown() const { return redShown_; }
    ListUI& BlueList() { return blueList_; }
    ListUI& RedList() { return redList_; }
    ButtonUi& JoinButton() { return join_; }
    ButtonUi& LeaveButton() { return leave_; }
    StaticTextUI& TimeText() { return time_; }
    StaticTextUI& BlueScoreText() { return blueScore_; }
    StaticTextUI& RedScoreText() { return redScore_; }
    KWTimerUtils& Timer() { return *timer_; }
    void UseTimer(TimerDrive drive);
    // The heading: text 785 with the arena name and the two heading numbers.
    std::string HeadingText() const;

private:
    V3_Arene1PlayDlg();
    void PlaceControls(int32_t x, int32_t y) override;
    void TakeReceived();
    void DrawRows();

    class NothingEvent : public EventVisitor {};
    class LeaveEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    CriticalSectionWrapper lock_;
    std::vector<PlayerEntry> blue_, red_, blueShown_, redShown_;
    std::atomic<bool> dirty_{false};
    std::atomic<uint32_t> key1_{0}, key2_{0};
    std::atomic<int32_t> headingNumber1_{0}, headingNumber2_{0}, blueScoreValue_{0}, redScoreValue_{0};
    std::atomic<uint8_t> leaveFlag_{0};
    std::atomic<int16_t> minutes_{0}, seconds_{0};
    std::unique_ptr<KWTimerUtils> timer_;

    NothingEvent joinEvent_, listEvent_;
    LeaveEvent leaveEvent_;
    ButtonUi join_, leave_;
    ListUI blueList_, redList_;
    GraphUI blueMarker_, redMarker_, blueUp_, blueDown_, redUp_, redDown_;
    GraphUI blueFlag_, redFlag_;
    StaticTextUI time_, blueScore_, redScore_;
    StaticTextUI blueHeaders_[5], redHeaders_[5];
};
