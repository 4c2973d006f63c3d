#pragma once

#include "browser/join_flow.h"
#include "browser/main_window.h"
#include "browser/server_source.h"
#include "dialog_fakes.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "servers/browser_settings.h"
#include "servers/join.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace fenmarch::testing {

// The real browser window on the given masters, with empty preferences of its own in a
// temporary directory; a Join writes nothing the player has and starts no launcher.
class WindowOnFarm {
public:
    explicit WindowOnFarm(const QList<Endpoint>& masters, std::optional<int> timeoutMs = {})
        : options([&] {
              BrowserOptions chosen;
              chosen.masters = masters;
              chosen.timeoutMs = timeoutMs;
              return chosen;
          }())
    {
    }

    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("servers.ini")), QSettings::IniFormat};
    BrowserSettings settings{store};
    const BrowserOptions options;
    AtomicFileReplacer files;
    DetachedProgramRunner programs;
    const ServerJoiner joiner{files, programs, "/nonexistent/fenmarch"};
    RecordingMessages messages;
    FixedChooser chooser;
    JoinFlow flow{settings, {}, joiner, messages, chooser};
    MainWindow window{settings, options, flow, chooser};
};

// A 1 ms precise timer on this thread: the longest gap between its ticks is the longest the
// event loop was held up. `onGap` sees every gap (start and end, in ns since start()).
class StallProbe {
public:
    explicit StallProbe(std::function<void(qint64, qint64)> onGap = {}) : m_onGap(std::move(onGap))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            if (m_onGap)
                m_onGap(m_last, now);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }
    qint64 longestNs() const { return m_longest; }

private:
    std::function<void(qint64, qint64)> m_onGap;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs the event loop until `source`'s refresh ends or `timeoutMs` passes. A plain event loop:
// QTest::qWaitFor sleeps between its checks, which a StallProbe would count as stalls.
inline void WaitForRefresh(ServerSource* source, int timeoutMs)
{
    QEventLoop filled;
    QObject::connect(source, &ServerSource::changed, &filled, [&] {
        if (!source->isRunning())
            filled.quit();
    });
    QTimer::singleShot(timeoutMs, &filled, &QEventLoop::quit);
    filled.exec();
}

} // namespace fenmarch::testing
