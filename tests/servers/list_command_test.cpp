#include "farm_process.h"
#include "support/temp_dir.h"
#include "version.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::FarmProcess;
using testing::TempDir;

// exitCode stays -1 when the process did not end normally; errors holds all of standard error.
struct BrowserRun {
    int exitCode = -1;
    QList<QByteArray> lines; // standard output
    QString errors;
};

// Runs fenmarch-servers, or another program, with the preferences in `config`, with no display
// at all.
BrowserRun RunBrowser(const QStringList& arguments, const TempDir& config,
                      const QString& program = QStringLiteral(FENMARCH_SERVERS))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fresh configuration home per run keeps the user's own preferences from reaching the
    // program.
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path().string()));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A run that takes longer than 30 s is not killed here; whatever output it has given so far is
    // read.
    process.waitForFinished(30000);
    BrowserRun run;
    // A crash or kill gives -1 instead of the exit code Qt reports for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Splitting leaves one piece after the last break. Empty output splits into a single empty
    // piece, which takeLast removes, so a silent run has no lines.
    run.lines = process.readAllStandardOutput().split('\n');
    EXPECT_TRUE(run.lines.takeLast().isEmpty()); // every line ends with a line break
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The first server answers after its timeout, while the refresh still times the second
// (which answers the retry alone): it is printed once, as timed out, with the 2 silent ones.
TEST(ListCommand, PrintsAnsweredServersThenTimedOutOnesAsJsonLines)
{
    // The seed fixes which servers are silent or retry, so the behaviours asserted below are the
    // same on every run. The first server's 700 ms delay is past the 600 ms timeout given below.
    FarmProcess farm({"--servers", "10", "--seed", "11", "--silent-percent", "20",
                      "--retry-percent", "10", "--delays", "700,200"});
    ASSERT_TRUE(farm.ready());
    ASSERT_EQ(farm.serverDetails[0].behaviour + farm.serverDetails[1].behaviour, "answersretry");
    TempDir config;
    const BrowserRun run =
        RunBrowser({"--list", "--master", farm.masters[0].toString(), "--timeout", "600"}, config);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, ""); // not a terminal: no progress
    // Ten lines: seven up, and three timed out, which are the two silent servers and the late
    // first one.
    ASSERT_EQ(run.lines.size(), 10);

    // Fixes the order of every field in an up line and the values allowed for country,
    // countrySource and region. Capture 1 is the address.
    const QRegularExpression up(
        R"re(^\{"address":"(127\.0\.0\.1:\d+)","status":"up","ping":\d+,"name":"[^"]*",)re"
        R"re("map":"[^"]+","mode":"[^"]+","matchStatus":"[^"]*","players":\d+,"maxPlayers":\d+,)re"
        R"re("spectators":\d+,"maxSpectators":\d+,"gameDir":"[^"]+","proxy":false,"relay":false,)re"
        R"re("info":\{"hostname":.*\},"playerList":\[(\{"name":"[^"]*","frags":-?\d+,"time":\d+,)re"
        R"re("ping":\d+,"team":"[^"]*","spectator":(true|false),"bot":(true|false)\},?)*\],)re"
        R"re("qtv":\[\],"country":(null|"[A-Z]{2}"),"countrySource":(null|"server"),)re"
        R"re("region":(null|"(EU|NA|SA|AS|OC)")\}$)re");
    const QRegularExpression timeout(
        R"re(^\{"address":"(127\.0\.0\.1:\d+)","status":"timeout"\}$)re");
    QSet<QString> printed;
    for (int i = 0; i < 10; ++i) {
        const QString line = QString::fromUtf8(run.lines[i]);
        // The first seven lines must match the up pattern and the last three the timeout pattern,
        // so answered servers come before timed-out ones.
        const QRegularExpressionMatch match = (i < 7 ? up : timeout).match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        printed.insert(match.captured(1));
        QJsonParseError error;
        QJsonDocument::fromJson(run.lines[i], &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }
    // Ten distinct addresses show that no server, in particular the late first one, was printed
    // twice.
    EXPECT_EQ(printed.size(), 10);
}

