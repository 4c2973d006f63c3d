#include "ui/program_icon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// The icon built into the program is the one its PNG files draw (make-icon-pixels.py).
TEST(ProgramIcon, IsThePictureOfItsIconFiles)
{
    const QIcon icon = LoadProgramIcon();
    for (const int size : {16, 32}) {
        const QImage drawn = QImage(QStringLiteral(":/icons/fenmarch-%1.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(drawn.size(), QSize(size, size));
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn)
            << size;
    }
}

} // namespace
} // namespace fenmarch
