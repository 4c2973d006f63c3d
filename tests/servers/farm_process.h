#pragma once

#include "servers/endpoint.h"

#include <QList>
#include <QProcess>
#include <QStringList>

namespace fenmarch::testing {

// A running fenmarch-qw-farm with the given options, ended when the object goes away.
class FarmProcess {
public:
    explicit FarmProcess(const QStringList& options);
    ~FarmProcess();

    bool ready() const { return m_ready; }
    QList<Endpoint> masters;
    QList<Endpoint> servers;
    int players = -1; // on the answering servers, from the farm's summary
    int spectators = -1;

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace fenmarch::testing
