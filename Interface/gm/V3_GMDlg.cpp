#include "Interface/gm/V3_GMDlg.h"

#include <cstring>

#include "Interface/chat/ChatInput.h"
#include "Interface/gm/GmMessageIds.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "display/IDirectXDraw.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "game/GameFlow.h"
#include "input/Mouse.h"
#include "platform/Clipboard.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {

constexpr const char* kShowPositions = "Show PPos";
constexpr const char* kHidePositions = "Hide PPos";

// Map page: the image's corner and the screen span of the map coordinates 0..3072.
constexpr int32_t kMapLeft = 23, kMapTop = 59, kMapSpanX = 622, kMapSpanY = 380, kMapUnits = 3072;
// Draw page: the grid's corner and cell size.
constexpr int32_t kGridLeft = 46, kGridTop = 63, kCellWidth = 16, kCellHeight = 8;

constexpr const char* kSwitches[V3_GMDlg::kSwitchCount] = {
    "SWITCH PVP DROPS %s", "SWITCH PVM DROPS %s", "UDPFILTERSYSTEM %s", "UDPLOGSYSTEM %s",       "RELOADSYSTEM %s",
    "GUILDSYSTEM %s",      "AHSYSTEM %s",         "PROFESSION %s",      "DAMAGEHEALSYSTEM %s",   "RPSYSTEM %s",
    "PVPSYSTEM %s",        "DUELSYSTEM %s",       "GMMSGSYSTEM %s",     "JAILSYSTEM %s",         "PSEUDONAMESYSTEM %s",
    "CCSHORTCUTSYSTEM %s", "XPSTATSYSTEM %s",     "BANKMANAGEMENT %s",  "SCROLLXPMANAGEMENT %s", "ANTIPLUGSYSTEM %s",
    "PVPHARDCORE %s",      "RESKINSYSTEM %s"};

const char* const kPageTitles[V3_GMDlg::kPageCount] = {"",  // the map page shows its world
                                                       "GM WDA Quest Flags",
                                                       "GM WDA Monsters Skins",
                                                       "GM WDA Items List",
                                                       "GM WDA Monsters List",
                                                       "GM WDA Spells List",
                                                       "GM NPCs List",
                                                       "Systems options",
                                                       "GM Request",
                                                       "GM Draw Alpha",
                                                       "Events"};

struct TabSpec {
    const char* caption;
    UIRect rect;
};
// In the order the tabs are added to the window (Flags first, GM Draw last).
const TabSpec kTabs[] = {
    {"Flags", {97, 464, 169, 488}},      {"Skins", {173, 464, 245, 488}},      {"Items", {97, 490, 169, 514}},
    {"Monsters", {173, 490, 245, 514}},  {"Spells", {248, 490, 320, 514}},     {"Npcs", {248, 464, 320, 488}},
    {"Options", {409, 464, 481, 488}},   {"Events", {334, 464, 406, 488}},     {"Maps", {334, 490, 406, 514}},
    {"Show PPos", {409, 490, 481, 514}}, {"GM Request", {484, 464, 556, 488}}, {"GM Draw", {484, 490, 556, 514}}};

TextFont* g_small = nullptr;
TextFont* g_medium = nullptr;

std::mutex& SeamLock() {
    static std::mutex lock;
    return lock;
}
std::function<bool(const std::string&)>& Clipboard() {
    static std::function<bool(const std::string&)> copy;
    return copy;
}
void SendBare(uint16_t id) { SendChatPacket(VRKPacket::Bare(id)); }

std::unique_ptr<ButtonUi> MakeButton(EventVisitor* event, const char* caption) {
    auto b = std::make_unique<ButtonUi>(event, caption, windowcolour::kTitle);
    b->SetSprites("V3_Btn72x24_N", false, "");
    b->SetDownSprites("V3_Btn72x24_D", false, "");
    b->SetHoverSprites("V3_Btn72x24_H", false, "");
    return b;
}

UIRect Offset(const UIRect& r, int32_t x, int32_t y) {
    return UIRect(x + r.left, y + r.top, x + r.right, y + r.bottom);
}

}  // namespace

// ---- row elements ----

V3_GMDlg::OptDlgToggleUI::OptDlgToggleUI() : ButtonUi(EmptyEvent::Instance(), "", 0) {}

// ---- construction ----

V3_GMDlg::V3_GMDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kGm),
      pixels_(new uint8_t[gmfiles::kPixelBytes]()),
      palette_(new uint8_t[gmfiles::kPaletteBytes]()),
      delayed_([](uint16_t id) { SendBare(id); }) {
    SetDragArea(moveStrip_);
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetGmX(), layout.GetGmY());
    BuildControls();
    LoadMapIndex();
    MoveTo(placement_.X(), placement_.Y());
    Attach();
}

