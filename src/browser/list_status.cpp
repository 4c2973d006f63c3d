/*
 * Builds the status bar's texts for a list and for Friends. Each string goes through the
 * "ListStatus" translation context and each number through a fixed English locale.
 */
#include "browser/list_status.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace fenmarch {
namespace {

QString Number(int count)
{
    // The English locale groups digits the same way on any system: 2546 gives "2,546".
    return QLocale(QLocale::English).toString(count);
}

QString Translated(const char* text)
{
    return QCoreApplication::translate("ListStatus", text);
}

} // namespace

QString ListCountsText(const ServerTableModel::Counts& counts, int shown, bool proxiesShown)
{
    // Answered and silent are always shown, even at zero.
    QStringList parts{Translated("%1 answered").arg(Number(counts.answered)),
                      Translated("%1 silent").arg(Number(counts.silent))};
    if (counts.waiting > 0)
        parts.append(Translated("%1 waiting").arg(Number(counts.waiting)));
    if (proxiesShown)
        parts.append(Translated(counts.proxies == 1 ? "%1 proxy" : "%1 proxies")
                         .arg(Number(counts.proxies)));
    // Relays need proxies shown and at least one relay.
    if (proxiesShown && counts.relays > 0)
        parts.append(
            Translated(counts.relays == 1 ? "%1 relay" : "%1 relays").arg(Number(counts.relays)));
    parts.append(
        Translated(counts.players == 1 ? "%1 player" : "%1 players").arg(Number(counts.players)));
    // Answered 291, silent 9, players 2546 and 300 shown give "291 answered, 9 silent, 2,546
    // players; 300 shown".
    return Translated("%1; %2 shown").arg(parts.join(QStringLiteral(", ")), Number(shown));
}

QString FriendsListText(bool anyFriends, const QString& origin, int servers, int shown)
{
    // No friends is reported before no refresh, since with no friends no list can matter.
    if (!anyFriends)
        return Translated("No friends yet: add their names in File / Preferences (Ctrl+,).");
    if (origin.isEmpty())
        return Translated("No list refreshed yet: F5 refreshes Servers.");
    QString text = Translated(servers == 1 ? "%1 server where friends play or watch, from %2"
                                           : "%1 servers where friends play or watch, from %2")
                       .arg(Number(servers), origin);
    // With 5 servers and 2 passing the filter, " (2 shown)" is added.
    if (shown != servers)
        text += Translated(" (%1 shown)").arg(Number(shown));
    return text;
}

} // namespace fenmarch
