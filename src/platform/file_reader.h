#pragma once

#include <cstddef>
#include <string>

namespace fenmarch {

// Reads at most `maxBytes` from the start of a regular file in one read. Anything that is
// not a regular file (a directory, a FIFO, a device) counts as "cannot be opened", so a
// read never blocks. Returns false with `error` set when the file cannot be opened or read.
bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::string* bytes,
                  std::string* error);

} // namespace fenmarch
