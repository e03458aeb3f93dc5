// Finding a file or folder whose name on disk differs from the asked path in letter case, as data
// written for a case-blind file system is read here. Backslashes are taken as separators.
#pragma once
#include <string>

namespace qyx::platform {

// The path of an existing file or folder matching `path` with A-Z and a-z taken as equal, or ""
// when nothing matches. A path that exists as written comes back with '\' turned into '/'. A
// relative path that needed resolving comes back beginning with "./". Changes nothing on disk; any
// thread. Each component missing as written costs one pass over its folder's names, which ends at
// the entry found, or the listing of a small folder kept from an earlier pass while the folder is
// unchanged; a folder of any size costs no more memory than the system's read buffer.
std::string ResolvePathIgnoringCase(const std::string& path);

// `root` + '/' + `relative` ('/' separators), where each component of `relative` that exists on
// disk is spelled as stored (the exact spelling wins when it exists) and, from the first component
// that does not exist, the rest is kept as written. `root` itself is taken as given. For writing
// files named by a case-blind list into a case-sensitive folder. Changes nothing on disk.
std::string ResolveUnderIgnoringCase(const std::string& root, const std::string& relative);

}  // namespace qyx::platform