V3_GMDlg::~V3_GMDlg() = default;

V3_GMDlg& V3_GMDlg::GetInstance() {
    static V3_GMDlg panel;
    return panel;
}

void V3_GMDlg::BuildControls() {
    SetTooltipTextId(297);
    close_.SetEvent(GetHideEvent());
    icon_.SetSprites("V3_StatIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    const char* backs[kBackCount] = {"V3_GMMapBack", "V3_GMListBack", "V3_GMOptionBack", "V3_GMListGMMsgBack",
                                     "V3_GMDrawBack"};
    for (int i = 0; i < kBackCount; ++i) backs_[i].SetSprites(backs[i], true, std::string(backs[i]) + "Mask");
    for (int i = 0; i < 8; ++i) worldButtons_.push_back(MakeButton(&worldEvents_[i], std::to_string(i).c_str()));
    EventVisitor* tabEvents[kTabCount] = {&flagsEvent_,  &skinsEvent_,     &itemsEvent_,    &monstersEvent_,
                                          &spellsEvent_, &npcsEvent_,      &optionsEvent_,  &eventsEvent_,
                                          &mapsEvent_,   &positionsEvent_, &requestsEvent_, &drawEvent_};
    for (int i = 0; i < kTabCount; ++i) tabs_[i] = MakeButton(tabEvents[i], kTabs[i].caption);
    allButton_ = MakeButton(&allEvent_, "All");
    searchButton_ = MakeButton(&searchEvent_, "Search");
    refreshButton_ = MakeButton(&refreshEvent_, "Refresh");
    closeRequestButton_ = MakeButton(&closeRequestEvent_, "Close");
    goMonster_ = MakeButton(&goMonsterEvent_, "Go Monster");
    goItem_ = MakeButton(&goItemEvent_, "Go Item");
    clearButton_ = MakeButton(&clearEvent_, "Clear");
    patternButton_ = std::make_unique<ButtonUi>(&patternEvent_, "", 0);
    patternButton_->SetSprites("V3_MainBtnIconCB_N", false, "");
    patternButton_->SetDownSprites("V3_MainBtnIconCB_D", false, "");
    patternButton_->SetHoverSprites("V3_MainBtnIconCB_H", false, "");
    summonNameButton_ = std::make_unique<ButtonUi>(&summonNameEvent_, "", 0);

    struct ListSpec {
        ListUI* list;
        int32_t first, second, pitch;
        GraphUI* marker;
        const char* markerSprite;
        int32_t markerWidth;
    } lists[] = {{&nameList_, 144, 407, 18, &nameMarker_, "V3_GMListSelect", 574},
                 {&optionList_, 244, 20, 20, &optionMarker_, "V3_GMOptionSelect", 244},
                 {&eventList_, 244, 20, 20, &eventMarker_, "V3_GMOptionSelect", 244},
                 {&requestList_, 144, 407, 44, &requestMarker_, "V3_GMListGMMsgSelect", 574}};
    int arrow = 0;
    for (const ListSpec& l : lists) {
        l.list->SetColumns(2, l.pitch, UIRect{0, 0, 0, 0});
        l.list->SetColumnWidth(0, l.first);
        l.list->SetColumnWidth(1, l.second);
        if (l.second == 20) l.list->SetColumnCentered(1, true);
        l.list->SetUpButton(&listArrows_[arrow]);
        l.list->SetDownButton(&listArrows_[arrow + 1]);
        arrow += 2;
        l.marker->SetSprites(l.markerSprite, false, "");
        l.marker->SetRect(UIRect{0, 0, l.markerWidth, l.pitch});
        l.list->SetSelectionMarker(l.marker, 0, 0);
    }
    drawCell_.SetSprites("V3_GMDrawTile", false, "");

    // Each later child in front of the earlier ones.
    GameUi* order[] = {&backs_[kBackMap],
                       &backs_[kBackList],
                       &mapArea_,
                       allButton_.get(),
                       searchButton_.get(),
                       &backs_[kBackOption],
                       &optionList_,
                       &eventList_,
                       &backs_[kBackRequest],
                       &requestList_,
                       &backs_[kBackDraw],
                       &gridArea_,
                       goMonster_.get(),
                       goItem_.get(),
                       clearButton_.get(),
                       patternButton_.get(),
                       &summonNameText_,
                       summonNameButton_.get(),
                       refreshButton_.get(),
                       closeRequestButton_.get(),
                       &icon_,
                       &close_};
    for (GameUi* child : order) AddChild(child);
    for (auto& b : worldButtons_) AddChild(b.get());
    for (auto& t : tabs_) AddChild(t.get());
    AddChild(&nameList_);
    AddChild(&moveStrip_);
    HidePageControls();
}

// ---- layout ----

