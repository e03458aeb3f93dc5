#include "core/Version.h"

namespace {
constexpr const char* kVersionText = "1.0.0";
}

const char* GetVersionText() { return kVersionText; }

std::string GetVersionLabel(const std::string& prefix) {
    if (prefix.empty()) return kVersionText;
    return prefix + " " + kVersionText;
}
