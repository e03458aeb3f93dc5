#include "Interface/chat/V3_ChatDlg.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/ChatMessageIds.h"
#include "Interface/chat/ChatRefreshThread.h"
#include "Interface/chat/ChatReplyTarget.h"
#include "Interface/chat/ChatRequests.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/SortArrowTooltip.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/ButtonUi.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "display/TextDevice.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {

std::atomic<IClock*> g_chatClock{nullptr};
std::atomic<uint32_t> g_lastHotkeyPress{0};

constexpr uint32_t kChatRed = 0x0000FF, kChatGreen = 0x00FF00, kChatBlue = 0xFF0000;
constexpr int32_t kChatRowWrap = 640;
constexpr size_t kUserCellBytes = 100;

VRKPacket& PutText16(VRKPacket& p, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 0xFFFF);
    p.Put16(static_cast<uint32_t>(n));
    if (n) p.PutBytes(text.data(), n);
    return p;
}

std::string Text(int id) { return LocalizedTextTable::Get(id); }

// The first printf conversion of a localized text replaced by the number (the text is never used
// as a format).
std::string FillCount(const std::string& text, size_t count) {
    const std::string number = std::to_string(count);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        if (text[j] == '%') {
            ++i;
            continue;
        }
        while (j < text.size() && (text[j] == 'l' || text[j] == 'h' || text[j] == 'z')) ++j;
        if (j < text.size() && std::strchr("duis", text[j])) return text.substr(0, i) + number + text.substr(j + 1);
    }
    return text;
}

bool StringLess(const std::string& a, const std::string& b) { return a < b; }  // unsigned bytes

// A cell of text that players wrote (a name, a title, a guild): drawn exactly as typed.
void SetTypedRowText(StaticTextUI& t, const std::string& text, uint32_t colour, int fontKind) {
    t.centred = false;
    ColorStack colours;
    colours.Push(colour);
    t.SetMixedText(EncodeMixedText({{text, true}}), colours, kChatRowWrap, 0, false, fontKind, false);
    const int32_t height = t.GetLabel() ? t.GetLabel()->GetHeight() : 0;
    t.SetRect(UIRect{0, 0, t.GetTextWidth(), height});
}

void SetToggleSprites(ButtonUi& b, bool on, const char* onNormal, const char* onHover, const char* offNormal,
                      const char* offHover) {
    b.SetSprites(on ? onNormal : offNormal, false, "");
    b.SetDownSprites(on ? onNormal : offNormal, false, "");
    b.SetHoverSprites(on ? onHover : offHover, false, "");
    b.SetButtonRect(UIRect{0, 0, 18, 18});
}

}  // namespace

// ---- users ----

bool CompareChatUsersUp(const ChatUserEntry& a, const ChatUserEntry& b) {
    if (a.guild != b.guild) return StringLess(a.guild, b.guild);
    return StringLess(a.name, b.name);
}

bool CompareChatUsersDown(const ChatUserEntry& a, const ChatUserEntry& b) {
    if (a.guild != b.guild) return StringLess(b.guild, a.guild);
    return StringLess(a.name, b.name);
}

VRKPacket BuildJoinChannelRequest(const std::string& name, const std::string& password, bool firstOfBatch,
                                  bool lastOfBatch) {
    VRKPacket p;
    p.Put16(chatmsg::kJoinChannelRequest).Put8(firstOfBatch ? 1 : 0).Put8(lastOfBatch ? 1 : 0);
    PutText16(p, name);
    PutText16(p, password);
    return p;
}

VRKPacket BuildChannelListeningRequest(const std::string& name, bool listening) {
    // The last byte is the channel's new state: 1 listening, 0 not listening. Every sender (the
    // saved channels, the channel list's toggle, the options' announcement rows) means the same.
    VRKPacket p;
    p.Put16(chatmsg::kChannelListeningRequest);
    PutText16(p, name);
    p.Put8(listening ? 1 : 0);
    return p;
}

// ---- rows ----

V3_ChatDlg::ChannelUI::ChannelUI(const std::string& n, bool l, uint32_t c) : name(n), listening(l), colour(c) {
    SetTypedRowText(*this, n, c, 0);
}

V3_ChatDlg::ChannelToggleUI::ChannelToggleUI(const std::string& n, bool f)
    : ButtonUi(EmptyEvent::Instance(), "", 0), name(n), flag(f) {}

