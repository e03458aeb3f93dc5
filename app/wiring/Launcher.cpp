// The updater's and the web client's log lines go to the trace log.
#include "app/wiring/Wiring.h"

#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "platform/TraceLog.h"

namespace startup {

namespace {
void ToTrace(const char* text) { qyx::platform::TraceLog("%s", text); }
}  // namespace

void WireUpdaterLogs() {
    SetWebLogSink(&ToTrace);
    SetUpdateLogSink(&ToTrace);
}

}  // namespace startup
