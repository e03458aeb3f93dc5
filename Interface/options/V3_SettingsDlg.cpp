#include "Interface/options/V3_SettingsDlg.h"

#include <chrono>

#include "Interface/options/OptionCatalogue.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/LocalizedTextTable.h"
#include "core/PathSafety.h"
#include "core/StringUtils.h"
#include "core/Version.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/Walking.h"
#include "sprites/TextLabel.h"
#include "sprites/SurfaceSprite.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VisualObjectList.h"
#include "platform/ThreadName.h"

// The three addresses are fixed when the program is built.
#ifndef MORVANE_SITE_ADDRESS
#define MORVANE_SITE_ADDRESS "https://morvane.example.org/"
#endif
#ifndef MORVANE_DEVELOPER_ADDRESS
#define MORVANE_DEVELOPER_ADDRESS "https://quillmont.example.org/"
#endif
#ifndef MORVANE_COMMUNITY_ADDRESS
#define MORVANE_COMMUNITY_ADDRESS "https://chat.morvane.example.org/join"
#endif

namespace {

constexpr uint32_t kChosenColour = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kSettingsWindowHelp = 297;
constexpr int kTitleText = 1308;
constexpr int32_t kFileNameWidth = 248;

std::mutex g_sleepMutex;
std::function<void(uint32_t)> g_countdownSleep;

std::string VolumeLabel(int text, int value) {
    return LocalizedTextTable::Get(text) + " (" + std::to_string(value * 5) + "%)";
}

// The four value labels, from the options and the text table as they are now.
std::string MusicLabelNow() { return VolumeLabel(887, CharacterOptions::Instance().GetMusicVolume()); }
std::string AmbienceLabelNow() { return VolumeLabel(1214, CharacterOptions::Instance().GetAmbiantFxVolume()); }
std::string EffectsLabelNow() { return VolumeLabel(888, CharacterOptions::Instance().GetSoundVolume()); }
std::string BrightnessLabelNow() {
    const int d = int(CharacterOptions::Instance().GetBrightness()) - 6;
    return LocalizedTextTable::Get(908) + " (" + (d > 0 ? "+" : "") + std::to_string(d) + ")";
}

// The countdown line: text 1264 when it holds exactly one integer, else the built-in words.
std::string CountdownLine(int n) {
    if (auto filled = FillIntegers(LocalizedTextTable::Get(V3_SettingsDlg::kCountdownText), {n})) return *filled;
    return "Switching character in " + std::to_string(n) + "...";
}

}  // namespace

V3_SettingsDlg& V3_SettingsDlg::GetInstance() {
    static V3_SettingsDlg window;
    return window;
}

const std::array<std::string, 3>& V3_SettingsDlg::LinkAddresses() {
    static const std::array<std::string, 3> addresses = {MORVANE_SITE_ADDRESS, MORVANE_DEVELOPER_ADDRESS,
                                                         MORVANE_COMMUNITY_ADDRESS};
    return addresses;
}

void V3_SettingsDlg::SetCountdownSleep(std::function<void(uint32_t)> sleep) {
    std::lock_guard<std::mutex> l(g_sleepMutex);
    g_countdownSleep = std::move(sleep);
}

namespace {
tabbed::HotkeyGate g_settingsHotkey;
}  // namespace