// ---- construction ----

V3_ChatDlg::V3_ChatDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kChat),
      closeButton_(nullptr, "", 0),
      sortButtons_{{&sortEvents_[0], "", 0}, {&sortEvents_[1], "", 0}, {&sortEvents_[2], "", 0},
                   {&sortEvents_[3], "", 0}, {&sortEvents_[4], "", 0}, {&sortEvents_[5], "", 0}},
      channelList_(&channelEvent_),
      userList_(&userEvent_),
      addButton_(&addEvent_, Text(1164), windowcolour::kTitle),
      delButton_(&delEvent_, Text(1165), windowcolour::kTitle),
      pageButton_(&pageEvent_, Text(kPagesOffText), windowcolour::kTitle),
      requestButton_(&requestEvent_, Text(1195), windowcolour::kTitle),
      guildButton_(&guildEvent_, Text(1252), windowcolour::kTitle),
      dragBar_(&dragEvent_, "", 0),
      sliders_{SliderUI(&sliderEvents_[0]), SliderUI(&sliderEvents_[1]), SliderUI(&sliderEvents_[2])} {
    SetDragArea(dragBar_);
    for (WindowEvent* e : std::initializer_list<WindowEvent*>{&channelEvent_, &userEvent_, &addEvent_, &delEvent_,
                                                              &pageEvent_, &requestEvent_, &guildEvent_}) {
        e->window = this;
        EventVisitor::SetOwner(e, this);
    }
    for (int i = 0; i < int(Sort::kCount); ++i) {
        sortEvents_[i].window = this;
        sortEvents_[i].sort = Sort(i);
        EventVisitor::SetOwner(&sortEvents_[i], this);
    }
    for (SliderUpdateEvent& e : sliderEvents_) {
        e.window = this;
        EventVisitor::SetOwner(&e, this);
    }
    closeButton_.SetEvent(GetHideEvent());

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetChatX(), layout.GetChatY());
    SetTooltipTextId(297);
    background_.SetSprites("V3_ChatBack", true, "V3_ChatBackMask");
    icon_.SetSprites("V3_StatIcon", false, "");
    closeButton_.SetSprites("V3_BtnX_N", false, "");
    closeButton_.SetDownSprites("V3_BtnX_N", false, "");
    closeButton_.SetHoverSprites("V3_BtnX_H", false, "");

    const int headingTexts[4] = {845, 846, 847, 1091};
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    for (int i = 0; i < 4; ++i)
        headings_[i].SetText(Text(headingTexts[i]), windowcolour::kTitle, wrap, 0, false, 0, false);
    for (int i = 0; i < 4; ++i) headings_[i].SetTextId(headingTexts[i]);
    for (auto [b, id] : {std::pair<ButtonUi*, int>{&addButton_, 1164},
                         {&delButton_, 1165},
                         {&requestButton_, 1195},
                         {&guildButton_, 1252}})
        b->SetTextId(id);

    for (int i = 0; i < int(Sort::kCount); ++i) {
        ButtonUi& b = sortButtons_[i];
        const bool up = i % 2 == 0;
        const std::string set = up ? "V3_Check_12_Up_" : "V3_Check_12_Down_";
        b.SetSprites(set + "Off", false, "");
        b.SetDownSprites(set + "D", false, "");
        b.SetHoverSprites(set + "H", false, "");
        b.SetCheckedSprites(set + "On", false, "");
        b.SetChecked(i == int(Sort::kNameUp));
        b.SetTooltipSource([up] { return SortArrowTooltip(up); });
    }

    channelList_.SetTooltipTextId(316);
    channelList_.SetColumns(2, 20, UIRect{0, 0, 0, 2});
    channelList_.SetColumnWidth(0, 132);
    channelList_.SetColumnWidth(1, 18);
    channelList_.SetColumnCentered(1, true);
    channelList_.SetUpButton(&arrows_[0]);
    channelList_.SetDownButton(&arrows_[1]);
    channelMarker_.SetSprites("V3_ChatCCListPatch", false, "");
    channelMarker_.SetRect(UIRect{0, 0, 152, 20});
    channelList_.SetSelectionMarker(&channelMarker_, 0, 0);
    userList_.SetTooltipTextId(317);
    userList_.SetColumns(4, 20, UIRect{0, 0, 2, 1});
    userList_.SetColumnWidth(0, 218);
    userList_.SetColumnWidth(1, 140);
    userList_.SetColumnWidth(2, 110);
    userList_.SetColumnWidth(3, 18);
    userList_.SetColumnCentered(3, true);
    userList_.SetUpButton(&arrows_[2]);
    userList_.SetDownButton(&arrows_[3]);
    userMarker_.SetSprites("V3_ChatUserListPatch", false, "");
    userMarker_.SetRect(UIRect{0, 0, 492, 20});
    userList_.SetSelectionMarker(&userMarker_, 0, 0);

    struct ButtonSprites {
        ButtonUi* button;
        const char* set;
    } bottom[] = {{&addButton_, "V3_Btn72x24_"},
                  {&delButton_, "V3_Btn72x24_"},
                  {&pageButton_, "V3_Btn130x24_"},
                  {&requestButton_, "V3_Btn92x24_"},
                  {&guildButton_, "V3_Btn130x24_"}};
    for (const ButtonSprites& b : bottom) {
        b.button->SetSprites(std::string(b.set) + "N", false, "");
        b.button->SetDownSprites(std::string(b.set) + "D", false, "");
        b.button->SetHoverSprites(std::string(b.set) + "H", false, "");
    }
    const uint32_t valueColours[3] = {kChatRed, kChatGreen, kChatBlue};
    for (int i = 0; i < 3; ++i) {
        values_[i].centred = true;
        values_[i].SetText("0", valueColours[i], wrap, 0, false, 0, false);
    }

    MoveTo(placement_.X(), placement_.Y());
    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&closeButton_);
    for (StaticTextUI& h : headings_) AddChild(&h);
    AddChild(&userCount_);
    for (ButtonUi& b : sortButtons_) AddChild(&b);
    AddChild(&channelList_);
    AddChild(&userList_);
    for (ButtonUi* b : {&addButton_, &delButton_, &pageButton_, &requestButton_, &guildButton_, &dragBar_}) AddChild(b);
    for (SliderUI& s : sliders_) AddChild(&s);
    for (StaticTextUI& v : values_) AddChild(&v);
    Attach();
    StartRefreshThread();
}

