#pragma once

#include "browser/quake_colours.h"

#include <QColor>

class QStyleOptionViewItem;

namespace fenmarch {

// `hue` with its hue and saturation kept and its lightness moved, as little as needed, until
// it has a contrast of 4.5:1 (WCAG 2) against `background`: darker on a light background,
// lighter on a dark one, so one hue serves light and dark palettes and selected rows.
QColor ReadableShade(const QColor& hue, const QColor& background);

// Pings in three bands: up to 50 ms, 51 to 100 ms, above 100 ms.
enum class PingBand { Fast, Fair, Slow };
PingBand PingBandOf(int ms);
QColor PingHue(PingBand band);       // green, amber, red
QColor QuakeHue(QuakeColour colour); // the game's brown-red and gold; invalid for Normal

// The colour behind a view's cell: the highlight when selected, else the base or the
// alternate base.
QColor CellBackground(const QStyleOptionViewItem& option);
// The colour of plain text in that cell.
QColor CellText(const QStyleOptionViewItem& option);

} // namespace fenmarch
