#include "Interface/windowkit/Notices.h"

#include <atomic>

namespace Notices {
namespace {

// Constant-initialised, so the chat log may install itself during the program's static start-up.
std::atomic<Target> g_noticesTarget{nullptr};

}  // namespace

Target SetTarget(Target target) { return g_noticesTarget.exchange(target); }

void Post(const std::string& text, Style style) { PostInColour(text, kColour, style); }

void PostInColour(const std::string& text, uint32_t colour, Style style) {
    if (Target target = g_noticesTarget.load())
        target(text, colour, style != Style::kLogOnly, style == Style::kOnScreenWithBreaks);
}

}  // namespace Notices
