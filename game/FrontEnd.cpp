#include "game/FrontEnd.h"

#include <algorithm>
#include <cctype>

#include "core/StringUtils.h"
#include "game/AccountCharacters.h"
#include "game/FlowState.h"

namespace {
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kFrontEndDown = 200;
constexpr uint8_t kFrontEndUp = 201;
constexpr size_t kMaxNameLength = 21;
constexpr uint8_t kExtraNameBytes[] = {0x20, 0xE4, 0xEF, 0xEB, 0xF6, 0xFC, 0xE9, 0xE8,
                                       0xE0, 0xF9, 0xE2, 0xEE, 0xEA, 0xF4, 0xFB, 0x2D};
bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

bool IsNameCharacter(uint8_t c) {
    if (IsAsciiLetter(c)) return true;
    for (uint8_t e : kExtraNameBytes)
        if (e == c) return true;
    return false;
}

bool ApplyNameKey(std::string& text, uint8_t key) {
    if (key == 0) return false;
    if (key == kBackspace) {
        if (!text.empty()) text.pop_back();
        return true;
    }
    if (key == kSpace && (text.empty() || text.back() == ' ')) return true;
    if (text.size() < kMaxNameLength && IsNameCharacter(key)) {
        text.push_back(static_cast<char>(key));
        if (text.size() == 1) {
            if (key >= 'a' && key <= 'z')
                text[0] = static_cast<char>(key - 'a' + 'A');
            else if (!IsAsciiLetter(key))
                text.clear();
        }
    }
    return true;
}

FrontEnd::FrontEnd(FrontEndEnvironment env) : env_(std::move(env)) {}

void FrontEnd::Enter(int8_t state) {
    state_ = state;
    leave_ = false;
    closeMarker_ = 0;
    scroll_ = -1;
    firstRow_ = 0;
    selection_ = 0;
    nameCheck_ = 0;
    selectedAnswer_ = 1;
    AccountCharacters::Instance().Clear();
}

bool FrontEnd::IsMnemonic(uint8_t key, int text) const {
    if (key == 0 || !env_.mnemonic) return false;
    const char m = env_.mnemonic(text);
    return m != 0 && static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(m))) == key;
}

void FrontEnd::Click(bool byClick) {
    if (byClick && env_.playClick) env_.playClick();
}

void FrontEnd::Send(const VRKPacket& p) {
    if (env_.send) env_.send(p);
}

void FrontEnd::SendId(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Send(p);
}

void FrontEnd::SendNamed(uint16_t id, const std::string& name) {
    // An 8-bit length: a longer name is never sent with a wrong length.
    if (name.size() > 255) return;
    VRKPacket p;
    p.Put16(id).Put8(static_cast<uint32_t>(name.size())).PutBytes(name);
    Send(p);
}

void FrontEnd::OpenList() {
    AccountCharacters::Instance().Clear();
    state_ = kScreenCharacterList;
    SendId(26);
}

void FrontEnd::ResetQuestionnaire(bool backward) {
    position_ = 0;
    counters_.fill(0);
    ShuffleCreationQuestions();
    if (backward) selectedAnswer_ = 1;
}

void FrontEnd::ShuffleCreationQuestions() {
    auto draw = [this](int lo, int hi) { return env_.random ? env_.random(lo, hi) : lo; };
    for (auto& row : answerOrder_) row.fill(5);
    questionOrder_.fill(6);
    // Rejection draws; a broken generator falls back to the first unused value instead of looping.
    auto fill = [&](int* slots, int n, int hi) {
        for (int s = 0; s < n; ++s) {
            for (int attempt = 0;; ++attempt) {
                int r = draw(0, hi);
                if (attempt > 1000)
                    for (r = 0; r <= hi; ++r)
                        if (std::find(slots, slots + s, r) == slots + s) break;
                if (r >= 0 && r <= hi && std::find(slots, slots + s, r) == slots + s) {
                    slots[s] = r;
                    break;
                }
            }
        }
    };
    fill(questionOrder_.data(), 8, 7);
    for (int s = 0; s < 8; ++s)
        fill(answerOrder_[static_cast<size_t>(questionOrder_[static_cast<size_t>(s)])].data(), 5, 4);
}

