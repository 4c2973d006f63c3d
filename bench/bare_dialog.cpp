// The baseline of the start-up benchmark: a bare Qt Widgets dialog with the same controls as
// the launcher's main panel (13 push buttons, one of them hidden, 2 line edits, 1 plain-text
// box, 2 check boxes, 4 group boxes, 1 label) at about the same places, and nothing else.
// For the click measurement's floor, its first button starts "./stand-in" with posix_spawn,
// the cheapest way to start a program from a click. With --panel-texts it shows the panel's own
// texts and GameSpy's file instead of short stand-in texts.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <csignal>
#include <cstring>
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

// The texts the dialog shows: short stand-ins, or with --panel-texts the main panel's own texts
// and caption, with GameSpy's file from the current directory in the text box.
struct Texts {
    const char* caption;
    const char* buttons[13]; // in the panel's order; the last one is hidden
    const char* groups[4];
    const char* checks[2];
};

constexpr Texts kShortTexts = {
    "Bare dialog",
    {"Primary A", "Secondary A", "Primary B", "Secondary B", "Launch", "Set", "Skin 1", "Skin 2",
     "Skin 3", "Setup", "About", "&Exit", "Reload"},
    {"Skin Selections", "Proxy Options", "Command Line", "Config File"},
    {"auto Launch", "auto Setting"},
};

constexpr Texts kPanelTexts = {
    "The Fenmarch Team presents Fenmarch V.1.4 made for Dorvin - Fenmarch Crew - "
    "fenmarch.example.org",
    {"VGA Quakeworld (Primary)", "VGA Quakeworld (Secondary)", "GL Quakeworld (Primary)",
     "GL Quakeworld (Secondary)", "Launch Proxy", "Set Proxy IP", "Original Base Skin",
     "Modified Base Skin 1", "Modified Base Skin 2", "Setup", "About", "&Exit",
     "Reload Config File"},
    {"Skin Selections", "Dorvin Proxy Options", "Command Line", "Gamespy.cfg / Fenmarch.cfg File"},
    {"auto Proxy Launch", "auto Proxy IP Setting"},
};

int main(int argc, char** argv)
{
    std::signal(SIGCHLD, SIG_IGN); // started programs are never waited for
    const bool panelTexts = argc > 1 && std::strcmp(argv[1], "--panel-texts") == 0;
    const Texts& texts = panelTexts ? kPanelTexts : kShortTexts;
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8(texts.caption));
    dialog.setFixedSize(Px(0, 0, 383, 283).size());

    Place<QGroupBox>(dialog, texts.groups[0], Px(5, 215, 369, 38));
    Place<QGroupBox>(dialog, texts.groups[1], Px(7, 101, 125, 109));
    Place<QGroupBox>(dialog, texts.groups[2], Px(5, 65, 370, 30));
    Place<QGroupBox>(dialog, texts.groups[3], Px(140, 100, 235, 110));
    QObject::connect(Place<QPushButton>(dialog, texts.buttons[0], Px(5, 5, 190, 27)),
                     &QPushButton::clicked, [] {
                         char program[] = "./stand-in";
                         char* argv[] = {program, nullptr};
                         pid_t pid = 0;
                         posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
                     });
    Place<QPushButton>(dialog, texts.buttons[1], Px(195, 5, 181, 27));
    Place<QPushButton>(dialog, texts.buttons[2], Px(5, 35, 190, 28));
    Place<QPushButton>(dialog, texts.buttons[3], Px(195, 35, 181, 28));
    auto* commandLine = new QLineEdit(&dialog);
    commandLine->setGeometry(Px(10, 75, 360, 12));
    Place<QPushButton>(dialog, texts.buttons[4], Px(15, 115, 105, 17));
    Place<QPushButton>(dialog, texts.buttons[5], Px(15, 135, 105, 17));
    auto* address = new QLineEdit(&dialog);
    address->setGeometry(Px(25, 157, 94, 13));
    Place<QCheckBox>(dialog, texts.checks[0], Px(25, 175, 75, 10));
    Place<QCheckBox>(dialog, texts.checks[1], Px(25, 188, 79, 10));
    auto* fileText = new QPlainTextEdit(&dialog);
    fileText->setGeometry(Px(150, 112, 216, 92));
    Place<QPushButton>(dialog, texts.buttons[6], Px(15, 225, 120, 20));
    Place<QPushButton>(dialog, texts.buttons[7], Px(135, 225, 120, 20));
    Place<QPushButton>(dialog, texts.buttons[8], Px(255, 225, 114, 20));
    Place<QPushButton>(dialog, texts.buttons[9], Px(5, 260, 105, 14));
    Place<QPushButton>(dialog, texts.buttons[10], Px(140, 260, 105, 14))->setDefault(true);
    Place<QPushButton>(dialog, texts.buttons[11], Px(275, 260, 100, 14));
    Place<QPushButton>(dialog, texts.buttons[12], Px(115, 260, 21, 14))->hide();
    Place<QLabel>(dialog, "IP:", Px(14, 159, 10, 8));
    if (panelTexts) {
        QFile gameSpy(QStringLiteral("id1/GameSpy.cfg"));
        if (gameSpy.open(QIODevice::ReadOnly))
            fileText->setPlainText(QString::fromUtf8(gameSpy.read(5000)));
        commandLine->setText(QStringLiteral("no command line parameters"));
        address->setText(QStringLiteral("192.0.2.7:27500"));
    }
    return dialog.exec();
}
