// The server's text prompts through the main bar: each of six messages opens the text prompt with
// its title and help, and the answer goes back under the id that asked.
#pragma once
#include <cstdint>

class BoxUi;

class MainBarPrompts {
public:
    // `bar` owns the prompt, holds it as its modal box and gets its answer.
    explicit MainBarPrompts(BoxUi& bar) : bar_(bar) {}
    MainBarPrompts(const MainBarPrompts&) = delete;
    MainBarPrompts& operator=(const MainBarPrompts&) = delete;

    // Opens the prompt of the message `messageId`; nothing for another id.
    void Open(uint16_t messageId);
    // The prompt's answer that came back to the bar: sent under the id of its mode when given.
    void Answer(bool ok, int mode, const char* text);

private:
    BoxUi& bar_;
};