void V3_GMDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    icon_.SetRect(Offset({27, 27, 51, 51}, x, y));
    close_.SetButtonRect(Offset({614, 27, 641, 51}, x, y));
    moveStrip_.SetButtonRect(Offset({60, 20, 580, 57}, x, y));
    for (GraphUI& b : backs_) b.SetRect(Offset({0, 0, kWidth, kHeight}, x, y));
    for (int i = 0; i < 8; ++i)
        worldButtons_[size_t(i)]->SetButtonRect(Offset({45 + 72 * i, 440, 117 + 72 * i, 464}, x, y));
    for (int i = 0; i < kTabCount; ++i) tabs_[i]->SetButtonRect(Offset(kTabs[i].rect, x, y));
    mapArea_.SetButtonRect(Offset({23, 59, 644, 438}, x, y));
    allButton_->SetButtonRect(Offset({258, 407, 330, 431}, x, y));
    searchButton_->SetButtonRect(Offset({338, 407, 410, 431}, x, y));
    refreshButton_->SetButtonRect(Offset({258, 407, 330, 431}, x, y));
    closeRequestButton_->SetButtonRect(Offset({338, 407, 410, 431}, x, y));
    gridArea_.SetButtonRect(Offset({46, 63, 621, 430}, x, y));
    goItem_->SetButtonRect(Offset({334, 436, 406, 460}, x, y));
    goMonster_->SetButtonRect(Offset({409, 436, 481, 460}, x, y));
    clearButton_->SetButtonRect(Offset({484, 436, 556, 460}, x, y));
    patternButton_->SetButtonRect(Offset({108, 436, 124, 456}, x, y));
    summonNameText_.SetRect(Offset({131, 437, 320, 457}, x, y));
    summonNameButton_->SetButtonRect(Offset({131, 437, 320, 457}, x, y));
    nameList_.SetLayout(x, y, 20, 36, 92, 632, 397, &listArrows_[0], &listArrows_[1]);
    optionList_.SetLayout(x, y, 20, 202, 92, 486, 391, &listArrows_[2], &listArrows_[3]);
    eventList_.SetLayout(x, y, 20, 202, 92, 486, 391, &listArrows_[4], &listArrows_[5]);
    requestList_.SetLayout(x, y, 20, 36, 92, 632, 399, &listArrows_[6], &listArrows_[7]);
}

void V3_GMDlg::HidePageControls() {
    mapVisible_ = false;
    for (GraphUI& b : backs_) b.Hide();
    for (ListUI* l : {&nameList_, &optionList_, &eventList_, &requestList_}) l->Hide();
    for (GameUi* c : std::initializer_list<GameUi*>{&mapArea_, allButton_.get(), searchButton_.get(),
                                                    refreshButton_.get(), closeRequestButton_.get(), &gridArea_,
                                                    goMonster_.get(), goItem_.get(), clearButton_.get(),
                                                    patternButton_.get(), summonNameButton_.get(), &summonNameText_})
        c->Hide();
    for (auto& b : worldButtons_) b->Hide();
}

void V3_GMDlg::ShowPageControls(int page) {
    auto show = [](std::initializer_list<GameUi*> controls) {
        for (GameUi* c : controls) c->Unhide();
    };
    switch (page) {
        case kMapPage:
            show({&backs_[kBackMap], &mapArea_});
            for (auto& b : worldButtons_) b->Unhide();
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: show({&backs_[kBackList], &nameList_, allButton_.get(), searchButton_.get()}); break;
        case kOptionPage: show({&backs_[kBackOption], &optionList_}); break;
        case kRequestPage:
            show({&backs_[kBackRequest], &requestList_, refreshButton_.get(), closeRequestButton_.get()});
            break;
        case kDrawPage:
            show({&backs_[kBackDraw], &gridArea_, goMonster_.get(), goItem_.get(), clearButton_.get(),
                  patternButton_.get(), &summonNameText_, summonNameButton_.get()});
            break;
        case kEventPage: show({&backs_[kBackOption], &eventList_}); break;
        default: break;
    }
}

// ---- showing and hiding ----

void V3_GMDlg::ShowPage(bool bringToFront, int page, int world) {
    CriticalSectionLock hold(InterfaceUiLock());
    WindowLayout& layout = WindowLayout::Instance();
    const UIPoint at = PlaceInView(layout.GetGmX(), layout.GetGmY(), kWidth, kHeight);
    placement_.Store(at.x, at.y);
    MoveTo(at.x, at.y);
    HidePageControls();
    if (!gmfiles::FindFile(gmfiles::kPatternFile).empty())
        DrawTab().Unhide();
    else
        DrawTab().Hide();
    page_ = page;
    ShowPageControls(page);
    if (page == kMapPage) {
        world_ = (world < 0 || world > 7) ? 0 : world;
        LoadWorldMap(world_);
        mapVisible_ = true;
    }
    BeginPlayerPositions();
    PositionsTab().SetCaption(kShowPositions, windowcolour::kTitle);
    Show(bringToFront, true);
}

