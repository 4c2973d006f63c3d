/*
 * Decides whether a server's counts leave room for a player or a spectator. Both answers are false
 * unless MakesSense holds, so a server that is down, a proxy, a relay or has nonsense counts is
 * neither free nor full.
 */
#include "servers/server_slots.h"

#include "servers/server_info.h"

namespace fenmarch {
namespace {

struct Room {
    int taken = 0;
    int limit = 0;
};

Room RoomFor(const ServerInfo& server, bool spectator)
{
    // The bot takes a spectator slot, since it is counted apart from the spectators.
    if (spectator)
        return {server.spectators + server.bots, server.maxSpectators};
    return {server.players, server.maxPlayers};
}

bool MakesSense(const ServerInfo& server, const Room& room)
{
    return server.status == ServerStatus::Up && !server.proxy && !server.relay && room.limit > 0 &&
           room.limit <= kMaxServerSlots && room.taken >= 0;
}

} // namespace

bool HasFreeSlot(const ServerInfo& server, bool spectator)
{
    const Room room = RoomFor(server, spectator);
    return MakesSense(server, room) && room.taken < room.limit;
}

bool IsFull(const ServerInfo& server, bool spectator)
{
    const Room room = RoomFor(server, spectator);
    return MakesSense(server, room) && room.taken >= room.limit;
}

} // namespace fenmarch
