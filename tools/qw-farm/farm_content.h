#pragma once

#include <string>

namespace qwfarm {

enum class Behaviour { Answers, Silent, Damaged, AnswersOnRetry };

// What one stand-in server says: its status reply and the clients in it.
struct ServerContent {
    std::string reply; // the whole status datagram, header included
    int players = 0;
    int spectators = 0;
};

// The status reply of server `index`, drawn from `seed` alone, so that the same seed gives
// the same farm whatever the other options. Texts use the game's 8-bit character set.
// Spectators carry -9999 frags and a "\s\" name; with `letterSpectators`, half of them are
// marked "S" in the frags and ping fields instead, as some servers write them (and some
// browsers cannot read).
ServerContent MakeServerContent(unsigned seed, int index, bool letterSpectators);

// `reply` damaged in one of several ways chosen by `index`: cut short, a wrong header, zero
// bytes inside, oversized, garbled client lines, or nothing but the header.
std::string Damage(const std::string& reply, int index);

} // namespace qwfarm
