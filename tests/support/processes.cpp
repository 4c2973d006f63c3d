/*
 * Counts this process's children by reading the stat line of every /proc entry, and waits for
 * children to go away so that zombies can be told from children still running.
 */
#include "support/processes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace fenmarch::testing {

namespace {

// The children of this process whose state letter is in `states` ("" for every state).
int ChildrenIn(std::string_view states)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries that are not processes have no stat file and are skipped; the command name in
        // parentheses may contain spaces or parentheses, so fields are read after the last ')'.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char processState = 0;
        long parent = 0;
        // The first two fields after the name are the state letter and the parent's id.
        rest >> processState >> parent;
        if (parent == ::getpid() && (states.empty() || states.find(processState) != states.npos))
            ++count;
    }
    return count;
}

} // namespace

int ZombieChildrenAfterSettling()
{
    // 500 polls of 20 ms give ten seconds; zombies count as children too, so the loop ends early
    // only when every child is reaped.
    for (int i = 0; i < 500 && ChildrenIn("") > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ChildrenIn("Z");
}

} // namespace fenmarch::testing
