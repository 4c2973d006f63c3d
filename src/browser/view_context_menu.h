#pragma once

#include <QObject>

class QAbstractItemView;
class QMenu;

namespace fenmarch {

// Gives a view its context menu: a right click opens `menu` at the pointer; the menu key and
// Shift+F10 (and a context menu event from the keyboard, as some platforms send for the menu
// key) open it under the current row, or at the view's corner when no row is current.
class ViewContextMenu final : public QObject {
    Q_OBJECT
public:
    ViewContextMenu(QAbstractItemView* view, QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openAtCurrentRow();

    QAbstractItemView* m_view;
    QMenu* m_menu;
};

} // namespace fenmarch
