/*
 * Rebuilds the menu from the choices callback each time it is about to show, so its entries always
 * match the state at that moment; each entry's triggered signal runs that choice's pick.
 */
#include "browser/choice_menu.h"

namespace fenmarch {

ChoiceMenu::ChoiceMenu(const QString& title, QString none, Choices choices, QWidget* parent)
    : QMenu(title, parent), m_none(std::move(none)), m_choices(std::move(choices))
{
    connect(this, &QMenu::aboutToShow, this, &ChoiceMenu::fill);
}

void ChoiceMenu::fill()
{
    clear();
    const QList<Choice> choices = m_choices();
    if (choices.isEmpty())
        addAction(m_none)->setEnabled(false);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].groupStart && i > 0)
            addSeparator();
        // Only indices 0 to 8 get a mnemonic: index 0 shows "&1  " and index 8 shows "&9  ", while
        // index 9 and later get no prefix.
        const QString number = i < 9 ? QStringLiteral("&%1  ").arg(i + 1) : QString();
        QString text = choices[i].text;
        // Doubling each '&' keeps it literal, so "R&D" shows as typed and only the number prefix
        // marks a key.
        text.replace(u'&', QStringLiteral("&&"));
        connect(addAction(number + text), &QAction::triggered, this, choices[i].pick);
    }
}

} // namespace fenmarch
