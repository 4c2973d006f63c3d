#include "toolkit/group_frame.h"

#include <QPainter>
#include <QStyle>

namespace fenmarch {

void GroupFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();

    // An etched line: a dark rectangle with a light one one pixel below and to the right.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));

    // The title interrupts the top line, on the dialog's own background.
    const int margin = metrics.horizontalAdvance(QLatin1Char(' '));
    const QRect titleRect(2 * margin, 0, metrics.horizontalAdvance(title()) + 2 * margin,
                          metrics.height());
    painter.fillRect(titleRect, palette().window());
    style()->drawItemText(&painter, titleRect, Qt::AlignCenter, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

} // namespace fenmarch