V3_SettingsDlg::V3_SettingsDlg()
    : CharacterFrame({"V3_SettingsBack", "V3_SettingsBackMask", "V3_OptionIcon", kLastTab, kTitleText},
                     g_settingsHotkey),
      musicEvent_([](V3_SettingsDlg& w) { w.OnMusicVolume(); }),
      ambienceEvent_([](V3_SettingsDlg& w) { w.OnAmbienceVolume(); }),
      effectsEvent_([](V3_SettingsDlg& w) { w.OnEffectsVolume(); }),
      brightnessEvent_([](V3_SettingsDlg& w) { w.OnBrightness(); }),
      muteEvent_([](V3_SettingsDlg& w) { w.ToggleMute(); }),
      logEvent_([](V3_SettingsDlg& w) { w.AskLogName(); }),
      listEvent_([](V3_SettingsDlg& w) { w.ClickCharacterRow(w.characters_.GetClickedRow()); }),
      reloadEvent_([](V3_SettingsDlg& w) { w.PressReload(); }),
      linkEvents_{CallEvent([](V3_SettingsDlg& w) { w.OpenLink(0); }),
                  CallEvent([](V3_SettingsDlg& w) { w.OpenLink(1); }),
                  CallEvent([](V3_SettingsDlg& w) { w.OpenLink(2); })},
      muteOn_(&muteEvent_, "", 0),
      muteOff_(&muteEvent_, "", 0),
      logButton_(&logEvent_, "", 0),
      reload_(&reloadEvent_, LocalizedTextTable::Get(599), kOffColour),
      characters_(&listEvent_),
      music_(&musicEvent_),
      ambience_(&ambienceEvent_),
      effects_(&effectsEvent_),
      brightness_(&brightnessEvent_) {
    for (CallEvent* e : {&musicEvent_, &ambienceEvent_, &effectsEvent_, &brightnessEvent_, &muteEvent_, &logEvent_,
                         &listEvent_, &reloadEvent_})
        EventVisitor::SetOwner(e, this);
    for (CallEvent& e : linkEvents_) EventVisitor::SetOwner(&e, this);

    logo_.SetSprites("quillmont", false, "");
    tabbed::SetButtonSprites(muteOn_, "V3_Check18_ON_N", "V3_Check18_ON_N", "V3_Check18_ON_H");
    tabbed::SetButtonSprites(muteOff_, "V3_Check18_OFF_N", "V3_Check18_OFF_N", "V3_Check18_OFF_H");
    muteOn_.SetHelpTextId(391);
    muteOff_.SetHelpTextId(391);
    music_.SetHelpTextId(388);
    ambience_.SetHelpTextId(747);
    effects_.SetHelpTextId(389);
    brightness_.SetHelpTextId(390);
    tabbed::SetButtonSprites(reload_, "V3_SettingsBtnN", "V3_SettingsBtnD", "V3_SettingsBtnH");
    reload_.SetHelpTextId(597);
    reload_.SetTextId(599);
    reload_.SetChecked(false);
    for (int i = 0; i < 3; ++i) {
        auto link =
            std::make_unique<ButtonUi>(&linkEvents_[size_t(i)], LocalizedTextTable::Get(1309), windowcolour::kTitle);
        tabbed::SetButtonSprites(*link, "V3_SettingsBtnN", "V3_SettingsBtnD", "V3_SettingsBtnH");
        link->SetTextId(1309);
        links_[size_t(i)] = std::move(link);
    }
    characters_.SetColumns(1, 20, UIRect(0, 0, 0, 2));
    characters_.SetColumnWidth(0, 197);
    characters_.SetColumnCentered(0, true);
    characters_.SetUpButton(&up_);
    characters_.SetDownButton(&down_);
    marker_.SetSprites("V3_SettingsCharSel", false, "");
    marker_.SetRect(UIRect(0, 0, 197, 20));
    characters_.SetSelectionMarker(&marker_, 0, 0);

    auto text = [](StaticTextUI& t, const std::string& s, uint32_t colour, bool left, int32_t wrap = 0, int font = 0) {
        t.SetText(s, colour, wrap, 0, false, font, false);
        t.centred = !left;
    };
    text(soundHeading_, LocalizedTextTable::Get(885), windowcolour::kTitle, false);
    text(muteLabel_, LocalizedTextTable::Get(889), windowcolour::kValue, true);
    text(displayHeading_, LocalizedTextTable::Get(1310), windowcolour::kTitle, false);
    text(logHeading_, LocalizedTextTable::Get(744) + ": " + LocalizedTextTable::Get(894), windowcolour::kTitle, false);
    text(text9_, LocalizedTextTable::Get(9), kWhite, false, 250, 6);
    text(version_, GetVersionLabel("V"), kWhite, false);
    text(listHeading_, LocalizedTextTable::Get(598), windowcolour::kTitle, false);
    for (auto [t, id] : {std::pair<StaticTextUI*, int>{&soundHeading_, 885},
                         {&muteLabel_, 889},
                         {&displayHeading_, 1310},
                         {&text9_, 9},
                         {&listHeading_, 598}})
        t->SetTextId(id);
    logHeading_.SetTextSource([] { return LocalizedTextTable::Get(744) + ": " + LocalizedTextTable::Get(894); });
    for (size_t i = 0; i < 3; ++i) text(addresses_[i], LinkAddresses()[i], windowcolour::kValue, false);
    fileName_.centred = false;
    fileName_.SetHelpTextId(474);
    for (StaticTextUI* t : {&musicLabel_, &ambienceLabel_, &effectsLabel_, &brightnessLabel_}) t->centred = false;
    // Written again from the table when another language is chosen, with the values of that time.
    musicLabel_.SetTextSource(&MusicLabelNow);
    ambienceLabel_.SetTextSource(&AmbienceLabelNow);
    effectsLabel_.SetTextSource(&EffectsLabelNow);
    brightnessLabel_.SetTextSource(&BrightnessLabelNow);
    SetTooltipTextId(kSettingsWindowHelp);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& tab : tabs_) AddChild(tab.get());
    AddChild(&dragBar_);
    for (GameUi* c : std::initializer_list<GameUi*>{
             &soundHeading_, &musicLabel_,  &ambienceLabel_, &effectsLabel_, &muteLabel_,      &muteOn_,
             &muteOff_,      &music_,       &ambience_,      &effects_,      &displayHeading_, &brightnessLabel_,
             &brightness_,   &logHeading_,  &fileName_,      &logButton_,    &text9_,          &version_,
             &logo_,         &listHeading_, &characters_,    &reload_})
        AddChild(c);
    for (StaticTextUI& a : addresses_) AddChild(&a);
    for (auto& link : links_) AddChild(link.get());

    Attach();
    PlaceAtStart();
    RefreshControls();
}

