/*
 * Converts dialog-template units to pixels the way Windows does. BaseUnitsOf measures a font,
 * MulDiv scales with rounding, and MapDialogRect gives each dialog unit a quarter of the x unit
 * across and an eighth of the y unit down. DialogFont supplies the font these units are measured
 * in.
 */
#include "toolkit/dialog_units.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <cstdlib>

namespace fenmarch {

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Windows averages over the 52 letters and rounds: (width / 26 + 1) / 2.
    return {(width / 26 + 1) / 2, metrics.height()};
}

int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    // Half of |c| is added in the sign of the quotient, so the integer division then rounds away
    // from zero: MulDiv(5, 1, 2) = (5 + 1) / 2 = 3 and MulDiv(-5, 1, 2) = (-5 - 1) / 2 = -3.
    const long long rounded = (product >= 0) == (c >= 0) ? product + (c >= 0 ? half : -half)
                                                         : product - (c >= 0 ? half : -half);
    return static_cast<int>(rounded / c);
}

QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units)
{
    return {MulDiv(dialogUnits.x(), units.x, 4), MulDiv(dialogUnits.y(), units.y, 8),
            MulDiv(dialogUnits.width(), units.x, 4), MulDiv(dialogUnits.height(), units.y, 8)};
}

} // namespace fenmarch

namespace fenmarch {

QFont DialogFont()
{
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace fenmarch
