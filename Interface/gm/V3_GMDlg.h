// The game-master panel: a window of 668 x 540 pixels with eleven pages (0 the world map with the
// players' positions, where a click teleports the game master; 1 to 6 the name lists of quest
// flags, skins, items, monsters, spells and NPCs; 7 the server options; 8 the players' requests;
// 9 the draw grid for summoning; 10 the events). A tab sends its request and the page shows once
// the server's reply has been stored.
//
// Threads: clicks, keys and draws run under the UI lock; the dispatcher stores replies on the
// transport's thread. Every list of the panel is guarded by one leaf lock that is held only to
// copy or swap a list (never while a UI lock is taken or a request is sent); the dispatcher swaps
// its decoded lists in and shows the page after leaving it. Delayed requests leave from their
// own timer (GmDelayedRequests); the operator files are found and read by GmListFiles.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Interface/gm/GmDelayedRequests.h"
#include "Interface/gm/GmListFiles.h"
#include "Interface/gm/GmPanelLists.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class TextFont;
class VRKPacket;

class V3_GMDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 668, kHeight = 540;
    static constexpr int kPageCount = 11;
    static constexpr int kMapPage = 0, kOptionPage = 7, kRequestPage = 8, kDrawPage = 9, kEventPage = 10;
    static constexpr int kRows = gmfiles::kGridRows, kColumns = gmfiles::kGridColumns;
    static constexpr int kSwitchCount = 22;
    static constexpr size_t kMaxLine = 99;  // longer summon, teleport and flag lines are not sent
    static constexpr uint32_t kSwitchRefreshMs = 250, kEventRefreshMs = 5000;

    static V3_GMDlg& GetInstance();
    ~V3_GMDlg() override;

    // ---- the window ----
    // Shows the panel on a page (world for page 0, outside 0..7 gives 0) at its stored position.
    void ShowPage(bool bringToFront, int page, int world);
    // Empties the four list controls and the name, request and option lists, then hides.
    void Hide() override;
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;
    void SelectWorld(int world);
    void UpdateTexts();
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    void OnComboResult(int id, const char* text) override;

    // Geometry against the stored position (a negative y counts as 0). ScreenToMap and
    // ScreenToGridCell turn a screen point into map coordinates or grid column and row; outside
    // they give false and leave the values as they were.
    bool ScreenToMap(int32_t& x, int32_t& y) const;
    static bool MapToScreen(int32_t windowX, int32_t windowY, int32_t mapX, int32_t mapY, int32_t& sx, int32_t& sy);
    bool ScreenToGridCell(int32_t& x, int32_t& y) const;

    // ---- the operator files ----
    // Reads the index from the first of its places that opens (the constructor does).
    void LoadMapIndex();
    // World 0..7's image into the panel's buffers; the loaded world is set first, so a world that
    // fails is not tried again until another one has loaded. When the index's places are no longer
    // those it was read from (a server chosen at login after the panel was made), the index is
    // read again first and the world with it.
    void LoadWorldMap(int world);
    void LoadDrawPatterns();

    // ---- what the dispatcher stores ----
    // One part of a name list of page 1..6 (the multi-part rule: part 0 starts the page's list,
    // a later part counts only while its page is pending). True when the list is complete: the
    // caller then shows the page.
    struct NameItem {
        uint16_t id;
        std::string name;
    };
    bool ReceiveNamePart(int page, uint32_t part, uint32_t partCount, const std::vector<NameItem>& items);
    int GetPendingPage() const;
    void SetPendingPage(int page);
    void SetRequests(std::vector<GmRequestEntry> requests);
    void SetOptions(std::vector<GmOptionEntry> options);
    void SetEvents(std::vector<GmEventEntry> events);
    void SetPlayerPositions(std::vector<GmPlayerPosition> positions);
    void BeginPlayerPositions();
    // The rows of the lists (under the UI lock).
    void RebuildNameList(bool showAll, const char* filter);
    void RebuildRequestList();
    void RebuildOptionList();
    void RebuildEventList();

    // ---- the commands (the control handlers) ----
    void SummonAtMarkedCells(bool monster);
    void SummonMonsters() { SummonAtMarkedCells(true); }
    void SummonItems() { SummonAtMarkedCells(false); }
    void ShowMaps() { ShowPage(true, kMapPage, 0); }
    void ShowDrawGrid() { ShowPage(true, kDrawPage, 0); }
    void Nothing() {}
    void ClearDrawCells();
    void AskSummonName();
    void SendListRequest(uint16_t id);
    void TogglePlayerPositions();
    void Teleport();
    void ToggleCellUnderPointer();
    void ShowAllNames();
    void AskSearch();
    void RefreshRequests();
    void CloseSelectedRequest();
    void OpenPatternList();
    void CopyClickedName();
    void ClickOption();
    void ClickEvent();
    // The requests a switch or event click sends again later (their clock is a seam of the tests).
    GmDelayedRequests& DelayedRequests() { return delayed_; }

    // ---- seams ----
    static void SetFonts(TextFont* small13, TextFont* medium15);
    // Copies text to the clipboard; false when the clipboard cannot be opened (default: the
    // platform clipboard; null restores it).
    static void SetClipboard(std::function<bool(const std::string&)> copy);

    // ---- what the tests and the draw look at ----
    int GetPage() const { return page_; }
    int GetWorld() const { return world_; }
    int GetLoadedWorld() const { return loadedWorld_; }
    int32_t GetX() const { return placement_.X(); }
    int32_t GetY() const { return placement_.Y(); }
    bool IsMapVisible() const { return mapVisible_; }
    bool IsMapImageChanged() const { return mapChanged_; }
    const uint8_t* Pixels() const { return pixels_.get(); }
    const uint8_t* Palette() const { return palette_.get(); }
    std::string GetTitle() const { return title_; }
    std::string GetCoordinateText() const { return coordinates_; }
    std::string GetSummonName() const { return summonName_; }
    bool IsCellMarked(int row, int column) const { return cells_[row][column] != 0; }
    void SetCell(int row, int column, bool on) { cells_[row][column] = on ? 1 : 0; }
    std::vector<GmNameEntry> DisplayedNames() const;
    std::vector<GmRequestEntry> DisplayedRequests() const;
    std::vector<GmOptionEntry> Options() const;
    std::vector<GmEventEntry> Events() const;
    std::vector<GmPlayerPosition> PlayerPositions() const;
    std::vector<GmDrawPattern> Patterns() const;
    const std::vector<GmMapIndexEntry>& MapIndex() const { return mapIndex_; }
    bool PositionsBusy() const { return positionsBusy_; }
    bool NamesChanged() const { return namesChanged_; }
    // The controls by caption ("0".."7", the tabs, "All", "Search", "Refresh", "Close", "Go Monster",
    // "Go Item", "Clear"); null for another caption.
    ButtonUi* Button(const std::string& caption);
    ButtonUi& PositionsTab() { return *tabs_[kTabPositions]; }
    ButtonUi& DrawTab() { return *tabs_[kTabDraw]; }
    ButtonUi& MoveStrip() { return moveStrip_; }
    ButtonUi& MapArea() { return mapArea_; }
    ButtonUi& GridArea() { return gridArea_; }
    ListUI& NameList() { return nameList_; }
    ListUI& OptionList() { return optionList_; }
    ListUI& EventList() { return eventList_; }
    ListUI& RequestList() { return requestList_; }
    // The labels drawn on the map for the selected world, as the draw paints them.
    std::vector<std::string> PositionLabels() const;

    // The row elements of the lists.
    class StrListTmp : public GameUi {
    public:
        ~StrListTmp() override = default;
    };
    class OptDlgUI : public StaticTextUI {
    public:
        ~OptDlgUI() override = default;
        std::string name;
        bool state = false;
        int32_t index = 0;
    };
    class OptDlgToggleUI : public ButtonUi {
    public:
        OptDlgToggleUI();
        ~OptDlgToggleUI() override = default;
        std::string name;
        bool state = false;
    };

