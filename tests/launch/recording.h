#pragma once

// Reads what fenmarch_arg_recorder wrote (see arg_recorder.cpp for the format). The recorder
// is built into the same directory as the test programs; link nothing, add a dependency on
// the target fenmarch_arg_recorder.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fenmarch::testing {

struct Recording {
    std::string program; // argv[0] as the program received it
    std::vector<std::string> arguments;
    std::string workingDirectory;

    bool operator==(const Recording&) const = default;
};

// The stand-in program beside the running test program.
inline std::filesystem::path ArgRecorderPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fenmarch_arg_recorder";
}

// Puts a copy of the stand-in program at `target` (e.g. a game client's file name), runnable.
inline void InstallArgRecorder(const std::filesystem::path& target)
{
    std::filesystem::copy_file(ArgRecorderPath(), target,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target, std::filesystem::perms::owner_all |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec);
}

inline std::string UnescapeRecordValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
        } else if (value[i + 1] == 'x' && i + 3 < value.size()) {
            out += static_cast<char>(std::stoi(std::string(value.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += value[i + 1];
            ++i;
        }
    }
    return out;
}

// Complete records only: one still being written is left out.
inline std::vector<Recording> ParseRecordings(std::string_view text)
{
    std::vector<Recording> recordings;
    Recording current;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        const std::string_view line = text.substr(start, end - start);
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string value =
            space == std::string_view::npos ? "" : UnescapeRecordValue(line.substr(space + 1));
        if (key == "run")
            current = Recording{};
        else if (key == "argv0")
            current.program = value;
        else if (key == "arg")
            current.arguments.push_back(value);
        else if (key == "cwd")
            current.workingDirectory = value;
        else if (key == "end")
            recordings.push_back(current);
    }
    return recordings;
}

inline std::vector<Recording> ReadRecordings(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseRecordings(text);
}

// Started programs run on their own: waits until `count` records are there (or the time is
// up) and returns what is there.
inline std::vector<Recording>
WaitForRecordings(const std::filesystem::path& file, std::size_t count,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<Recording> recordings = ReadRecordings(file);
    while (recordings.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recordings = ReadRecordings(file);
    }
    return recordings;
}

} // namespace fenmarch::testing
