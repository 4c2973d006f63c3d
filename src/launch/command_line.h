#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenmarch {

// The launcher's own arguments (without the program name) as one command line for the game.
// Arguments are joined by single blanks. An argument that is empty or holds a blank, tab or
// double quote is written in double quotes, each inner quote as \" ; backslashes are doubled
// only where they stand right before a quote or the closing quote, so that
// SplitCommandLine gives back exactly the same arguments.
// When there are no arguments, or every argument is one or more blanks and nothing else, the
// result is "no command line parameters". An empty argument is a word of its own and is
// handed on as "".
std::string JoinArguments(const std::vector<std::string>& args);

// Divides a command line into arguments, the inverse of JoinArguments:
// - blanks and tabs outside double quotes separate arguments; runs of them make no
//   empty arguments, but "" makes an empty argument;
// - a double quote starts or ends a quoted stretch and is itself dropped;
// - backslashes are literal unless a run of them stands right before a double quote: then
//   each pair stands for one backslash, and an odd one left over makes that quote a
//   literal quote (so \" is a quote).
std::vector<std::string> SplitCommandLine(std::string_view line);

} // namespace fenmarch
