#include "browser/window_layout.h"

#include "browser/header_state.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

namespace fenmarch {
namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kHeader = QStringLiteral("window/header");
// The columns the saved header describes, as "name,address,...": a header saved for other
// columns is laid over these by name, and one saved without them is dropped.
const QString kHeaderColumns = QStringLiteral("window/headerColumns");
const QString kMainSplitter = QStringLiteral("window/mainSplitter");
const QString kTableSplitter = QStringLiteral("window/tableSplitter");
const QString kDetailsSplitter = QStringLiteral("window/detailsSplitter");

} // namespace

void RestoreWindowLayout(const QSettings& store, const WindowLayout& layout)
{
    layout.window->restoreGeometry(store.value(kGeometry).toByteArray());
    // A hand-edited list without quotes reads back as a list.
    const QStringList saved =
        store.value(kHeaderColumns).toStringList().join(u',').split(u',', Qt::SkipEmptyParts);
    if (!saved.isEmpty())
        RestoreHeaderState(layout.header, layout.columns, saved,
                           store.value(kHeader).toByteArray());
    layout.lists->restoreState(store.value(kMainSplitter).toByteArray());
    layout.table->restoreState(store.value(kTableSplitter).toByteArray());
    layout.details->restoreState(store.value(kDetailsSplitter).toByteArray());
}

void SaveWindowLayout(QSettings& store, const WindowLayout& layout)
{
    store.setValue(kGeometry, layout.window->saveGeometry());
    store.setValue(kHeader, layout.header->saveState());
    store.setValue(kHeaderColumns, layout.columns.join(u','));
    store.setValue(kMainSplitter, layout.lists->saveState());
    store.setValue(kTableSplitter, layout.table->saveState());
    store.setValue(kDetailsSplitter, layout.details->saveState());
}

} // namespace fenmarch