void FrontEnd::ShowError(int text1, int text2) {
    error1_ = env_.text ? env_.text(text1) : std::string();
    error2_ = (text2 && env_.text) ? env_.text(text2) : std::string();
    state_ = kScreenError;
}

void FrontEnd::ConnectionLost() {
    if (env_.text) {
        error1_ = env_.text(497);
        error2_ = env_.text(498);
    }
    state_ = kScreenConnectionLost;
}

void FrontEnd::Choose(int index) {
    const CharacterEntry e = AccountCharacters::Instance().Entry(index);
    if (env_.setOwnType) env_.setOwnType(e.type);
    state_ = kScreenInGame;
    SetChosenCharacterName(e.name);
    leave_ = true;
    GetGameFlow().characterChosen = true;
}

void FrontEnd::ReadStatistics(VRKPacket& p) {
    const uint8_t agility = p.Get8(), endurance = p.Get8(), intelligence = p.Get8(), luck = p.Get8();
    const uint8_t strength = p.Get8(), extra = p.Get8(), wisdom = p.Get8();
    const uint32_t maxHp = p.Get32(), hp = p.Get32();
    PlayerRecord& pl = GetPlayer();
    pl.agility = agility;
    pl.endurance = endurance;
    pl.intelligence = intelligence;
    pl.luck = luck;
    pl.strength = strength;
    pl.extra = extra;
    pl.wisdom = wisdom;
    pl.maxHitPoints = static_cast<int32_t>(maxHp);
    pl.hitPoints = static_cast<int32_t>(hp);
}

void FrontEnd::HandleReply(VRKPacket& reply) {
    reply.SetPosition(0);
    const uint16_t id = reply.Get16();
    switch (id) {
        case 10: SendId(10); break;
        case 18: {
            int n = reply.Get16();
            if (n > 24) n = 24;
            for (int i = 0; i < n; ++i) {
                reply.Get16();
                reply.Get32();
            }
            break;
        }
        case 20:
            if (env_.serverEndedSession) env_.serverEndedSession(500);
            break;
        case 90: {
            const uint8_t status = reply.Get8();
            nameCheck_ = status;
            if (status == 0) {
                state_ = kScreenCreateGender;
                selection_ = 1;
                if (env_.setOwnType) env_.setOwnType(GetPlayer().gender.load() == 1 ? 10012 : 10011);
            }
            break;
        }
        case 25: {
            const uint8_t status = reply.Get8();
            switch (status) {
                case 0: {
                    ReadStatistics(reply);
                    const uint16_t maxMana = reply.Get16(), mana = reply.Get16();
                    GetPlayer().maxMana = maxMana;
                    GetPlayer().mana = mana;
                    if (state_ == kScreenCreateQuestions) state_ = kScreenCreateStatistics;
                    break;
                }
                case 1: ShowError(429, 0); break;
                case 3: ShowError(488, 0); break;
                case 4: ShowError(489, 490); break;
                case 5: ShowError(491, 492); break;
                case 6: ShowError(493, 0); break;
                case 7: ShowError(494, 0); break;
                case 8: ShowError(495, 496); break;
                default: break;
            }
            break;
        }
        case 31: ReadStatistics(reply); break;
        case 26: {
            AccountCharacters& chars = AccountCharacters::Instance();
            if (awaitingNew_) {
                awaitingNew_ = false;
                const std::string name = GetPlayer().GetName();
                chars.Append(name);
                SetChosenCharacterName(name);
                leave_ = true;
                GetGameFlow().characterChosen = true;
                break;
            }
            const CharacterListReply list = DecodeCharacterList(reply);
            if (list.announced == 0 && state_ == kScreenCharacterList) {
                ResetQuestionnaire(false);
                state_ = kScreenCreateName;
                if (env_.setOwnType) env_.setOwnType(10011);
                GetPlayer().SetName("");
            }
            chars.SetList(list);
            const std::string last = env_.lastPlayer ? env_.lastPlayer() : std::string();
            for (size_t i = 0; i < list.entries.size(); ++i)
                if (!last.empty() && ToLower(list.entries[i].name) == ToLower(last)) selection_ = static_cast<int>(i);
            // A selection left over from a longer list would name no character: the first entry.
            if (selection_ >= static_cast<int>(list.entries.size())) {
                selection_ = 0;
                firstRow_ = 0;
            }
            break;
        }
        case 103: maxCharacters_ = static_cast<int8_t>(reply.Get8()); break;
        case 153: AccountCharacters::Instance().SetAppearance(DecodeAppearanceList(reply)); break;
        default: break;
    }
}

