/*
 * Entry point: reads its own options before Qt, prints an error and exits with 2, or prints usage
 * or version and exits with 0. Otherwise it runs the list command under a bare QCoreApplication,
 * or starts the browser.
 */
#include "browser/browser_app.h"
#include "servers/browser_options.h"
#include "servers/list_command.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // Our own options are read before any application object exists, so Qt never sees them.
    QStringList arguments;
    // argv[0], the program's path, is skipped.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const std::optional<fenmarch::BrowserOptions> options =
        fenmarch::ParseBrowserOptions(arguments, &error);
    if (!options) {
        std::fprintf(stderr, "fenmarch-servers: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    if (options->help || options->version) {
        const QString text = options->help ? fenmarch::BrowserUsage() : fenmarch::BrowserVersion();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    if (options->list) {
        // Qt is given only the program name. The argument count must live as long as the
        // application object, which keeps a reference to it.
        int applicationArgc = 1;
        char* applicationArgv[] = {argv[0], nullptr};
        QCoreApplication application(applicationArgc, applicationArgv);
        return fenmarch::RunListCommand(*options);
    }

    return fenmarch::RunBrowser(*options, argv[0]);
}
