#pragma once

#include "browser/cell_text_delegate.h"

namespace fenmarch {

// Draws a ping (the number in `pingRole`, in ms) in the colour of its band, shaded to stay
// readable on the cell's background; the number is always shown.
class PingDelegate final : public CellTextDelegate {
    Q_OBJECT
public:
    PingDelegate(int pingRole, QObject* parent);

protected:
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                   const QString& text, const QModelIndex& index) const override;

private:
    int m_pingRole;
};

} // namespace fenmarch
