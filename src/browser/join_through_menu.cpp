/*
 * Rebuilds its items from the Choices callback each time the menu is about to show. Each item
 * carries its route and emits chosen() with it.
 */
#include "browser/join_through_menu.h"

#include "browser/route_text.h"

namespace fenmarch {

JoinThroughMenu::JoinThroughMenu(Choices choices, QWidget* parent)
    : QMenu(QStringLiteral("Join T&hrough"), parent), m_choices(std::move(choices))
{
    connect(this, &QMenu::aboutToShow, this, &JoinThroughMenu::fill);
}

void JoinThroughMenu::fill()
{
    // Drops the items of the last opening.
    clear();
    const QList<RouteChoice> choices = m_choices();
    if (choices.isEmpty())
        addAction(QStringLiteral("No route through proxies is known"))->setEnabled(false);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const RouteChoice& choice = choices[i];
        // A separator goes before the first own proxy that follows other routes: [a, b, mine] puts
        // it between b and mine.
        if (choice.yourProxy && i > 0 && !choices[i - 1].yourProxy)
            addSeparator();
        // The first nine are numbered for their key.
        const QString number = i < 9 ? QStringLiteral("&%1  ").arg(i + 1) : QString();
        const QString mine = choice.yourProxy ? QStringLiteral(" (your proxy)") : QString();
        QAction* action = addAction(number + RouteChoiceText(choice.route) + mine);
        connect(action, &QAction::triggered, this,
                [this, route = choice.route] { emit chosen(route); });
    }
}

} // namespace fenmarch
