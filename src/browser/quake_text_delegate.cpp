/*
 * Paints a name from the raw bytes in m_rawRole as coloured runs; when the item has no bytes, the
 * base class paints its plain text.
 */
#include "browser/quake_text_delegate.h"

#include "browser/quake_colours.h"
#include "browser/readable_colours.h"

namespace fenmarch {

QuakeTextDelegate::QuakeTextDelegate(int rawRole, QObject* parent)
    : CellTextDelegate(parent), m_rawRole(rawRole)
{
}

void QuakeTextDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QRect& rect, const QString& text,
                                  const QModelIndex& index) const
{
    const QByteArray raw = index.data(m_rawRole).toByteArray();
    if (raw.isEmpty()) {
        CellTextDelegate::paintText(painter, option, rect, text, index);
        return;
    }
    const QColor background = CellBackground(option);
    // Each run starts where the last one ended, with x advanced by what drawText returns. Runs
    // that would start past the rect's right edge are not drawn.
    int x = rect.left();
    for (const QuakeRun& run : QuakeColourRuns(raw)) {
        if (x > rect.right())
            break;
        x += drawText(painter, option, rect, x, run.text,
                      run.colour == QuakeColour::Normal
                          ? CellText(option)
                          : ReadableShade(QuakeHue(run.colour), background));
    }
}

} // namespace fenmarch
