#pragma once

#include "servers/endpoint.h"
#include "servers/qtv_target.h"

#include <QStringView>

#include <optional>

namespace fenmarch {

// Whether a link asks to join as a player or a spectator, or leaves it to the preferences.
enum class LinkRole { Preference, Player, Spectator };

struct QwLink {
    Endpoint server;
    LinkRole role = LinkRole::Preference;
    friend bool operator==(const QwLink&, const QwLink&) = default;
};

// Reads a server link as web server lists write it: "qw://host[:port]", the scheme in any
// letter case, port 27500 when none is given, followed by nothing or "/" (the preference),
// "/join" (a player), "/observe" or "/spectate" (a spectator), the path in any letter case.
// The host holds only letters, digits, '.', '-' and '_'; the port is 1 to 65535. Anything
// else, a QTV link such as "qw://2@qtv.example.org:28000/qtvplay" among them, gives nullopt.
std::optional<QwLink> ParseQwLink(QStringView link);

// Reads a QTV link as web lists write it: "qw://<streamid>@host[:port]/qtvplay" watches that
// stream, "qw://file:<name>.mvd@host[:port]/qtvplay" plays a demo recorded on that relay; the
// scheme and path in any letter case, port 28000 when none is given, the rest as QtvTarget
// reads it. Anything else, server links among them, gives nullopt.
std::optional<QtvTarget> ParseQwWatchLink(QStringView link);

} // namespace fenmarch