void FrontEnd::HandleInput(const FrontEndInput& in) {
    switch (state_) {
        case kScreenIntroPage:
        case kScreenMessagePage:
        case kScreenVersionPage: InputTextPage(in); break;
        case kScreenMainMenu: InputMainMenu(in); break;
        case kScreenOpenList: OpenList(); break;
        case kScreenCharacterList: InputCharacterList(in); break;
        case kScreenDeleteCharacter: InputDelete(in); break;
        case kScreenStartCreation:
            if (env_.setOwnType) env_.setOwnType(10011);
            GetPlayer().SetName("");
            state_ = kScreenCreateName;
            break;
        case kScreenCreateName: InputCreateName(in); break;
        case kScreenCreateGender: InputCreateGender(in); break;
        case kScreenCreateQuestions: InputCreateQuestions(in); break;
        case kScreenCreateStatistics: InputCreateStatistics(in); break;
        case kScreenError:
            if (in.key || in.click != FrontEndClick::None) {
                Click(in.click != FrontEndClick::None);
                state_ = kScreenMainMenu;
            }
            break;
        case kScreenConnectionLost:
            if (in.key || in.click != FrontEndClick::None) {
                Click(in.click != FrontEndClick::None);
                closeMarker_ = kCloseLost;
                if (env_.closeWindow) env_.closeWindow(kCloseLost);
            }
            break;
        default: break;
    }
}

void FrontEnd::InputTextPage(const FrontEndInput& in) {
    if (in.click != FrontEndClick::None || in.key == kSpace || in.key == kEnter || in.key == kEscape)
        state_ = kScreenMainMenu;
}

void FrontEnd::InputMainMenu(const FrontEndInput& in) {
    int button = -1;
    if (in.click == FrontEndClick::MenuButton) {
        Click(true);
        button = in.index;
    }
    if (IsMnemonic(in.key, 2) || in.key == kEnter || button == 0) {
        OpenList();
    } else if (IsMnemonic(in.key, 3) || button == 1) {
        state_ = kScreenIntroPage;
        scroll_ = -1;
    } else if (IsMnemonic(in.key, 5) || button == 2) {
        state_ = kScreenVersionPage;
        scroll_ = -1;
    } else if (IsMnemonic(in.key, 6) || button == 3) {
        closeMarker_ = kCloseQuit;
        if (env_.closeWindow) env_.closeWindow(kCloseQuit);
    } else if (in.click != FrontEndClick::None || in.key == kEscape) {
        state_ = kScreenMessagePage;
    }
}

