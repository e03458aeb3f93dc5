// The character screens' state machine: the text pages, the main menu, the error screens, the
// character list and deletion, and the four creation steps, with their requests and replies.
//
// Drawing is kept out of it: the screen layer turns a click into the element it hit (a button,
// a row, an answer box) and passes that with the key byte of the pass; the machine moves the state,
// sends the requests and reads the replies. Everything outside (sending, texts, sound, the
// random draws, closing the window) goes through the environment, so tests drive it directly.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Network/VRKPacket.h"

enum FrontEndScreen : int8_t {
    kScreenIntroPage = 3,
    kScreenMainMenu = 5,
    kScreenCreateName = 6,
    kScreenCreateGender = 7,
    kScreenCreateQuestions = 8,
    kScreenCreateStatistics = 9,
    kScreenCharacterList = 10,
    kScreenError = 14,
    kScreenMessagePage = 15,
    kScreenOpenList = 17,
    kScreenVersionPage = 18,
    kScreenDeleteCharacter = 19,
    kScreenStartCreation = 20,
    kScreenConnectionLost = 22,
    kScreenInGame = 25,
};

// What a click of this pass hit.
enum class FrontEndClick {
    None,
    Elsewhere,   // a click on no element
    CornerBack,  // the back arrow in the corner
    PanelBack,   // the back arrow inside a creation panel
    Next,
    MenuButton,  // index 0..3
    Create,
    Delete,
    EnterArea,
    Confirm,
    Cancel,
    Men,
    Women,
    Reroll,
    Row,        // index: the entry of the list row
    AnswerBox,  // index 0..4
};

struct FrontEndInput {
    uint8_t key = 0;  // the front-end key byte of this pass (0 none)
    FrontEndClick click = FrontEndClick::None;
    int index = 0;
};

struct FrontEndEnvironment {
    std::function<void(const VRKPacket&)> send;
    std::function<char(int)> mnemonic;  // a text's mnemonic letter, 0 for none
    std::function<std::string(int)> text;
    std::function<int(int, int)> random;      // uniform in [min, max]
    std::function<std::string()> lastPlayer;  // qyx.ini LAST_PLAYER
    std::function<void()> playClick;
    std::function<void(uint32_t marker)> closeWindow;  // 0x1111 quit, 0x6969 connection lost
    std::function<void(int text)> serverEndedSession;  // reply 20: error text, exit with logout
    std::function<void(uint32_t ms)> sleep;
    std::function<void(int16_t type)> setOwnType;  // the own object's type
};

// The typing rules of names and of the deletion confirmation: at most 21 characters of ASCII
// letters and the 16 extra name bytes; no leading or doubled space; the first character an ASCII
// letter made capital. Backspace (8) removes the last character. False when the key was not taken.
bool ApplyNameKey(std::string& text, uint8_t key);
bool IsNameCharacter(uint8_t c);

class FrontEnd {
public:
    static constexpr uint32_t kCloseQuit = 0x1111;
    static constexpr uint32_t kCloseLost = 0x6969;
    static constexpr int kVisibleRows = 11;

    explicit FrontEnd(FrontEndEnvironment env);

    // Entry of the screens: the state the game thread set (15 or 17) and the pass state reset.
    void Enter(int8_t state);
    // One reply from the queue (id first).
    void HandleReply(VRKPacket& reply);
    // The input step of the current screen.
    void HandleInput(const FrontEndInput& input);
    // The silence rule: no reply for more than 90000 ms, or the transport's alive test failing.
    void ConnectionLost();

    int8_t State() const { return state_; }
    void SetState(int8_t s) { state_ = s; }
    bool Leave() const { return leave_; }
    bool Closed() const { return closeMarker_ != 0; }
    uint32_t CloseMarker() const { return closeMarker_; }
    const std::string& ErrorLine1() const { return error1_; }
    const std::string& ErrorLine2() const { return error2_; }
    int Selection() const { return selection_; }
    int FirstRow() const { return firstRow_; }
    int NameCheck() const { return nameCheck_; }
    int SelectedAnswer() const { return selectedAnswer_; }
    int Position() const { return position_; }
    const std::array<uint8_t, 5>& Counters() const { return counters_; }
    const std::array<int, 8>& QuestionOrder() const { return questionOrder_; }
    const std::array<std::array<int, 5>, 8>& AnswerOrder() const { return answerOrder_; }
    const std::string& Confirmation() const { return confirmation_; }
    int MaxCharacters() const { return maxCharacters_; }
    int ScrollPosition() const { return scroll_; }
    void SetScrollPosition(int p) { scroll_ = p; }
    bool AwaitingNewCharacter() const { return awaitingNew_; }

    void ShuffleCreationQuestions();

private:
    bool IsMnemonic(uint8_t key, int text) const;
    void Click(bool byClick);
    void Send(const VRKPacket& p);
    void SendId(uint16_t id);
    void SendNamed(uint16_t id, const std::string& name);  // u8 length + name
    void OpenList();
    void ResetQuestionnaire(bool backward);
    void ShowError(int text1, int text2);
    void Choose(int index);
    void ReadStatistics(VRKPacket& p);

    void InputTextPage(const FrontEndInput& in);
    void InputMainMenu(const FrontEndInput& in);
    void InputCharacterList(const FrontEndInput& in);
    void InputDelete(const FrontEndInput& in);
    void InputCreateName(const FrontEndInput& in);
    void InputCreateGender(const FrontEndInput& in);
    void InputCreateQuestions(const FrontEndInput& in);
    void InputCreateStatistics(const FrontEndInput& in);

    FrontEndEnvironment env_;
    int8_t state_ = kScreenMessagePage;
    bool leave_ = false;
    uint32_t closeMarker_ = 0;
    std::string error1_, error2_;
    int scroll_ = -1;
    int selection_ = 0;
    int firstRow_ = 0;
    int nameCheck_ = 0;
    int selectedAnswer_ = 1;
    int position_ = 0;
    std::array<uint8_t, 5> counters_{};
    std::array<int, 8> questionOrder_{};
    std::array<std::array<int, 5>, 8> answerOrder_{};
    std::string confirmation_;
    int maxCharacters_ = 3;
    bool awaitingNew_ = false;
};
