#pragma once

#include <QHostAddress>
#include <QString>

#include <functional>

class QObject;

namespace fenmarch {

// Turns a host name into an IPv4 address without blocking. The real one asks the system's
// resolver; tests hand in a fake, so that no test ever sends a name query off the machine.
class HostResolver {
public:
    // `address` is null on failure, with `error` saying why.
    using Callback = std::function<void(const QHostAddress& address, const QString& error)>;

    virtual ~HostResolver() = default;
    // Calls `done` later, on the thread of `context`, unless `context` is gone by then.
    virtual void lookup(const QString& host, QObject* context, Callback done) = 0;
};

class SystemHostResolver final : public HostResolver {
public:
    void lookup(const QString& host, QObject* context, Callback done) override;
};

} // namespace fenmarch
