#pragma once

#include "browser/join_flow.h"
#include "browser/main_window.h"
#include "browser/server_source.h"
#include "dialog_fakes.h"
#include "servers/browser_settings.h"
#include "servers/join.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace fenmarch::testing {

// What the browser window is made of, over a temporary directory that holds its preferences
// (empty at first) and the game directory of the run (an empty id1, given as --game-dir
// gives it). A Join writes nothing and starts no launcher.
struct WindowParts {
    explicit WindowParts(const QList<Endpoint>& masters, std::optional<int> timeoutMs = {})
    {
        options.masters = masters;
        options.timeoutMs = timeoutMs;
        options.gameDir = dir.path();
        QDir(dir.path()).mkdir(QStringLiteral("id1"));
    }

    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("servers.ini")), QSettings::IniFormat};
    BrowserSettings settings{store};
    BrowserOptions options;
    NoFiles files;
    NoPrograms programs;
    ServerJoiner joiner{files, programs, "/opt/fenmarch"};
    RecordingMessages messages;
    FixedChooser chooser;
    JoinFlow flow{settings, dir.path(), joiner, messages, chooser};
};

// The real browser window on the given masters.
struct WindowOnFarm : WindowParts {
    using WindowParts::WindowParts;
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
