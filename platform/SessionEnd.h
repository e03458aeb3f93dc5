// Ends of the session that come from outside the program: a termination signal (SIGINT, SIGTERM,
// SIGHUP) and the loss of the connection to the display (the X server exits, the window manager
// kills the client's connection).
//
// Signals. The handler only records the signal number in a lock-free atomic; the window thread
// reads it with TakeExitSignal and asks for the program's normal exit. SDL's own handlers for
// SIGINT and SIGTERM are turned off, so a signal is seen once, here.
//
// The display. Xlib calls its I/O error handler on the thread whose call found the connection
// broken (SDL talks to the display on the window thread, and wakes that thread up through a second
// connection from whichever thread posts an event), and ends the process with exit() when that
// handler returns: static destructors would then run under the feet of the program's threads, and
// a failed call that returned into SDL could fault. The handler installed here never returns. On
// the window thread it calls the program's DisplayLostHandler, which runs the normal exit and ends
// the process. Any other thread stays in the handler, never going back into the failed call, until
// the window thread has ended the process (bounded: then it ends the process itself). Threads that
// have not met the broken connection yet see IsDisplayLost and leave the display alone.
#pragma once

namespace qyx::platform {

// Installs the signal handlers (before SDL_Init, so that SDL leaves the signals alone). False when
// sigaction fails. A process forked from here on (a message box's child) takes the default
// termination signals and is killed when the client ends.
bool InstallExitSignalHandlers();
// The exit signal received since the last call, or 0; the call clears it. Any thread.
int TakeExitSignal();
// True while an exit signal waits to be taken. Any thread; nothing is taken.
bool ExitSignalPending();

// Runs the program's exit after the display is gone, on the window thread. Must not return: when
// it does, the process ends with _exit and the code `forcedExitCode` answers.
using DisplayLostHandler = void (*)();
using ForcedExitCode = int (*)();
// Replaces the display connection's I/O error handler and its handler of failed requests (the X
// library's own ends the process with exit() on any failed request); call on the window thread once SDL's video
// is started (its X11 driver has then loaded the X library). False when the program does not talk
// to an X server.
bool InstallDisplayLostHandler(DisplayLostHandler handler, ForcedExitCode forcedExitCode);
// True once the display connection was found broken: nothing may draw or pump SDL's events then.
bool IsDisplayLost();
// True once a request failed because the window no longer exists (destroyed from outside): the
// program should leave as on a close of the window, without asking.
bool IsWindowGone();

}  // namespace qyx::platform
