#pragma once

#include <QMessageBox>

#include <functional>

class QPushButton;

namespace fenmarch {

// Says that a server has no room for the join asked, without blocking the window: the player
// may go on browsing while it is open. It offers the choices added to it (such as "Watch on
// QTV") and Cancel; pressing any button closes it, and it deletes itself when closed.
//
// Another way out is a few lines: addChoice(tr("&Wait"), waitForSlot, true) adds a button
// before Cancel and makes it the default.
class FullServerPrompt final : public QMessageBox {
    Q_OBJECT
public:
    // `server` names the server readably; `spectator`: the join asked was a spectator's.
    FullServerPrompt(const QString& server, bool spectator, QWidget* parent);

    // Adds a button before Cancel that runs `action` and closes the prompt; with `isDefault`
    // Return presses it. `name` is its object name.
    QPushButton* addChoice(const QString& text, const QString& name, std::function<void()> action,
                           bool isDefault = false);
    // The button named `name`, or nullptr: the choices and "cancel".
    QPushButton* choice(const QString& name) const;
    // Shows the prompt, not modal.
    void showBeside();
};

} // namespace fenmarch
