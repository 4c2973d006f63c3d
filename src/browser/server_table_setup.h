#pragma once

class QTableView;

namespace fenmarch {

// Gives the server table its look, its model already set: whole rows selected one at a time,
// a fixed row height, names in the game's colours, pings coloured by band, the default column
// widths, sorted by ping.
void SetUpServerTable(QTableView* table);

} // namespace fenmarch
