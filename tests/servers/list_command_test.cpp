#include "farm_process.h"
#include "support/temp_dir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::FarmProcess;
using testing::TempDir;

struct BrowserRun {
    int exitCode = -1;
    QList<QByteArray> lines; // standard output
    QString errors;
};

// Runs fenmarch-servers with its preferences in `config`, with no display at all.
BrowserRun RunBrowser(const QStringList& arguments, const TempDir& config)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path().string()));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FENMARCH_SERVERS), arguments);
    process.waitForFinished(30000);
    BrowserRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = process.readAllStandardOutput().split('\n');
    EXPECT_TRUE(run.lines.takeLast().isEmpty()); // every line ends with a line break
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ListCommand, PrintsAnsweredServersThenTimedOutOnesAsJsonLines)
{
    FarmProcess farm({"--servers", "10", "--seed", "5", "--silent-percent", "20"});
    ASSERT_TRUE(farm.ready());
    TempDir config;
    const BrowserRun run =
        RunBrowser({"--list", "--master", farm.masters[0].toString(), "--timeout", "400"}, config);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, ""); // not a terminal: no progress
    ASSERT_EQ(run.lines.size(), 10);

    const QRegularExpression up(
        R"(^\{"address":"127\.0\.0\.1:\d+","status":"up","ping":\d+,"name":"[^"]*","map":"[^"]+",)"
        R"("players":\d+,"maxPlayers":\d+,"spectators":\d+,"gameDir":"[^"]+","info":\{"hostname":)"
        R"(.*\},"playerList":\[(\{"name":"[^"]*","frags":-?\d+,"time":\d+,"ping":\d+,"team":"[^"]*"\},?)*\]\}$)");
    const QRegularExpression timeout(R"(^\{"address":"127\.0\.0\.1:\d+","status":"timeout"\}$)");
    for (int i = 0; i < 10; ++i) {
        const QString line = QString::fromUtf8(run.lines[i]);
        EXPECT_TRUE((i < 8 ? up : timeout).match(line).hasMatch()) << line.toStdString();
        QJsonParseError error;
        QJsonDocument::fromJson(run.lines[i], &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }
}

TEST(ListCommand, ExitStatusSaysWhetherThereIsAList)
{
    FarmProcess farm({"--servers", "2", "--masters", "1", "--silent-masters", "1"});
    ASSERT_TRUE(farm.ready());
    TempDir config;
    const QString silentMaster = farm.masters[0].toString();

    const BrowserRun malformed = RunBrowser({"--list", "--master", "no:port:here"}, config);
    EXPECT_EQ(malformed.exitCode, 2);
    EXPECT_TRUE(malformed.lines.isEmpty());
    EXPECT_EQ(malformed.errors.count('\n'), 1) << malformed.errors.toStdString();

    const BrowserRun noMaster =
        RunBrowser({"--list", "--master", silentMaster, "--timeout", "200"}, config);
    EXPECT_EQ(noMaster.exitCode, 1);
    EXPECT_TRUE(noMaster.lines.isEmpty());
    EXPECT_TRUE(noMaster.errors.contains(silentMaster + ": no answer within 200 ms"))
        << noMaster.errors.toStdString();

    // A server given by name (the one name tests may resolve) makes a list.
    const BrowserRun byName =
        RunBrowser({"--list", "--master", silentMaster, "--timeout", "300", "--server",
                    "localhost:" + QString::number(farm.servers[0].port)},
                   config);
    EXPECT_EQ(byName.exitCode, 0);
    ASSERT_EQ(byName.lines.size(), 1);
    EXPECT_TRUE(byName.lines[0].startsWith("{\"address\":\"" + farm.servers[0].toString().toUtf8() +
                                           "\",\"status\":\"up\""));

    // A favourite from the preferences is asked too, so there is a list.
    TempDir withFavourite;
    testing::WriteFile(withFavourite / "fenmarch/fenmarch-servers.ini",
                       "[General]\nfavourites=" + farm.servers[1].toString().toStdString() + "\n");
    const BrowserRun favourite =
        RunBrowser({"--list", "--master", silentMaster, "--timeout", "300"}, withFavourite);
    EXPECT_EQ(favourite.exitCode, 0);
    ASSERT_EQ(favourite.lines.size(), 1);
    EXPECT_TRUE(favourite.lines[0].contains(farm.servers[1].toString().toUtf8()));
    const BrowserRun noFavourites = RunBrowser(
        {"--list", "--master", silentMaster, "--timeout", "200", "--no-favourites"}, withFavourite);
    EXPECT_EQ(noFavourites.exitCode, 1);
}

} // namespace
} // namespace fenmarch
