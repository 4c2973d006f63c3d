#pragma once

#include <QObject>
#include <QString>

namespace fenmarch {

// A message for the desktop, shown outside the window.
struct Notice {
    QString tag;     // what the notice is about; given back when the player activates it
    QString summary; // one line
    QString body;    // plain text, which may hold what servers sent
};

// Shows notices on the desktop. Nothing waits for the desktop: what becomes of a notice
// arrives as a signal.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands `notice` to the desktop, or emits notShown(notice) when nothing will show it,
    // possibly before returning.
    virtual void notify(const Notice& notice) = 0;

signals:
    // The player activated the notice that carried `tag`.
    void activated(const QString& tag);
    // No notification service showed `notice`: say it another way (status bar, alert).
    void notShown(const fenmarch::Notice& notice);
};

// Shows nothing: every notice is reported not shown, for the window to tell another way.
class UnshownNotifier final : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    void notify(const Notice& notice) override { emit notShown(notice); }
};

} // namespace fenmarch
