// The root and its windows are the process's: every suite of the interface's tests gives back the
// windows it showed, the windows' places, the modal box, the view size and the pointer's place, or
// fails (SuitesGiveBackCheck).
#include "tests/ui/UiTestSupport.h"

namespace {
const bool g_uiSuitesGiveBack = RegisterSuitesGiveBackCheck();
}  // namespace