// A server's own countrycode counts when the location database knows it; --region keeps the
// servers of that continent. Without a database a two-letter code is taken as given.
TEST(ListCommand, CountryFromTheServersCodeAndRegionFilter)
{
    FarmProcess farm({"--servers", "40", "--seed", "3"});
    ASSERT_TRUE(farm.ready());
    TempDir config;
    struct Expected {
        QString countrycode;
        QJsonValue country, source, region, countryWithout;
    };
    // Codes are trimmed and upper-cased, as " pl " gives "PL". Three letters, digits or an empty
    // code give no country. The database does not know "zz" as a country, so it gives null, but
    // with no database any two letters are taken as given.
    const QList<Expected> table{
        {"se", "SE", "server", "EU", "SE"},
        {"NL", "NL", "server", "EU", "NL"},
        {" pl ", "PL", "server", "EU", "PL"},
        {"us", "US", "server", "NA", "US"},
        {"jp", "JP", "server", "AS", "JP"},
        {"gbr", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null},
        {"12", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null},
        {"", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null},
        {"zz", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, "ZZ"},
    };
    const QStringList list{"--list", "--master", farm.masters[0].toString()};
    // Lines are keyed by the countrycode text the server sent, so among servers that share a code
    // only the last one is kept. All lines are counted, with a code or without.
    const auto run = [&](const QStringList& extra) {
        QHash<QString, QJsonObject> byCode;
        int lines = 0;
        for (const QByteArray& line : RunBrowser(list + extra, config).lines) {
            const QJsonObject server = QJsonDocument::fromJson(line).object();
            const QJsonObject info = server["info"].toObject();
            ++lines;
            if (info.contains("countrycode"))
                byCode[info["countrycode"].toString()] = server;
            // With --region every printed line must be in Europe.
            if (extra.contains("--region")) {
                EXPECT_EQ(server["region"], "EU") << line.toStdString();
            }
        }
        return std::pair{byCode, lines};
    };
    const auto [withDatabase, all] = run({});
    const auto [europe, inEurope] = run({"--region", "eu"});
    // A path that does not exist makes the program run with no database. The variable is unset
    // right after, so the runs that follow are not affected.
    qputenv("FENMARCH_LOCATION_DB", QByteArray::fromStdString((config / "missing.db").string()));
    const auto [without, unused] = run({});
    qunsetenv("FENMARCH_LOCATION_DB");
    int seen = 0;
    for (const Expected& row : table) {
        // Only codes that some farm server sent are checked, and at least six of the nine rows
        // must turn up.
        if (!withDatabase.contains(row.countrycode))
            continue;
        ++seen;
        SCOPED_TRACE(row.countrycode.toStdString());
        const QJsonObject server = withDatabase[row.countrycode];
        EXPECT_EQ(server["country"], row.country);
        EXPECT_EQ(server["countrySource"], row.source);
        EXPECT_EQ(server["region"], row.region);
        EXPECT_EQ(europe.contains(row.countrycode), row.region == "EU");
        EXPECT_EQ(without.value(row.countrycode)["country"], row.countryWithout);
        EXPECT_EQ(without.value(row.countrycode)["region"], QJsonValue::Null);
    }
    EXPECT_GE(seen, 6);
    // Fewer lines with --region eu show that the filter dropped servers.
    EXPECT_GT(all, inEurope);
}

// With --routes every line comes at the end with its route; a proxy of the list tells how many
// entries its pingstatus answer had. A server asked alone goes through the preferences' proxy.
TEST(ListCommand, RoutesShowTheWayThroughAFasterProxy)
{
    // The server answers after 200 ms and the proxy after 10 ms, so a route through the proxy can
    // be faster than the direct one.
    FarmProcess farm({"--servers", "1", "--delay", "200-200", "--proxies", "1", "--proxy-delay",
                      "10", "--proxy-reports", "20-20"});
    ASSERT_TRUE(farm.ready());
    const QString proxy = farm.proxies[0].toString();
    TempDir config;
    // Listing the proxy in the preferences lets a server asked with --server alone be routed
    // through it.
    testing::WriteFile(config / "fenmarch/fenmarch-servers.ini",
                       "[General]\nproxies=" + proxy.toStdString() + "\n");
    const QRegularExpression route(R"re(,"route":\{"ping":(\d+),"via":\["([^"]+)"\]\}\}$)re");
    for (const QStringList& source : {QStringList{"--master", farm.masters[0].toString()},
                                      QStringList{"--server", farm.servers[0].toString()}}) {
        const BrowserRun run = RunBrowser(QStringList{"--list", "--routes"} + source, config);
        SCOPED_TRACE(source.join(' ').toStdString());
        // Through the master the proxy is listed too, giving two lines; a server asked alone gives
        // one.
        ASSERT_EQ(run.lines.size(), source[0] == "--master" ? 2 : 1);
        for (const QByteArray& line : run.lines)
            EXPECT_TRUE(QJsonDocument::fromJson(line).isObject()) << line.toStdString();
        if (run.lines.size() == 2) {
            // The proxy's own line comes first, with no route. The server's line with its route is
            // last.
            EXPECT_TRUE(run.lines[0].endsWith(R"(,"pingEntries":1,"route":null})"));
        }
        const QRegularExpressionMatch match = route.match(QString::fromUtf8(run.lines.back()));
        ASSERT_TRUE(match.hasMatch()) << run.lines.back().toStdString();
        EXPECT_GE(match.captured(1).toInt(), 30);
        EXPECT_EQ(match.captured(2), proxy);
    }
}

