// The server browser's window filling from a farm of stand-in servers on 127.0.0.1
// (scripts/benchmark-window.sh runs it five times and gives the medians).
//
//   fenmarch_bench_window_fill [--servers N] [--proxies P] [--no-routes] [--trace]
//
// Starts fenmarch-qw-farm (N servers, default 5,000, replies delayed 5 to 150 ms, 5 % silent,
// and P proxies, default none, that report pings to every server; --no-routes turns routes
// off in the window's preferences, which are on by default),
// shows the real window with the farm's master as its only master, waits until it is drawn,
// then refreshes it while a 1 ms precise timer on the window's thread measures every gap
// between its ticks. It compares each ping in the table with the delay the farm printed for
// that server. Then, in the same run and on the same farm, the window gone: the same timer in
// an idle event loop for as long as the fill took (the host's own noise), and
// `fenmarch-servers --list` with empty preferences, its pings compared the same way. One line:
//   rows R answered A fill S s; longest stall X ms at T s; pings P: below delay B, within
//   delay+3 ms W %, above delay median/99th/max ...; idle longest stall I ms; list pings L:
//   below delay LB, within delay+3 ms LW %; farm: sent ... lateness ...
// --trace also lists every gap over 5 ms with its time, and every event that took over 3 ms
// to handle, with its receiver.

#include "browser/window_on_farm.h"
#include "servers/farm_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace fenmarch;

// With --trace, names the receiver and type of every event that took long to handle.
class TracingApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool trace = false;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!trace)
            return QApplication::notify(receiver, event);
        QElapsedTimer spent;
        spent.start();
        const int type = event->type(); // the event may be gone afterwards
        const bool done = QApplication::notify(receiver, event);
        if (spent.nsecsElapsed() > 3'000'000)
            std::printf("  event %d to %s \"%s\" (in %s): %.1f ms\n", type,
                        receiver->metaObject()->className(), qPrintable(receiver->objectName()),
                        receiver->parent() ? receiver->parent()->metaObject()->className() : "-",
                        spent.nsecsElapsed() / 1e6);
        return done;
    }
};

// Runs the event loop for `ms`.
void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int At(const std::vector<int>& sorted, double share)
{
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * share))];
}

// How each answered server's ping stands against the delay the farm gave it.
struct PingSpread {
    std::vector<int> above; // ping minus delay, sorted
    int below = 0;

    void add(int ping, int delay)
    {
        above.push_back(ping - delay);
        below += ping < delay ? 1 : 0;
    }
    double withinPercent() const // of the pings within delay + 3 ms
    {
        const auto within =
            std::count_if(above.cbegin(), above.cend(), [](int extra) { return extra <= 3; });
        return above.empty() ? 0.0 : 100.0 * within / above.size();
    }
};

// The pings of `fenmarch-servers --list` on the farm's master, with empty preferences.
PingSpread ListPings(const Endpoint& master, const QHash<QString, int>& delays)
{
    QTemporaryDir config;
    QProcess list;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    list.setProcessEnvironment(environment);
    list.start(QStringLiteral(FENMARCH_SERVERS), {"--list", "--master", master.toString()});
    list.waitForFinished(600'000);
    PingSpread spread;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        const QJsonObject server = QJsonDocument::fromJson(line).object();
        if (server.value("status").toString() == QLatin1String("up"))
            spread.add(server.value("ping").toInt(),
                       delays.value(server.value("address").toString()));
    }
    std::sort(spread.above.begin(), spread.above.end());
    return spread;
}

} // namespace

int main(int argc, char** argv)
{
    TracingApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype serversAt = arguments.indexOf(QStringLiteral("--servers"));
    const int servers = serversAt < 0 ? 5000 : std::max(1, arguments.value(serversAt + 1).toInt());
    const bool trace = arguments.contains(QStringLiteral("--trace"));
    const qsizetype proxiesAt = arguments.indexOf(QStringLiteral("--proxies"));
    const int proxies = proxiesAt < 0 ? 0 : std::max(0, arguments.value(proxiesAt + 1).toInt());

    testing::FarmProcess farm({"--servers", QString::number(servers), "--seed", "11", "--delay",
                               "5-150", "--silent-percent", "5", "--proxies",
                               QString::number(proxies)});
    if (!farm.ready()) {
        std::fputs("the farm did not start\n", stderr);
        return 1;
    }
    QHash<QString, int> delays;
    for (const testing::FarmServer& server : farm.serverDetails)
        delays.insert(server.endpoint.toString(), server.delayMs);

    auto onFarm = std::make_unique<testing::WindowOnFarm>(farm.masters);
    if (arguments.contains(QStringLiteral("--no-routes")))
        onFarm->settings.setMaxRouteProxies(0);
    MainWindow& window = onFarm->window;
    window.show();
    Wait(500); // shown and drawn: the start-up is not what is measured

    qint64 longestAt = 0;
    qint64 longest = 0;
    testing::StallProbe probe([&](qint64 from, qint64 to) {
        if (to - from > longest) {
            longest = to - from;
            longestAt = to;
        }
        if (trace && to - from > 5'000'000)
            std::printf("gap %.1f ms at %.3f s\n", (to - from) / 1e6, to / 1e9);
    });
    ServerSource* source = window.source(MainWindow::Masters);
    app.trace = trace;
    probe.start();
    window.open();
    testing::WaitForRefresh(source, 600'000);
    const double fillSeconds = probe.elapsedNs() / 1e9;
    probe.stop();

    const ServerTableModel* model = source->model();
    const int rows = model->rowCount(), answered = model->answered();
    PingSpread pings;
    for (int row = 0; row < rows; ++row) {
        const ServerInfo& server = model->server(row);
        if (server.status == ServerStatus::Up)
            pings.add(server.ping, delays.value(server.address));
    }
    std::sort(pings.above.begin(), pings.above.end());
    const std::vector<int>& above = pings.above;

    onFarm.reset(); // the window and its threads gone: nothing but the probe is left
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing::StallProbe idle;
    idle.start();
    Wait(static_cast<int>(fillSeconds * 1000));
    idle.stop();
    const PingSpread list = ListPings(farm.masters[0], delays);

    // The farm's closing words: the line on how late it sent its replies.
    const QString ending = farm.stop();
    const QString lateness =
        ending.mid(ending.indexOf(QStringLiteral("sent "))).section(u'\n', 0, 0).trimmed();
    std::printf("rows %d answered %d fill %.2f s; longest stall %.1f ms at %.2f s; pings %zu: "
                "below delay %d, within delay+3 ms %.2f %%, above delay median %d, 99th "
                "percentile %d, max %d ms; idle longest stall %.1f ms; list pings %zu: below "
                "delay %d, within delay+3 ms %.2f %%; farm: %s\n",
                rows, answered, fillSeconds, longest / 1e6, longestAt / 1e9, above.size(),
                pings.below, pings.withinPercent(), above.empty() ? 0 : At(above, 0.5),
                above.empty() ? 0 : At(above, 0.99), above.empty() ? 0 : above.back(),
                idle.longestNs() / 1e6, list.above.size(), list.below, list.withinPercent(),
                qPrintable(lateness));
    return 0;
}
