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

// Runs the command; true only for the time command (the line is then also spoken).
bool RunChatCommand(const std::string& line);

// The chat scripts: "!run NAME" plays a text file of chat lines from the install folder, one line
// every 100 ms, on a thread of its own; "!stop" ends it; "!sleep N" in a script pauses it.
namespace ChatScripts {
bool IsRunning();
std::string GetName();
// Where scripts are read (the install folder unless a test sets another; "" restores it).
void SetFolder(const std::string& folder);
// Stops every script and waits for their threads (exit, tests).
void StopAll();
// Whether the calling thread is a script thread.
bool OnScriptThread();
// How a script thread starts: std::thread unless a test sets another (empty restores it). A start
// that throws std::system_error is a start that failed, as on a system out of threads.
using ThreadStart = std::function<std::thread(std::function<void()>)>;
void SetThreadStart(ThreadStart start);
}  // namespace ChatScripts