// Streams with their viewers, or none; relays marked as such.
TEST(ListCommand, PrintsStreamsAndMarksRelays)
{
    // --qtv adds servers with streams and QTV relays to what the master lists.
    FarmProcess farm({"--servers", "2", "--qtv", "--delays", "5,5"});
    ASSERT_TRUE(farm.ready());
    TempDir config;
    const BrowserRun run = RunBrowser({"--list", "--master", farm.masters[0].toString()}, config);
    // The two servers plus one line for each relay.
    ASSERT_EQ(run.lines.size(), 2 + farm.relays.size());
    // Lines are keyed by address, so each endpoint the farm reports can be looked up directly.
    QHash<QString, QJsonObject> lines;
    for (const QByteArray& line : run.lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        lines.insert(object.value("address").toString(), object);
    }
    const QJsonObject watched = lines.value(farm.streamServers[0].endpoint.toString());
    const QString relay = farm.relays[0].endpoint.toString();
    // The first stream server lists both of its streams with their viewers. A stream's address is
    // its number, then "@", then the relay.
    EXPECT_EQ(watched.value("qtv"),
              QJsonDocument::fromJson(R"([{"id":1,"title":"Heronry Final: reed vs heron",)"
                                      R"("address":"3@)" +
                                      relay.toUtf8() +
                                      R"(","viewers":3,"viewerNames":["bittern","grebe","snipe"]},)"
                                      R"({"id":2,"title":"Saltmarsh Practice","address":"7@)" +
                                      relay.toUtf8() + R"(","viewers":0,"viewerNames":[]}])")
                  .array());
    // The second stream server's first stream has a null address.
    EXPECT_EQ(lines.value(farm.streamServers[1].endpoint.toString())
                  .value("qtv")
                  .toArray()
                  .at(0)
                  .toObject()
                  .value("address"),
              QJsonValue::Null);
    // Each relay line is marked as a relay and not a proxy, with mode "qtv" and no players.
    for (const testing::FarmServer& relay : farm.relays) {
        const QJsonObject line = lines.value(relay.endpoint.toString());
        EXPECT_EQ(line.value("relay"), true) << relay.behaviour.toStdString();
        EXPECT_EQ(line.value("proxy"), false);
        EXPECT_EQ(line.value("mode"), "qtv");
        EXPECT_EQ(line.value("players"), 0);
    }
}

TEST(ListCommand, ExitStatusSaysWhetherThereIsAList)
{
    // The only master is silent, so the master on its own yields no servers.
    FarmProcess farm({"--servers", "2", "--masters", "1", "--silent-masters", "1"});
    ASSERT_TRUE(farm.ready());
    TempDir config;
    const QString silentMaster = farm.masters[0].toString();

    // An address with more than one colon cannot be parsed. The run exits with 2, prints nothing
    // on standard output and writes one error line.
    const BrowserRun malformed = RunBrowser({"--list", "--master", "no:port:here"}, config);
    EXPECT_EQ(malformed.exitCode, 2);
    EXPECT_TRUE(malformed.lines.isEmpty());
    EXPECT_EQ(malformed.errors.count('\n'), 1) << malformed.errors.toStdString();

    // The silent master alone makes no list; a server given by name (the one name tests may
    // resolve), or a favourite from the preferences, is asked too, so there is one.
    TempDir withFavourite;
    testing::WriteFile(withFavourite / "fenmarch/fenmarch-servers.ini",
                       "[General]\nfavourites=" + farm.servers[1].toString().toStdString() + "\n");
    // "localhost" with the first server's port checks that a server given by name is resolved.
    const QString byName = "localhost:" + QString::number(farm.servers[0].port);
    struct Case {
        QStringList arguments;
        const TempDir& config;
        std::optional<Endpoint> listed;
    };
    // --no-favourites drops the favourite, so with the silent master alone there is again no list
    // and the exit code is 1.
    const Case cases[] = {
        {{}, config, std::nullopt},
        {{"--server", byName}, config, farm.servers[0]},
        {{}, withFavourite, farm.servers[1]},
        {{"--no-favourites"}, withFavourite, std::nullopt},
    };
    for (const Case& c : cases) {
        const QStringList arguments =
            QStringList{"--list", "--master", silentMaster, "--timeout", "300"} + c.arguments;
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const BrowserRun run = RunBrowser(arguments, c.config);
        // Exit 0 when at least one server is listed, 1 when none is.
        EXPECT_EQ(run.exitCode, c.listed ? 0 : 1);
        ASSERT_EQ(run.lines.size(), c.listed ? 1 : 0);
        // The message for a silent master names the master and the timeout that was given.
        if (!c.listed)
            EXPECT_TRUE(run.errors.contains(silentMaster + ": no answer within 300 ms"))
                << run.errors.toStdString();
        else
            EXPECT_TRUE(run.lines[0].startsWith("{\"address\":\"" + c.listed->toString().toUtf8() +
                                                "\",\"status\":\"up\""))
                << run.lines[0].toStdString();
    }
}

