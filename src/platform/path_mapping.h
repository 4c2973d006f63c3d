#pragma once

#include <string>
#include <string_view>

namespace fenmarch {

// Maps a path written the Windows way (backslashes, any letter case) onto this file system.
// Backslashes become slashes; each component that does not exist under its exact name is
// matched case-insensitively against its directory's entries. Components that match
// nothing are kept as written, so the result also names files that are yet to be created.
// Relative paths stay relative to the current directory.
std::string MapPath(std::string_view path);

} // namespace fenmarch
