#include "send_lateness.h"

#include <algorithm>
#include <cstdio>

namespace qwfarm {

SendLateness::SendLateness()
{
    // Room for a few minutes of a paced refresh, so that recording does not reallocate.
    m_micros.reserve(1 << 20);
}

void SendLateness::record(std::chrono::steady_clock::duration late)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(late).count();
    m_micros.push_back(static_cast<std::uint32_t>(std::clamp<long long>(micros, 0, UINT32_MAX)));
}

std::string SendLateness::summary()
{
    if (m_micros.empty())
        return "sent 0 replies";
    // The value at a rank, with nth_element leaving the ones before it no larger.
    const auto at = [this](std::size_t rank) {
        std::nth_element(m_micros.begin(), m_micros.begin() + static_cast<long>(rank),
                         m_micros.end());
        return m_micros[rank] / 1000.0;
    };
    const std::size_t count = m_micros.size();
    const double median = at(count / 2);
    const double p99 = at(std::min(count - 1, count * 99 / 100));
    const double max = at(count - 1);
    char text[160];
    std::snprintf(text, sizeof text,
                  "sent %zu replies; lateness median %.3f ms, 99th percentile %.3f ms, max %.3f ms",
                  count, median, p99, max);
    return text;
}

} // namespace qwfarm
