#pragma once

#include "servers/endpoint.h"

#include <QStringView>

#include <optional>

namespace fenmarch {

// Reads a server link as web server lists write it: "qw://host[:port][/anything]", the scheme
// in any letter case, port 27500 when none is given. The host holds only letters, digits,
// '.', '-' and '_'; the port is 1 to 65535. Anything else gives nullopt.
std::optional<Endpoint> ParseQwLink(QStringView link);

} // namespace fenmarch
