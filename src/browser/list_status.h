#pragma once

#include "browser/server_table_model.h"

#include <QString>

namespace fenmarch {

// The status bar's account of a list, so that its numbers add up: "291 answered, 9 silent,
// 2,546 players; 300 shown". Servers still waiting are counted while there are any, proxies
// and QTV relays only while they are shown (`proxiesShown`; relays when there are any); numbers are
// grouped by thousands with commas.
QString ListCountsText(const ServerTableModel::Counts& counts, int shown, bool proxiesShown);

// The status bar's account of Friends: how many servers friends are on and which lists said
// so (`origin`, empty before any refresh), "(2 shown)" when the filter hides some of them.
QString FriendsListText(bool anyFriends, const QString& origin, int servers, int shown);

} // namespace fenmarch