void FrontEnd::InputCharacterList(const FrontEndInput& in) {
    AccountCharacters& chars = AccountCharacters::Instance();
    const int count = chars.Count();
    if (in.key == kFrontEndDown) {
        if (selection_ < count - 1) {
            ++selection_;
            if (selection_ >= firstRow_ + kVisibleRows) ++firstRow_;
        }
        return;
    }
    if (in.key == kFrontEndUp) {
        if (selection_ > 0) {
            --selection_;
            if (selection_ < firstRow_) --firstRow_;
        }
        return;
    }
    if (in.click == FrontEndClick::Row && in.index >= firstRow_ && in.index < firstRow_ + kVisibleRows &&
        in.index < count)
        selection_ = in.index;
    if (in.key >= '1' && in.key <= '9' && in.key - '1' < count) selection_ = in.key - '1';
    const bool back = in.click == FrontEndClick::CornerBack;
    if (back) Click(true);
    if (in.key == kEscape || IsMnemonic(in.key, 21)) {
        state_ = kScreenMainMenu;
    } else if (!back) {
        if (in.click == FrontEndClick::Create || IsMnemonic(in.key, 4)) {
            Click(in.click == FrontEndClick::Create);
            if (count < maxCharacters_) {
                ResetQuestionnaire(false);
                state_ = kScreenStartCreation;
            }
        } else if (in.click == FrontEndClick::Delete || IsMnemonic(in.key, 7)) {
            Click(in.click == FrontEndClick::Delete);
            confirmation_.clear();
            if (count == 0)
                ShowError(103, 0);
            else
                state_ = kScreenDeleteCharacter;
        } else if (in.click == FrontEndClick::EnterArea || IsMnemonic(in.key, 105) ||
                   (in.key == kEnter && !GetGameFlow().characterChosen.load())) {
            Click(in.click == FrontEndClick::EnterArea);
            if (count > 0)
                Choose(selection_);
            else
                ShowError(103, 0);
        }
    } else {
        state_ = kScreenMainMenu;
    }
}

void FrontEnd::InputDelete(const FrontEndInput& in) {
    const std::string selected = AccountCharacters::Instance().Name(selection_);
    if (in.click == FrontEndClick::CornerBack || in.key == kEscape || in.click == FrontEndClick::Cancel) {
        Click(in.click != FrontEndClick::None);
        state_ = kScreenCharacterList;
    } else if (in.click == FrontEndClick::Confirm && !confirmation_.empty() && confirmation_ == selected) {
        Click(true);
        state_ = kScreenCharacterList;
        SendNamed(15, selected);
        if (env_.sleep) env_.sleep(100);
        AccountCharacters::Instance().Clear();
        selection_ = 0;
        firstRow_ = 0;
        SendId(26);
    } else if (in.key) {
        ApplyNameKey(confirmation_, in.key);
    }
}

void FrontEnd::InputCreateName(const FrontEndInput& in) {
    PlayerRecord& player = GetPlayer();
    if (in.click == FrontEndClick::Next || in.key == kEnter) {
        Click(in.click == FrontEndClick::Next);
        nameCheck_ = 0;
        const std::string name = player.GetName();
        if (!name.empty()) {
            VRKPacket p;
            p.Put16(90).Put16(static_cast<uint32_t>(name.size())).PutBytes(name);
            Send(p);
        }
    } else if (in.key == kBackspace) {
        nameCheck_ = 0;
        std::string name = player.GetName();
        if (!name.empty()) name.pop_back();
        player.SetName(name);
    } else if (in.click == FrontEndClick::CornerBack || in.key == kEscape) {
        Click(in.click == FrontEndClick::CornerBack);
        nameCheck_ = 0;
        state_ = kScreenCharacterList;
    } else if (in.key) {
        nameCheck_ = 0;
        std::string name = player.GetName();
        ApplyNameKey(name, in.key);
        player.SetName(name);
    }
}

