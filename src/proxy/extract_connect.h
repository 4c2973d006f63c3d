#pragma once

#include <cstdint>
#include <string>

namespace fenmarch {

// GameSpy's connect text split around the server address of its connect command.
struct ConnectSplit {
    bool found = false;
    std::string address;     // host:port, or a proxy chain
    std::string connectHead; // the text before the connect command
    std::string connectTail; // the text after the address, up to connectBytes
};

ConnectSplit ExtractConnect(const std::string& text, std::int32_t connectBytes);

} // namespace fenmarch
