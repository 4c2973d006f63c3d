/*
 * Tests QtvSourceList in two ways. ParseQtvSourceList turns a relay's text answer into a status, a
 * message and a list of sources, and WithSourceFields adds that result to a relay's JSON line.
 * QtvSourceLists then asks many relays at once, each started by FarmProcess with one behaviour. It
 * waits for one listed signal per relay and checks each status. A final check shows that a repeat
 * ask is answered from the kept result after the relays have stopped.
 */
#include "farm_process.h"
#include "servers/qtv_source_list.h"
#include "servers/server_json.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using Status = QtvSourceList::Status;
using testing::FarmProcess;

const Endpoint kRelay{"192.0.2.9", 28000};

// Joins source ids in list order with commas, so a list compares as one string; no sources gives
// "".
QString Ids(const QtvSourceList& list)
{
    QStringList ids;
    for (const QtvSource& source : list.sources)
        ids.append(QString::number(source.id));
    return ids.join(',');
}

TEST(ParseQtvSourceList, ReadsSourcesErrorsAndAnswersCutShort)
{
    // Builds 70 ASOURCE lines. kept collects only the ids the parser keeps (up to
    // kMaxQtvSourcesKept) for the "more than are kept" case.
    QByteArray many = "QTVSV 1\n";
    QStringList kept;
    for (int id = 1; id <= 70; ++id) {
        many += "ASOURCE: " + QByteArray::number(id) + ": tcp:h:1: s\n";
        if (id <= kMaxQtvSourcesKept)
            kept.append(QString::number(id));
    }
    // Holds zero bytes, so its length comes from the array, not from strlen.
    static constexpr char kJunk[] =
        "QTVSV 1\nASOURCE: x: u: t\nASOURCE: 1\nASOURCE: 1234567890: u: t\n"
        "ASOURCE: file:a.mvd: u: t\nASOURCE: 7: u\0: \x01\xE8i\n\x00\xFF\n"
        "QTV_EZQUAKE_EXT: 15\n\n";
    struct Case {
        const char* what;
        QByteArray text;
        Status status;
        QString ids;
        QString message = {};
    };
    // Later checks reuse cases[0], cases[6] and cases[11] by index, so adding or reordering cases
    // changes what they test. The cases show three rules. A blank line ends a list; without it the
    // status is CutShort and only whole lines count. An ERROR naming a password drops sources
    // already read. PERROR text becomes the message.
    const Case cases[] = {
        {"listed",
         "QTVSV 1.3\nASOURCE: 1:  tcp:10.0.0.1:27500: Final: reed vs heron\n"
         "ASOURCE:   012:     tcp:h:1:    Practice  \n\n",
         Status::Listed, "1,12"},
        {"line breaks with CR", "QTVSV 1\r\nASOURCE: 2: u: t\r\n\r\n", Status::Listed, "2"},
        {"none", "QTVSV 1.3\nPERROR: No sources currently available\n\n", Status::Listed, "",
         "No sources currently available"},
        {"password", "QTVSV 1.3\nPERROR: authentication failure\n\n", Status::PasswordNeeded, "",
         "authentication failure"},
        {"password as an error", "QTVSV 1\nASOURCE: 1: u: t\nERROR: wrong Password\n",
         Status::PasswordNeeded, "", "wrong Password"},
        {"challenge", "QTVSV 1\nAUTH: SHA3_512\nCHALLENGE: x\n\n", Status::PasswordNeeded, ""},
        {"refused", "QTVSV 1\nPERROR: invalid request\n\n", Status::Refused, "", "invalid request"},
        {"cut in a line", "QTVSV 1\nASOURCE: 1: u: t\nASOURCE: 2: u", Status::CutShort, "1"},
        {"cut in the header", "QTVSV", Status::CutShort, ""},
        {"nothing", "", Status::CutShort, ""},
        {"not a relay", "HTTP/1.0 400 Bad Request\n\n", Status::Failed, ""},
        // Ids that are not 1 to 9 digits, missing fields, demos, zero bytes, unknown headers.
        {"junk", QByteArray(kJunk, sizeof kJunk - 1), Status::Listed, "7"},
        {"more than are kept", many + "\n", Status::Listed, kept.join(',')},
    };
    for (const Case& c : cases) {
        // Each case is parsed against kRelay, which only affects the sources' address field.
        const QtvSourceList list = ParseQtvSourceList(c.text, kRelay);
        EXPECT_EQ(list.status, c.status) << c.what;
        EXPECT_EQ(Ids(list), c.ids) << c.what;
        EXPECT_EQ(list.message, c.message) << c.what;
    }

    // Reparses cases[0] to check every field. Only the leading fields split on ": ", so the title
    // keeps its own colons. Surrounding spaces are trimmed, and the id "012" becomes 12.
    const QtvSourceList listed = ParseQtvSourceList(cases[0].text, kRelay);
    ASSERT_EQ(listed.sources.size(), 2);
    EXPECT_EQ(listed.sources[0], (QtvSource{1, "tcp:10.0.0.1:27500", "Final: reed vs heron",
                                            "Final: reed vs heron", "1@192.0.2.9:28000"}));
    // A padded id is watched by its number.
    EXPECT_EQ(std::tie(listed.sources[1].title, listed.sources[1].address),
              std::tuple("Practice", "12@192.0.2.9:28000"));
    // cases[11] keeps one source, id 7. Its rawTitle holds the received bytes, while title is the
    // readable form "_hi".
    const QtvSourceList junk = ParseQtvSourceList(cases[11].text, kRelay);
    ASSERT_EQ(junk.sources.size(), 1);
    EXPECT_EQ(std::tie(junk.sources[0].title, junk.sources[0].rawTitle),
              std::tuple("_hi", "\x01\xE8i"));
    // sourceCount counts all 70 ASOURCE lines even though sources holds at most
    // kMaxQtvSourcesKept.
    const QtvSourceList full = ParseQtvSourceList(many + "\n", kRelay);
    EXPECT_EQ(full.sourceCount, 70);

    // The relay's line in --list --qtv-sources.
    const QJsonObject line =
        QJsonDocument::fromJson(WithSourceFields(R"({"address":"192.0.2.9:28000"})", listed))
            .object();
    EXPECT_EQ(line.value("sources").toArray().at(1).toObject(),
              (QJsonObject{{"id", 12},
                           {"title", "Practice"},
                           {"upstream", "tcp:h:1"},
                           {"address", "12@192.0.2.9:28000"}}));
    EXPECT_EQ(line.value("sourcesStatus"), "listed");
    // An empty message is written as JSON null. A missing key would read as undefined, and
    // isNull() would fail.
    EXPECT_TRUE(line.value("sourcesMessage").isNull());
    const QJsonObject refused =
        QJsonDocument::fromJson(
            WithSourceFields(R"({"address":"x"})", ParseQtvSourceList(cases[6].text, kRelay)))
            .object();
    // A refused relay still gets an empty sources array, plus its status and message.
    EXPECT_EQ(refused.value("sources").toArray().size(), 0);
    EXPECT_EQ(refused.value("sourcesStatus"), "refused");
    EXPECT_EQ(refused.value("sourcesMessage"), "invalid request");
}