// A value of the kind a usage line names, such as "MIN-MAX" or "<HOST:PORT>".
QString ExampleValue(const QString& kind)
{
    // "<HOST:PORT>" gives an address. "CODE" gives a continent code, a kind with a dash such as
    // "MIN-MAX" gives "1-1", and any other kind gives "1".
    if (kind.contains(u':'))
        return QStringLiteral("127.0.0.1:1");
    if (kind == QLatin1String("CODE"))
        return QStringLiteral("EU");
    return kind.contains(u'-') ? QStringLiteral("1-1") : QStringLiteral("1");
}

// Both programs: --help and --version print on standard output and end with 0 at once;
// an unknown option ends with 2 and one line that points to --help. Every option the usage
// names is one the program takes: all of them at once, with --help, end the same way.
TEST(CommandLines, HelpAndVersionEndAtOnceAndAnUnknownOptionPointsToHelp)
{
    TempDir config;
    // Each program is run by its built path, and its name is used in the messages it must print.
    const std::pair<const char*, QString> programs[] = {{FENMARCH_SERVERS, "fenmarch-servers"},
                                                        {FENMARCH_QW_FARM, "fenmarch-qw-farm"}};
    for (const auto& [program, name] : programs) {
        SCOPED_TRACE(name.toStdString());
        const BrowserRun help = RunBrowser({"--help"}, config, program);
        // Rejoining with the breaks the split removed makes usage equal to the whole of standard
        // output.
        const QString usage = QString::fromUtf8(help.lines.join('\n') + '\n');
        QStringList everyOption;
        const QRegularExpression option(R"(^  (--[a-z-]+)(?: <?([A-Z][A-Z:,.-]*)>?)?)",
                                        QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& match : option.globalMatch(usage)) {
            everyOption.append(match.captured(1));
            if (match.hasCaptured(2))
                everyOption.append(ExampleValue(match.captured(2)));
        }
        // At least nine items show that the pattern found the options in the usage.
        EXPECT_GE(everyOption.size(), 9) << usage.toStdString();

        struct Case {
            QStringList arguments;
            int exitCode;
            QString output; // what standard output starts with
            QString error;  // the line on standard error, empty for none
        };
        // All options at once must still print the whole usage and exit 0, because --help is among
        // the options the usage names. With an unknown option before --help, the unknown option
        // ends the run with 2 and nothing on standard output.
        const Case cases[] = {
            {{"--help"}, 0, "Usage: " + name + " [options]", ""},
            {everyOption, 0, usage, ""},
            {{"--version"}, 0, name + " " FENMARCH_VERSION "\n", ""},
            {{"--frobnicate", "--help"},
             2,
             "",
             name + ": unknown option \"--frobnicate\"; " + name + " --help lists the options\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments.join(' ').toStdString());
            const BrowserRun run = RunBrowser(c.arguments, config, program);
            EXPECT_EQ(run.exitCode, c.exitCode);
            const QString output =
                QString::fromUtf8(run.lines.join('\n') + (run.lines.isEmpty() ? "" : "\n"));
            EXPECT_EQ(output.left(c.output.size()), c.output);
            // For an empty expected start, left() matches any output, so emptiness is checked on
            // its own.
            EXPECT_EQ(output.isEmpty(), c.output.isEmpty());
            EXPECT_EQ(run.errors, c.error);
        }
    }
}

} // namespace
} // namespace fenmarch