V3_ChatDlg::~V3_ChatDlg() { StopRefreshThread(); }

V3_ChatDlg& V3_ChatDlg::GetInstance() {
    static V3_ChatDlg window;
    return window;
}

void V3_ChatDlg::SetClock(IClock* clock) { g_chatClock.store(clock); }

uint32_t V3_ChatDlg::Now() const {
    IClock* c = g_chatClock.load();
    return c ? c->NowMs() : TimeGetTime();
}

void V3_ChatDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, 780, 450));
    icon_.SetRect(at(27, 27, 51, 51));
    closeButton_.SetButtonRect(at(727, 27, 754, 51));
    headings_[0].SetRect(at(38, 94, 186, 111));
    headings_[1].SetRect(at(232, 94, 449, 111));
    headings_[2].SetRect(at(452, 94, 591, 111));
    headings_[3].SetRect(at(594, 94, 703, 111));
    userCount_.SetRect(at(233, 375, 702, 392));
    const int32_t sortX[3] = {440, 582, 694};
    for (int i = 0; i < int(Sort::kCount); ++i) {
        const int32_t left = sortX[i / 2];
        sortButtons_[i].SetButtonRect(i % 2 == 0 ? at(left, 95, left + 8, 103) : at(left, 103, left + 8, 111));
    }
    channelList_.SetLayout(x, y, 20, 37, 118, 210, 313, &arrows_[0], &arrows_[1]);
    userList_.SetLayout(x, y, 20, 232, 118, 747, 368, &arrows_[2], &arrows_[3]);
    addButton_.SetButtonRect(at(60, 403, 132, 427));
    delButton_.SetButtonRect(at(133, 403, 205, 427));
    pageButton_.SetButtonRect(at(319, 403, 449, 427));
    requestButton_.SetButtonRect(at(226, 403, 318, 427));
    guildButton_.SetButtonRect(at(580, 403, 710, 427));
    dragBar_.SetButtonRect(at(60, 20, 690, 57));
    for (int i = 0; i < 3; ++i) {
        const int32_t top = 324 + 25 * i;
        sliders_[i].SetLayout(0, 255, x, y, 20, 29, top, 184, top + 20);
        sliders_[i].SetValue(0);
        values_[i].SetRect(at(192, top, 214, top + 20));
    }
}

