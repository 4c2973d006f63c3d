/*
 * Asks QHostInfo for the host without blocking and reports the first IPv4 address among the
 * results, or a null address with the reason.
 */
#include "servers/host_resolver.h"

#include <QHostInfo>

namespace fenmarch {

void SystemHostResolver::lookup(const QString& host, QObject* context, Callback done)
{
    QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) {
        if (info.error() != QHostInfo::NoError) {
            done(QHostAddress(), info.errorString());
            return;
        }
        for (const QHostAddress& address : info.addresses()) {
            // IPv6 addresses are skipped, so a host that has only IPv6 addresses ends in the "no
            // IPv4 address" error.
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                done(address, QString());
                return;
            }
        }
        done(QHostAddress(), QStringLiteral("no IPv4 address"));
    });
}

} // namespace fenmarch
