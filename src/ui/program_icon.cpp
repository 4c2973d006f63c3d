#include "ui/program_icon.h"

namespace fenmarch {

QIcon LoadProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/fenmarch-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/fenmarch-32.png"), QSize(32, 32));
    return icon;
}

} // namespace fenmarch
