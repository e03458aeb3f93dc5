#include "Interface/social/V3_InteractionRPDlg.h"

#include <algorithm>

#include "Interface/social/SocialTexts.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "input/Mouse.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {

int32_t InteractionRPViewWidth() { return Global::GetInstance().GetViewWidth(); }

std::atomic<TextFont*> g_interactionRPNameFont{nullptr};
std::atomic<TextFont*> g_phraseFont{nullptr};

using Button = V3_InteractionRPDlg::Button;

struct ButtonLook {
    int caption, help;
    int32_t left, top;
};
// In Button order: Refresh, Create, Join, Invite, Quit, End, Report, Expel.
constexpr ButtonLook kButtons[size_t(Button::kCount)] = {
    {769, 771, 416, 210}, {749, 756, 416, 154}, {750, 757, 82, 403},  {751, 766, 239, 182},
    {753, 759, 239, 154}, {758, 760, 239, 154}, {754, 761, 405, 403}, {752, 762, 239, 210},
};
constexpr int32_t kButtonWidth = 130, kButtonHeight = 24;

// Which buttons each group state shows (Refresh always); other states leave them as they are.
struct StateButtons {
    bool create, join, invite, quit, end, report, expel;
};
constexpr StateButtons kStateButtons[3] = {
    {true, true, false, false, false, true, false},
    {false, false, true, false, true, true, true},
    {false, false, false, true, false, true, false},
};

void Shown(ButtonUi& b, bool on) {
    if (on)
        b.Unhide(false);
    else
        b.Hide();
}

}  // namespace

V3_InteractionRPDlg::V3_InteractionRPDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kOption),
      close_(GetHideEvent(), "", 0),
      players_(&playerEvent_),
      phrases_(&phraseEvent_),
      drag_(&dragEvent_, "", 0),
      pick_(kInvite, *this, [this] {
          Mouse::Reset();
          Toggle();
      }) {
    SetDragArea(drag_);
    for (EventVisitor* e : {static_cast<EventVisitor*>(&playerEvent_), static_cast<EventVisitor*>(&phraseEvent_),
                            static_cast<EventVisitor*>(&dragEvent_)})
        EventVisitor::SetOwner(e, this);
    background_.SetSprites("InteractionRPBack", true, "InteractionRPBackMask");
    icon_.SetSprites("V3_StatIcon", false, "");
    rpIcon_.SetSprites("RPIconL", false, "");
    rpIcon_.SetHelpTextId(774);
    bar_.SetSprites("V3_RPBar", false, "");
    tabbed::SetButtonSprites(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    for (size_t i = 0; i < size_t(Button::kCount); ++i) {
        events_[i] = std::make_unique<ButtonEvent>(Button(i));
        EventVisitor::SetOwner(events_[i].get(), this);
        buttons_[i] = std::make_unique<ButtonUi>(events_[i].get(), LocalizedTextTable::Get(kButtons[i].caption),
                                                 windowcolour::kTitle);
        tabbed::SetButtonSprites(*buttons_[i], "V3_Btn130x24_N", "V3_Btn130x24_D", "V3_Btn130x24_H");
        buttons_[i]->SetHelpTextId(kButtons[i].help);
    }
    players_.SetColumns(1, 20, UIRect(0, 0, 2, 1));
    players_.SetColumnWidth(0, 167);
    players_.SetHelpTextId(779);
    playerMarker_.SetSprites("InteractionRPBackSelectPlayer", false, "");
    playerMarker_.SetRect(UIRect(0, 0, 168, 20));
    players_.SetSelectionMarker(&playerMarker_, 0, 0);
    players_.SetUpButton(&arrows_[0]);
    players_.SetDownButton(&arrows_[1]);
    phrases_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    phrases_.SetColumnWidth(0, 167);
    phrases_.SetColumnWidth(1, 339);
    phraseMarker_.SetSprites("InteractionRPBackSelectPhrase", false, "");
    phraseMarker_.SetRect(UIRect(0, 0, 508, 20));
    phrases_.SetSelectionMarker(&phraseMarker_, 0, 0);
    phrases_.SetUpButton(&arrows_[2]);
    phrases_.SetDownButton(&arrows_[3]);
    nameHeader_.SetText(LocalizedTextTable::Get(763), windowcolour::kTitle, InteractionRPViewWidth(), 0, false, 0,
                        false);
    phraseHeader_.SetText(LocalizedTextTable::Get(764), windowcolour::kTitle, InteractionRPViewWidth(), 0, false, 0,
                          false);
    number_.SetHelpTextId(774);
    groupText_.centred = false;
    groupText_.SetHelpTextId(778);
    clickedPhrase_.centred = false;
    SetTooltipTextId(755);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&rpIcon_);
    for (auto& b : buttons_) AddChild(b.get());
    AddChild(&players_);
    AddChild(&phrases_);
    AddChild(&nameHeader_);
    AddChild(&phraseHeader_);
    AddChild(&number_);
    AddChild(&drag_);
    Attach();
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetOptionX(), layout.GetOptionY());
    MoveTo(placement_.X(), placement_.Y());
    for (Button b : {Button::Quit, Button::End, Button::Expel, Button::Invite}) ButtonOf(b).Hide();
    BoxUi::Hide();
}

