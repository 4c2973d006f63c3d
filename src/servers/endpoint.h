#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace fenmarch {

inline constexpr quint16 kDefaultMasterPort = 27000;
inline constexpr quint16 kDefaultServerPort = 27500;

// A host and a port as the player, a link or the preferences write them.
struct Endpoint {
    QString host; // a host name or a dotted IPv4 address
    quint16 port = 0;

    QString toString() const; // "host:port"
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// Reads "host[:port]". The host holds only letters, digits, '.', '-' and '_'; the port, when
// given, is a decimal number from 1 to 65535, and `defaultPort` when absent. Anything else
// (blanks, an empty host, a second colon, a sign) gives nullopt.
std::optional<Endpoint> ParseEndpoint(QStringView text, quint16 defaultPort);

// Each endpoint as "host:port".
QStringList EndpointTexts(const QList<Endpoint>& endpoints);

} // namespace fenmarch
