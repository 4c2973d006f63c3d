#include "launch/program_starter.h"

#include "launch/command_line.h"
#include "platform/path_mapping.h"

#include <filesystem>
#include <system_error>

namespace fenmarch {
namespace {

bool Start(const std::string& name, const std::string& args, const std::string& extra,
           ProgramRunner& programs, std::string* error)
{
    if (name.empty()) {
        *error = "no program file name is set";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path currentDir = std::filesystem::current_path(ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // Resolved against the current directory only: no search path.
    const std::filesystem::path program = currentDir / MapPath(name);
    // The started program's command line is program, args and extra joined by single
    // blanks; its arguments are the words after the program entry.
    return programs.Start(program.string(), SplitCommandLine(args + " " + extra),
                          currentDir.string(), error);
}

} // namespace

int StartProgram(int confirm, std::string program, std::string args, std::string extra,
                 Services& services)
{
    if (confirm == 1 && services.messages.Show("Full Command Line: " + program + args + extra,
                                               kMessageOkCancel) == kAnswerCancel)
        return 0;

    std::string name = std::move(program);
    if (!name.empty() && name.back() == ' ')
        name.pop_back();
    std::string error;
    if (!Start(name, args, extra, services.programs, &error)) {
        services.messages.Show("Could not start " + name + ": " + error, kMessageOk);
        return 0;
    }
    return 1;
}

} // namespace fenmarch
