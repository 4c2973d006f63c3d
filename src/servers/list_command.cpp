/*
 * Runs the --list command. The request is built from the options laid over the saved settings, and
 * a ServerQuery runs inside a local event loop until it finishes. Each batch of servers is
 * filtered by region and is either printed at once or held back. After the loop, held relay lines
 * may get their stream lists through AddSources. Every held line is then printed, answered ones
 * first, with route fields joined from what routesChanged and proxyReported collected.
 */
#include "servers/list_command.h"

#include "servers/browser_settings.h"
#include "servers/qtv_source_list.h"
#include "servers/server_json.h"
#include "servers/server_query.h"

#include <QEventLoop>
#include <QHash>
#include <QSettings>

#include <cstdio>
#include <unistd.h>

namespace fenmarch {

namespace {

void Print(FILE* stream, const QByteArray& text)
{
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
}

// A one-line progress display, on a terminal only.
class ProgressLine {
public:
    // isatty returns 1 only when standard error is a terminal; when it goes to a pipe or a file,
    // show() never draws and clear() never writes.
    ProgressLine() : m_enabled(::isatty(STDERR_FILENO) == 1) {}

    void show(int done, int total)
    {
        if (m_enabled)
            print(QStringLiteral("fenmarch-servers: %1 of %2 servers").arg(done).arg(total));
    }
    void clear()
    {
        if (m_shown)
            print(QString());
    }

private:
    void print(const QString& text)
    {
        // A carriage return followed by erase-to-end-of-line, so each call overwrites the previous
        // progress text in place; an empty text only erases it.
        Print(stderr, "\r\033[K" + text.toLocal8Bit());
        std::fflush(stderr);
        // Records whether text is on screen, so clear() erases only when there is something to
        // erase. The problem handler calls clear() first, so a message never lands after a
        // progress line.
        m_shown = !text.isEmpty();
    }

    bool m_enabled;
    bool m_shown = false;
};

// Asks every relay of `lines` for its streams, all at once, and adds them to its line.
template <typename Line> void AddSources(QList<Line>& lines)
{
    QtvSourceLists lists;
    QHash<QString, QtvSourceList> answers; // by relay
    int asked = 0;
    for (const Line& line : lines) {
        // A relay whose address does not parse is not asked; answers.value() below then gives it a
        // default list.
        const std::optional<Endpoint> relay = ParseEndpoint(line.address, 0);
        // Several lines naming one relay send one question, and asked counts distinct relays only.
        if (line.relay && relay && !answers.contains(line.address)) {
            answers.insert(line.address, {});
            ++asked;
            lists.ask(*relay);
        }
    }
    QEventLoop loop;
    QObject::connect(&lists, &QtvSourceLists::listed,
                     [&](const Endpoint& relay, const QtvSourceList& list) {
                         answers[relay.toString()] = list;
                         if (--asked == 0)
                             loop.quit();
                     });
    // With no relay asked, no listed signal would arrive to quit the loop, so the loop is not
    // entered.
    if (asked > 0)
        loop.exec();
    for (Line& line : lines) {
        if (line.relay)
            line.json = WithSourceFields(line.json, answers.value(line.address));
    }
}

} // namespace

int RunListCommand(const BrowserOptions& options)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("fenmarch"),
                    QStringLiteral("fenmarch-servers"));
    const BrowserSettings settings(store);
    ServerQuery::Request request;
    // Masters on the command line replace the saved ones rather than adding to them.
    request.masters = options.masters.isEmpty() ? settings.masters() : options.masters;
    request.servers = options.servers;
    if (!options.noFavourites) {
        for (const Endpoint& favourite : settings.favourites())
            if (!request.servers.contains(favourite))
                request.servers.append(favourite);
    }
    request.timeoutMs = options.timeoutMs.value_or(settings.timeoutMs());
    if (options.routes) {
        request.routes = settings.routeSettings();
        request.proxies = settings.proxies();
    }

    ServerQuery query;
    QEventLoop loop;
    ProgressLine progress;
    int mastersAnswered = 0;
    // Lines held back: the timed-out servers', with --routes every line, which is completed
    // with its route at the end, and with --qtv-sources the relays', completed with their
    // streams.
    struct Line {
        QByteArray json;
        QString address;
        bool proxy = false;
        bool relay = false;
    };
    QList<Line> answered;
    QList<Line> timedOut;
    QHash<QString, RouteFields> routes; // by address
    QObject::connect(&query, &ServerQuery::masterAnswered, [&] { ++mastersAnswered; });
    QObject::connect(
        &query, &ServerQuery::sourceFailed, [&](const QString& endpoint, const QString& reason) {
            progress.clear();
            Print(stderr, ("fenmarch-servers: " + endpoint + ": " + reason + '\n').toLocal8Bit());
        });
    QObject::connect(&query, &ServerQuery::serversUpdated, [&](const QList<ServerInfo>& servers) {
        // Answers are printed as they come; the timed-out ones follow at the end. A name
        // that cannot be resolved was reported on standard error (sourceFailed).
        for (const ServerInfo& server : servers) {
            // The region filter applies before the status check, so a filtered server is neither
            // printed nor held. Servers that are neither Up nor Timeout are dropped as well.
            if (!options.region.isEmpty() && server.country.region != options.region)
                continue;
            const Line line{ServerJsonLine(server), server.address, server.proxy, server.relay};
            // Held lines wait because their route or stream fields arrive through other signals,
            // possibly after the batch itself.
            if (server.status == ServerStatus::Up &&
                (options.routes || (options.qtvSources && server.relay)))
                answered.append(line);
            else if (server.status == ServerStatus::Up)
                Print(stdout, line.json + '\n');
            else if (server.status == ServerStatus::Timeout)
                timedOut.append(line);
        }
        std::fflush(stdout);
    });
    QObject::connect(&query, &ServerQuery::routesChanged, [&](const QList<ServerRoute>& changed) {
        for (const ServerRoute& route : changed)
            routes[route.server.toString()].route = route.chosen();
    });
    QObject::connect(&query, &ServerQuery::proxyReported, [&](const QString& proxy, int entries) {
        // The same table is keyed by proxy address, so a line whose address is a proxy's gets that
        // proxy's pingstatus entry count.
        routes[proxy].pingEntries = entries;
    });
    QObject::connect(&query, &ServerQuery::progress,
                     [&](int done, int total) { progress.show(done, total); });
    QObject::connect(&query, &ServerQuery::finished, &loop, &QEventLoop::quit);
    query.start(request);
    loop.exec();
    progress.clear();
    if (options.qtvSources)
        AddSources(answered);

    // routes.value() gives empty fields to an address that has no route or report; the proxy flag
    // always comes from the line itself.
    for (const Line& line : answered + timedOut) {
        RouteFields fields = routes.value(line.address);
        fields.proxy = line.proxy;
        Print(stdout, (options.routes ? WithRouteFields(line.json, fields) : line.json) + '\n');
    }
    std::fflush(stdout);
    // Favourites count as asked servers, so unless --no-favourites is given, any saved favourite
    // keeps this exit status at 0.
    if (mastersAnswered == 0 && request.servers.isEmpty()) {
        Print(stderr, "fenmarch-servers: no master answered\n");
        return 1;
    }
    return 0;
}

} // namespace fenmarch
