// Wiring of the settings window: its switch between full screen and window, the one effect of the
// options family that reaches the program's window (the module reaches the map, the music, the
// light maps and the web links itself, OptionsModule.cpp); handed to the options module, which
// gives it to its windows at its hooks step (the session starts it, Session.cpp).
#include "app/Startup.h"
#include "app/wiring/Wiring.h"

namespace startup {

void ApplyProgramWindowMode(bool toggle) { ApplyWindowMode(toggle, GetAppWindow().oversize); }

}  // namespace startup