V3_InteractionRPDlg::~V3_InteractionRPDlg() {
    // The rows' cells die with the lists; the markers and arrows are members.
    players_.SetSelectionMarker(nullptr, 0, 0);
    phrases_.SetSelectionMarker(nullptr, 0, 0);
}

V3_InteractionRPDlg& V3_InteractionRPDlg::GetInstance() {
    static V3_InteractionRPDlg window;
    return window;
}

void V3_InteractionRPDlg::SetRowFonts(TextFont* names, TextFont* phrases) {
    g_interactionRPNameFont.store(names);
    g_phraseFont.store(phrases);
}

// ---- window ----

void V3_InteractionRPDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(554, 27, 581, 51));
    rpIcon_.SetRect(at(44, 71, 72, 103));
    number_.SetRect(at(86, 74, 190, 86));
    bar_.SetRect(at(88, 88, 188, 99));
    for (size_t i = 0; i < size_t(Button::kCount); ++i) {
        const ButtonLook& l = kButtons[i];
        buttons_[i]->SetButtonRect(at(l.left, l.top, l.left + kButtonWidth, l.top + kButtonHeight));
    }
    players_.SetLayout(x, y, 20, 38, 143, 226, 246, &arrows_[0], &arrows_[1]);
    phrases_.SetLayout(x, y, 20, 38, 279, 567, 361, &arrows_[2], &arrows_[3]);
    nameHeader_.SetRect(at(40, 260, 201, 275));
    phraseHeader_.SetRect(at(210, 260, 542, 275));
    groupText_.SetRect(at(41, 116, 542, 139));
    clickedPhrase_.SetRect(at(41, 366, 542, 390));
    drag_.SetButtonRect(at(60, 20, 520, 57));
}

// ---- server data ----

void V3_InteractionRPDlg::Clear() {
    receivedPhrases_.clear();
    receivedPlayers_.clear();
    receivedState_ = 0;
    receivedGroupText_.clear();
}

void V3_InteractionRPDlg::SetGroupInfo(int32_t percentage, int32_t number, int32_t unshownValue) {
    percentage_.store(percentage);
    number_value_.store(number);
    unshownValue_.store(unshownValue);
}

void V3_InteractionRPDlg::AddPhrase(uint32_t id, const std::string& name, const std::string& phrase) {
    receivedPhrases_.push_back({id, social::FitText(name, kNameBytes), social::FitText(phrase, kPhraseBytes)});
}

void V3_InteractionRPDlg::SetGroupText(uint8_t state, const std::string* text) {
    receivedState_ = state;
    if (text) receivedGroupText_ = *text;
}

void V3_InteractionRPDlg::AddPlayer(uint32_t id, const std::string& name) {
    receivedPlayers_.push_back({id, social::FitText(name, kNameBytes)});
}

void V3_InteractionRPDlg::TakeReceived() {
    if (!dirty_.load()) return;
    CriticalSectionLock hold(listLock_);
    shownPhrases_ = receivedPhrases_;
    shownPlayers_ = receivedPlayers_;
    shownState_ = receivedState_;
    shownGroupText_ = receivedGroupText_;
    RebuildList();
    dirty_.store(false);
}

void V3_InteractionRPDlg::RebuildList() {
    for (ListUI* list : {&phrases_, &players_}) list->ForgetClick();
    phrases_.Clear();
    for (size_t i = 0; i < shownPhrases_.size(); ++i) {
        phrases_.AddRow(false);
        phrases_.SetLastRowCell(0, new StrListTmp);
    }
    phrases_.SetPosition(0);
    players_.Clear();
    for (size_t i = 0; i < shownPlayers_.size(); ++i) {
        players_.AddRow(false);
        players_.SetLastRowCell(0, new StrListTmp);
    }
    players_.SetPosition(0);
}

// ---- drawing ----

void V3_InteractionRPDlg::ShowButtonsForState() {
    Shown(ButtonOf(Button::Refresh), true);
    if (shownState_ > 2) return;
    const StateButtons& s = kStateButtons[shownState_];
    Shown(ButtonOf(Button::Create), s.create);
    Shown(ButtonOf(Button::Join), s.join);
    Shown(ButtonOf(Button::Invite), s.invite);
    Shown(ButtonOf(Button::Quit), s.quit);
    Shown(ButtonOf(Button::End), s.end);
    Shown(ButtonOf(Button::Report), s.report);
    Shown(ButtonOf(Button::Expel), s.expel);
}

