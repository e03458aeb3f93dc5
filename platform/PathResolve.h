// Finding a file or folder whose name on disk differs from the asked path in letter case, as data
// written for a case-blind file system is read here. Backslashes are taken as separators.
#pragma once
#include <string>

namespace qyx::platform {

// The path of an existing file or folder matching `path` with A-Z and a-z taken as equal, or ""
// when nothing matches. A path that exists as written comes back with '\' turned into '/'. A
// relative path that needed resolving comes back beginning with "./". Changes nothing on disk,
// keeps no state; any thread.
std::string ResolvePathIgnoringCase(const std::string& path);

}  // namespace qyx::platform
