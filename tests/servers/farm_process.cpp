/*
 * Starts the test server farm program as a QProcess and reads the addresses it announces on
 * standard output until its "ready" line, sorting each into the public list for its kind. It then
 * gathers standard error until a first full line and takes player and spectator counts from a
 * summary in it. stop ends the process and hands back the rest of standard error. The destructor
 * calls stop, so no farm outlives its object.
 */
#include "farm_process.h"

#include <QRegularExpression>

#include <utility>

namespace fenmarch::testing {

FarmProcess::FarmProcess(const QStringList& options)
{
    m_process.start(QStringLiteral(FENMARCH_QW_FARM), options + QStringList{"--lifetime", "120"});
    // If the farm has not started within ten seconds, every list stays empty and m_ready stays
    // false.
    if (!m_process.waitForStarted(10000))
        return;
    // "master ADDRESS", "server ADDRESS BEHAVIOUR DELAY_MS", "proxy ADDRESS DELAY_MS",
    // "stream ADDRESS KIND", "relay ADDRESS KIND", "full ADDRESS", "ready".
    while (!m_ready && m_process.waitForReadyRead(20000)) {
        while (m_process.canReadLine()) {
            const QStringList words =
                QString::fromLatin1(m_process.readLine()).trimmed().split(u' ');
            if (words[0] == QLatin1String("ready")) {
                m_ready = true;
                break;
            }
            // Lines whose second word is not a valid endpoint are skipped, and a missing port
            // becomes 1.
            const auto endpoint = ParseEndpoint(words.value(1), 1);
            if (!endpoint)
                continue;
            if (words[0] == QLatin1String("master"))
                masters.append(*endpoint);
            else if (words[0] == QLatin1String("proxy"))
                proxies.append(*endpoint);
            else if (words[0] == QLatin1String("stream"))
                streamServers.append({*endpoint, words.value(2)});
            else if (words[0] == QLatin1String("relay"))
                relays.append({*endpoint, words.value(2)});
            else if (words[0] == QLatin1String("full"))
                fullServers.append(*endpoint);
            else if (words[0] == QLatin1String("server")) {
                servers.append(*endpoint);
                // Behaviour and delay come from the third and fourth words, and toInt gives 0 when
                // the delay is missing or not a number.
                serverDetails.append({*endpoint, words.value(2), words.value(3).toInt()});
            }
        }
    }
    // The summary goes to standard error before "ready"; the pipes are read in any order.
    for (int i = 0; i < 40 && !m_errors.contains(u'\n'); ++i) {
        m_process.waitForReadyRead(50);
        m_errors += QString::fromLatin1(m_process.readAllStandardError());
    }
    const QRegularExpressionMatch summary =
        QRegularExpression(QStringLiteral("(\\d+) players and (\\d+) spectators")).match(m_errors);
    if (summary.hasMatch()) {
        players = summary.captured(1).toInt();
        spectators = summary.captured(2).toInt();
    }
    // Drops everything up to and including the first line break, so stop returns only what came
    // after. With no line break, indexOf gives -1 and the remove call takes nothing.
    m_errors.remove(0, m_errors.indexOf(u'\n') + 1);
}

FarmProcess::~FarmProcess()
{
    stop();
}

QString FarmProcess::stop()
{
    // Asks the farm to end, gives it five seconds, then kills it and waits one more second.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
    m_errors += QString::fromLatin1(m_process.readAllStandardError());
    // Hands back the collected text and empties it, so a later call, such as the one from the
    // destructor, does not return it again.
    return std::exchange(m_errors, QString());
}

} // namespace fenmarch::testing
