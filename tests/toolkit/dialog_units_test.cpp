#include "toolkit/dialog_units.h"

#include <QFont>
#include <QFontInfo>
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

// Worked by hand for DejaVu Sans (installed with the build's dependencies): x is the average
// width of the 52 letters rounded to the nearest unit, a half up; y is the font's height.
TEST(DialogUnits, BaseUnitsComeFromTheLettersAndTheFontHeight)
{
    EXPECT_EQ(DialogFont().pointSize(), 8);
    struct Case {
        int pixelSize;
        int lettersWidth; // what the units below were worked out from
        DialogBaseUnits expected;
    };
    const Case cases[] = {
        {12, 385, {7, 14}},  // 385 / 52 = 7.40
        {14, 449, {9, 16}},  // 449 / 52 = 8.63
        {17, 546, {11, 20}}, // 546 / 52 = 10.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelSize);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(c.pixelSize);
        if (QFontInfo(font).family() != QLatin1String("DejaVu Sans"))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_EQ(QFontMetrics(font).horizontalAdvance(
                      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                  c.lettersWidth)
            << "another version of the font: work the units out anew";
        const DialogBaseUnits units = BaseUnitsOf(font);
        EXPECT_EQ(units.x, c.expected.x);
        EXPECT_EQ(units.y, c.expected.y);
    }
}

} // namespace
} // namespace fenmarch
