/*
 * Matches player names and QTV viewer names against the friend list by case-folded comparison, and
 * describes the matches for display. on() walks a server's players and then its streams' viewers,
 * collecting FriendSightings; FriendsHereText and FriendActivity turn these into translated text.
 * FriendIcon paints its figure through a private icon engine instead of loading a file.
 */
#include "browser/friends.h"

#include "servers/server_info.h"

#include <QCoreApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace fenmarch {
namespace {

// A head and shoulders, blue with a white rim so that it shows on light, dark and selected
// rows alike; drawn at whatever size the view asks for.
class FriendIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The figure is laid out in a 16-by-16 space and scaled to the asked rect; a 32 by 24
        // rect, for example, scales by 2 across and 1.5 down.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        QPainterPath figure;
        figure.addEllipse(QRectF(5, 1.5, 6, 6));
        figure.moveTo(2, 15);
        // The shoulders are a curve from (2,15) pulled up toward y 9 and back down to (14,15),
        // closed along the bottom.
        figure.cubicTo(2, 9, 14, 9, 14, 15);
        figure.closeSubpath();
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(QColor(0x1f, 0x6f, 0xd0));
        painter->drawPath(figure);
        painter->restore();
    }
    // The engine holds no state, so a clone is just a new instance.
    QIconEngine* clone() const override { return new FriendIconEngine; }
};

} // namespace

FriendList::FriendList(const QStringList& names)
{
    // Names are folded once here, so each lookup folds only the name asked about.
    for (const QString& name : names)
        m_names.insert(name.toCaseFolded());
}

bool FriendList::isFriend(const PlayerInfo& client) const
{
    return !client.bot && isFriend(client.name);
}

bool FriendList::isFriend(const QString& name) const
{
    // An empty list answers false without folding the name.
    return !m_names.isEmpty() && m_names.contains(name.toCaseFolded());
}

QList<FriendSighting> FriendList::on(const ServerInfo& server) const
{
    QList<FriendSighting> found;
    if (server.proxy || server.relay)
        return found;
    for (const PlayerInfo& client : server.playerList) {
        if (isFriend(client))
            found.append({client.name, client.spectator});
    }
    // Viewers are kept apart by case-folded name, and the first spelling met is the one reported.
    QSet<QString> viewers; // a friend watching several streams is named once
    for (const QtvStream& stream : server.streams) {
        for (const QtvViewer& viewer : stream.viewerList) {
            if (isFriend(viewer.name) && !viewers.contains(viewer.name.toCaseFolded())) {
                viewers.insert(viewer.name.toCaseFolded());
                // A QTV viewer is recorded with both watching and onQtv set.
                found.append({viewer.name, true, true});
            }
        }
    }
    return found;
}

QString FriendsHereText(const QList<FriendSighting>& friends)
{
    QStringList names;
    for (const FriendSighting& sighting : friends)
        names.append(QStringLiteral("%1 (%2)").arg(sighting.name, FriendActivity(sighting)));
    return QCoreApplication::translate("Friends", "Friends here: %1")
        .arg(names.join(QStringLiteral(", ")));
}

QString FriendActivity(const FriendSighting& sighting)
{
    // onQtv is tested first, because QTV sightings also have watching set.
    const char* text = sighting.onQtv      ? "watching on QTV"
                       : sighting.watching ? "watching"
                                           : "playing";
    return QCoreApplication::translate("Friends", text);
}

QIcon FriendIcon()
{
    return QIcon(new FriendIconEngine);
}

} // namespace fenmarch