void V3_GMDlg::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    for (ListUI* l : {&nameList_, &optionList_, &eventList_, &requestList_}) l->Clear();
    {
        std::lock_guard<std::mutex> lists(listLock_);
        receivedNames_.clear();
        nameSnapshot_.clear();
        displayedNames_.clear();
        receivedRequests_.clear();
        requestSnapshot_.clear();
        displayedRequests_.clear();
        options_.clear();
    }
    BoxUi::Hide();
}

void V3_GMDlg::SelectWorld(int world) {
    CriticalSectionLock hold(InterfaceUiLock());
    world_ = (world < 0 || world > 7) ? 0 : world;
    backs_[kBackMap].Unhide();
    LoadWorldMap(world_);
    mapVisible_ = true;
}

// ---- moving ----

// ---- geometry ----

bool V3_GMDlg::ScreenToMap(int32_t& px, int32_t& py) const {
    const int32_t x = placement_.X(), y = placement_.Y() < 0 ? 0 : placement_.Y();
    if (px < x + kMapLeft || px > x + kMapLeft + kMapSpanX || py < y + kMapTop || py > y + kMapTop + kMapSpanY)
        return false;
    const int32_t mx = (px - (x + kMapLeft)) * kMapUnits / kMapSpanX;
    const int32_t my = (py - (y + kMapTop)) * kMapUnits / kMapSpanY;
    px = mx;
    py = my;
    return true;
}

bool V3_GMDlg::MapToScreen(int32_t windowX, int32_t windowY, int32_t mapX, int32_t mapY, int32_t& sx, int32_t& sy) {
    if (windowY < 0) windowY = 0;
    sx = mapX * kMapSpanX / kMapUnits + windowX + kMapLeft;
    sy = mapY * kMapSpanY / kMapUnits + windowY + kMapTop;
    return true;
}

bool V3_GMDlg::ScreenToGridCell(int32_t& px, int32_t& py) const {
    const int32_t x = placement_.X(), y = placement_.Y() < 0 ? 0 : placement_.Y();
    if (px < x + kGridLeft || px > x + kGridLeft + kColumns * kCellWidth || py < y + kGridTop ||
        py > y + kGridTop + kRows * kCellHeight)
        return false;
    px = (px - (x + kGridLeft)) / kCellWidth;
    py = (py - (y + kGridTop)) / kCellHeight;
    return true;
}

void V3_GMDlg::UpdateTexts() {
    if (page_ == kMapPage) {
        title_ = FormatString("GMMap World %02d", world_);
        int32_t mx = 0, my = 0;
        Mouse::GetPosition(mx, my);
        coordinates_ = ScreenToMap(mx, my) ? FormatString("%d,%d,%d", mx, my, world_) : std::string();
        return;
    }
    title_ = (page_ > 0 && page_ < kPageCount) ? kPageTitles[page_] : "";
    coordinates_.clear();
}

// ---- operator files ----

void V3_GMDlg::LoadMapIndex() {
    indexPlaces_ = gmfiles::FilePlaces(gmfiles::kMapIndexFile);
    mapIndex_ = gmfiles::LoadMapIndex();
}

void V3_GMDlg::LoadWorldMap(int world) {
    // The panel is made at start-up, before the server is chosen at login: once a server is
    // chosen (or another one), the index is read again from its folder and so is the image.
    if (gmfiles::FilePlaces(gmfiles::kMapIndexFile) != indexPlaces_) {
        LoadMapIndex();
        loadedWorld_ = -1;
    }
    if (world == loadedWorld_) return;
    loadedWorld_ = world;
    if (gmfiles::LoadWorldImage(mapIndex_, world, pixels_.get(), palette_.get())) mapChanged_ = true;
}

void V3_GMDlg::LoadDrawPatterns() {
    std::vector<GmDrawPattern> patterns = gmfiles::LoadPatterns();
    std::lock_guard<std::mutex> lists(listLock_);
    patterns_.swap(patterns);
}

// ---- what the dispatcher stores ----

int V3_GMDlg::GetPendingPage() const {
    std::lock_guard<std::mutex> hold(assemblyLock_);
    return pendingPage_;
}

void V3_GMDlg::SetPendingPage(int page) {
    std::lock_guard<std::mutex> hold(assemblyLock_);
    pendingPage_ = page;
}

