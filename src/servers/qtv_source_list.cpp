/*
 * Parses a QTV relay's SOURCELIST answer and asks relays for it over TCP. QtvSourceLists::ask
 * ignores a relay already being asked, replays a kept answer younger than reuseMs, or has
 * Private::start open a connection with its own deadline. Bytes gathered by read() reach end(),
 * which takes the ask out of the table, parses the answer, stores the result in kept and emits
 * listed. abort() closes every open ask and, through the generation counter, cancels replays still
 * queued.
 */
#include "servers/qtv_source_list.h"

#include "servers/qtv_target.h"
#include "servers/quake_text.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace fenmarch {

namespace {

const QByteArray kSourceListRequest = QByteArrayLiteral("QTV\nVERSION: 1.3\nSOURCELIST\n\n");

QByteArrayView Trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// "<id>: <upstream>: <title>", the text after "ASOURCE:".
std::optional<QtvSource> ParseSource(QByteArrayView fields, const Endpoint& relay)
{
    const qsizetype idEnd = fields.indexOf(": ");
    const qsizetype upstreamEnd = idEnd < 0 ? -1 : fields.indexOf(": ", idEnd + 2);
    if (upstreamEnd < 0)
        return std::nullopt;
    const QString id = QString::fromLatin1(Trimmed(fields.first(idEnd)));
    const std::optional<QtvTarget> given = QtvTarget::make(id, relay);
    // Ids that QtvTarget refuses and demo sources are left out and not counted.
    if (!given || given->isDemo())
        return std::nullopt;
    QtvSource source;
    source.id = id.toInt();
    // "012" and "12" name one stream: it is watched by its number.
    source.address = QtvTarget::make(QString::number(source.id), relay)->toString();
    source.upstream = ReadableQuakeText(Trimmed(fields.sliced(idEnd + 2, upstreamEnd - idEnd - 2)));
    source.rawTitle = Trimmed(fields.sliced(upstreamEnd + 2)).toByteArray();
    source.title = ReadableQuakeText(source.rawTitle);
    return source;
}

bool Mentions(const QString& text, std::initializer_list<QLatin1StringView> words)
{
    return std::any_of(words.begin(), words.end(), [&text](QLatin1StringView word) {
        return text.contains(word, Qt::CaseInsensitive);
    });
}

} // namespace

QtvSourceList ParseQtvSourceList(QByteArrayView text, const Endpoint& relay)
{
    QtvSourceList list;
    bool ended = false;
    bool header = false;
    bool passwordAsked = false;
    std::optional<QString> error;
    for (qsizetype start = 0; !ended;) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            break; // not a whole line yet
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!header) {
            // The first line decides: without QTVSV the answer is not a relay's, and parsing stops
            // there.
            if (!line.startsWith("QTVSV")) {
                list.status = QtvSourceList::Status::Failed;
                return list;
            }
            header = true;
        } else if (line.isEmpty()) {
            // A blank line ends the answer; anything after it is never read.
            ended = true;
        } else if (line.startsWith("ASOURCE:")) {
            if (std::optional<QtvSource> source = ParseSource(line.sliced(8), relay)) {
                // Sources beyond kMaxQtvSourcesKept are counted but not stored, so sourceCount can
                // exceed sources.size().
                if (list.sources.size() < kMaxQtvSourcesKept)
                    list.sources.append(std::move(*source));
                ++list.sourceCount;
            }
        } else if (line.startsWith("PERROR:") || line.startsWith("ERROR:")) {
            error = ReadableQuakeText(Trimmed(line.sliced(line.indexOf(':') + 1)));
        } else if (line.startsWith("AUTH:")) {
            passwordAsked = true;
        }
    }
    using Status = QtvSourceList::Status;
    if (error) {
        list.message = *error;
        // An error reading "Password required" gives PasswordNeeded, "No sources" gives Listed
        // with whatever was read, and any other error gives Refused. An AUTH: line makes the
        // status PasswordNeeded whatever the error says.
        list.status = passwordAsked || Mentions(*error, {QLatin1StringView("password"),
                                                         QLatin1StringView("auth")})
                          ? Status::PasswordNeeded
                      : Mentions(*error, {QLatin1StringView("no sources")}) ? Status::Listed
                                                                            : Status::Refused;
    } else {
        list.status = passwordAsked ? Status::PasswordNeeded
                      : ended       ? Status::Listed
                                    : Status::CutShort;
    }
    // With these two statuses the result holds no sources and a count of 0, even if ASOURCE lines
    // came first.
    if (list.status == Status::PasswordNeeded || list.status == Status::Refused) {
        list.sources.clear();
        list.sourceCount = 0;
    }
    return list;
}

struct QtvSourceLists::Private {
    // One relay being asked.
    struct Ask {
        Endpoint relay;
        // The socket and timer live inside the Ask; the shared_ptr lets close() keep them alive
        // after the Ask has left asks.
        QTcpSocket socket;
        QTimer deadline;
        QByteArray received;
    };
    struct Kept {
        qint64 at = 0;
        QtvSourceList list;
    };

    QtvSourceLists* q = nullptr;
    int deadlineMs = kQtvSourceListDeadlineMs;
    int reuseMs = kQtvSourceListReuseMs;
    QElapsedTimer clock;
    QHash<QString, std::shared_ptr<Ask>> asks; // by relay
    QHash<QString, Kept> kept;                 // by relay
    quint64 generation = 0;                    // abort() drops the kept answers on their way

