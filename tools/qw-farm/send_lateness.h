#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qwfarm {

// How late each reply left against its due time, kept in microseconds.
class SendLateness {
public:
    SendLateness();

    void record(std::chrono::steady_clock::duration late);

    // "sent N replies; lateness median A ms, 99th percentile B ms, max C ms".
    std::string summary();

private:
    std::vector<std::uint32_t> m_micros;
};

} // namespace qwfarm
