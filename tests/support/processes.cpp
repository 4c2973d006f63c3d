#include "support/processes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fenmarch::testing {

int ZombieChildren()
{
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char processState = 0;
        long parent = 0;
        rest >> processState >> parent;
        if (processState == 'Z' && parent == ::getpid())
            ++zombies;
    }
    return zombies;
}

int ZombieChildrenAfterSettling()
{
    int zombies = ZombieChildren();
    for (int i = 0; i < 100 && zombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        zombies = ZombieChildren();
    }
    return zombies;
}

} // namespace fenmarch::testing
