#pragma once

#include <functional>
#include <span>
#include <vector>

namespace fenmarch {

enum Notification {
    BN_CLICKED, // a button or check box was clicked
    EN_CHANGE,  // the player changed an edit box's text
};

// One row of a dialog's command table: a control's notification routed to a member handler.
template <class Dialog> struct CommandEntry {
    int id;
    Notification code;
    void (Dialog::*handler)();
};

struct CommandRoute {
    int id;
    Notification code;
    std::function<void()> handler;
};

template <class Dialog, std::size_t N>
std::vector<CommandRoute> BindCommands(std::span<const CommandEntry<Dialog>, N> table,
                                       Dialog& dialog)
{
    std::vector<CommandRoute> routes;
    routes.reserve(table.size());
    for (const CommandEntry<Dialog>& entry : table)
        routes.push_back({entry.id, entry.code, [&dialog, h = entry.handler] { (dialog.*h)(); }});
    return routes;
}

} // namespace fenmarch