// ---- ignore set and reply target ----

bool V3_ChatDlg::IsIgnored(const std::string& name) { return ChatIgnoreList::Contains(name); }

void V3_ChatDlg::SetReplyTarget(const std::string& name) { ChatReplyTarget::Set(name); }

// ---- window operations ----

void V3_ChatDlg::OnHotkey() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (IsVisible()) {
        Hide();
        return;
    }
    const uint32_t now = Now();
    if (now - g_lastHotkeyPress.load() <= kHotkeyPauseMs) return;
    g_lastHotkeyPress.store(now);
    Toggle();
}

void V3_ChatDlg::OpenByToggle() {
    if (lastUserListTime_ == 0 || Now() - lastUserListTime_ >= stalenessMs_) RequestUserList();
    Open();
}

void V3_ChatDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    PlaceFromLayout();
    Show(true, true);
    if (auto* row = dynamic_cast<ChannelUI*>(channelList_.GetClickedItem())) ShowColour(row->colour, true);
}

void V3_ChatDlg::Hide() { BoxUi::Hide(); }

void V3_ChatDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || !display->GetBackBuffer()) return;
    qyx::platform::HDC dc = nullptr;
    display->GetBackBufferDC(&dc);
    if (!dc) return;
    for (ButtonUi* b : {&addButton_, &delButton_, &pageButton_, &requestButton_, &guildButton_}) b->DrawCaption(dc);
    TextDevice& device = ActiveTextDevice();
    device.SetBkMode(dc, qyx::platform::TRANSPARENT);
    device.SetTextColor(dc, windowcolour::kTitle);
    const auto previous = device.SelectObject(dc, FontManager::Get().GetDialogFont());
    const std::string title = Text(kTitleText);
    const UIRect r = GetRect();
    device.TextOut(dc, r.left + 68, r.top + 30, title.data(), int32_t(title.size()));
    if (previous) device.SelectObject(dc, previous);
    display->ReleaseBackBufferDC(dc);
}

void V3_ChatDlg::Reset() {
    CriticalSectionLock hold(InterfaceUiLock());
    ChatIgnoreList::Clear();
    channelList_.Clear();
}

// ---- channels ----

void V3_ChatDlg::AddChannelRow(const std::string& name, uint32_t colour, bool listening) {
    channelList_.AddRow(false);
    channelList_.SetLastRowCell(0, new ChannelUI(name, listening, colour));
    if (name == currentChannel_) channelList_.SelectRow(channelList_.RowCount() - 1);
    auto* toggle = new ChannelToggleUI(name, listening);
    SetToggleSprites(*toggle, listening, "V3_Check18_ON_N", "V3_Check18_ON_H", "V3_Check18_OFF_N", "V3_Check18_OFF_H");
    channelList_.SetLastRowCell(1, toggle);
}

void V3_ChatDlg::AddChannel(const std::string& name, const std::string& password, uint32_t colour, bool listening,
                            bool lastOfBatch, bool firstOfBatch) {
    if (name.empty()) return;
    CriticalSectionLock hold(InterfaceUiLock());
    const VRKPacket join = BuildJoinChannelRequest(name, password, firstOfBatch, lastOfBatch);
    settings_.emplace(name, ChatChannelSetting{name, password, colour, listening});
    SendChatPacket(join);
    AddChannelRow(name, colour, listening);
    if (!listening) SendChatPacket(BuildChannelListeningRequest(name, false));
    SetAnnounceChannel(name, listening);
}

