#pragma once

#include "servers/server_country.h"
#include "servers/server_replies.h"

#include <initializer_list>

namespace fenmarch {

class ServerTableModel;

// The country of `proxy` as the first of `tables` that has a row for it gives it (null tables
// are skipped); unknown when none has. A list of Favourites holds no proxies of its own, so
// the window asks the masters' table after the list shown.
ServerCountry ProxyCountryIn(std::initializer_list<const ServerTableModel*> tables,
                             ServerAddress proxy);

} // namespace fenmarch
