#pragma once

#include <QPushButton>

class QPainter;

namespace fenmarch {

// The sunken edge of a window or control with a client edge: two pixels wide, drawn inside
// `rect` with the style's own frame drawing.
inline constexpr int kSunkenEdgeWidth = 2;
void DrawSunkenEdge(QPainter& painter, const QWidget& widget, const QRect& rect);

// A push button with a sunken edge around it: the button fills what the edge leaves, and only
// a press there clicks it.
class SunkenEdgeButton final : public QPushButton {
public:
    SunkenEdgeButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace fenmarch