// The QCoreApplication, with its argc and argv, is static so it is built once per process and
// outlives every test. Qt keeps references to argc and argv, so they must stay valid as long as
// the application does.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "qtv_source_list_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Asks every relay at once and waits for all the answers.
QHash<QString, QtvSourceList> AskAll(QtvSourceLists& lists, const QList<Endpoint>& relays)
{
    // One answer is expected for each relay. The duplicate check fails the test if a relay is
    // reported twice.
    QHash<QString, QtvSourceList> answers;
    QEventLoop loop;
    const QMetaObject::Connection connection = QObject::connect(
        &lists, &QtvSourceLists::listed, [&](const Endpoint& relay, const QtvSourceList& list) {
            EXPECT_FALSE(answers.contains(relay.toString())) << relay.toString().toStdString();
            answers.insert(relay.toString(), list);
            if (answers.size() == relays.size())
                loop.quit();
        });
    for (const Endpoint& relay : relays)
        lists.ask(relay);
    // Bounds the wait at 20 s in case some relay never gets a listed signal.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // The lambda captures this function's locals by reference, so it must not stay connected after
    // the return.
    QObject::disconnect(connection);
    return answers;
}

// Every kind of stand-in relay at once, within a deadline shorter than the slow one's delay:
// each answer is read as far as it goes, cut at the deadline or at 64 KiB.
TEST(QtvSourceLists, AsksEveryRelayAtOnceAndCutsOffTheHostileOnes)
{
    EnsureApplication();
    // With no game servers and --qtv, the farm starts seven relays, one per behaviour in expected.
    FarmProcess farm({"--servers", "0", "--qtv"});
    ASSERT_TRUE(farm.ready());
    ASSERT_EQ(farm.relays.size(), 7);
    struct Expected {
        Status status;
        QString ids;
        QString message;
    };
    // Keyed by the behaviour name that FarmServer carries, so the order of farm.relays does not
    // matter here.
    const QHash<QString, Expected> expected = {
        {"listed", {Status::Listed, "1,12,3", ""}},
        {"none", {Status::Listed, "", "No sources currently available"}},
        {"password", {Status::PasswordNeeded, "", "authentication failure"}},
        {"slow", {Status::CutShort, "", "no whole answer within 0.8 s"}},
        {"trickle", {Status::CutShort, "1,2,3,4,5,6,7,8,9", "no whole answer within 0.8 s"}},
        {"closes",
         {Status::CutShort, "1", "the relay closed the connection before its list ended"}},
        {"junk", {Status::CutShort, "4,5", "the answer passed 64 KiB"}},
    };
    // A port where nothing listens for TCP: the master's.
    const Endpoint closed = farm.masters[0];
    // Listed first so that a connection refusal is part of the same round.
    QList<Endpoint> relays{closed};
    for (const testing::FarmServer& relay : farm.relays)
        relays.append(relay.endpoint);

    // The 800 ms deadline is the "0.8 s" in the expected messages; the slow relay and the trickle
    // both run past it.
    QtvSourceLists lists(800, 30000);
    const QHash<QString, QtvSourceList> answers = AskAll(lists, relays);
    ASSERT_EQ(answers.size(), relays.size());
    // The closed port gives Failed with some error text, whose wording is left to the socket
    // layer.
    EXPECT_EQ(answers[closed.toString()].status, Status::Failed);
    EXPECT_FALSE(answers[closed.toString()].message.isEmpty());
    for (const testing::FarmServer& relay : farm.relays) {
        const QtvSourceList& list = answers[relay.endpoint.toString()];
        const Expected& want = expected[relay.behaviour];
        SCOPED_TRACE(relay.behaviour.toStdString());
        EXPECT_EQ(list.status, want.status);
        // A trickle gives a source every 200 ms: within the deadline, some but not all.
        if (relay.behaviour == "trickle")
            EXPECT_TRUE(!list.sources.isEmpty() && want.ids.startsWith(Ids(list)))
                << Ids(list).toStdString();
        else
            EXPECT_EQ(Ids(list), want.ids);
        EXPECT_EQ(list.message, want.message);
    }
    // farm.relays[0] is the "listed" relay. Its ids stay in the relay's order (1, 12, 3), not
    // sorted.
    const QtvSourceList& listed = answers[farm.relays[0].endpoint.toString()];
    ASSERT_EQ(listed.sources.size(), 3);
    EXPECT_EQ(listed.sources[1],
              (QtvSource{12, "tcp:127.0.0.1:27501", "Saltmarsh Practice", "Saltmarsh Practice",
                         "12@" + farm.relays[0].endpoint.toString()}));

    // Asked again within the reuse time, a relay answers from what was kept, even when it
    // has gone.
    farm.stop();
    // The farm has stopped, so only the kept answer can give these ids.
    const QHash<QString, QtvSourceList> again = AskAll(lists, {farm.relays[0].endpoint});
    EXPECT_EQ(Ids(again.value(farm.relays[0].endpoint.toString())), "1,12,3");
}

} // namespace
} // namespace fenmarch