    void start(const Endpoint& relay)
    {
        auto ask = std::make_shared<Ask>();
        ask->relay = relay;
        asks.insert(relay.toString(), ask);
        Ask* raw = ask.get();
        QTcpSocket& socket = raw->socket;
        socket.setReadBufferSize(kMaxSourceListBytes);
        QObject::connect(&socket, &QTcpSocket::connected, q,
                         [raw] { raw->socket.write(kSourceListRequest); });
        QObject::connect(&socket, &QTcpSocket::readyRead, q, [this, raw] { read(*raw); });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, q,
                         [this, raw](QAbstractSocket::SocketError error) {
                             // A closed connection may follow a complete answer, so whatever is
                             // left is read first. When that read has already ended the ask, the
                             // end() call after it finds nothing and does nothing.
                             if (error != QAbstractSocket::RemoteHostClosedError) {
                                 end(*raw, raw->socket.errorString(), true);
                                 return;
                             }
                             read(*raw);
                             end(*raw, tr("the relay closed the connection before its list ended"));
                         });
        raw->deadline.setSingleShot(true);
        QObject::connect(&raw->deadline, &QTimer::timeout, q, [this, raw] {
            // Same order as on close: a whole answer that arrived just before the deadline still
            // counts.
            read(*raw);
            end(*raw, tr("no whole answer within %1 s").arg(deadlineMs / 1000.0));
        });
        raw->deadline.start(deadlineMs);
        socket.connectToHost(relay.host, relay.port);
    }

    // Reads what has come, up to the limit; ends the ask once the answer has ended.
    void read(Ask& ask)
    {
        // Reads in pieces no larger than the room left, so received never grows past
        // kMaxSourceListBytes.
        while (ask.socket.bytesAvailable() > 0 && ask.received.size() < kMaxSourceListBytes)
            ask.received += ask.socket.read(kMaxSourceListBytes - ask.received.size());
        // Either form of blank line ends the answer; "\r\n\r\n" contains "\n\r\n".
        if (ask.received.contains("\n\n") || ask.received.contains("\n\r\n"))
            end(ask, QString());
        else if (ask.received.size() >= kMaxSourceListBytes)
            end(ask, tr("the answer passed %1 KiB").arg(kMaxSourceListBytes / 1024));
    }

    // Ends the ask, once. `why` says why an answer that has not ended stopped; with
    // `unreachable`, nothing could be asked.
    void end(Ask& ask, const QString& why, bool unreachable = false)
    {
        // Taking the ask out of asks is what makes end() run once: a second call for the same
        // relay finds nothing.
        const std::shared_ptr<Ask> owned = asks.take(ask.relay.toString());
        if (!owned)
            return;
        close(owned);
        QtvSourceList list = ParseQtvSourceList(owned->received, owned->relay);
        if (list.status == QtvSourceList::Status::CutShort) {
            list.message = why;
            // Nothing received, together with a socket error other than a remote close, means the
            // relay was never reached, so the status becomes Failed rather than CutShort.
            if (unreachable && owned->received.isEmpty())
                list.status = QtvSourceList::Status::Failed;
        } else if (list.status == QtvSourceList::Status::Failed) {
            list.message = tr("the answer is not a QTV relay's");
        }
        kept.insert(owned->relay.toString(), {clock.elapsed(), list});
        emit q->listed(owned->relay, list);
    }

    // Closes the ask's connection. The socket may be in the middle of emitting a signal, so
    // it goes once the event loop is back.
    void close(const std::shared_ptr<Ask>& ask)
    {
        ask->deadline.stop();
        // After this, no signal from the socket reaches read() or end() for this ask.
        ask->socket.disconnect(q);
        ask->socket.abort();
        // The empty lambda holds a copy of the shared_ptr, so the Ask and its socket are destroyed
        // only after the zero timer has run, outside the socket's own signal.
        QTimer::singleShot(0, q, [ask] {});
    }
};

QtvSourceLists::QtvSourceLists(QObject* parent)
    : QtvSourceLists(kQtvSourceListDeadlineMs, kQtvSourceListReuseMs, parent)
{
}

QtvSourceLists::QtvSourceLists(int deadlineMs, int reuseMs, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->deadlineMs = deadlineMs;
    d->reuseMs = reuseMs;
    d->clock.start();
}

QtvSourceLists::~QtvSourceLists()
{
    for (const std::shared_ptr<Private::Ask>& ask : std::as_const(d->asks))
        ask->socket.disconnect(this);
}

void QtvSourceLists::ask(const Endpoint& relay)
{
    const QString key = relay.toString();
    // A relay already being asked is not asked again; its single listed signal answers every
    // caller.
    if (d->asks.contains(key))
        return;
    const auto kept = d->kept.constFind(key);
    // A kept answer is replayed while it is younger than reuseMs. An answer kept at 10,000 ms with
    // reuseMs 30,000 is reused up to 39,999 ms, and the relay is asked afresh from 40,000 ms.
    if (kept == d->kept.cend() || d->clock.elapsed() - kept->at >= d->reuseMs) {
        d->start(relay);
        return;
    }
    // Replayed from the event loop, so listed arrives after ask() returns, as a fresh answer does.
    // The list is copied into the lambda, and a generation changed by abort() in the meantime
    // suppresses the replay.
    QTimer::singleShot(0, this, [this, relay, list = kept->list, current = d->generation] {
        if (current == d->generation)
            emit listed(relay, list);
    });
}

void QtvSourceLists::abort()
{
    ++d->generation;
    // Emptied at once, so a later end() for these asks finds nothing. Kept answers stay, and no
    // listed signal is emitted for the dropped asks.
    for (const std::shared_ptr<Private::Ask>& ask : std::exchange(d->asks, {}))
        d->close(ask);
}

} // namespace fenmarch
