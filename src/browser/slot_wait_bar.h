#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace fenmarch {

class SlotWait;

// The status bar's view of a wait for a slot: "Waiting for a slot on <name>: 8/8, asked 2 s
// ago", kept current every second, and Cancel Wait. Escape anywhere in `window` cancels the
// wait too, before any other use of that key. Hidden while nothing is waited for.
class SlotWaitBar final : public QWidget {
    Q_OBJECT
public:
    SlotWaitBar(SlotWait& wait, QWidget* window);

    QPushButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    SlotWait& m_wait;
    QWidget* m_window;
    QLabel* m_text;
    QPushButton* m_cancel;
    QTimer m_tick;
};

} // namespace fenmarch
