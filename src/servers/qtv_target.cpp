/*
 * Checks and builds the targets of qtvplay. make() accepts a source only when it is 1 to
 * kMaxStreamIdDigits digits, or "file:" then a name of allowed characters then ".mvd", and only
 * with a relay that parses again with a nonzero port. parse() splits text at its first '@', reads
 * the relay with an optional default port, and passes the source to make(). toString() joins
 * source and relay again.
 */
#include "servers/qtv_target.h"

#include <algorithm>

namespace fenmarch {
namespace {

constexpr QStringView kDemoPrefix = u"file:";
constexpr QStringView kDemoSuffix = u".mvd";

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsDemoNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'.' ||
           c == u'_' || c == u'-';
}

bool IsStreamId(QStringView text)
{
    return !text.isEmpty() && text.size() <= kMaxStreamIdDigits &&
           std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsDemo(QStringView text)
{
    // The prefix must match exactly, but the suffix may be in any case: "file:final.MVD" passes,
    // while "FILE:final.mvd" fails.
    if (!text.startsWith(kDemoPrefix) || !text.endsWith(kDemoSuffix, Qt::CaseInsensitive))
        return false;
    // The name lies between prefix and suffix, so "file:.mvd" leaves it empty and is refused.
    const QStringView name =
        text.sliced(kDemoPrefix.size(), text.size() - kDemoPrefix.size() - kDemoSuffix.size());
    return !name.isEmpty() && name.size() <= kMaxDemoNameLength &&
           std::all_of(name.begin(), name.end(), IsDemoNameCharacter);
}

} // namespace

QtvTarget::QtvTarget(QString source, Endpoint relay)
    : m_source(std::move(source)), m_relay(std::move(relay))
{
}

std::optional<QtvTarget> QtvTarget::make(QStringView source, const Endpoint& relay)
{
    // The relay goes through ParseEndpoint again: an Endpoint can be built by hand.
    const std::optional<Endpoint> checked = ParseEndpoint(relay.toString(), 0);
    // Default port 0 means a relay text without a port parses only to port 0, which is refused
    // here.
    if (!checked || checked->port == 0 || !(IsStreamId(source) || IsDemo(source)))
        return std::nullopt;
    return QtvTarget(source.toString(), *checked);
}

std::optional<QtvTarget> QtvTarget::parse(QStringView text, std::optional<quint16> defaultPort)
{
    // The text before the first '@' is the source; any later '@' stays in the relay text.
    const qsizetype at = text.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    // A port of 0 is never valid, so it marks one that had to be given.
    const std::optional<Endpoint> relay =
        ParseEndpoint(text.sliced(at + 1), defaultPort.value_or(0));
    if (!relay || relay->port == 0)
        return std::nullopt;
    return make(text.first(at), *relay);
}

bool QtvTarget::isDemo() const
{
    // make() admits only digit ids or "file:" demos, so the prefix alone tells them apart.
    return m_source.startsWith(kDemoPrefix);
}

QString QtvTarget::toString() const
{
    return m_source + u'@' + m_relay.toString();
}

} // namespace fenmarch
