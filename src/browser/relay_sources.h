#pragma once

#include "servers/qtv_source_list.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace fenmarch {

struct ServerInfo;

// The streams of the QTV relays the player looks at, asked from each relay itself over TCP
// (SOURCELIST) at most every kQtvSourceListReuseMs, and kept by the relay's address.
class RelaySources final : public QObject {
    Q_OBJECT
public:
    explicit RelaySources(QObject* parent = nullptr);

    // Asks `relay` (a relay that answered) for its streams, unless it was asked less than the
    // reuse time ago; listed() follows when the answer differs from the one kept.
    void ask(const ServerInfo& relay);
    // The relay's last answer, or nullptr while none has come.
    const QtvSourceList* sourcesOf(const QString& address) const;

signals:
    // The sources of the relay at `address` ("a.b.c.d:port") are new.
    void listed(const QString& address);

private:
    QtvSourceLists m_asker;
    QHash<QString, QtvSourceList> m_known;
};

} // namespace fenmarch
