#pragma once

#include <string>
#include <vector>

namespace fenmarch {

// Starts a program without waiting for it and without keeping any hold on it.
// `program` is a path (never searched for in PATH); `arguments` reach it exactly as given,
// with no shell in between. On failure `error` says why and nothing runs.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingDirectory, std::string* error) = 0;
};

// The real operating system: a detached process that outlives the launcher.
class DetachedProgramRunner final : public ProgramRunner {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory, std::string* error) override;
};

} // namespace fenmarch