UIRect V3_InteractionRPDlg::BarClip(const UIRect& bar, int32_t percentage) {
    const int32_t p = std::clamp(percentage, 0, 100);
    const int32_t cut = bar.Width() * (100 - p) / 100;
    return UIRect(bar.left, bar.top, bar.right - cut, bar.bottom);
}

void V3_InteractionRPDlg::DrawRPBar(GraphUI& bar, int32_t percentage) {
    const UIRect clip = BarClip(bar.GetRect(), percentage);
    if (clip.right <= clip.left) return;
    const RECT area{clip.left, clip.top, clip.right, clip.bottom};
    SpriteDrawParams block;
    block.clipRect = &area;
    bar.Draw(&block);
}

std::string V3_InteractionRPDlg::PhraseColumnText(const std::string& phrase) {
    WordWrap wrap;
    wrap.SetLiteral(true);
    wrap.SetParseLineBreaks(false);
    wrap.AddText(phrase);
    // The measure keeps lines shorter than its limit: one more gives lines of at most 50.
    wrap.WrapToLength(int32_t(kPhraseColumnChars) + 1, false);
    const uint32_t lines = wrap.GetLineCount();
    if (lines == 0) return "";
    const std::string first = wrap.GetLine(0);
    return social::FitText(lines == 1 ? first : first + "...", kMessageBytes);
}

std::vector<V3_InteractionRPDlg::RowText> V3_InteractionRPDlg::PlayerRows() const {
    std::vector<RowText> out;
    const int64_t top = players_.GetPosition();
    for (int r = 0; r < kPlayerRows; ++r) {
        const int64_t i = top + r;
        if (i < 0 || size_t(i) >= shownPlayers_.size()) continue;
        out.push_back({41, 146 + kRowPitch * r, i == 0 ? kFirstPlayerColour : windowcolour::kValue,
                       shownPlayers_[size_t(i)].name});
    }
    return out;
}

std::vector<V3_InteractionRPDlg::RowText> V3_InteractionRPDlg::PhraseRows() const {
    std::vector<RowText> out;
    const int64_t top = phrases_.GetPosition();
    for (int r = 0; r < kPhraseRows; ++r) {
        const int64_t i = top + r;
        if (i < 0 || size_t(i) >= shownPhrases_.size()) continue;
        const PhraseEntry& e = shownPhrases_[size_t(i)];
        const int32_t y = 282 + kRowPitch * r;
        out.push_back({41, y, windowcolour::kValue, e.name});
        std::string column = PhraseColumnText(e.phrase);
        if (!column.empty()) out.push_back({210, y, windowcolour::kValue, std::move(column)});
    }
    return out;
}

void V3_InteractionRPDlg::UpdateTexts() {
    const int32_t n = number_value_.load();
    if (!numberShown_ || n != shownNumber_) {
        numberShown_ = true;
        shownNumber_ = n;
        number_.SetText(std::to_string(n), windowcolour::kValue, InteractionRPViewWidth(), 0, false, 0, false);
    }
    if (shownState_ != 0)
        groupText_.SetText(shownGroupText_, shownState_ == 1 ? kLeaderTextColour : windowcolour::kValue, 520, 0, false,
                           2, false);
    const int32_t row = phrases_.GetClickedRow();
    if (row >= 0 && size_t(row) < shownPhrases_.size())
        clickedPhrase_.SetText(shownPhrases_[size_t(row)].phrase, windowcolour::kValue, 540, 0, false, 2, false);
}

void V3_InteractionRPDlg::DrawRows(int32_t x, int32_t y) {
    TextFont* names = g_interactionRPNameFont.load();
    TextFont* column = g_phraseFont.load();
    if (!names || !column) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    // Names and phrases are the players' own words: drawn as they are, never as colour tags.
    for (const RowText& t : PlayerRows()) names->DrawPlainText(dc.Get(), x + t.x, y + t.y, t.colour, t.text, 0);
    for (const RowText& t : PhraseRows())
        (t.x == 41 ? names : column)->DrawPlainText(dc.Get(), x + t.x, y + t.y, t.colour, t.text, 0);
}

void V3_InteractionRPDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    const UIPoint o = placement_.Origin();
    TakeReceived();
    ShowButtonsForState();
    UpdateTexts();
    BoxUi::Draw(params);
    DrawRPBar(bar_, percentage_.load());
    std::vector<ButtonUi*> captioned;
    for (auto& b : buttons_) captioned.push_back(b.get());
    tabbed::DrawCaptionsAndTitle(captioned, kTitleText, o.x, o.y);
    DrawRows(o.x, o.y);
    if (shownState_ != 0) groupText_.Draw(params);
    const int32_t row = phrases_.GetClickedRow();
    if (row >= 0 && !shownPhrases_.empty()) clickedPhrase_.Draw(params);
}