V3_SettingsDlg::~V3_SettingsDlg() { JoinCountdown(); }

void V3_SettingsDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    soundHeading_.SetRect(at(50, 106, 298, 123));
    musicLabel_.SetRect(at(53, 130, 191, 145));
    ambienceLabel_.SetRect(at(53, 152, 191, 167));
    effectsLabel_.SetRect(at(53, 174, 191, 189));
    muteLabel_.SetRect(at(53, 195, 280, 211));
    music_.SetLayout(0, CharacterOptions::kMaxVolume, x, y, 20, 195, 128, 300, 146);
    ambience_.SetLayout(0, CharacterOptions::kMaxVolume, x, y, 20, 195, 150, 300, 169);
    effects_.SetLayout(0, CharacterOptions::kMaxVolume, x, y, 20, 195, 172, 300, 190);
    muteOn_.SetButtonRect(at(281, 194, 298, 211));
    muteOff_.SetButtonRect(at(281, 194, 298, 211));
    displayHeading_.SetRect(at(50, 216, 298, 233));
    brightnessLabel_.SetRect(at(53, 240, 191, 255));
    brightness_.SetLayout(1, CharacterOptions::kMaxBrightness, x, y, 20, 195, 238, 300, 256);
    logHeading_.SetRect(at(50, 260, 298, 277));
    logButton_.SetButtonRect(at(50, 282, 298, 299));
    fileName_.SetRect(at(53, 284, 298, 299));
    fileName_.SetText(fileNameText_, windowcolour::kValue, 0, 0, false, 0, false);
    fileName_.Ellipsize(kFileNameWidth);
    text9_.SetRect(at(49, 303, 299, 323));
    version_.SetRect(at(49, 324, 299, 344));
    logo_.SetRect(at(130, 345, 299, 388));
    listHeading_.SetRect(at(309, 106, 554, 123));
    characters_.SetLayout(x, y, 20, 309, 127, 556, 233, &up_, &down_);
    reload_.SetButtonRect(at(308, 237, 555, 256));
    const int top[3] = {260, 304, 348};
    for (size_t i = 0; i < 3; ++i) {
        addresses_[i].SetRect(at(309, top[i], 554, top[i] + 17));
        links_[i]->SetButtonRect(at(308, top[i] + 21, 555, top[i] + 40));
    }
}

// ---- drawing ----

void V3_SettingsDlg::PreDraw() {
    if (refreshPending_.exchange(false)) RefreshMuteState();
}

std::vector<ButtonUi*> V3_SettingsDlg::CaptionedButtons() {
    std::vector<ButtonUi*> captions = Tabs();
    captions.push_back(&reload_);
    for (auto& link : links_) captions.push_back(link.get());
    return captions;
}

// ---- values ----

void V3_SettingsDlg::SetLabel(StaticTextUI& label, const std::string& text) {
    label.SetText(text, windowcolour::kValue, 0, 0, false, 0, false);
}

