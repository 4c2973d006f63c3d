#pragma once

#include "servers/endpoint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fenmarch {

// The command line of fenmarch-servers. Options given here apply to this run only and never
// change the saved preferences.
struct BrowserOptions {
    bool list = false;            // --list: print JSON Lines instead of opening the window
    QList<Endpoint> masters;      // --master HOST:PORT, repeatable
    QList<Endpoint> servers;      // --server HOST:PORT, repeatable
    std::optional<int> timeoutMs; // --timeout MS
    bool noFavourites = false;    // --no-favourites
    QString gameDir;              // --game-dir DIR
    QString link;                 // a qw:// link (any argument that is not an option), unchecked
    bool routes = false;          // --routes: with --list, each server's route through proxies
    bool qtvSources = false;      // --qtv-sources: with --list, each relay's streams from itself
    QString region;       // --region CODE: with --list, only servers on this continent (upper case)
    bool help = false;    // --help: print BrowserUsage() and end
    bool version = false; // --version: print BrowserVersion() and end
};

// Parses the arguments after the program's name; "--name value" and "--name=value" are both
// accepted. A malformed option or address gives nullopt with a one-line `error`.
std::optional<BrowserOptions> ParseBrowserOptions(const QStringList& arguments, QString* error);

// What --help prints: how to start the program and every option, one per line or two.
QString BrowserUsage();
// What --version prints: "fenmarch-servers" and the version, then a line on the location
// database: its file, date and vendor, or why it cannot be read.
QString BrowserVersion();

} // namespace fenmarch
