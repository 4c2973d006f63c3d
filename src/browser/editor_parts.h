#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QListWidget;
class QPushButton;
class QString;
class QWidget;

namespace fenmarch {

// Calls `handler` when one of `keys` is pressed in `widget`; the key goes no further (no
// default button is pressed, for one) when the handler returns true. Lives as long as the
// widget.
class KeyHandler final : public QObject {
public:
    static void install(QWidget* widget, QList<int> keys, std::function<bool()> handler);

    // Return and Enter: a box whose Return adds what was typed rather than pressing OK.
    static const QList<int> kReturn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyHandler(QWidget* widget, QList<int> keys, std::function<bool()> handler);

    QList<int> m_keys;
    std::function<bool()> m_handler;
};

// A button that Return never presses: in a dialog, Return is for OK or for the box that has
// the focus (KeyHandler).
QPushButton* ReturnlessButton(const QString& text, QWidget* parent);

QStringList ListTexts(const QListWidget* list); // top to bottom
// Takes out the current item; the next one becomes current, so the key can be pressed again.
void RemoveCurrentItem(QListWidget* list);

} // namespace fenmarch
