#pragma once

#include "servers/endpoint.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace fenmarch {

inline constexpr quint16 kDefaultQtvPort = 28000;
inline constexpr qsizetype kMaxStreamIdDigits = 9;
inline constexpr qsizetype kMaxDemoNameLength = 120; // the name before ".mvd"

// What the game's `qtvplay` command plays: a relay's stream, "<streamid>@<host>:<port>", or a
// demo recorded on the relay, "file:<name>.mvd@<host>:<port>". Only a checked target can be
// made, so its text is a safe console argument: the stream id is 1 to 9 digits; the demo's
// name is 1 to 120 letters, digits, '.', '_' and '-'; the host and port are as an Endpoint's.
class QtvTarget {
public:
    // A stream or demo ("3" or "file:final.mvd") on `relay`.
    static std::optional<QtvTarget> make(QStringView source, const Endpoint& relay);
    // "<source>@<host>[:port]". Without `defaultPort` the port must be given, as in a server's
    // status reply; a link leaves it out for kDefaultQtvPort.
    static std::optional<QtvTarget> parse(QStringView text,
                                          std::optional<quint16> defaultPort = std::nullopt);

    const QString& source() const { return m_source; } // "3" or "file:final.mvd"
    const Endpoint& relay() const { return m_relay; }
    bool isDemo() const;
    QString toString() const; // the argument of qtvplay

    friend bool operator==(const QtvTarget&, const QtvTarget&) = default;

private:
    QtvTarget(QString source, Endpoint relay);

    QString m_source;
    Endpoint m_relay;
};

} // namespace fenmarch
