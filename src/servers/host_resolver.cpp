#include "servers/host_resolver.h"

#include <QHostInfo>
#include <QStringList>

#include <algorithm>

namespace fenmarch {

void SystemHostResolver::lookup(const QString& host, QObject* context, Callback done)
{
    QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) {
        if (info.error() != QHostInfo::NoError) {
            done(QHostAddress(), info.errorString());
            return;
        }
        for (const QHostAddress& address : info.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                done(address, QString());
                return;
            }
        }
        done(QHostAddress(), QStringLiteral("no IPv4 address"));
    });
}

QHostAddress ParseIpv4Literal(const QString& host)
{
    // QHostAddress alone would also take "1.2" or "0x7f.1" the way inet_aton does.
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return QHostAddress();
    quint32 ip = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || part.isEmpty() || part.size() > 3 || value > 255 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
            return QHostAddress();
        ip = ip << 8 | value;
    }
    return QHostAddress(ip);
}

} // namespace fenmarch
