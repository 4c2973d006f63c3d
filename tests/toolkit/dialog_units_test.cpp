#include "toolkit/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDiv(7, 1, 2), 4);
    EXPECT_EQ(MulDiv(5, 6, 4), 8); // 7.5
    EXPECT_EQ(MulDiv(-7, 1, 2), -4);
    EXPECT_EQ(MulDiv(7, -1, 2), -4);
    EXPECT_EQ(MulDiv(383, 6, 4), 575); // 574.5
}

TEST(DialogUnits, RectanglesScaleByQuartersAndEighths)
{
    const DialogBaseUnits units{6, 13};
    EXPECT_EQ(MapDialogRect(QRect(5, 5, 190, 27), units), QRect(8, 8, 285, 44));
    EXPECT_EQ(MapDialogRect(QRect(10, 75, 360, 12), units), QRect(15, 122, 540, 20));
}

TEST(DialogUnits, BaseUnitsComeFromTheLettersAndTheFontHeight)
{
    const QFont font = DialogFont();
    EXPECT_EQ(font.pointSize(), 8);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const DialogBaseUnits units = BaseUnitsOf(font);
    EXPECT_EQ(units.y, metrics.height());
    EXPECT_NEAR(units.x, letters / 52.0, 0.5);
}

} // namespace
} // namespace fenmarch