std::string V3_SettingsDlg::LabelText(StaticTextUI& label) {
    CriticalSectionLock hold(InterfaceUiLock());
    TextLabel* shown = label.GetLabel();
    return shown ? shown->GetText() : std::string();
}

void V3_SettingsDlg::RefreshLabels() {
    CriticalSectionLock hold(InterfaceUiLock());
    SetLabel(musicLabel_, MusicLabelNow());
    SetLabel(ambienceLabel_, AmbienceLabelNow());
    SetLabel(effectsLabel_, EffectsLabelNow());
    SetLabel(brightnessLabel_, BrightnessLabelNow());
}

void V3_SettingsDlg::RefreshControls() {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions& o = CharacterOptions::Instance();
    music_.SetValue(o.GetMusicVolume());
    ambience_.SetValue(o.GetAmbiantFxVolume());
    effects_.SetValue(o.GetSoundVolume());
    if (o.GetBrightness() > CharacterOptions::kMaxBrightness) o.SetBrightness(CharacterOptions::kMaxBrightness);
    brightness_.SetValue(o.GetBrightness());
    ShowMuteState();
    fileNameText_ = o.GetLogFileName();
    fileName_.SetText(fileNameText_, windowcolour::kValue, 0, 0, false, 0, false);
    RefreshLabels();
}

void V3_SettingsDlg::ShowMuteState() {
    const bool muted = CharacterOptions::Instance().GetMuted();
    hud::SetShown(muteOn_, muted);
    hud::SetShown(muteOff_, !muted);
}

void V3_SettingsDlg::RefreshMuteState() {
    CriticalSectionLock hold(InterfaceUiLock());
    ShowMuteState();
    options::Run(options::Effects().stopMusic);
    options::Run(options::Effects().updateMusic);
    RefreshControls();
}

void V3_SettingsDlg::OnMusicVolume() {
    CharacterOptions::Instance().SetMusicVolume(uint8_t(music_.GetValue()));
    options::Run(options::Effects().applyVolumes);
    RefreshLabels();
}

void V3_SettingsDlg::OnAmbienceVolume() {
    CharacterOptions::Instance().SetAmbiantFxVolume(uint8_t(ambience_.GetValue()));
    options::Run(options::Effects().applyVolumes);
    RefreshLabels();
}

void V3_SettingsDlg::OnEffectsVolume() {
    CharacterOptions::Instance().SetSoundVolume(uint8_t(effects_.GetValue()));
    options::Run(options::Effects().applyVolumes);
    RefreshLabels();
}

void V3_SettingsDlg::OnBrightness() {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().SetBrightness(uint8_t(brightness_.GetValue()));
    options::Run(options::Effects().loadLights);
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold world(objects);
        options::Run(options::Effects().updateLightLevel);
    }
    RefreshLabels();
}

void V3_SettingsDlg::ToggleMute() {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetMuted(o.GetMuted() ? 0 : 1);
    options::Run(options::Effects().stopMusic);
    ShowMuteState();
    if (!o.GetMuted()) options::Run(options::Effects().updateMusic);
}

// ---- chat-log file name ----

void V3_SettingsDlg::AskLogName() {
    CriticalSectionLock hold(InterfaceUiLock());
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey{}, LocalizedTextTable::Get(942), CharacterOptions::Instance().GetLogFileName(),
                     kLogNameLength, 475);
    prompt.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739, false);
    prompt.SetOwner(this);
    prompt.SetPosition(Position().x + 98, Position().y + 129);
    prompt.Open(kLogNameMode, false);
    SetModalBox(&prompt);
}

void V3_SettingsDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok || mode != kLogNameMode || !text) return;
    const std::string name = text;
    // The name becomes a file in the user's Logs folder: only one plain component is taken.
    if (!name.empty() && !IsSafePathComponent(name)) return;
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().SetLogFileName(name);
    fileNameText_ = CharacterOptions::Instance().GetLogFileName();
    fileName_.SetText(fileNameText_, windowcolour::kValue, 0, 0, false, 0, false);
}

// ---- links ----

void V3_SettingsDlg::OpenLink(int which) {
    if (which < 0 || which > 2) return;
    const std::string& address = LinkAddresses()[size_t(which)];
    if (options::Effects().openLink) options::Effects().openLink(address);
}

