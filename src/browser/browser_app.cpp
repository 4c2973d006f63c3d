#include "browser/browser_app.h"

#include "browser/browser_dialogs.h"
#include "browser/desktop_notifier.h"
#include "browser/join_flow.h"
#include "browser/main_window.h"
#include "platform/display.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "servers/browser_options.h"
#include "servers/browser_settings.h"
#include "servers/join.h"
#include "servers/qw_link.h"
#include "servers/running_game_pipe.h"

#include <QApplication>
#include <QDir>
#include <QHostAddress>
#include <QHostInfo>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace fenmarch {
namespace {

// A link opened without a display cannot ask for the game directory.
class NoDisplayChooser final : public DirectoryChooser {
public:
    QString chooseDirectory(QWidget*, const QString&, const QString&) override
    {
        // An empty result is what DirectoryChooser defines as a cancelled choice, so the join
        // stops after this message.
        std::fputs("fenmarch-servers: no game directory is set; choose one in the preferences "
                   "or give --game-dir DIR\n",
                   stderr);
        return {};
    }
};

// The server with its IPv4 address when its name is too long for the launcher's address box.
// There is no window to keep answering here, so the lookup may wait.
std::optional<JoinRequest> RequestForLauncher(const Endpoint& server, bool spectator,
                                              QString* error)
{
    JoinRequest request{server, {}, spectator, {}};
    // A host:port short enough for the launcher's box is passed unchanged, and no lookup happens.
    if (server.toString().size() <= kLauncherAddressChars)
        return request;
    // A blocking lookup. The first IPv4 address found becomes the request's address, while its
    // server keeps the original name.
    const QHostInfo info = QHostInfo::fromName(server.host);
    for (const QHostAddress& host : info.addresses()) {
        if (host.protocol() == QAbstractSocket::IPv4Protocol) {
            request.address = Endpoint{host.toString(), server.port}.toString();
            return request;
        }
    }
    *error = QStringLiteral("Cannot find the address of %1: %2")
                 .arg(server.host, info.error() != QHostInfo::NoError
                                       ? info.errorString()
                                       : QStringLiteral("it has no IPv4 address"));
    return {};
}

// The link as given, with control characters written as \xNN, so that a refused link cannot
// drive the terminal it is reported on.
QString PrintableLink(const QString& link)
{
    QString out;
    for (const QChar c : link) {
        // A newline (0x0A) becomes \x0A and DEL becomes \x7F; every other character, non-ASCII
        // ones included, is copied unchanged.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x") +
                   QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

int JoinLink(const BrowserOptions& options, BrowserSettings& settings, const ServerJoiner& joiner,
             MessagePresenter& messages, DirectoryChooser& chooser)
{
    // A server link is tried first, then a QTV watch link; text that is neither returns 2, apart
    // from the 1 for a failed join.
    const std::optional<QwLink> link = ParseQwLink(options.link);
    if (!link) {
        if (const std::optional<QtvTarget> watch = ParseQwWatchLink(options.link)) {
            // Recent keeps the relay: the link does not say whose game it carries.
            JoinFlow flow(settings, options.gameDir, joiner, messages, chooser);
            return flow.watch(nullptr, watch->relay(), *watch) ? 0 : 1;
        }
        messages.showError(nullptr,
                           QStringLiteral("Cannot join \"%1\": a server link reads qw://host or "
                                          "qw://host:port, followed by nothing, /, /join, "
                                          "/observe or /spectate; a QTV link reads "
                                          "qw://<stream>@host[:port]/qtvplay or "
                                          "qw://file:<name>.mvd@host[:port]/qtvplay.")
                               .arg(PrintableLink(options.link)));
        return 2;
    }
    // A link that leaves the role open follows the stored spectator preference; one that names a
    // role decides it, and only Spectator gives true.
    const bool spectator = link->role == LinkRole::Preference ? settings.spectator()
                                                              : link->role == LinkRole::Spectator;
    QString error;
    const std::optional<JoinRequest> request = RequestForLauncher(link->server, spectator, &error);
    if (!request) {
        messages.showError(nullptr, error);
        // A failed lookup returns 1, like a failed join, not the 2 kept for a malformed link.
        return 1;
    }
    JoinFlow flow(settings, options.gameDir, joiner, messages, chooser);
    return flow.join(nullptr, *request) ? 0 : 1;
}

} // namespace

int RunBrowser(const BrowserOptions& options, char* programName)
{
    // Qt must not see or strip the already-parsed options, so it gets only the program name; argc
    // and argv live in this frame because Qt needs them for as long as the application object
    // exists.
    int argc = 1;
    char* argv[] = {programName, nullptr};
    const bool display = HasDisplay();
    if (!display && options.link.isEmpty()) {
        std::fputs("fenmarch-servers: no display to open the window on (DISPLAY and "
                   "WAYLAND_DISPLAY are not set); --list prints the servers instead\n",
                   stderr);
        return 1;
    }
    // Joining a link needs no widgets, so without a display a QCoreApplication is enough; with
    // one, QApplication allows message boxes and file dialogs.
    std::unique_ptr<QCoreApplication> app;
    if (display)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fenmarch-servers"));
    QCoreApplication::setOrganizationName(QStringLiteral("fenmarch"));

    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("fenmarch"),
                    QStringLiteral("fenmarch-servers"));
    BrowserSettings settings(store);
    AtomicFileReplacer files;
    DetachedProgramRunner programs;
    // Every join, the link's too, goes to a game already running when its pipe is there.
    RunningGamePipe runningGame(settings, "/tmp", getuid());
    // The launcher is looked for as "fenmarch" beside this program's own executable.
    const ServerJoiner joiner(
        files, programs,
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fenmarch")),
        &runningGame);

    if (!options.link.isEmpty()) {
        // Without a display, errors go to standard error, questions are answered no and a missing
        // game directory cannot be chosen.
        if (!display) {
            StandardErrorPresenter messages;
            NoDisplayChooser chooser;
            return JoinLink(options, settings, joiner, messages, chooser);
        }
        MessageBoxPresenter messages;
        FileDialogChooser chooser;
        return JoinLink(options, settings, joiner, messages, chooser);
    }

    QIcon icon;
    // Three sizes are added so that the desktop can pick the closest one.
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/fenmarch-servers-%1.png").arg(size),
                     QSize(size, size));
    QApplication::setWindowIcon(icon);
    MessageBoxPresenter messages;
    FileDialogChooser chooser;
    JoinFlow flow(settings, options.gameDir, joiner, messages, chooser);
    DesktopNotifier notifier(QDBusConnection::sessionBus());
    MainWindow window(settings, options, flow, chooser, &notifier);
    window.open();
    return QCoreApplication::exec();
}

} // namespace fenmarch
