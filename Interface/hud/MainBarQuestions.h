// The main bar's two yes/no questions: the quit confirmation (its yes logs out, and closes the
// program when the server has gone quiet) and the server's question of message 47 (its yes sends
// request 47, then 126 a moment later). The later steps run on the bar's own timer unless the
// bar's hooks give another; they take nothing of the UI (the answers arrive under the UI lock).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class BoxUi;
class KWTimerUtils;

class MainBarQuestions {
public:
    // The close code the quit sends to the program's window.
    static constexpr uint32_t kQuitMarker = 0x6969;
    // The popup modes: the quit confirmation and the server's question.
    static constexpr int kQuitConfirm = 0, kServerQuestion = 2;

    // `bar` owns the popups that these questions open and gets their answers.
    explicit MainBarQuestions(BoxUi& bar);
    ~MainBarQuestions();
    MainBarQuestions(const MainBarQuestions&) = delete;
    MainBarQuestions& operator=(const MainBarQuestions&) = delete;

    // The quit confirmation for a close request of the window (not while a mandatory prompt is
    // open); the owner gets the answer.
    void AskExit(BoxUi* owner);
    // The quit confirmation of the exit button, answered to the bar.
    void AskExitFromButton();
    // A yes/no answer that came back to the bar.
    void OnConfirmResult(bool yes, int mode);
    // Request 47 now and 126 a tenth of a second later.
    void AcceptServerQuestion();
    // Message 47 with true: the question in the chat log and the yes/no popup.
    void AskServerQuestion();

private:
    void RunLater(uint32_t delayMs, std::function<void()> action);

    BoxUi& bar_;
    std::unique_ptr<KWTimerUtils> timer_;
    int nextTimerSlot_ = 1;
};
