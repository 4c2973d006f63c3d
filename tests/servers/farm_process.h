#pragma once

#include "servers/endpoint.h"

#include <QList>
#include <QProcess>
#include <QStringList>

namespace fenmarch::testing {

// One stand-in server as the farm describes it.
struct FarmServer {
    Endpoint endpoint;
    QString behaviour; // answers, silent, damaged, retry or old; a stream's or relay's kind
    int delayMs = -1;
};

// A running fenmarch-qw-farm with the given options, ended when the object goes away.
class FarmProcess {
public:
    explicit FarmProcess(const QStringList& options);
    ~FarmProcess();

    bool ready() const { return m_ready; }
    // Ends the farm and returns what it wrote on standard error after its summary: the line
    // with the lateness of its replies.
    QString stop();

    QList<Endpoint> masters;
    QList<Endpoint> servers; // in the masters' order
    QList<FarmServer> serverDetails;
    QList<Endpoint> proxies;
    QList<FarmServer> streamServers; // with --qtv: servers with streams, and their kind
    QList<FarmServer> relays;        // with --qtv: QTV relays, and their kind
    QList<Endpoint> fullServers;     // with --leaving-player: the full server
    int players = -1;                // on the answering servers, from the farm's summary
    int spectators = -1;

private:
    QProcess m_process;
    bool m_ready = false;
    QString m_errors; // standard error after the summary
};

} // namespace fenmarch::testing
