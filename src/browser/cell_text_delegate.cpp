/*
 * Paints item-view cells, drawing their text itself rather than through the style. paint lets the
 * style draw the background, focus and icon with the text removed, then clips to the area after
 * the margins and the icon and calls paintText. paintText draws the text through drawText, which
 * elides text that does not fit and right-aligns it when asked. prepared caches a QStaticText
 * layout for each string shown in the view's own font.
 */
#include "browser/cell_text_delegate.h"

#include "browser/readable_colours.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>

namespace fenmarch {
namespace {

// Enough for every text of a screenful many times over.
constexpr qsizetype kMaxTexts = 4096;

} // namespace

void CellTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text is moved out of the option, so the style draws the cell without it and the text is
    // drawn only once, below.
    const QString text = std::exchange(opt.text, QString());
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (text.isEmpty())
        return;
    // The margin is the style's focus-frame margin plus one pixel, taken off both sides.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    QRect rect = opt.rect.adjusted(margin, 0, -margin, 0);
    if (opt.features & QStyleOptionViewItem::HasDecoration) // the text follows the icon
        rect.setLeft(
            style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, opt.widget).right() +
            margin);
    painter->save();
    painter->setClipRect(rect);
    paintText(painter, opt, rect, text, index);
    painter->restore();
}

void CellTextDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QRect& rect, const QString& text, const QModelIndex&) const
{
    drawText(painter, option, rect, rect.left(), text, CellText(option));
}

int CellTextDelegate::drawText(QPainter* painter, const QStyleOptionViewItem& option,
                               const QRect& rect, int x, const QString& text,
                               const QColor& colour) const
{
    const QStaticText* shown = &prepared(text, option.font);
    // For a rect from left 10 to right 109 and x = 30, room is 110 - 30 = 80 pixels.
    const int room = rect.right() + 1 - x;
    if (shown->size().width() > room) {
        const QString cut = QFontMetrics(option.font).elidedText(text, Qt::ElideRight, room);
        shown = &prepared(cut, option.font);
    }
    const QSizeF size = shown->size();
    // Right-aligned text ends at the rect's right edge, whatever x was given.
    if (option.displayAlignment & Qt::AlignRight)
        x = rect.right() + 1 - qCeil(size.width());
    const qreal y = rect.top() + (rect.height() - size.height()) / 2;
    painter->setPen(colour);
    painter->setFont(option.font);
    painter->drawStaticText(QPointF(x, y), *shown);
    // The width is returned rounded up, the same width used above to right-align the text.
    return qCeil(size.width());
}

const QStaticText& CellTextDelegate::prepared(const QString& text, const QFont& font) const
{
    const QWidget* view = qobject_cast<const QWidget*>(parent());
    QStaticText* found = nullptr;
    // The cache key is the text alone, so only layouts in the view's own font are kept; a cached
    // layout in any other font would draw wrongly.
    if (view && font == view->font()) {
        if (const auto it = m_texts.find(text); it != m_texts.end())
            return *it;
        // Once 4096 texts are held, the whole cache is dropped rather than one entry, which bounds
        // memory for views that keep showing new strings.
        if (m_texts.size() >= kMaxTexts)
            m_texts.clear();
        found = &m_texts[text];
    } else {
        found = &m_other; // another font (an italic note, say): laid out each time
    }
    *found = QStaticText(text);
    found->setTextFormat(Qt::PlainText);
    found->prepare(QTransform(), font);
    // A layout built in m_other is overwritten by the next call for another font, so each caller
    // uses the result before it calls prepared again.
    return *found;
}

} // namespace fenmarch
