#pragma once

namespace fenmarch {

struct ServerInfo;

// The most clients a QuakeWorld server has room for, players or spectators: counts above it
// are nonsense.
inline constexpr int kMaxServerSlots = 64;

// Whether a game server's answer has the room a join needs. A player needs fewer players than
// "maxclients"; a spectator fewer spectators, a "[ServeMe]" bot included, than
// "maxspectators". Neither holds while the counts make no sense (a limit of 0, below 0 or above
// kMaxServerSlots), so nonsense never lets a waiting join go ahead.
bool HasFreeSlot(const ServerInfo& server, bool spectator);

// Whether a game server that answered has no room for the join asked: the counts make sense
// and the slots are taken. A server whose counts make no sense is not called full: the join is
// left to the server to accept or refuse.
bool IsFull(const ServerInfo& server, bool spectator);

} // namespace fenmarch