// ---- actions ----

void V3_InteractionRPDlg::SendEmpty(uint16_t request) {
    VRKPacket p;
    p.Put16(request);
    Comm::Get().SendPacket(p);
}

void V3_InteractionRPDlg::SendId(uint16_t request, uint32_t id) {
    VRKPacket p;
    p.Put16(request).Put32(id);
    Comm::Get().SendPacket(p);
}

void V3_InteractionRPDlg::ButtonEvent::LeftClicked() {
    auto* w = static_cast<V3_InteractionRPDlg*>(GetOwner());
    switch (button_) {
        case Button::Refresh: w->PressRefresh(); break;
        case Button::Create: w->PressCreate(); break;
        case Button::Join: w->PressJoin(); break;
        case Button::Invite: w->PressInvite(); break;
        case Button::Quit: w->PressQuit(); break;
        case Button::End: w->PressEnd(); break;
        case Button::Report: w->PressReport(); break;
        case Button::Expel: w->PressExpel(); break;
        case Button::kCount: break;
    }
}

void V3_InteractionRPDlg::PressRefresh() { SendEmpty(kRefresh); }
void V3_InteractionRPDlg::PressQuit() { SendEmpty(kLeave); }
void V3_InteractionRPDlg::PressEnd() { SendEmpty(kLeave); }
void V3_InteractionRPDlg::PressInvite() { pick_.Start(); }

void V3_InteractionRPDlg::PressJoin() {
    const int32_t row = phrases_.GetClickedRow();
    if (row < 0 || size_t(row) >= shownPhrases_.size()) return;
    SendId(kJoin, shownPhrases_[size_t(row)].id);
}

void V3_InteractionRPDlg::PressReport() {
    const int32_t row = phrases_.GetClickedRow();
    if (row < 0 || size_t(row) >= shownPhrases_.size()) return;
    SendId(kReport, shownPhrases_[size_t(row)].id);
}

void V3_InteractionRPDlg::PressExpel() {
    const int32_t row = players_.GetClickedRow();
    if (row < 0 || size_t(row) >= shownPlayers_.size()) return;
    SendId(kExpel, shownPlayers_[size_t(row)].id);
}

void V3_InteractionRPDlg::PressCreate() {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), LocalizedTextTable::Get(773), "",
                     unsigned(kMaxPhraseChars), 0);
    prompt.SetButtons(LocalizedTextTable::Get(1197), LocalizedTextTable::Get(854), 738, 739, false);
    prompt.SetOwner(this);
    prompt.SetPosition(placement_.X() + 98, placement_.Y() + 129);
    prompt.Open(0, false);
    SetModalBox(&prompt);
}

void V3_InteractionRPDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok || mode != 0) return;
    const std::string phrase = text ? text : "";
    if (phrase.size() < kMinPhraseChars) {
        Notices::PostInColour(LocalizedTextTable::Get(kShortPhraseText), kShortPhraseColour,
                              Notices::Style::kOnScreenWithBreaks);
        return;
    }
    VRKPacket p;
    p.Put16(kCreate).Put16(uint32_t(phrase.size())).PutBytes(phrase);
    Comm::Get().SendPacket(p);
}

void V3_InteractionRPDlg::OnConfirmResult(bool yes, int mode) {
    const uint8_t answer = yes ? 1 : 0;
    uint16_t request = 0;
    if (mode == 0)
        request = kJoinAnswer;
    else if (mode == 1)
        request = kInviteAnswer;
    else
        return;
    VRKPacket p;
    p.Put16(request).Put8(answer);
    Comm::Get().SendPacket(p);
}

void V3_InteractionRPDlg::Ask(int textId, const std::string& text, int mode, uint16_t answer) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (HasModalBox()) {
        // The popup cannot open over another box: the question is answered no at once.
        VRKPacket p;
        p.Put16(answer).Put8(0);
        Comm::Get().SendPacket(p);
        return;
    }
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(social::FillQuestion(textId, text, kMessageBytes));
    box.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739);
    box.SetOwner(this);
    const Global& g = Global::GetInstance();
    box.SetPosition((g.GetViewWidth() - V3_ConfirmDlg::kWidth) / 2, (g.GetViewHeight() - V3_ConfirmDlg::kHeight) / 2);
    box.Open(mode);
    SetModalBox(&box);
}

void V3_InteractionRPDlg::OnJoinRequest(const std::string& text) { Ask(kJoinRequestText, text, 0, kJoinAnswer); }

void V3_InteractionRPDlg::OnInvitation(const std::string& text) { Ask(kInvitationText, text, 1, kInviteAnswer); }
