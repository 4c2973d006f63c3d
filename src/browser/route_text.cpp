/*
 * Turns proxy routes and pings into the short texts the window shows. The small helpers ProxyPath,
 * ProxyList, PingText and HopText are combined by RouteCellText, RouteSentence and
 * RouteChoiceText. A negative ping reads as unknown throughout.
 */
#include "browser/route_text.h"

#include <QStringList>

namespace fenmarch {

namespace {

QStringList Addresses(const QList<ServerAddress>& proxies)
{
    QStringList texts;
    for (const ServerAddress& proxy : proxies)
        texts.append(proxy.toString());
    return texts;
}

} // namespace

QString ProxyPath(const QList<ServerAddress>& proxies)
{
    return Addresses(proxies).join(QStringLiteral(" → "));
}

QString ProxyList(const QList<ServerAddress>& proxies)
{
    QStringList texts = Addresses(proxies);
    // The last address is taken off and joined with "and": [a, b, c] gives "a, b and c", [a] gives
    // "a", and an empty list gives an empty string.
    const QString last = texts.isEmpty() ? QString() : texts.takeLast();
    return texts.isEmpty() ? last
                           : texts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString ProxyCount(qsizetype count)
{
    // Only 1 is singular; 0 gives "0 proxies".
    return count == 1 ? QStringLiteral("1 proxy") : QStringLiteral("%1 proxies").arg(count);
}

QString HopText(const QString& address, const ServerCountry& country)
{
    // An empty code stands for an unknown country.
    return country.code.isEmpty() ? address : QStringLiteral("%1 (%2)").arg(address, country.code);
}

QString PingText(int ping)
{
    // Any negative ping, not just one value, reads as unknown.
    return ping < 0 ? QStringLiteral("unknown") : QStringLiteral("%1 ms").arg(ping);
}

QString RouteCellText(bool answered, bool proxy, const ServerRoute* route)
{
    // Proxy rows and servers with no known route get no text, even when they answered.
    if (!route || proxy)
        return {};
    if (route->viaProxies)
        return QStringLiteral("%1 via %2")
            .arg(route->best.totalPing)
            .arg(route->best.proxies.size());
    return answered ? QStringLiteral("direct") : QString();
}

QString RouteSentence(bool answered, bool proxy, const ServerRoute* route)
{
    // Only routed servers get the long form; every other case is the cell's own text.
    if (!route || proxy || !route->viaProxies)
        return RouteCellText(answered, proxy, route);
    QString text = PingText(route->best.totalPing) + QStringLiteral(" through ") +
                   ProxyList(route->best.proxies);
    // The direct part is added only when the direct ping is known, as in "38 ms through a and b;
    // 200 ms direct".
    if (route->directPing >= 0)
        text += QStringLiteral("; %1 direct").arg(PingText(route->directPing));
    return text;
}

QString RouteChoiceText(const ProxyRoute& route)
{
    const QString through = QStringLiteral(" through ") + ProxyPath(route.proxies);
    // A negative total gives "ping unknown, through a → b".
    return route.totalPing < 0 ? QStringLiteral("ping unknown,") + through
                               : PingText(route.totalPing) + through;
}

} // namespace fenmarch
