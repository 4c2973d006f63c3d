#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fenmarch {

inline constexpr const char* kConnectFilePath = "id1\\GameSpy.cfg";
inline constexpr std::size_t kConnectFileWindow = 5000;

// What the GameSpy server browser left in its connect file.
struct ConnectFile {
    std::string text;           // the bytes read, ended early by a zero byte
    std::int32_t bytesRead = 0; // how many bytes the one read returned
};

// Reads the first 5000 bytes of the connect file in one read; nothing when it cannot be
// opened (missing, not a regular file, unreadable). Never reports anything itself.
std::optional<ConnectFile> ReadConnectFile();

} // namespace fenmarch