bool V3_GMDlg::ReceiveNamePart(int page, uint32_t part, uint32_t partCount, const std::vector<NameItem>& items) {
    std::vector<GmNameEntry> complete;
    {
        std::lock_guard<std::mutex> hold(assemblyLock_);
        if (part == 0) {
            pendingPage_ = page;
            assembler_.Clear();
        } else if (pendingPage_ != page) {
            return false;
        }
        for (const NameItem& item : items) assembler_.Add(item.id, item.name);
        if (partCount == 0 || part != partCount - 1) return false;
        pendingPage_ = -1;
        complete = assembler_.Take();
    }
    {
        std::lock_guard<std::mutex> lists(listLock_);
        receivedNames_.swap(complete);
        showAll_ = true;
        filter_.clear();
        namesChanged_ = true;
    }
    return true;
}

void V3_GMDlg::SetRequests(std::vector<GmRequestEntry> requests) {
    std::lock_guard<std::mutex> lists(listLock_);
    receivedRequests_.swap(requests);
    requestsChanged_ = true;
}

void V3_GMDlg::SetOptions(std::vector<GmOptionEntry> options) {
    {
        std::lock_guard<std::mutex> lists(listLock_);
        options_.swap(options);
    }
    RebuildOptionList();
}

void V3_GMDlg::SetEvents(std::vector<GmEventEntry> events) {
    {
        std::lock_guard<std::mutex> lists(listLock_);
        events_.swap(events);
    }
    RebuildEventList();
}

void V3_GMDlg::SetPlayerPositions(std::vector<GmPlayerPosition> positions) {
    positionsBusy_ = true;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        positions_.swap(positions);
    }
    positionsBusy_ = false;
}

void V3_GMDlg::BeginPlayerPositions() {
    positionsBusy_ = true;
    std::lock_guard<std::mutex> lists(listLock_);
    positions_.clear();
}

// ---- rows ----

void V3_GMDlg::TakeChangedLists() {
    if (namesChanged_.exchange(false)) {
        bool showAll;
        std::string filter;
        {
            std::lock_guard<std::mutex> lists(listLock_);
            nameSnapshot_ = receivedNames_;
            showAll = showAll_;
            filter = filter_;
        }
        RebuildNameList(showAll, filter.c_str());
    }
    if (requestsChanged_.exchange(false)) {
        {
            std::lock_guard<std::mutex> lists(listLock_);
            requestSnapshot_ = receivedRequests_;
        }
        RebuildRequestList();
    }
}

void V3_GMDlg::RebuildNameList(bool showAll, const char* filter) {
    CriticalSectionLock hold(InterfaceUiLock());
    std::vector<GmNameEntry> snapshot;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        snapshot = nameSnapshot_;
    }
    nameList_.Clear();
    const bool filtering = !showAll && filter && *filter;
    std::vector<GmNameEntry> shown;
    shown.reserve(snapshot.size());
    for (const GmNameEntry& e : snapshot) {
        if (filtering && !ContainsNoCase(e.name, filter)) continue;
        nameList_.AddRow(false);
        nameList_.SetLastRowCell(0, new StrListTmp);
        shown.push_back(e);
    }
    nameList_.SetPosition(0);
    std::lock_guard<std::mutex> lists(listLock_);
    displayedNames_.swap(shown);
}

void V3_GMDlg::RebuildRequestList() {
    CriticalSectionLock hold(InterfaceUiLock());
    std::vector<GmRequestEntry> snapshot;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        snapshot = requestSnapshot_;
    }
    requestList_.Clear();
    for (size_t i = 0; i < snapshot.size(); ++i) {
        requestList_.AddRow(false);
        requestList_.SetLastRowCell(0, new StrListTmp);
    }
    requestList_.SetPosition(0);
    std::lock_guard<std::mutex> lists(listLock_);
    displayedRequests_.swap(snapshot);
}

void V3_GMDlg::AddOptionRow(ListUI& list, int32_t index, const std::string& name, bool on) {
    list.AddRow(false);
    auto* label = new OptDlgUI;
    label->SetText(name, windowcolour::kValue, 640, 0, false, 0, false);
    label->centred = false;
    const int32_t height = label->GetLabel() ? label->GetLabel()->GetHeight() : 0;
    label->SetRect(UIRect{0, 0, label->GetTextWidth(), height});
    label->name = name;
    label->state = on;
    label->index = index;
    list.SetLastRowCell(0, label);
    auto* box = new OptDlgToggleUI;
    const std::string set = on ? "V3_Check18_ON_" : "V3_Check18_OFF_";
    box->SetSprites(set + "N", false, "");
    box->SetDownSprites(set + "N", false, "");
    box->SetHoverSprites(set + "H", false, "");
    box->SetButtonRect(UIRect{0, 0, 18, 18});
    box->name = name;
    box->state = on;
    list.SetLastRowCell(1, box);
}

void V3_GMDlg::RebuildOptionList() {
    CriticalSectionLock hold(InterfaceUiLock());
    const std::vector<GmOptionEntry> options = Options();
    optionList_.Clear();
    for (size_t i = 0; i < options.size(); ++i)
        AddOptionRow(optionList_, int32_t(i), options[i].name, options[i].IsOn());
    optionList_.SetPosition(0);
}

