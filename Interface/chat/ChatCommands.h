// The chat commands: a line beginning with "!" or "$", or exactly ".time". Every player has the
// away status, the chat-log clear and the time; game masters also have the display switches, the
// weather overrides, object and mouse information, the frame-rate display, an emote by number and
// the chat scripts. Feedback goes to the chat log.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// The switches of the display commands, process-wide and never saved. Those the map view and the
// daylight read live beside them in the world area; these are the ones the world and the frame
// share with nobody else.
struct DisplaySwitchesView {
    bool winterMode, hideDecors, customLightColour, hideAllLights, alwaysDay, alwaysNight, hideInterface;
    int32_t customRed, customGreen, customBlue;
};
DisplaySwitchesView DisplaySwitches();

// What a chat script does with each of its lines: in the program, the chat interpreter, as with
// a typed line (its command lines come back here). Null: the lines are read and dropped.
using ChatScriptLinePlayer = void (*)(std::string line);

// Runs the command; true only for the time command (the line is then also spoken). A script that
// "!run" starts plays its lines through `playLine`.
bool RunChatCommand(const std::string& line, ChatScriptLinePlayer playLine);

// The chat scripts: "!run NAME" plays a text file of chat lines from the install folder, one line
// every 100 ms, on a thread of its own; "!stop" ends it; "!sleep N" in a script pauses it.
// "!sleep N" typed outside a script pauses the typed input instead, without blocking the thread
// that typed it: for N milliseconds the lines entered in the chat line are held (HoldTypedLine),
// then handed on in their order on a thread of the pause ("chat-sleep"), where a "!sleep" among
// them pauses again.
namespace ChatScripts {
bool IsRunning();
std::string GetName();
// Where scripts are read (the install folder unless a test sets another; "" restores it).
void SetFolder(const std::string& folder);
// Stops every script and the typed input's pause (its held lines are dropped), and waits for their
// threads (exit, tests).
void StopAll();
// While the typed input is paused: keeps `handOn` (what an entered line does) for the end of the
// pause and answers true. Otherwise false: the caller hands the line on itself.
bool HoldTypedLine(std::function<void()> handOn);
bool TypedInputPaused();
// How a script thread starts: std::thread unless a test sets another (empty restores it). A start
// that throws std::system_error is a start that failed, as on a system out of threads.
using ThreadStart = std::function<std::thread(std::function<void()>)>;
void SetThreadStart(ThreadStart start);
}  // namespace ChatScripts
