/*
 * Draws the two-pixel sunken edge with the widget's own style, and builds a push button that keeps
 * that edge free on every side. The button grows its size hints by the edge. It paints the edge
 * over its whole rectangle and then paints itself in what is left. It takes presses only inside
 * that inner rectangle. All of these use the same kEdge margins.
 */
#include "toolkit/sunken_edge.h"

#include <QStyleOptionFrame>
#include <QStylePainter>

namespace fenmarch {
namespace {

constexpr QMargins kEdge(kSunkenEdgeWidth, kSunkenEdgeWidth, kSunkenEdgeWidth, kSunkenEdgeWidth);

} // namespace

void DrawSunkenEdge(QPainter& painter, const QWidget& widget, const QRect& rect)
{
    QStyleOptionFrame frame;
    frame.initFrom(&widget);
    frame.rect = rect;
    frame.frameShape = QFrame::WinPanel; // the two-pixel 3D edge, outer and inner shade
    frame.lineWidth = kSunkenEdgeWidth;
    frame.midLineWidth = 0;
    // Raised is cleared and Sunken is set, because the style chooses the WinPanel shading from
    // these bits.
    frame.state = (frame.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    widget.style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, &widget);
}

QSize SunkenEdgeButton::sizeHint() const
{
    // For example, a hint of 75 × 23 becomes 79 × 27, two pixels added on each side.
    return QPushButton::sizeHint().grownBy(kEdge);
}

QSize SunkenEdgeButton::minimumSizeHint() const
{
    return QPushButton::minimumSizeHint().grownBy(kEdge);
}

void SunkenEdgeButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    DrawSunkenEdge(painter, *this, rect());
    QStyleOptionButton button;
    initStyleOption(&button);
    button.rect = rect().marginsRemoved(kEdge);
    painter.drawControl(QStyle::CE_PushButton, button);
}

bool SunkenEdgeButton::hitButton(const QPoint& pos) const
{
    return rect().marginsRemoved(kEdge).contains(pos);
}

} // namespace fenmarch
