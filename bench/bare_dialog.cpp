// The baseline of the start-up benchmark: a bare Qt Widgets dialog with the same controls as
// the launcher's main panel (13 push buttons, one of them hidden, 2 line edits, 1 plain-text
// box, 2 check boxes, 4 group boxes, 1 label) at about the same places, and nothing else.
// For the click measurement's floor, its first button starts "./stand-in" with posix_spawn,
// the cheapest way to start a program from a click.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <csignal>
#include <spawn.h>

extern char** environ;

namespace {

// The panel's layout in dialog units, at the usual 6 x 13 pixel font's scale.
QRect Px(int x, int y, int cx, int cy)
{
    return QRect(x * 3 / 2, y * 2, cx * 3 / 2, cy * 2);
}

template <typename Widget> Widget* Place(QDialog& dialog, const QString& text, const QRect& where)
{
    auto* widget = new Widget(text, &dialog);
    widget->setGeometry(where);
    return widget;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGCHLD, SIG_IGN); // started programs are never waited for
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    dialog.setFixedSize(Px(0, 0, 383, 283).size());

    Place<QGroupBox>(dialog, "Skin Selections", Px(5, 215, 369, 38));
    Place<QGroupBox>(dialog, "Proxy Options", Px(7, 101, 125, 109));
    Place<QGroupBox>(dialog, "Command Line", Px(5, 65, 370, 30));
    Place<QGroupBox>(dialog, "Config File", Px(140, 100, 235, 110));
    QObject::connect(Place<QPushButton>(dialog, "Primary A", Px(5, 5, 190, 27)),
                     &QPushButton::clicked, [] {
                         char program[] = "./stand-in";
                         char* argv[] = {program, nullptr};
                         pid_t pid = 0;
                         posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
                     });
    Place<QPushButton>(dialog, "Secondary A", Px(195, 5, 181, 27));
    Place<QPushButton>(dialog, "Primary B", Px(5, 35, 190, 28));
    Place<QPushButton>(dialog, "Secondary B", Px(195, 35, 181, 28));
    (new QLineEdit(&dialog))->setGeometry(Px(10, 75, 360, 12));
    Place<QPushButton>(dialog, "Launch", Px(15, 115, 105, 17));
    Place<QPushButton>(dialog, "Set", Px(15, 135, 105, 17));
    (new QLineEdit(&dialog))->setGeometry(Px(25, 157, 94, 13));
    Place<QCheckBox>(dialog, "auto Launch", Px(25, 175, 75, 10));
    Place<QCheckBox>(dialog, "auto Setting", Px(25, 188, 79, 10));
    (new QPlainTextEdit(&dialog))->setGeometry(Px(150, 112, 216, 92));
    Place<QPushButton>(dialog, "Skin 1", Px(15, 225, 120, 20));
    Place<QPushButton>(dialog, "Skin 2", Px(135, 225, 120, 20));
    Place<QPushButton>(dialog, "Skin 3", Px(255, 225, 114, 20));
    Place<QPushButton>(dialog, "Setup", Px(5, 260, 105, 14));
    Place<QPushButton>(dialog, "About", Px(140, 260, 105, 14))->setDefault(true);
    Place<QPushButton>(dialog, "&Exit", Px(275, 260, 100, 14));
    Place<QPushButton>(dialog, "Reload", Px(115, 260, 21, 14))->hide();
    Place<QLabel>(dialog, "IP:", Px(14, 159, 10, 8));
    return dialog.exec();
}