void V3_ChatDlg::SetChannelList(const std::vector<ChatChannelEntry>& entries) {
    // The saved channels are copied under the save lock before the UI lock is taken.
    const SavedChatLists saved = ReadSavedChatLists();
    CriticalSectionLock hold(InterfaceUiLock());
    const int32_t first = channelList_.RowCount() > 0 ? int32_t(channelList_.GetPosition()) : 0;
    channelList_.Clear();
    for (const ChatChannelEntry& e : entries) {
        uint32_t colour = kDefaultChannelColour;
        bool listening = true;
        if (auto it = settings_.find(e.name); it != settings_.end()) {
            colour = it->second.colour;
            listening = it->second.listening;
        } else {
            settings_.emplace(e.name, ChatChannelSetting{e.name, "", kDefaultChannelColour, e.listening});
        }
        AddChannelRow(e.name, colour, listening);
        SetAnnounceChannel(e.name, listening);
    }
    for (auto it = settings_.begin(); it != settings_.end();) {
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const ChatChannelEntry& e) { return ChatNamesEqual(e.name, it->first); });
        if (!listed && !HasSavedChannel(saved, it->first))
            it = settings_.erase(it);
        else
            ++it;
    }
    channelList_.SetPosition(first);
}

void V3_ChatDlg::ClearChannelSettings() {
    CriticalSectionLock hold(InterfaceUiLock());
    settings_.clear();
}

void V3_ChatDlg::SetChannelListening(const std::string& name, bool on) {
    CriticalSectionLock hold(InterfaceUiLock());
    ChannelUI* row = FindChannel(name);
    if (!row) return;
    row->listening = on;
    SendChatPacket(BuildChannelListeningRequest(row->name, on));
    if (auto it = settings_.find(row->name); it != settings_.end()) it->second.listening = on;
}

void V3_ChatDlg::SetAnnounceChannel(const std::string& name, bool on) {
    CharacterOptions& o = CharacterOptions::Instance();
    if (ChatNamesEqual(name, "PvP"))
        o.SetAnnounceDeaths(on ? 1 : 0);
    else if (ChatNamesEqual(name, "Raids"))
        o.SetAnnounceBosses(on ? 1 : 0);
}

V3_ChatDlg::ChannelUI* V3_ChatDlg::FindChannel(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    for (int32_t r = 0; r < channelList_.RowCount(); ++r)
        if (auto* row = dynamic_cast<ChannelUI*>(channelList_.GetCell(0, r)); row && ChatNamesEqual(row->name, name))
            return row;
    return nullptr;
}

uint32_t V3_ChatDlg::GetChannelColour(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    const ChannelUI* row = FindChannel(name);
    return row ? row->colour : kDefaultChannelColour;
}

std::vector<ChatChannelSetting> V3_ChatDlg::GetChannelSettings() {
    CriticalSectionLock hold(InterfaceUiLock());
    std::vector<ChatChannelSetting> out;
    for (const auto& [name, setting] : settings_) out.push_back(setting);
    return out;
}

std::string V3_ChatDlg::GetCurrentChannel() {
    CriticalSectionLock hold(InterfaceUiLock());
    return currentChannel_;
}

void V3_ChatDlg::ShowColour(uint32_t colour, bool setSliders) {
    const uint32_t parts[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    const uint32_t colours[3] = {kChatRed, kChatGreen, kChatBlue};
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    for (int i = 0; i < 3; ++i) {
        values_[i].SetText(std::to_string(parts[i]), colours[i], wrap, 0, false, 0, false);
        if (setSliders) sliders_[i].SetValue(parts[i]);
    }
}

void V3_ChatDlg::ApplyChannelColour() {
    auto* row = dynamic_cast<ChannelUI*>(channelList_.GetClickedItem());
    if (!row) return;
    const uint32_t colour = uint32_t(sliders_[0].GetValue() & 0xFF) | uint32_t(sliders_[1].GetValue() & 0xFF) << 8 |
                            uint32_t(sliders_[2].GetValue() & 0xFF) << 16;
    row->colour = colour;
    ShowColour(colour, false);
    SetTypedRowText(*row, row->name, colour, 0);
    if (auto it = settings_.find(row->name); it != settings_.end()) it->second.colour = colour;
}

// ---- prompts ----

void V3_ChatDlg::OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey) {
    if (!ok) return;
    const std::string first = text ? text : "", second = text2 ? text2 : "";
    if (mode == kAddChannelPrompt) {
        CriticalSectionLock hold(InterfaceUiLock());
        AddChannel(first, second, kDefaultChannelColour, true, true, false);
    } else if (mode == kRequestPrompt) {
        if (first.size() < kMinRequestText) {
            V3_ChatLogDlg::GetInstance().AddMessage("", Text(kRequestTooShortText), kNoticeColour, true, true);
            return;
        }
        VRKPacket p;
        p.Put16(chatmsg::kGameMasterCallRequest);
        PutText16(p, first);
        SendChatPacket(p);
    }
}

