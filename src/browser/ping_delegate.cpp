/*
 * Draws a cell's text in the colour of its ping band, with the ping read from m_pingRole and
 * shaded for the cell's background, as one run from the rect's left edge.
 */
#include "browser/ping_delegate.h"

#include "browser/readable_colours.h"

namespace fenmarch {

PingDelegate::PingDelegate(int pingRole, QObject* parent)
    : CellTextDelegate(parent), m_pingRole(pingRole)
{
}

void PingDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option,
                             const QRect& rect, const QString& text, const QModelIndex& index) const
{
    // An invalid variant means the item has no ping, so the plain text colour of the cell is kept.
    const QVariant ping = index.data(m_pingRole);
    const QColor colour =
        ping.isValid() ? ReadableShade(PingHue(PingBandOf(ping.toInt())), CellBackground(option))
                       : CellText(option);
    drawText(painter, option, rect, rect.left(), text, colour);
}

} // namespace fenmarch