void V3_GMDlg::RebuildEventList() {
    CriticalSectionLock hold(InterfaceUiLock());
    const std::vector<GmEventEntry> events = Events();
    eventList_.Clear();
    for (size_t i = 0; i < events.size(); ++i) AddOptionRow(eventList_, int32_t(i), events[i].name, events[i].IsOn());
    eventList_.SetPosition(0);
}

// ---- reading the lists ----

std::vector<GmNameEntry> V3_GMDlg::DisplayedNames() const {
    std::lock_guard<std::mutex> lists(listLock_);
    return displayedNames_;
}
std::vector<GmRequestEntry> V3_GMDlg::DisplayedRequests() const {
    std::lock_guard<std::mutex> lists(listLock_);
    return displayedRequests_;
}
std::vector<GmOptionEntry> V3_GMDlg::Options() const {
    std::lock_guard<std::mutex> lists(listLock_);
    return options_;
}
std::vector<GmEventEntry> V3_GMDlg::Events() const {
    std::lock_guard<std::mutex> lists(listLock_);
    return events_;
}
std::vector<GmPlayerPosition> V3_GMDlg::PlayerPositions() const {
    std::lock_guard<std::mutex> lists(listLock_);
    return positions_;
}
std::vector<GmDrawPattern> V3_GMDlg::Patterns() const {
    std::lock_guard<std::mutex> lists(listLock_);
    return patterns_;
}

std::vector<std::string> V3_GMDlg::PositionLabels() const {
    std::vector<std::string> labels;
    if (positionsBusy_) return labels;
    for (const GmPlayerPosition& p : PlayerPositions())
        if (p.world == world_) labels.push_back(FormatString("- %s", p.name));
    return labels;
}

ButtonUi* V3_GMDlg::Button(const std::string& caption) {
    for (auto& b : worldButtons_)
        if (b->GetCaption() == caption) return b.get();
    for (auto& t : tabs_)
        if (t->GetCaption() == caption) return t.get();
    for (ButtonUi* b : {allButton_.get(), searchButton_.get(), refreshButton_.get(), closeRequestButton_.get(),
                        goMonster_.get(), goItem_.get(), clearButton_.get()})
        if (b->GetCaption() == caption) return b;
    return nullptr;
}

// ---- commands ----

void V3_GMDlg::SendListRequest(uint16_t id) { SendBare(id); }

void V3_GMDlg::SummonAtMarkedCells(bool monster) {
    const PlayerRecord& player = GetPlayer();
    const int32_t px = player.x.load(), py = player.y.load();
    const int32_t world = static_cast<int16_t>(player.world.load());
    const char* format = monster ? "summon monster %s at %d,%d,%d" : "summon item %s at %d,%d,%d";
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (!cells_[r][c]) continue;
            const std::string line = FormatString(format, summonName_.c_str(), px + c - 17, py + r - 25, world);
            if (line.size() > kMaxLine) continue;
            ProcessChatInput(line);
        }
}

void V3_GMDlg::ClearDrawCells() { std::memset(cells_, 0, sizeof cells_); }

void V3_GMDlg::SetSummonName(const std::string& name) {
    summonNameText_.SetText(name, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    summonName_ = name;
}

void V3_GMDlg::AskSummonName() {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), LocalizedTextTable::Get(942), summonName_, 20, 475);
    prompt.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739, false);
    prompt.SetOwner(this);
    prompt.SetPosition(placement_.X() + 128, placement_.Y() + 171);
    prompt.Open(1, false);
    SetModalBox(&prompt);
}

void V3_GMDlg::AskSearch() {
    if (page_ < 1 || page_ > 6) return;
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), "Search string :", "", 20, 475);
    prompt.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739, false);
    prompt.SetOwner(this);
    prompt.SetPosition(placement_.X() + 128, placement_.Y() + 171);
    prompt.Open(0, false);
    SetModalBox(&prompt);
}

void V3_GMDlg::ShowAllNames() {
    if (page_ < 1 || page_ > 6) return;
    RebuildNameList(true, nullptr);
}

void V3_GMDlg::TogglePlayerPositions() {
    bool shown;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        shown = !positions_.empty();
    }
    if (shown) {
        BeginPlayerPositions();
        PositionsTab().SetCaption(kShowPositions, windowcolour::kTitle);
    } else {
        SendBare(gmmsg::kPositionsRequest);
        PositionsTab().SetCaption(kHidePositions, windowcolour::kTitle);
    }
}

void V3_GMDlg::Teleport() {
    if (page_ != kMapPage) return;
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (!ScreenToMap(mx, my)) return;
    ProcessChatInput(FormatString("teleport to %d,%d,%d", mx, my, world_));
}

