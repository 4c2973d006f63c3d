/*
 * Lists the streams of one server that can be watched, and formats them for menus.
 */
#include "browser/watch_choices.h"

#include "servers/qtv_source_list.h"
#include "servers/server_info.h"

#include <optional>

namespace fenmarch {

QList<WatchChoice> WatchChoices(const ServerInfo& server, const QtvSourceList* relaySources)
{
    QList<WatchChoice> choices;
    if (server.status != ServerStatus::Up || server.proxy)
        return choices;
    const std::optional<Endpoint> watched = ParseEndpoint(
        server.queriedAs.isEmpty() ? server.address : server.queriedAs, kDefaultServerPort);
    if (!watched)
        return choices;
    const auto add = [&](const QString& title, const QString& address) {
        // Streams whose address does not parse as a QtvTarget are dropped without notice.
        if (const std::optional<QtvTarget> target = QtvTarget::parse(address))
            choices.append({title, *target, *watched});
    };
    if (server.relay) {
        // A relay whose sources are not known yet offers nothing.
        for (const QtvSource& source : relaySources ? relaySources->sources : QList<QtvSource>())
            add(source.title, source.address);
    } else {
        for (const QtvStream& stream : server.streams)
            add(stream.title, stream.address);
    }
    return choices;
}

QString WatchChoiceText(const WatchChoice& choice)
{
    const QString target = choice.target.toString();
    return choice.title.isEmpty() ? target : QStringLiteral("%1 (%2)").arg(choice.title, target);
}

} // namespace fenmarch