// ---- save game ----

void V3_ChatDlg::LoadSettings() {
    // The save game's lists are copied under the save lock before the UI lock is taken.
    LoadSettings(ReadSavedChatLists());
}

void V3_ChatDlg::LoadSettings(const SavedChatLists& saved) {
    const std::vector<ChatChannelSetting> channels = OpenSavedChannels(saved);
    CriticalSectionLock hold(InterfaceUiLock());
    ChatIgnoreList::Replace(saved.ignored);
    channelList_.Clear();
    const size_t n = channels.size();
    for (size_t i = 0; i < n; ++i) {
        const ChatChannelSetting& c = channels[i];
        AddChannel(c.name, c.password, c.colour, c.listening, i + 1 == n, i == 0);
    }
    const bool pages = CharacterOptions::Instance().GetPageEnable() != 0;
    ShowPageCaption(pages);
    SendPageState(pages);
}

void V3_ChatDlg::SaveSettings() {
    std::vector<std::string> ignored;
    std::vector<ChatChannelSetting> channels;
    {
        CriticalSectionLock hold(InterfaceUiLock());
        ignored = ChatIgnoreList::Names();
        for (const auto& [key, s] : settings_) channels.push_back(s);
    }
    WriteSavedChatLists(ignored, channels);
}

// ---- page state ----

void V3_ChatDlg::ShowPageCaption(bool enabled) {
    pageButton_.SetCaption(Text(enabled ? kPagesOnText : kPagesOffText), windowcolour::kTitle);
}

void V3_ChatDlg::SendPageState(bool enabled) {
    VRKPacket p;
    p.Put16(chatmsg::kPageStateRequest).Put8(enabled ? 1 : 0);
    SendChatPacket(p);
}

// ---- user list ----

void V3_ChatDlg::RequestUserList() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (currentChannel_.empty()) return;
    const uint32_t now = Now();
    const bool changed = currentChannel_ != lastUserListChannel_;
    if (!changed && now - lastUserListTime_ < requestIntervalMs_) return;
    lastUserListTime_ = now;
    lastUserListChannel_ = currentChannel_;
    VRKPacket p;
    p.Put16(chatmsg::kUserListRequest);
    PutText16(p, currentChannel_);
    SendChatPacket(p);
}

void V3_ChatDlg::SortUsersByNameUp(std::vector<ChatUserEntry>& u) {
    std::sort(u.begin(), u.end(), [](const ChatUserEntry& a, const ChatUserEntry& b) { return a.name < b.name; });
}
void V3_ChatDlg::SortUsersByNameDown(std::vector<ChatUserEntry>& u) {
    std::sort(u.begin(), u.end(), [](const ChatUserEntry& a, const ChatUserEntry& b) { return b.name < a.name; });
}
void V3_ChatDlg::SortUsersByTitleUp(std::vector<ChatUserEntry>& u) {
    std::sort(u.begin(), u.end(), [](const ChatUserEntry& a, const ChatUserEntry& b) { return a.title < b.title; });
}
void V3_ChatDlg::SortUsersByTitleDown(std::vector<ChatUserEntry>& u) {
    std::sort(u.begin(), u.end(), [](const ChatUserEntry& a, const ChatUserEntry& b) { return b.title < a.title; });
}
void V3_ChatDlg::SortUsersByGuildUp(std::vector<ChatUserEntry>& u) {
    std::sort(u.begin(), u.end(), CompareChatUsersUp);
}
void V3_ChatDlg::SortUsersByGuildDown(std::vector<ChatUserEntry>& u) {
    std::sort(u.begin(), u.end(), CompareChatUsersDown);
}

uint32_t V3_ChatDlg::UserColour(const ChatUserEntry& user, bool ignored) {
    uint32_t colour = windowcolour::kValue;
    if (ignored && user.bright) colour = 0x0000FF;
    if (ignored && !user.bright) colour = 0x1E1E8C;
    if (!ignored && !user.bright) colour = 0x5D83AA;
    if (user.highlight > 0) colour = 0x00DCFF;
    if (user.rank == 3) colour = 0x0000FF;
    if (user.rank == 2) colour = 0x00FF00;
    if (user.rank == 1) colour = 0xFDB477;
    return colour;
}