void V3_GMDlg::ToggleCellUnderPointer() {
    if (page_ != kDrawPage) return;
    int32_t column = 0, row = 0;
    Mouse::GetPosition(column, row);
    if (!ScreenToGridCell(column, row)) return;
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    cells_[row][column] = cells_[row][column] == 1 ? 0 : 1;
}

void V3_GMDlg::RefreshRequests() {
    if (page_ != kRequestPage) return;
    SendBare(gmmsg::kRequestListRequest);
}

void V3_GMDlg::CloseSelectedRequest() {
    if (page_ != kRequestPage) return;
    const int32_t row = requestList_.GetClickedRow();
    if (row < 0) return;
    int32_t id = 0;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        if (size_t(row) >= displayedRequests_.size()) return;
        id = displayedRequests_[size_t(row)].id;
    }
    VRKPacket close;
    close.Put16(gmmsg::kCloseRequest).Put32(uint32_t(id));
    SendChatPacket(close);
    SendBare(gmmsg::kRequestListRequest);
}

void V3_GMDlg::OpenPatternList() {
    V3_ComboDlg& combo = V3_ComboDlg::GetInstance();
    combo.Clear();
    LoadDrawPatterns();
    for (const GmDrawPattern& p : Patterns()) combo.AddEntry(p.name);
    combo.SetOwner(this);
    combo.SetPosition(placement_.X() + 46, placement_.Y() + 295);
    combo.Open(0, 0);
    SetModalBox(&combo);
}

void V3_GMDlg::CopyClickedName() {
    const int32_t row = nameList_.GetClickedRow();
    if (row < 0) return;
    std::string name;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        if (size_t(row) >= displayedNames_.size()) return;
        name = displayedNames_[size_t(row)].name;
    }
    std::function<bool(const std::string&)> copy;
    {
        std::lock_guard<std::mutex> hold(SeamLock());
        copy = Clipboard();
    }
    const bool copied = copy ? copy(name) : qyx::platform::CopyTextToClipboard(name);
    if (!copied) return;
    SetSummonName(name);
}

void V3_GMDlg::ClickOption() {
    if (optionList_.GetClickedColumn() != 1) return;
    const auto* row = dynamic_cast<const OptDlgUI*>(optionList_.GetClickedItem());
    if (!row || row->index < 0 || row->index >= kSwitchCount) return;
    SendSpeechLine(FormatString(kSwitches[row->index], row->state ? "off" : "on"));
    delayed_.Schedule(kSwitchRefreshMs, gmmsg::kOptionsRequest);
}

void V3_GMDlg::ClickEvent() {
    if (eventList_.GetClickedColumn() != 1) return;
    const auto* row = dynamic_cast<const OptDlgUI*>(eventList_.GetClickedItem());
    if (!row || row->index < 0) return;
    GmEventEntry event;
    {
        std::lock_guard<std::mutex> lists(listLock_);
        if (size_t(row->index) >= events_.size()) return;
        event = events_[size_t(row->index)];
    }
    const std::string line = FormatString("#setglobalflag %d to %d", event.flag, row->state ? event.resetValue : 1);
    if (line.size() > kMaxLine) return;
    SendSpeechLine(line);
    delayed_.Schedule(kEventRefreshMs, gmmsg::kEventsRequest);
}

// ---- prompt answers ----

void V3_GMDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok) return;
    if (mode == 0)
        RebuildNameList(false, text);
    else if (mode == 1)
        SetSummonName(text ? text : "");
}

void V3_GMDlg::OnComboResult(int, const char* text) {
    if (!text) return;
    std::lock_guard<std::mutex> lists(listLock_);
    for (const GmDrawPattern& p : patterns_) {
        if (std::strcmp(p.name, text) != 0) continue;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) cells_[r][c] = p.cells[r][c] != 0 ? 1 : 0;
        return;
    }
}

// ---- seams ----

void V3_GMDlg::SetClipboard(std::function<bool(const std::string&)> copy) {
    std::lock_guard<std::mutex> hold(SeamLock());
    Clipboard() = std::move(copy);
}

void V3_GMDlg::SetFonts(TextFont* small13, TextFont* medium15) {
    g_small = small13;
    g_medium = medium15;
}

// ---- drawing ----

