#pragma once

#include "servers/endpoint.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace fenmarch {

inline constexpr int kQtvSourceListDeadlineMs = 3000;
inline constexpr int kQtvSourceListReuseMs = 30000; // a relay is asked at most this often
inline constexpr qsizetype kMaxSourceListBytes = 64 * 1024;
inline constexpr int kMaxQtvSourcesKept = 64;

// A stream a QTV relay offers.
struct QtvSource {
    int id = 0;
    QString upstream;    // where the relay reads it from, such as "tcp:192.0.2.7:27500"; readable
    QString title;       // readable
    QByteArray rawTitle; // as the relay sent it
    QString address;     // "<id>@<relay host:port>", a checked qtvplay target (QtvTarget)
    friend bool operator==(const QtvSource&, const QtvSource&) = default;
};

// A relay's answer to SOURCELIST.
struct QtvSourceList {
    enum class Status {
        Listed,         // the whole list, perhaps empty ("no sources currently available")
        PasswordNeeded, // the relay lists nothing without a password
        Refused,        // the relay answered with another error
        CutShort,       // the deadline, the size limit or the relay closing ended the answer
                        // early: the sources read so far
        Failed,         // no answer: the relay cannot be reached, or sent no QTV answer
    };
    Status status = Status::CutShort;
    QList<QtvSource> sources; // in the relay's order, at most kMaxQtvSourcesKept
    int sourceCount = 0;      // every source line read, kept or not
    QString message;          // readable: the relay's error, or why there is no whole answer
    friend bool operator==(const QtvSourceList&, const QtvSourceList&) = default;
};

// Reads what a relay at `relay` sent for `QTV\nVERSION: 1.3\nSOURCELIST\n\n`, perhaps cut off
// anywhere: a header line "QTVSV <version>", then lines "ASOURCE: <id>: <upstream>: <title>"
// whose fields may be padded with blanks (the title may hold ": " too), other header lines,
// and an empty line that ends the answer; "PERROR: <reason>" or "ERROR: <reason>" say why
// there is no list, "AUTH:" asks for a password. Lines end in LF or CR LF; a line without its
// line break is not read. A source whose id is not 1 to 9 digits is skipped. Status Failed
// when the first line is not the header, CutShort (with no message) when the answer has not
// ended; a relay's error that mentions no sources is Listed with its message, one that
// mentions a password or authentication is PasswordNeeded.
QtvSourceList ParseQtvSourceList(QByteArrayView text, const Endpoint& relay);

// Asks QTV relays for their streams, each over a TCP connection of its own and several at a
// time: sends SOURCELIST, reads at most kMaxSourceListBytes until the answer ends, the relay
// closes or the deadline passes, then closes. Never blocks its thread. A relay asked less than
// the reuse time ago, or being asked, is not asked again: its last answer comes again.
class QtvSourceLists : public QObject {
    Q_OBJECT
public:
    explicit QtvSourceLists(QObject* parent = nullptr);
    QtvSourceLists(int deadlineMs, int reuseMs, QObject* parent = nullptr);
    ~QtvSourceLists() override;

    // Asks `relay`, or takes its answer from less than the reuse time ago; listed() follows
    // from the event loop, once for all the asks made while the relay is being asked.
    void ask(const Endpoint& relay);
    // Ends every ask under way; nothing more comes for them. Answers already kept stay.
    void abort();

signals:
    void listed(const fenmarch::Endpoint& relay, const fenmarch::QtvSourceList& list);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fenmarch
