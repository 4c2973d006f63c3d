/*
 * Rebuilds the Watch Stream menu from the choices callback each time the menu is about to show,
 * and emits chosen with the picked choice.
 */
#include "browser/watch_menu.h"

namespace fenmarch {

WatchMenu::WatchMenu(Choices choices, QWidget* parent)
    : QMenu(tr("Watch Strea&m"), parent), m_choices(std::move(choices))
{
    connect(this, &QMenu::aboutToShow, this, &WatchMenu::fill);
}

void WatchMenu::fill()
{
    clear();
    const QList<WatchChoice> choices = m_choices();
    if (choices.isEmpty())
        addAction(tr("No stream with an address is known"))->setEnabled(false);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The first nine are numbered for their key; a title's own '&' marks no key.
        const QString number = i < 9 ? QStringLiteral("&%1  ").arg(i + 1) : QString();
        QString text = WatchChoiceText(choices[i]);
        text.replace(u'&', QStringLiteral("&&"));
        QAction* action = addAction(number + text);
        connect(action, &QAction::triggered, this,
                [this, choice = choices[i]] { emit chosen(choice); });
    }
}

} // namespace fenmarch