void V3_GMDlg::Draw(const DrawParams* params) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!IsVisible()) return;
    const UIPoint at = FollowDrag();
    TakeChangedLists();
    UpdateTexts();
    BoxUi::Draw(params);
    if (mapChanged_.exchange(false)) {
        mapSprite_.Release();
        mapSprite_.LoadSpriteData(pixels_.get(), palette_.get(), gmfiles::kMapWidth, gmfiles::kMapHeight, 0);
    }
    if (mapVisible_) mapSprite_.DrawEx(at.x + kMapLeft, at.y + kMapTop, params, nullptr);
    if (page_ == kDrawPage) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (cells_[r][c] != 1) continue;
                drawCell_.SetRect(UIRect(at.x + kGridLeft + kCellWidth * c, at.y + kGridTop + kCellHeight * r,
                                         at.x + kGridLeft + kCellWidth * (c + 1),
                                         at.y + kGridTop + kCellHeight * (r + 1)));
                drawCell_.Draw(params);
            }
    }
    DrawTexts(at.x, at.y);
}

void V3_GMDlg::DrawTexts(int32_t x, int32_t y) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || !display->GetBackBuffer()) return;
    qyx::platform::HDC dc = nullptr;
    display->GetBackBufferDC(&dc);
    if (!dc) return;
    for (auto& b : worldButtons_)
        if (b->IsVisible()) b->DrawCaption(dc);
    for (auto& t : tabs_)
        if (t->IsVisible()) t->DrawCaption(dc);
    for (ButtonUi* b : {goMonster_.get(), goItem_.get(), clearButton_.get(), allButton_.get(), searchButton_.get(),
                        refreshButton_.get(), closeRequestButton_.get()})
        if (b->IsVisible()) b->DrawCaption(dc);
    TextDevice& device = ActiveTextDevice();
    device.SetBkMode(dc, qyx::platform::TRANSPARENT);
    device.SetTextColor(dc, windowcolour::kTitle);
    const auto previous = device.SelectObject(dc, FontManager::Get().GetDialogFont());
    device.TextOut(dc, x + 68, y + 30, title_.data(), int32_t(title_.size()));
    if (previous) device.SelectObject(dc, previous);

    if (g_small && page_ == kMapPage && !positionsBusy_) {
        for (const GmPlayerPosition& p : PlayerPositions()) {
            if (p.world != world_) continue;
            int32_t sx = 0, sy = 0;
            MapToScreen(x, y, p.x, p.y, sx, sy);
            const std::string label = FormatString("- %s", p.name);
            g_small->DrawColorText(dc, sx + 1, sy - 6, 0x000000, 0, label, 0);
            g_small->DrawColorText(dc, sx, sy - 7, Global::GetInstance().GetGmLabelColour(), 0, label, 0);
        }
    }
    if (g_medium && !coordinates_.empty()) {
        const int32_t offset = (212 - g_medium->GetTextWidth(dc, coordinates_)) / 2;
        g_medium->DrawColorText(dc, x + 229 + offset, y + 426, 0x000000, 0, coordinates_, 0);
        g_medium->DrawColorText(dc, x + 228 + offset, y + 425, windowcolour::kValue, 0, coordinates_, 0);
    }
    if (g_small && page_ >= 1 && page_ <= 6) {
        const uint32_t first = nameList_.GetPosition();
        std::vector<GmNameEntry> shown;
        {
            std::lock_guard<std::mutex> lists(listLock_);
            for (uint32_t i = 0; i < 17 && first + i < displayedNames_.size(); ++i)
                shown.push_back(displayedNames_[first + i]);
        }
        for (uint32_t i = 0; i < shown.size(); ++i) {
            const GmNameEntry& e = shown[i];
            const std::string id = page_ == 6 ? (e.id > 9999 ? "DLL" : "WDA") : FormatString("%hu", e.id);
            g_small->DrawColorText(dc, x + 38, y + 95 + 18 * int32_t(i), windowcolour::kValue, 0, id, 0);
            g_small->DrawColorText(dc, x + 191, y + 95 + 18 * int32_t(i), windowcolour::kValue, 0, e.name, 0);
        }
    }
    if (g_small && page_ == kRequestPage) {
        const uint32_t first = requestList_.GetPosition();
        std::vector<GmRequestEntry> shown;
        {
            std::lock_guard<std::mutex> lists(listLock_);
            for (uint32_t i = 0; i < 7 && first + i < displayedRequests_.size(); ++i)
                shown.push_back(displayedRequests_[first + i]);
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const int32_t top = y + 95 + 44 * int32_t(i);
            g_small->DrawColorText(dc, x + 38, top, windowcolour::kValue, 0, shown[i].firstLine, 0);
            g_small->DrawColorText(dc, x + 38, top + 20, windowcolour::kValue, 0, shown[i].secondLine, 0);
            WordWrap wrap;
            wrap.AddText(shown[i].message);
            wrap.WrapToLength(70, false);
            for (uint32_t k = 0; k < wrap.GetLineCount(); ++k)
                g_small->DrawColorText(dc, x + 191, top + 13 * int32_t(k), windowcolour::kValue, 0, wrap.GetLine(k), 0);
        }
    }
    display->ReleaseBackBufferDC(dc);
}
