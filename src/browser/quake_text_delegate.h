#pragma once

#include "browser/cell_text_delegate.h"

namespace fenmarch {

// Draws a name from its bytes (the `rawRole` of the item) in the game's colours, each
// colour shaded to stay readable on the cell's background; items without bytes are drawn
// from their text. Only the drawing changes: copying, filtering and screen readers get the
// item's readable text.
class QuakeTextDelegate final : public CellTextDelegate {
    Q_OBJECT
public:
    QuakeTextDelegate(int rawRole, QObject* parent);

protected:
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                   const QString& text, const QModelIndex& index) const override;

private:
    int m_rawRole;
};

} // namespace fenmarch
