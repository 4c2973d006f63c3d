#pragma once

#include "browser/slot_wait.h"

#include <QObject>

class QWidget;

namespace fenmarch {

class MessagePresenter;
class Notifier;
class ServerActions;
class SlotWaitBar;

// Waiting for a slot as the player sees it: one wait at a time, shown on the status bar, with
// the player asked before a new wait replaces the one running. The moment the server has room
// the join goes ahead through ServerActions exactly as asked (same route, same spectator
// choice), the window is raised and asks for attention, and a notice says so (its tag empty:
// activating it only raises the window). A wait that ends
// without room says why on the status bar, and in a notice unless the player cancelled it.
class SlotWaitFlow final : public QObject {
    Q_OBJECT
public:
    SlotWaitFlow(ServerActions& actions, MessagePresenter& messages, Notifier& notifier,
                 QWidget* window, SlotWaitTimes times = {});

    SlotWait* wait() { return &m_wait; }
    // The status bar's part: the wait's state and Cancel Wait.
    SlotWaitBar* bar() const { return m_bar; }
    // Waits for room for `request` on `server`, which its last answer showed full. False when
    // the player keeps the wait already running.
    bool begin(const JoinRequest& request, const ServerInfo& server);

signals:
    void statusMessage(const QString& text);

private:
    void joinNow(const JoinRequest& request);
    void ended(SlotWait::End why);
    QString serverName() const;

    ServerActions& m_actions;
    MessagePresenter& m_messages;
    Notifier& m_notifier;
    QWidget* m_window;
    SlotWaitTimes m_times;
    SlotWait m_wait;
    SlotWaitBar* m_bar;
};

} // namespace fenmarch
