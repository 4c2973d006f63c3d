#pragma once

#include <QIcon>

namespace fenmarch {

// The program icon (16 × 16 and 32 × 32), drawn for the launcher.
QIcon LoadProgramIcon();

} // namespace fenmarch
