/*
 * Parses and prints "host[:port]" endpoints. ParseEndpoint splits at the first colon, checks the
 * host's characters and length, lowercases the host and reads the port through ParsePort. toString
 * and EndpointTexts write the same form back.
 */
#include "servers/endpoint.h"

#include <algorithm>

namespace fenmarch {

namespace {

constexpr qsizetype kMaxHostLength = 253; // the longest name DNS can carry

bool IsHostCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'-' || c == u'_';
}

std::optional<quint16> ParsePort(QStringView text)
{
    // Texts longer than five characters are refused before any arithmetic, so the int cannot
    // overflow. The largest value that gets through is "99999", which the range check then
    // refuses.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        port = port * 10 + (c.unicode() - u'0');
    }
    // Leading zeros are accepted ("00080" gives 80), but 0 itself is refused.
    if (port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

QString Endpoint::toString() const
{
    return host + u':' + QString::number(port);
}

std::optional<Endpoint> ParseEndpoint(QStringView text, quint16 defaultPort)
{
    // Only the first colon splits, so in "a:1:2" the port text "1:2" fails the digit check.
    const qsizetype colon = text.indexOf(u':');
    // Without a colon, the whole text is the host.
    const QStringView host = colon < 0 ? text : text.left(colon);
    if (host.isEmpty() || host.size() > kMaxHostLength ||
        !std::all_of(host.begin(), host.end(), IsHostCharacter))
        return std::nullopt;

    Endpoint endpoint;
    // Host names are not case-sensitive: one spelling keeps favourites free of repeats.
    endpoint.host = host.toString().toLower();
    endpoint.port = defaultPort;
    if (colon >= 0) {
        const std::optional<quint16> port = ParsePort(text.mid(colon + 1));
        if (!port)
            return std::nullopt;
        endpoint.port = *port;
    }
    return endpoint;
}

QStringList EndpointTexts(const QList<Endpoint>& endpoints)
{
    QStringList texts;
    for (const Endpoint& endpoint : endpoints)
        texts.append(endpoint.toString());
    return texts;
}

} // namespace fenmarch