void V3_ChatDlg::SetUserList(std::vector<ChatUserEntry> entries) {
    CriticalSectionLock hold(InterfaceUiLock());
    const int32_t first = int32_t(userList_.GetPosition());
    userList_.Clear();
    using SortFn = void (*)(std::vector<ChatUserEntry>&);
    static constexpr SortFn kSorts[int(Sort::kCount)] = {&SortUsersByNameUp,  &SortUsersByNameDown,
                                                         &SortUsersByTitleUp, &SortUsersByTitleDown,
                                                         &SortUsersByGuildUp, &SortUsersByGuildDown};
    for (int i = 0; i < int(Sort::kCount); ++i) {
        if (sortButtons_[i].IsChecked()) {
            kSorts[i](entries);
            break;
        }
    }
    for (const ChatUserEntry& u : entries) {
        const bool ignored = ChatIgnoreList::Contains(u.name);
        const uint32_t colour = UserColour(u, ignored);
        userList_.AddRow(false);
        // The name cell holds at most 99 bytes (98 after the star).
        std::string shown = u.star == 1 ? "*" + u.name : u.name;
        if (shown.size() > kUserCellBytes - 1) shown.resize(kUserCellBytes - 1);
        auto* nameCell = new UserUI(u.name);
        SetTypedRowText(*nameCell, shown, colour, 0);
        userList_.SetLastRowCell(0, nameCell);
        if (u.name == selectedUser_) userList_.SelectRow(userList_.RowCount() - 1);
        auto* title = new UserUI(u.title);
        SetTypedRowText(*title, u.title, colour, 2);
        userList_.SetLastRowCell(1, title);
        auto* guild = new UserUI(u.guild);
        SetTypedRowText(*guild, u.guild, colour, 2);
        userList_.SetLastRowCell(2, guild);
        auto* toggle = new ChannelToggleUI(u.name, ignored);
        SetToggleSprites(*toggle, ignored, "V3_CheckX18_ON_N", "V3_CheckX18_ON_H", "V3_CheckX18_OFF_N",
                         "V3_CheckX18_OFF_H");
        userList_.SetLastRowCell(3, toggle);
    }
    const std::string count =
        entries.size() == 1 ? Text(kOneUserText) : FillCount(Text(kUserCountText), entries.size());
    userCount_.centred = false;
    userCount_.SetText(count, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    userList_.SetPosition(first);
    userListReady_ = true;
}

std::string V3_ChatDlg::GetSelectedUser() {
    CriticalSectionLock hold(InterfaceUiLock());
    return selectedUser_;
}

bool V3_ChatDlg::IsUserListReady() {
    CriticalSectionLock hold(InterfaceUiLock());
    return userListReady_;
}

void V3_ChatDlg::OnSortClicked(Sort sort) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!IsVisible() || sortButtons_[int(sort)].IsChecked() || !userListReady_) return;
    for (int i = 0; i < int(Sort::kCount); ++i) sortButtons_[i].SetChecked(i == int(sort));
    RequestUserList();
}

// ---- refresh thread ----

void V3_ChatDlg::RefreshPass() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!userListReady_) return;
    userListReady_ = false;
    if (IsVisible()) RequestUserList();
}

void V3_ChatDlg::StartRefreshThread() {
    chatrefresh::Start(kRefreshMs, [this] { RefreshPass(); });
}

void V3_ChatDlg::StopRefreshThread() { chatrefresh::Stop(); }

// ---- events ----

void V3_ChatDlg::ChannelListEventT::LeftClicked() {
    V3_ChatDlg& w = *window;
    ListUI& list = w.channelList_;
    auto* row = dynamic_cast<ChannelUI*>(list.GetCellInClickedRow(0));
    if (list.GetClickedColumn() == 0) {
        if (!row) return;
        const std::string name = row->name;
        ChatLine::GetInstance().OnComboResult(0, name.c_str());
        if (name == w.currentChannel_) return;
        w.currentChannel_ = name;
        w.ShowColour(row->colour, true);
        w.RequestUserList();
        return;
    }
    if (!row || list.GetClickedColumn() != 1) return;
    const bool now = !row->listening;
    SendChatPacket(BuildChannelListeningRequest(row->name, now));
    row->listening = now;
    w.SetAnnounceChannel(row->name, now);
    if (auto it = w.settings_.find(row->name); it != w.settings_.end()) it->second.listening = now;
}