// ---- the character switch ----

void V3_SettingsDlg::FillCharacterList() {
    CriticalSectionLock hold(InterfaceUiLock());
    const int32_t keep = int32_t(characters_.GetPosition());
    characters_.Clear();
    AccountCharacters& account = AccountCharacters::Instance();
    const std::string chosen = GetChosenCharacterName();
    const int count = std::min<int>(account.Count(), AccountCharacters::kMaxEntries);
    for (int i = 0; i < count; ++i) {
        const std::string name = account.Name(i);
        AddCharacterRow(name, uint8_t(i), EqualsIgnoreCase(name, chosen) ? 1 : 0);
    }
    characters_.SetPosition(keep);
}

void V3_SettingsDlg::AddCharacterRow(const std::string& name, uint8_t index, uint8_t kind) {
    characters_.AddRow(false);
    auto* row = new CharDlgUi;
    row->SetText(name, kind ? kChosenColour : windowcolour::kValue, 640, 0, false, 2, false);
    row->centred = false;
    const int32_t height = row->GetLabel() ? row->GetLabel()->GetHeight() : 0;
    row->SetRect(UIRect(0, 0, row->GetTextWidth(), height));
    row->name = name;
    row->kind = kind;
    row->index = index;
    characters_.SetLastRowCell(0, row);
}

void V3_SettingsDlg::SetReloadButton(bool on) {
    reloadColour_ = on ? kOnColour : kOffColour;
    reload_.SetTextColor(reloadColour_);
    reload_.SetChecked(on);
}

void V3_SettingsDlg::ClickCharacterRow(int32_t row) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (reloadRunning_.load()) return;
    auto* clicked = row >= 0 ? dynamic_cast<CharDlgUi*>(characters_.GetCell(0, row)) : nullptr;
    if (clicked && clicked->kind != 0) {
        AccountCharacters::Instance().SetSwitchIndex(-1);
        SetReloadButton(false);
    } else if (clicked) {
        AccountCharacters::Instance().SetSwitchIndex(int8_t(clicked->index));
        SetReloadButton(true);
    } else {
        SetReloadButton(false);
    }
}

void V3_SettingsDlg::PressReload() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (reloadRunning_.load()) return;
    if (AccountCharacters::Instance().SwitchIndex() < 0) return;
    if (!reload_.IsChecked()) return;
    reloadRunning_ = true;
    SetReloadButton(false);
    Hide();
    std::lock_guard<std::mutex> l(countdownMutex_);
    // A countdown that ended is joined before the next one starts.
    if (countdown_.joinable()) countdown_.join();
    stopCountdown_ = false;
    countdown_ = std::thread([this] {
        qyx::platform::NameThisThread("char-countdown");
        Countdown();
    });
}

void V3_SettingsDlg::SleepFor(uint32_t ms) {
    std::function<void(uint32_t)> sleep;
    {
        std::lock_guard<std::mutex> l(g_sleepMutex);
        sleep = g_countdownSleep;
    }
    if (sleep) {
        sleep(ms);
        return;
    }
    std::unique_lock<std::mutex> l(countdownMutex_);
    countdownWake_.wait_for(l, std::chrono::milliseconds(ms), [this] { return stopCountdown_; });
}

void V3_SettingsDlg::Countdown() {
    auto stopped = [this] {
        std::lock_guard<std::mutex> l(countdownMutex_);
        return stopCountdown_;
    };
    for (int n = 3; n >= 1; --n) {
        Notices::PostInColour(CountdownLine(n), kCountdownColour, Notices::Style::kOnScreenWithBreaks);
        SleepFor(1000);
        if (stopped()) {
            reloadRunning_ = false;
            return;
        }
    }
    GetGameFlow().ownPositionTaken = false;
    KeyboardWalkState& walk = GetKeyboardWalkState();
    if (walk.mode.load() != 0) walk.forceOff = 1;
    VRKPacket request;
    request.Put16(kSwitchRequest);
    Comm::Get().SendPacket(request);
    reloadRunning_ = false;
}

void V3_SettingsDlg::JoinCountdown() {
    std::thread running;
    {
        std::lock_guard<std::mutex> l(countdownMutex_);
        stopCountdown_ = true;
        running = std::move(countdown_);
    }
    countdownWake_.notify_all();
    if (running.joinable()) running.join();
}
