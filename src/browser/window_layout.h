#pragma once

#include <QStringList>

class QHeaderView;
class QMainWindow;
class QSettings;
class QSplitter;

namespace fenmarch {

// The parts of the browser's window whose sizes the preferences keep between runs.
struct WindowLayout {
    QMainWindow* window;
    QHeaderView* header; // the server table's
    QStringList columns; // the names of the table's columns, in their logical order
    QSplitter* lists;    // the lists beside the table
    QSplitter* table;    // the table over the details
    QSplitter* details;  // the details' panes
};

// Puts back the geometry, the columns and the splitters saved by SaveWindowLayout(); what was
// never saved, or cannot be read, keeps its default.
void RestoreWindowLayout(const QSettings& store, const WindowLayout& layout);
void SaveWindowLayout(QSettings& store, const WindowLayout& layout);

} // namespace fenmarch
