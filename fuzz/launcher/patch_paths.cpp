// The updater's path rules against arbitrary bytes: the checks agree with their stated properties,
// and the fast wildcard match gives the answers of the plain recursive definition. Input: pattern,
// a NUL byte, text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/PatchPaths.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The defining recursion, memoised so that the check itself stays fast.
bool Reference(const std::string& p, size_t i, const std::string& t, size_t j, std::vector<signed char>& memo) {
    signed char& m = memo[i * (t.size() + 1) + j];
    if (m >= 0) return m;
    bool r;
    if (i == p.size())
        r = j == t.size();
    else if (p[i] == '*')
        r = Reference(p, i + 1, t, j, memo) || (j < t.size() && Reference(p, i, t, j + 1, memo));
    else if (j == t.size())
        r = false;
    else
        r = (p[i] == '?' || Lower(p[i]) == Lower(t[j])) && Reference(p, i + 1, t, j + 1, memo);
    m = r;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string pattern = input.substr(0, nul);
    const std::string text = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    const std::string path = text.substr(0, text.find('\0'));

    if (patch::IsSafeFilePath(input)) {
        if (input.size() > 240 || input.front() == '/' || input.find("//") != std::string::npos ||
            input.find('\\') != std::string::npos || input.find(':') != std::string::npos || input.back() == '/')
            std::abort();
        size_t start = 0;
        for (;;) {
            const size_t slash = input.find('/', start);
            const std::string component =
                input.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!patch::IsSafePathComponent(component) || component == "..") std::abort();
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    if (patch::IsSafePath(input) && (input.find("..") != std::string::npos || input.size() > 200)) std::abort();
    if (patch::LowerPath(input).size() != input.size() || patch::ToNativePath(input).find('/') != std::string::npos)
        std::abort();
    (void)patch::IsProgramFile(input);

    const bool fast = patch::WildcardMatch(pattern.c_str(), path.c_str());
    if (pattern.size() <= 256 && path.size() <= 256) {
        std::vector<signed char> memo((pattern.size() + 1) * (path.size() + 1), -1);
        if (fast != Reference(pattern, 0, path, 0, memo)) std::abort();
    }
    (void)patch::IsKept(path, {pattern, "settings/*", "*.qyxnew"});

    const std::string server = patch::ServerFolderOfPath(input);
    if (!server.empty() &&
        (server.find('/') != std::string::npos || patch::LowerPath(input).rfind("server files/", 0) != 0))
        std::abort();
    if (!patch::BelongsToServer(input, pattern, true)) std::abort();
    if (server.empty() && !patch::BelongsToServer(input, "", false)) std::abort();
    return 0;
}
