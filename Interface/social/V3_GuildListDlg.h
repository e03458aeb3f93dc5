// The list of all guilds: one row per guild (name and a number), four sort buttons and an info
// text showing the text of the clicked guild. Message 259 fills it and opens it when hidden; a
// sort button asks for the list again (request 259, once per answer and at most once a second)
// and the next list arrives in the chosen order.
//
// The delivery thread decodes the whole message, sorts it once by the sort checked at that moment
// (read under the UI lock, left before sorting) and hands it over under the list lock (SetGuilds);
// the next draw, under the UI lock, copies the entries into its own list, from which the rows are
// drawn and the clicks are read.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/chat/ChatMessageIds.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/ServerListWindow.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class TextFont;

class V3_GuildListDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 530, kHeight = 450;
    static constexpr int kRows = 9;
    static constexpr int32_t kMarkThreshold = 20000;
    static constexpr uint32_t kRefreshIntervalMs = 1000;
    static constexpr uint16_t kListRequest = chatmsg::kGuildListRequest;
    static constexpr uint32_t kRowColour = windowcolour::kValue, kMarkColour = 0x0000FF;
    static constexpr size_t kNameBytes = 50;
    enum Sort : int { kNameUp = 0, kNameDown = 1, kCountUp = 2, kCountDown = 3 };

    struct GuildEntry {
        std::string name, text;
        int32_t count = 0;
        int32_t mark = 0;
    };

    static V3_GuildListDlg& GetInstance();
    // The two fonts of the rows (none: not drawn).
    static void SetRowFonts(TextFont* nameFont, TextFont* countFont);

    // An entry from the server's number: above 20000 the count is number - 20000, marked.
    static GuildEntry MakeEntry(const std::string& name, int32_t number, const std::string& text);
    // The order of a sort button; entries with equal keys keep no defined order. `comparisons`,
    // when given, counts the comparisons made.
    static void SortEntries(std::vector<GuildEntry>& entries, int sort, uint64_t* comparisons = nullptr);
    // The sort checked now (count descending when none is).
    int CheckedSort() const;

    // The delivery thread's fill: sorted by the sort checked now, then under the list lock.
    void SetGuilds(std::vector<GuildEntry> entries);
    // The list-dirty flag and the answer flag.
    void MarkDirty();
    void Hide() override { BoxUi::Hide(); }
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;
    void RequestRefresh();
    // A new session: hidden, no guilds, the refresh gate as at start, count descending. Under the
    // UI lock.
    void ResetForNewSession();
    // Handlers.
    void SortClicked(int sort);
    void RowClicked();

    // The draw's copy (UI lock held).
    const std::vector<GuildEntry>& Shown() { return list_.Shown(); }
    // The texts of the visible row r (false past the end), as the draw writes them.
    bool RowTexts(int r, std::string& name, std::string& count, uint32_t& colour);
    // The draw's rebuild step alone (UI lock held).
    void Refresh();
    bool AnswerArrived() const { return answerArrived_; }
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    ListUI& GuildList() { return guilds_; }
    ButtonUi& SortButton(int sort) { return *sortButtons_[size_t(sort)]; }
    ButtonUi& CloseButton() { return close_; }
    ButtonUi& DragBar() { return dragBar_; }
    StaticTextUI& InfoText() { return info_; }

private:
    V3_GuildListDlg();
    // Toggle's opening: the info text emptied, placed at GUILD_X, GUILD_Y and shown.
    void OpenByToggle() override;
    class Event : public EventVisitor {
    public:
        explicit Event(int what) : what_(what) {}
        void LeftClicked() override;

    private:
        int what_;  // 0..3 sorts, 4 the list
    };

    ServerFilledList<GuildEntry> list_;
    std::atomic<bool> answerArrived_{true};
    uint32_t lastRequestMs_ = 0;
    std::array<Event, 4> sortEvents_{Event(0), Event(1), Event(2), Event(3)};
    Event listEvent_{4};
    GraphUI background_, icon_, marker_, up_, down_;
    ButtonUi close_;
    ListUI guilds_;
    StaticTextUI header1_, header2_, header3_, header4_, info_;
    std::array<std::unique_ptr<ButtonUi>, 4> sortButtons_;
    ButtonUi dragBar_;
};
