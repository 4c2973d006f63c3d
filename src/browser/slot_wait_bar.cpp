/*
 * Shows a SlotWait on the status bar and lets the player end it. Every change the wait reports,
 * and a one-second tick while it waits, runs update(). update() hides the bar when nothing is
 * waited for; otherwise it copies statusText() into the label and the accessible names. The Cancel
 * Wait button and plain Escape in the given window both call SlotWait::cancel(), whose ended
 * signal then hides the bar.
 */
#include "browser/slot_wait_bar.h"

#include "browser/slot_wait.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace fenmarch {

SlotWaitBar::SlotWaitBar(SlotWait& wait, QWidget* window)
    : QWidget(window), m_wait(wait), m_window(window), m_text(new QLabel(this)),
      m_cancel(new QPushButton(tr("&Cancel Wait"), this))
{
    setObjectName(QStringLiteral("slotWait"));
    m_text->setObjectName(QStringLiteral("slotWaitText"));
    m_cancel->setObjectName(QStringLiteral("cancelWait"));
    m_cancel->setAccessibleDescription(tr("Stops waiting for a free slot (Escape)"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel);
    hide();

    // One second, so the "asked N s ago" part of the text moves on between the wait's own changes.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &SlotWaitBar::update);
    connect(&wait, &SlotWait::changed, this, &SlotWaitBar::update);
    connect(&wait, &SlotWait::slotFree, this, &SlotWaitBar::update);
    connect(&wait, &SlotWait::ended, this, &SlotWaitBar::update);
    connect(m_cancel, &QPushButton::clicked, &wait, &SlotWait::cancel);
    // Filtering the whole application lets Escape be caught whichever widget of the window has the
    // focus.
    qApp->installEventFilter(this);
}

void SlotWaitBar::update()
{
    const bool waiting = m_wait.isWaiting();
    setVisible(waiting);
    if (!waiting) {
        m_tick.stop();
        return;
    }
    if (!m_tick.isActive())
        m_tick.start();
    const QString text = m_wait.statusText();
    m_text->setText(text);
    // What a screen reader says of the waiting state.
    m_text->setAccessibleName(text);
    setAccessibleName(text);
}

// Escape reaches the widget with the focus as a shortcut override first: taken here while
// waiting, it neither clears the filter nor reaches the widget.
bool SlotWaitBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !m_wait.isWaiting())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Only unmodified Escape aimed at a widget of this bar's own window counts, so other top-level
    // windows and modified Escape keep their usual use.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget ||
        widget->window() != m_window)
        return false;
    // Accepting the override keeps any shortcut bound to Escape from firing for this key press.
    event->accept();
    m_wait.cancel();
    return true;
}

} // namespace fenmarch