private:
    V3_GMDlg();

    // The handler of a control: calls one operation of the panel.
    class Action final : public EventVisitor {
    public:
        using Fn = void (V3_GMDlg::*)();
        Action(V3_GMDlg* panel, Fn fn) : fn_(fn) { SetOwner(this, panel); }
        void LeftClicked() override { (static_cast<V3_GMDlg*>(GetOwner())->*fn_)(); }

    private:
        Fn fn_;
    };
    class WorldEvent final : public EventVisitor {
    public:
        WorldEvent(V3_GMDlg* panel, int world) : world_(world) { SetOwner(this, panel); }
        void LeftClicked() override { static_cast<V3_GMDlg*>(GetOwner())->SelectWorld(world_); }

    private:
        int world_;
    };
    class ListRequestEvent final : public EventVisitor {
    public:
        ListRequestEvent(V3_GMDlg* panel, uint16_t id) : id_(id) { SetOwner(this, panel); }
        void LeftClicked() override { static_cast<V3_GMDlg*>(GetOwner())->SendListRequest(id_); }

    private:
        uint16_t id_;
    };

    enum Tab {
        kTabFlags,
        kTabSkins,
        kTabItems,
        kTabMonsters,
        kTabSpells,
        kTabNpcs,
        kTabOptions,
        kTabEvents,
        kTabMaps,
        kTabPositions,
        kTabRequests,
        kTabDraw,
        kTabCount
    };
    enum Back { kBackMap, kBackList, kBackOption, kBackRequest, kBackDraw, kBackCount };

    void BuildControls();
    void HidePageControls();
    void ShowPageControls(int page);
    void TakeChangedLists();
    void AddOptionRow(ListUI& list, int32_t index, const std::string& name, bool on);
    void SetSummonName(const std::string& name);
    void DrawTexts(int32_t x, int32_t y);

    // Window state (UI lock).
    int page_ = 0, world_ = 0, loadedWorld_ = -1;
    bool mapVisible_ = false;
    std::atomic<bool> mapChanged_{false};
    std::unique_ptr<uint8_t[]> pixels_, palette_;
    CV2Sprite mapSprite_;
    std::string title_, coordinates_;
    std::string summonName_;
    uint8_t cells_[kRows][kColumns] = {};
    std::vector<GmMapIndexEntry> mapIndex_;
    std::vector<std::string> indexPlaces_;  // where the index was looked for when it was read
    bool showAll_ = true;
    std::string filter_;

    // The lists (leaf lock).
    mutable std::mutex listLock_;
    std::vector<GmNameEntry> receivedNames_, nameSnapshot_, displayedNames_;
    std::vector<GmRequestEntry> receivedRequests_, requestSnapshot_, displayedRequests_;
    std::vector<GmOptionEntry> options_;
    std::vector<GmEventEntry> events_;
    std::vector<GmPlayerPosition> positions_;
    std::vector<GmDrawPattern> patterns_;
    std::atomic<bool> namesChanged_{false}, requestsChanged_{false}, positionsBusy_{false};

    // Name lists arriving in parts (the dispatcher's side; taken before the list lock).
    mutable std::mutex assemblyLock_;
    int pendingPage_ = -1;
    GmNameAssembler assembler_;

    GmDelayedRequests delayed_;

    // Handlers (before the controls that hold them).
    Action goMonsterEvent_{this, &V3_GMDlg::SummonMonsters}, goItemEvent_{this, &V3_GMDlg::SummonItems},
        clearEvent_{this, &V3_GMDlg::ClearDrawCells}, summonNameEvent_{this, &V3_GMDlg::AskSummonName};
    WorldEvent worldEvents_[8] = {{this, 0}, {this, 1}, {this, 2}, {this, 3},
                                  {this, 4}, {this, 5}, {this, 6}, {this, 7}};
    ListRequestEvent flagsEvent_{this, 197}, skinsEvent_{this, 196}, itemsEvent_{this, 195}, monstersEvent_{this, 194},
        spellsEvent_{this, 193}, npcsEvent_{this, 192}, optionsEvent_{this, 191}, eventsEvent_{this, 233},
        requestsEvent_{this, 187};
    Action positionsEvent_{this, &V3_GMDlg::TogglePlayerPositions}, mapsEvent_{this, &V3_GMDlg::ShowMaps},
        drawEvent_{this, &V3_GMDlg::ShowDrawGrid}, teleportEvent_{this, &V3_GMDlg::Teleport},
        tileEvent_{this, &V3_GMDlg::ToggleCellUnderPointer}, allEvent_{this, &V3_GMDlg::ShowAllNames},
        searchEvent_{this, &V3_GMDlg::AskSearch}, refreshEvent_{this, &V3_GMDlg::RefreshRequests},
        closeRequestEvent_{this, &V3_GMDlg::CloseSelectedRequest}, patternEvent_{this, &V3_GMDlg::OpenPatternList},
        nameListEvent_{this, &V3_GMDlg::CopyClickedName}, optionListEvent_{this, &V3_GMDlg::ClickOption},
        eventListEvent_{this, &V3_GMDlg::ClickEvent}, requestListEvent_{this, &V3_GMDlg::Nothing};

    // Controls.
    GraphUI icon_;
    ButtonUi close_{nullptr, "", 0}, moveStrip_{&dragEvent_, "", 0}, mapArea_{&teleportEvent_, "", 0},
        gridArea_{&tileEvent_, "", 0};
    GraphUI backs_[kBackCount];
    std::vector<std::unique_ptr<ButtonUi>> worldButtons_;
    std::unique_ptr<ButtonUi> tabs_[kTabCount];
    std::unique_ptr<ButtonUi> allButton_, searchButton_, refreshButton_, closeRequestButton_;
    std::unique_ptr<ButtonUi> goMonster_, goItem_, clearButton_, patternButton_, summonNameButton_;
    StaticTextUI summonNameText_;
    ListUI nameList_{&nameListEvent_}, optionList_{&optionListEvent_}, eventList_{&eventListEvent_},
        requestList_{&requestListEvent_};
    GraphUI nameMarker_, optionMarker_, eventMarker_, requestMarker_;
    GraphUI listArrows_[8];
    // One cell picture, drawn at every marked cell.
    GraphUI drawCell_;
};
