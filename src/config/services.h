#pragma once

#include "config/message_boxes.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"

namespace fenmarch {

// The launcher's side effects, wired to the real ones at start-up and to fakes in tests.
struct Services {
    MessageBoxes& messages;
    ProgramRunner& programs;
    FileReplacer& files;
};

} // namespace fenmarch
