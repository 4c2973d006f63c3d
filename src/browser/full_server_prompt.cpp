/*
 * A non-modal message box that says a join found the server full. The constructor sets the text,
 * and a Cancel button that is both default and escape. addChoice() adds buttons that run an
 * action. choice() finds any button, Cancel included, by its object name.
 */
#include "browser/full_server_prompt.h"

#include <QPushButton>

namespace fenmarch {

FullServerPrompt::FullServerPrompt(const QString& server, bool spectator, QWidget* parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("fullServerPrompt"));
    // The box is deleted once closed, so a pointer to it must not be used after any button is
    // pressed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setIcon(QMessageBox::Information);
    setWindowTitle(tr("Server full"));
    // Plain text keeps a server name from being read as markup.
    setTextFormat(Qt::PlainText);
    setText(spectator ? tr("%1 is full: it has no free spectator slot.").arg(server)
                      : tr("%1 is full: it has no free player slot.").arg(server));
    QPushButton* cancel = addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    setDefaultButton(cancel);
    setEscapeButton(cancel);
    setAccessibleName(windowTitle());
    setAccessibleDescription(text());
}

QPushButton* FullServerPrompt::addChoice(const QString& text, const QString& name,
                                         std::function<void()> action, bool isDefault)
{
    // Like any QMessageBox button, a click closes the box after the connected action.
    QPushButton* button = addButton(text, QMessageBox::AcceptRole);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, std::move(action));
    if (isDefault)
        setDefaultButton(button);
    return button;
}

QPushButton* FullServerPrompt::choice(const QString& name) const
{
    // findChild searches all descendants, so "cancel" is found too.
    return findChild<QPushButton*>(name);
}

void FullServerPrompt::showBeside()
{
    show();
    raise();
    activateWindow();
    // Return presses the default button, not the first choice, which has the focus at first.
    defaultButton()->setFocus();
}

} // namespace fenmarch
