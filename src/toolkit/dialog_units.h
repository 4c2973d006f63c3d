#pragma once

#include <QRect>

class QFont;

namespace fenmarch {

// The dialog base units of a font, computed the way Windows does for dialog templates:
// x from the width of "A".."Z" and "a".."z", y from the font's height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

DialogBaseUnits BaseUnitsOf(const QFont& font);

// Windows' MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);

// A rectangle in dialog units to pixels: x and width · bu.x / 4, y and height · bu.y / 8.
QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units);

} // namespace fenmarch

namespace fenmarch {

// The font dialogs are laid out in: the desktop's default sans-serif family at 8 points.
QFont DialogFont();

} // namespace fenmarch
