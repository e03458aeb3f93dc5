// The window of the arena queue: the arena's name, the queued players, the waiting time the
// server last sent and a Leave button (228). Message 231 fills it and opens it (again in front,
// with the sound, each time) or, listing nobody, hides it; 229 sets its time (kind 1) or hides it
// when the match starts (kind 2).
//
// Locks: the dispatcher holds the list lock around ClearPlayers, SetQueueState and AddPlayer; the
// draw, under the UI lock, takes the list lock to copy the players. The time and the keys are
// atomics. Open takes the UI lock; the hides of the messages take it too.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/social/ArenaFrame.h"
#include "Interface/windowkit/ServerListWindow.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_Arene1WaitDlg : public ArenaFrame {
public:
    static constexpr int32_t kWidth = 316, kHeight = 404;
    static constexpr int kDrawnRows = 10;
    static constexpr size_t kNameBytes = 49;
    static constexpr int kHeadingText = 784;

    struct PlayerEntry {
        uint32_t id = 0;
        std::string name;  // at most kNameBytes
    };
    using StrListTmp = ServerListRow;

    static V3_Arene1WaitDlg& GetInstance();
    ~V3_Arene1WaitDlg() override;

    void Draw(const DrawParams* params) override;
    // Under the UI lock: hidden when shown.
    void HideLocked();

    // The server setters; the caller holds ListLock around them (SetWaitTime needs no lock).
    CriticalSectionWrapper& ListLock() { return data_.Lock(); }
    void ClearPlayers() { data_.Received().clear(); }
    void SetQueueState(uint32_t key1, uint32_t key2, int16_t minutes, int16_t seconds, int32_t unshownValue1,
                       int32_t unshownValue2);
    // Negative values are kept as 0.
    void SetWaitTime(int16_t minutes, int16_t seconds);
    void AddPlayer(uint32_t id, const std::string& name);
    void MarkDirty() { data_.MarkDirty(); }

    // Leave: 228 with the arena's keys, then hidden.
    void Leave();

    uint32_t Key1() const { return key1_.load(); }
    uint32_t Key2() const { return key2_.load(); }
    int32_t Minutes() const { return minutes_.load(); }
    int32_t Seconds() const { return seconds_.load(); }
    // Under the UI lock.
    const std::vector<PlayerEntry>& Shown() { return data_.Shown(); }
    ListUI& List() { return list_; }
    ButtonUi& LeaveButton() { return leave_; }
    StaticTextUI& TimeText() { return time_; }
    std::string HeadingText() const;

private:
    V3_Arene1WaitDlg();
    void PlaceControls(int32_t x, int32_t y) override;
    void DrawRows();

    class NothingEvent : public EventVisitor {};
    class LeaveEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    ServerFilledList<PlayerEntry> data_;
    std::atomic<uint32_t> key1_{0}, key2_{0};
    std::atomic<int32_t> unshownValue1_{0}, unshownValue2_{0};  // kept, shown nowhere
    std::atomic<int16_t> minutes_{0}, seconds_{0};

    NothingEvent listEvent_;
    LeaveEvent leaveEvent_;
    ButtonUi leave_;
    ListUI list_;
    GraphUI marker_, up_, down_;
    StaticTextUI time_, header_;
};
