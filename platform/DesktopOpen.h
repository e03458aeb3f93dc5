// Opening a folder or document with the desktop's own handler (the file browser for a folder):
// "xdg-open" found on PATH, started directly with the path as its one argument, never through a
// shell. The child is reaped by a detached thread so it never lingers as a zombie.
#pragma once
#include <string>
#include <vector>

namespace qyx::platform {

// The argument vector handed to the opener: "xdg-open" and the path. A path that does not begin
// with '/' gets "./" in front, so that a name beginning with '-' is never read as an option.
std::vector<std::string> DesktopOpenArguments(const std::string& path);

// Starts the opener for the path and returns at once; false (with errno's value in `error` when
// given) when it could not be started or the path is empty.
bool OpenWithDesktop(const std::string& path, int* error = nullptr);

// Whether a web address may be handed to the opener: it begins with "https://" and holds no
// blank, control character or NUL.
bool IsOpenableAddress(const std::string& address);
// Starts the opener for the web address as it stands; false (EINVAL) for an address that is not
// openable, or when the opener could not be started.
bool OpenAddressWithDesktop(const std::string& address, int* error = nullptr);

}  // namespace qyx::platform
