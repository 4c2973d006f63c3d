#pragma once

namespace fenmarch {

struct BrowserOptions;

// Everything of fenmarch-servers but --list: with a qw:// link, joins that server without a
// window and returns 0 once the running game or the launcher has the server, 1 when the join failed
// and 2 for a malformed link; otherwise runs the window until it closes. Qt sees only the program
// name, never the arguments, which are already parsed.
int RunBrowser(const BrowserOptions& options, char* programName);

} // namespace fenmarch
