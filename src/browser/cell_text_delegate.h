#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace fenmarch {

// Draws a view's cells as the style does (background, selection, focus), but their text on
// one line from QStaticText kept between paints, so that a table repainted five times a
// second while thousands of servers arrive does not lay out every text anew each time.
// Subclasses choose the colours.
class CellTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const final;

protected:
    // Draws the cell's `text` into `rect`; by default in the cell's text colour.
    virtual void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                           const QString& text, const QModelIndex& index) const;
    // Draws `text` in `colour` from `x` on, aligned within `rect` as `option` says, cut
    // with an ellipsis where it passes the right edge; returns its width.
    int drawText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, int x,
                 const QString& text, const QColor& colour) const;

private:
    const QStaticText& prepared(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> m_texts; // for the view's own font only
    mutable QStaticText m_other;
};

} // namespace fenmarch
