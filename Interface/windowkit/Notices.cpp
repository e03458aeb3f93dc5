#include "Interface/windowkit/Notices.h"

#include <atomic>

namespace Notices {
namespace {

// Constant-initialised, so the chat log may install itself during the program's static start-up.
std::atomic<Target> g_noticesTarget{nullptr};

}  // namespace

Target SetTarget(Target target) { return g_noticesTarget.exchange(target); }

void Post(const std::string& text, bool onScreen, bool lineBreaks) {
    PostInColour(text, kColour, onScreen, lineBreaks);
}

void PostInColour(const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks) {
    if (Target target = g_noticesTarget.load()) target(text, colour, onScreen, lineBreaks);
}

}  // namespace Notices