void V3_ChatDlg::ChannelListEventT::LeftDoubleClicked() {
    V3_ChatDlg& w = *window;
    if (w.channelList_.GetClickedColumn() != 0) return;
    auto* row = dynamic_cast<ChannelUI*>(w.channelList_.GetClickedItem());
    if (!row) return;
    const std::vector<uint32_t> colours = UserSettings::Instance().GetColors();
    uint32_t next = kDefaultChannelColour;
    const auto it = std::find(colours.begin(), colours.end(), row->colour);
    if (it != colours.end()) next = (it + 1 == colours.end()) ? colours.front() : *(it + 1);
    w.ShowColour(next, true);
    w.ApplyChannelColour();
}

void V3_ChatDlg::UserListEventT::LeftClicked() {
    V3_ChatDlg& w = *window;
    CriticalSectionLock hold(InterfaceUiLock());
    ListUI& list = w.userList_;
    if (list.GetClickedColumn() == 3) {
        auto* toggle = dynamic_cast<ChannelToggleUI*>(list.GetClickedCell());
        if (!toggle) return;
        if (toggle->flag)
            ChatIgnoreList::Remove(toggle->name);
        else
            ChatIgnoreList::Add(toggle->name);
        w.RequestUserList();
        return;
    }
    auto* user = dynamic_cast<UserUI*>(list.GetCellInClickedRow(0));
    if (!user) return;
    ChatLine& line = ChatLine::GetInstance();
    if (line.GetMode() == ChatLine::kPageMode) line.SetRecipient(user->name);
    w.selectedUser_ = user->name;
}

void V3_ChatDlg::UserListEventT::LeftDoubleClicked() {
    V3_ChatDlg& w = *window;
    if (w.userList_.GetClickedColumn() == 3) return;
    auto* user = dynamic_cast<UserUI*>(w.userList_.GetCellInClickedRow(0));
    if (!user) return;
    ChatLine& line = ChatLine::GetInstance();
    line.SetRecipient(user->name);
    line.EnterPageMode();
    w.selectedUser_ = user->name;
}

void V3_ChatDlg::BtnAddCCEvent::LeftClicked() {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), Text(851), "", 20, 461);
    prompt.SetSecondField(Text(852), "", 16, 462);
    prompt.SetButtons(Text(853), Text(854), 738, 739, false);
    prompt.SetOwner(window);
    prompt.SetPosition(window->placement_.X() + 184, window->placement_.Y() + 126);
    prompt.Open(kAddChannelPrompt, false);
    window->SetModalBox(&prompt);
}

void V3_ChatDlg::BtnRequeteEvent::LeftClicked() {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), Text(1195), "", 180, 0);
    prompt.SetButtons(Text(1197), Text(854), 738, 739, false);
    prompt.SetOwner(window);
    prompt.SetPosition(window->placement_.X() + 98, window->placement_.Y() + 129);
    prompt.Open(kRequestPrompt, false);
    window->SetModalBox(&prompt);
}

void V3_ChatDlg::BtnDelCCEvent::LeftClicked() {
    const std::string name = window->currentChannel_;
    if (name.empty()) return;
    VRKPacket p;
    p.Put16(chatmsg::kLeaveChannelRequest);
    PutText16(p, name);
    SaveGame::GetInstance().RemoveChatChannel(name);
    SendChatPacket(p);
}

void V3_ChatDlg::BtnTogglePageEvent::LeftClicked() {
    CharacterOptions& o = CharacterOptions::Instance();
    const bool enabled = o.GetPageEnable() == 0;
    o.SetPageEnable(enabled ? 1 : 0);
    window->ShowPageCaption(enabled);
    window->SendPageState(enabled);
}

void V3_ChatDlg::BtnGuildEvent::LeftClicked() {
    window->Hide();
    VRKPacket p;
    p.Put16(chatmsg::kGuildListRequest);
    SendChatPacket(p);
}

void V3_ChatDlg::SortEventT::LeftClicked() { window->OnSortClicked(sort); }

void V3_ChatDlg::SliderUpdateEvent::LeftClicked() { window->ApplyChannelColour(); }
