#include "farm_process.h"

#include <QRegularExpression>

namespace fenmarch::testing {

FarmProcess::FarmProcess(const QStringList& options)
{
    m_process.start(QStringLiteral(FENMARCH_QW_FARM), options + QStringList{"--lifetime", "120"});
    if (!m_process.waitForStarted(10000))
        return;
    while (!m_ready && m_process.waitForReadyRead(20000)) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
            if (line == QLatin1String("ready")) {
                m_ready = true;
                break;
            }
            const QString address = line.section(u' ', 1);
            const auto endpoint = ParseEndpoint(address, 1);
            if (endpoint)
                (line.startsWith(u"master ") ? masters : servers).append(*endpoint);
        }
    }
    // The summary goes to standard error before "ready"; the pipes are read in any order.
    QString errors;
    for (int i = 0; i < 40 && !errors.contains(u"spectators"); ++i) {
        m_process.waitForReadyRead(50);
        errors += QString::fromLatin1(m_process.readAllStandardError());
    }
    const QRegularExpressionMatch summary =
        QRegularExpression(QStringLiteral("(\\d+) players and (\\d+) spectators")).match(errors);
    if (summary.hasMatch()) {
        players = summary.captured(1).toInt();
        spectators = summary.captured(2).toInt();
    }
}

FarmProcess::~FarmProcess()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

} // namespace fenmarch::testing
