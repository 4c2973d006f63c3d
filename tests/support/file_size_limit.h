#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace fenmarch::testing {

// Makes every write to a file past `bytes` fail with EFBIG, as on a full disk, for the life of
// the object: the soft RLIMIT_FSIZE, with SIGXFSZ ignored so the write fails instead of
// ending the process. Works for the superuser too.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::size_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

struct ChildOutcome {
    bool exitedNormally = false; // no crash, no signal
    std::string report;          // what the child wrote back
};

// Runs `operation` in a forked child under a ScopedFileSizeLimit of `limit` bytes; the
// child's return value comes back as `report`.
ChildOutcome RunWithFileSizeLimit(std::size_t limit, const std::function<std::string()>& operation);

} // namespace fenmarch::testing
