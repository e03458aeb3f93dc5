#include "core/PathSafety.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool IsSafePathComponent(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') return false;
    }
    if (name.find("..") != std::string_view::npos) return false;
    if (name == ".") return false;
    return true;
}

namespace {
fs::path Normalised(const std::string& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(p), ec);
    if (ec) return {};
    fs::path canon = fs::weakly_canonical(abs, ec);
    if (ec) return abs.lexically_normal();
    return canon.lexically_normal();
}
}  // namespace

bool IsPathUnder(const std::string& root, const std::string& path) {
    if (root.empty() || path.empty()) return false;
    const fs::path r = Normalised(root);
    const fs::path p = Normalised(path);
    if (r.empty() || p.empty()) return false;
    auto ri = r.begin();
    auto pi = p.begin();
    for (; ri != r.end(); ++ri, ++pi) {
        // A trailing separator shows up as an empty last element of the root.
        if (ri->empty() && std::next(ri) == r.end()) return true;
        if (pi == p.end() || *ri != *pi) return false;
    }
    return true;
}

std::string JoinSafe(const std::string& root, std::string_view name) {
    if (!IsSafePathComponent(name)) return {};
    std::string joined = root;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined.append(name);
    if (!IsPathUnder(root, joined)) return {};
    return joined;
}