void FrontEnd::InputCreateGender(const FrontEndInput& in) {
    PlayerRecord& player = GetPlayer();
    const char men = env_.text ? static_cast<char>(std::tolower(static_cast<unsigned char>(env_.text(178)[0]))) : 0;
    const char women = env_.text ? static_cast<char>(std::tolower(static_cast<unsigned char>(env_.text(179)[0]))) : 0;
    if (in.click == FrontEndClick::CornerBack || in.key == kEscape || IsMnemonic(in.key, 21)) {
        Click(in.click == FrontEndClick::CornerBack);
        state_ = kScreenMainMenu;
    } else if (in.click == FrontEndClick::PanelBack) {
        Click(true);
        player.gender = static_cast<int8_t>(selection_ - 1);
        state_ = kScreenCreateName;
    } else if (in.click == FrontEndClick::Next || in.key == kEnter || IsMnemonic(in.key, 20)) {
        Click(in.click == FrontEndClick::Next);
        player.gender = static_cast<int8_t>(selection_ - 1);
        state_ = kScreenCreateQuestions;
    } else if (in.click == FrontEndClick::Men || (in.key && in.key == static_cast<uint8_t>(men))) {
        Click(in.click == FrontEndClick::Men);
        selection_ = 1;
        player.gender = 0;
    } else if (in.click == FrontEndClick::Women || (in.key && in.key == static_cast<uint8_t>(women))) {
        Click(in.click == FrontEndClick::Women);
        selection_ = 2;
        player.gender = 1;
    }
}

void FrontEnd::InputCreateQuestions(const FrontEndInput& in) {
    for (int i = 0; i < 5; ++i)
        if (in.key == '1' + i || (in.click == FrontEndClick::AnswerBox && in.index == i)) selectedAnswer_ = i + 1;
    if (in.key == kFrontEndDown) selectedAnswer_ = selectedAnswer_ % 5 + 1;
    if (in.key == kFrontEndUp) selectedAnswer_ = selectedAnswer_ == 1 ? 5 : selectedAnswer_ - 1;
    if (in.click == FrontEndClick::CornerBack || in.key == kEscape || IsMnemonic(in.key, 21)) {
        Click(in.click == FrontEndClick::CornerBack);
        state_ = kScreenMainMenu;
    } else if (in.click == FrontEndClick::PanelBack) {
        Click(true);
        ResetQuestionnaire(true);
        state_ = kScreenCreateGender;
    } else if ((in.click == FrontEndClick::Next || in.key == kEnter || IsMnemonic(in.key, 20)) && position_ < 4) {
        Click(in.click == FrontEndClick::Next);
        const int answer = answerOrder_[static_cast<size_t>(position_)][static_cast<size_t>(selectedAnswer_ - 1)];
        if (answer >= 0 && answer < 5) ++counters_[static_cast<size_t>(answer)];
        ++position_;
        if (position_ == 4) {
            const std::string name = GetPlayer().GetName();
            if (name.size() <= 255) {
                VRKPacket p;
                p.Put16(25).Put8(counters_[3]).Put8(counters_[2]).Put8(counters_[0]).Put8(counters_[1]);
                p.Put8(counters_[4]).Put8(static_cast<uint8_t>(GetPlayer().gender.load())).Put8(0).Put8(0);
                p.Put8(static_cast<uint32_t>(name.size())).PutBytes(name);
                Send(p);
            }
            if (env_.setOwnType) env_.setOwnType(GetPlayer().gender.load() == 1 ? 10012 : 10011);
        }
    }
}

void FrontEnd::InputCreateStatistics(const FrontEndInput& in) {
    const std::string name = GetPlayer().GetName();
    if (in.click == FrontEndClick::CornerBack || in.key == kEscape || IsMnemonic(in.key, 21)) {
        Click(in.click == FrontEndClick::CornerBack);
        SendNamed(15, name);
        state_ = kScreenMainMenu;
    } else if (in.click == FrontEndClick::PanelBack) {
        Click(true);
        SendNamed(15, name);
        ResetQuestionnaire(true);
        state_ = kScreenCreateQuestions;
    }
    if (state_ != kScreenCreateStatistics) return;
    if (in.click == FrontEndClick::Next || in.key == kEnter) {
        Click(in.click == FrontEndClick::Next);
        state_ = kScreenInGame;
        awaitingNew_ = true;
        SendId(26);
    } else if (in.click == FrontEndClick::Reroll) {
        Click(true);
        SendId(31);
    }
}
