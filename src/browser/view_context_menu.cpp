/*
 * Opens a given menu for an item view from the mouse or the keyboard by filtering both the view
 * and its viewport. A mouse request pops the menu up at the pointer. A keyboard request scrolls
 * the current row into view and pops the menu up just under that row.
 */
#include "browser/view_context_menu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace fenmarch {

ViewContextMenu::ViewContextMenu(QAbstractItemView* view, QMenu* menu)
    : QObject(view), m_view(view), m_menu(menu)
{
    view->installEventFilter(this);
    // Mouse context menu events arrive at the viewport and key presses at the view itself, so both
    // are watched.
    view->viewport()->installEventFilter(this);
}

bool ViewContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        // The menu key may come both as a key and as this event: the menu opens once.
        if (m_menu->isVisible())
            return true;
        if (request->reason() == QContextMenuEvent::Mouse)
            m_menu->popup(request->globalPos());
        else
            openAtCurrentRow();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == m_view) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            openAtCurrentRow();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ViewContextMenu::openAtCurrentRow()
{
    if (m_view->currentIndex().isValid())
        m_view->scrollTo(m_view->currentIndex());
    // visualRect only places the menu well once the row is scrolled into view; an invalid current
    // index gives an invalid rect, and the menu goes to the viewport's corner.
    const QRect row = m_view->visualRect(m_view->currentIndex());
    const QPoint at =
        row.isValid() ? QPoint(m_view->viewport()->rect().left() + 8, row.bottom()) : QPoint(0, 0);
    m_menu->popup(m_view->viewport()->mapToGlobal(at));
}

} // namespace fenmarch
