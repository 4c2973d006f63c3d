/*
 * Helpers shared by the preference editors: an event filter that hands chosen key presses to a
 * callback, a button that never becomes the default, and reading and removing QListWidget items.
 */
#include "browser/editor_parts.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace fenmarch {

const QList<int> KeyHandler::kReturn{Qt::Key_Return, Qt::Key_Enter};

void KeyHandler::install(QWidget* widget, QList<int> keys, std::function<bool()> handler)
{
    widget->installEventFilter(new KeyHandler(widget, std::move(keys), std::move(handler)));
}

KeyHandler::KeyHandler(QWidget* widget, QList<int> keys, std::function<bool()> handler)
    : QObject(widget), m_keys(std::move(keys)), m_handler(std::move(handler))
{
}

bool KeyHandler::eventFilter(QObject* watched, QEvent* event)
{
    // Only a KeyPress whose key is in m_keys reaches the handler. A true result swallows the
    // event; false passes it on to the base filter, which lets it through.
    if (event->type() == QEvent::KeyPress &&
        m_keys.contains(static_cast<QKeyEvent*>(event)->key()) && m_handler())
        return true;
    return QObject::eventFilter(watched, event);
}

QPushButton* ReturnlessButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Without autoDefault, the button does not become the dialog's default button when it takes
    // the focus.
    button->setAutoDefault(false);
    return button;
}

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

void RemoveCurrentItem(QListWidget* list)
{
    // With no current item, currentRow() is -1, so takeItem returns null and the delete does
    // nothing.
    delete list->takeItem(list->currentRow());
}

} // namespace fenmarch
