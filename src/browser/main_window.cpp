#include "browser/main_window.h"

#include "browser/join_flow.h"
#include "browser/preferences_dialog.h"
#include "browser/server_details.h"
#include "browser/server_filter_model.h"
#include "browser/server_source.h"
#include "servers/browser_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace fenmarch {
namespace {

constexpr int kMessageMs = 8000;

// Keys of the window's own state in the preferences.
const QString kGeometry = QStringLiteral("window/geometry");
const QString kHeader = QStringLiteral("window/header");
const QString kMainSplitter = QStringLiteral("window/mainSplitter");
const QString kTableSplitter = QStringLiteral("window/tableSplitter");
const QString kDetailsSplitter = QStringLiteral("window/detailsSplitter");
const QString kFilterText = QStringLiteral("window/filterText");
const QString kHideEmpty = QStringLiteral("window/hideEmpty");
const QString kHideFull = QStringLiteral("window/hideFull");
const QString kMaxPing = QStringLiteral("window/maxPing");

QAction* Action(const QString& text, const QKeySequence& key, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setShortcut(key);
    return action;
}

// The endpoint a server was asked as (a favourite's host name), or its address.
std::optional<Endpoint> EndpointOf(const ServerInfo& server)
{
    return ParseEndpoint(server.queriedAs.isEmpty() ? server.address : server.queriedAs,
                         kDefaultServerPort);
}

// "1 server", "412 servers".
QString Count(int count, const QString& noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? "" : "s");
}

} // namespace

MainWindow::MainWindow(BrowserSettings& settings, const BrowserOptions& options, JoinFlow& joinFlow,
                       DirectoryChooser& chooser, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_options(options), m_joinFlow(joinFlow),
      m_chooser(chooser)
{
    setWindowTitle(QStringLiteral("Fenmarch Servers"));
    for (ServerSource*& source : m_sources) {
        source = new ServerSource(this);
        connect(source, &ServerSource::changed, this, [this, source] {
            if (source == m_sources[currentSource()])
                sourceChanged();
        });
    }
    buildActions();
    buildWidgets();
    restoreState();
    switchSource(Masters);
    updateActions();
}

void MainWindow::buildActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* preferences =
        file->addAction(QStringLiteral("&Preferences…"), this, &MainWindow::openPreferences);
    preferences->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* server = menuBar()->addMenu(QStringLiteral("&Server"));
    m_join = Action(QStringLiteral("&Join"), Qt::Key_Return, this);
    m_join->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
    m_join->setShortcutContext(Qt::WidgetShortcut); // on the table only
    connect(m_join, &QAction::triggered, this, [this] { join(m_settings.spectator()); });
    m_joinSpectator =
        Action(QStringLiteral("Join as S&pectator"), Qt::SHIFT | Qt::Key_Return, this);
    m_joinSpectator->setShortcutContext(Qt::WidgetShortcut);
    connect(m_joinSpectator, &QAction::triggered, this, [this] { join(true); });
    m_addFavourite = Action(QStringLiteral("Add to &Favourites"), Qt::CTRL | Qt::Key_D, this);
    connect(m_addFavourite, &QAction::triggered, this, &MainWindow::addSelectedToFavourites);
    m_removeFavourite = Action(QStringLiteral("&Remove from Favourites"), Qt::Key_Delete, this);
    m_removeFavourite->setShortcutContext(Qt::WidgetShortcut);
    connect(m_removeFavourite, &QAction::triggered, this, &MainWindow::removeSelectedFavourite);
    m_refresh = Action(QStringLiteral("Re&fresh"), QKeySequence::Refresh, this);
    connect(m_refresh, &QAction::triggered, this, &MainWindow::refresh);
    m_stopAction = new QAction(QStringLiteral("S&top"), this);
    connect(m_stopAction, &QAction::triggered, this,
            [this] { m_sources[currentSource()]->stop(); });
    QAction* find = Action(QStringLiteral("F&ind"), QKeySequence::Find, this);
    connect(find, &QAction::triggered, this, &MainWindow::focusFilter);
    QAction* clear = Action(QStringLiteral("&Clear Filter"), Qt::Key_Escape, this);
    connect(clear, &QAction::triggered, this, &MainWindow::clearFilter);

    server->addActions({m_join, m_joinSpectator});
    server->addSeparator();
    server->addActions({m_addFavourite, m_removeFavourite});
    server->addSeparator();
    server->addActions({m_refresh, m_stopAction});
    server->addSeparator();
    server->addActions({find, clear});
}

void MainWindow::buildWidgets()
{
    // The lists to choose from, and a favourite to add by address.
    auto* left = new QWidget(this);
    auto* listsLabel = new QLabel(QStringLiteral("&Lists"), left);
    m_sourceList = new QListWidget(left);
    m_sourceList->addItems(
        {QStringLiteral("Servers"), QStringLiteral("Favourites"), QStringLiteral("Recent")});
    m_sourceList->setAccessibleName(QStringLiteral("Server lists"));
    listsLabel->setBuddy(m_sourceList);
    auto* favouriteLabel = new QLabel(QStringLiteral("&Add favourite:"), left);
    m_newFavourite = new QLineEdit(left);
    m_newFavourite->setPlaceholderText(QStringLiteral("host:port"));
    m_newFavourite->setAccessibleName(QStringLiteral("Add a favourite by address"));
    favouriteLabel->setBuddy(m_newFavourite);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(listsLabel);
    leftLayout->addWidget(m_sourceList, 1);
    leftLayout->addWidget(favouriteLabel);
    leftLayout->addWidget(m_newFavourite);

    // The filter bar over the table.
    auto* filterLabel = new QLabel(QStringLiteral("Filte&r:"), this);
    m_filterText = new QLineEdit(this);
    m_filterText->setPlaceholderText(QStringLiteral("name, map, address or player"));
    m_filterText->setClearButtonEnabled(true);
    m_filterText->setAccessibleName(QStringLiteral("Filter"));
    filterLabel->setBuddy(m_filterText);
    m_hideEmpty = new QCheckBox(QStringLiteral("Hide &empty"), this);
    m_hideFull = new QCheckBox(QStringLiteral("Hide f&ull"), this);
    auto* pingLabel = new QLabel(QStringLiteral("Max &ping:"), this);
    m_maxPing = new QSpinBox(this);
    m_maxPing->setRange(0, 999);
    m_maxPing->setSingleStep(10);
    m_maxPing->setSpecialValueText(QStringLiteral("any"));
    m_maxPing->setSuffix(QStringLiteral(" ms"));
    m_maxPing->setAccessibleName(QStringLiteral("Maximum ping"));
    pingLabel->setBuddy(m_maxPing);
    auto* filterBar = new QHBoxLayout;
    filterBar->addWidget(filterLabel);
    filterBar->addWidget(m_filterText, 1);
    filterBar->addWidget(m_hideEmpty);
    filterBar->addWidget(m_hideFull);
    filterBar->addWidget(pingLabel);
    filterBar->addWidget(m_maxPing);

    m_filter = new ServerFilterModel(this);
    // The columns exist from the start, so widths and the saved header apply to them.
    m_filter->setServerModel(m_sources[Masters]->model());
    m_table = new QTableView(this);
    m_table->setModel(m_filter);
    m_table->setAccessibleName(QStringLiteral("Servers"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    // A fixed row height spares the view from measuring thousands of rows.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    header->resizeSection(ServerTableModel::Name, 300);
    header->resizeSection(ServerTableModel::Address, 150);
    header->resizeSection(ServerTableModel::Map, 90);
    header->resizeSection(ServerTableModel::Players, 70);
    header->resizeSection(ServerTableModel::Ping, 85);
    header->setSortIndicator(ServerTableModel::Ping, Qt::AscendingOrder);
    m_table->addActions({m_join, m_joinSpectator, m_removeFavourite});

    auto* joinButton = new QPushButton(QStringLiteral("&Join"), this);
    connect(joinButton, &QPushButton::clicked, m_join, &QAction::trigger);
    auto* refreshButton = new QPushButton(QStringLiteral("Refres&h"), this);
    connect(refreshButton, &QPushButton::clicked, m_refresh, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(joinButton);

    auto* tablePane = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addLayout(filterBar);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addLayout(buttons);

    m_details = new ServerDetails(this);
    m_tableSplitter = new QSplitter(Qt::Vertical, this);
    m_tableSplitter->addWidget(tablePane);
    m_tableSplitter->addWidget(m_details);
    m_tableSplitter->setStretchFactor(0, 3);
    m_tableSplitter->setStretchFactor(1, 1);
    m_tableSplitter->setChildrenCollapsible(false);

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->addWidget(left);
    m_mainSplitter->addWidget(m_tableSplitter);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setChildrenCollapsible(false);
    m_mainSplitter->setSizes({150, 850});
    setCentralWidget(m_mainSplitter);

    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->setAccessibleName(QStringLiteral("Refresh progress"));
    m_stop = new QPushButton(QStringLiteral("S&top"), this);
    connect(m_stop, &QPushButton::clicked, m_stopAction, &QAction::trigger);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_stop);

    setTabOrder(m_table, joinButton);
    setTabOrder(joinButton, refreshButton);
    setTabOrder(refreshButton, m_filterText);
    setTabOrder(m_filterText, m_hideEmpty);
    setTabOrder(m_hideEmpty, m_hideFull);
    setTabOrder(m_hideFull, m_maxPing);
    setTabOrder(m_maxPing, m_sourceList);
    setTabOrder(m_sourceList, m_newFavourite);
    resize(1000, 680);

    connect(m_sourceList, &QListWidget::currentRowChanged, this,
            [this](int row) { switchSource(static_cast<Source>(row)); });
    connect(m_newFavourite, &QLineEdit::returnPressed, this, &MainWindow::addFavouriteByAddress);
    connect(m_filterText, &QLineEdit::textChanged, this, &MainWindow::applyFilter);
    connect(m_filterText, &QLineEdit::returnPressed, this, &MainWindow::goToFirstMatch);
    connect(m_hideEmpty, &QCheckBox::toggled, this, &MainWindow::applyFilter);
    connect(m_hideFull, &QCheckBox::toggled, this, &MainWindow::applyFilter);
    connect(m_maxPing, &QSpinBox::valueChanged, this, &MainWindow::applyFilter);
    connect(m_table, &QTableView::doubleClicked, m_join, &QAction::trigger);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_selectingTop)
            m_followTop = false;
        updateDetails(true);
        updateActions();
    });
}

void MainWindow::restoreState()
{
    QSettings& store = m_settings.store();
    restoreGeometry(store.value(kGeometry).toByteArray());
    m_table->horizontalHeader()->restoreState(store.value(kHeader).toByteArray());
    m_mainSplitter->restoreState(store.value(kMainSplitter).toByteArray());
    m_tableSplitter->restoreState(store.value(kTableSplitter).toByteArray());
    m_details->restoreState(store.value(kDetailsSplitter).toByteArray());
    m_filterText->setText(store.value(kFilterText).toString());
    m_hideEmpty->setChecked(store.value(kHideEmpty, false).toBool());
    m_hideFull->setChecked(store.value(kHideFull, false).toBool());
    m_maxPing->setValue(store.value(kMaxPing, 0).toInt());
    applyFilter();
    // Sorts by the restored sort column, or by ping.
    m_table->setSortingEnabled(true);
}

void MainWindow::saveState()
{
    QSettings& store = m_settings.store();
    store.setValue(kGeometry, saveGeometry());
    store.setValue(kHeader, m_table->horizontalHeader()->saveState());
    store.setValue(kMainSplitter, m_mainSplitter->saveState());
    store.setValue(kTableSplitter, m_tableSplitter->saveState());
    store.setValue(kDetailsSplitter, m_details->saveState());
    store.setValue(kFilterText, m_filterText->text());
    store.setValue(kHideEmpty, m_hideEmpty->isChecked());
    store.setValue(kHideFull, m_hideFull->isChecked());
    store.setValue(kMaxPing, m_maxPing->value());
}

void MainWindow::open()
{
    show();
    m_table->setFocus();
    refresh();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    for (ServerSource* source : m_sources)
        source->stop();
    saveState();
    event->accept();
}

MainWindow::Source MainWindow::currentSource() const
{
    const int row = m_sourceList->currentRow();
    return row < 0 ? Masters : static_cast<Source>(row);
}

void MainWindow::switchSource(Source source)
{
    if (m_sourceList->currentRow() != source) {
        m_sourceList->setCurrentRow(source); // comes back here through the signal
        return;
    }
    m_filter->setServerModel(m_sources[source]->model());
    updateDetails(true);
    if (source == Recent && m_recentStale)
        refresh();
    else if (!m_sources[source]->everRefreshed() && source != Masters)
        refresh(); // the masters' list is refreshed once the window shows
    else
        sourceChanged();
}

ServerQuery::Request MainWindow::requestFor(Source source) const
{
    ServerQuery::Request request;
    request.timeoutMs = m_options.timeoutMs.value_or(m_settings.timeoutMs());
    switch (source) {
    case Masters:
        request.masters = m_options.masters.isEmpty() ? m_settings.masters() : m_options.masters;
        request.servers = m_options.servers;
        break;
    case Favourites:
        request.servers = m_settings.favourites();
        break;
    case Recent:
        request.servers = m_settings.recent();
        break;
    }
    return request;
}

void MainWindow::refresh()
{
    const Source current = currentSource();
    if (current == Recent)
        m_recentStale = false;
    m_followTop = true;
    m_sources[current]->refresh(requestFor(current));
}

void MainWindow::sourceChanged()
{
    // Until the player picks a row, the top row (the best ping) is the one Return joins.
    if ((m_followTop || !m_table->currentIndex().isValid()) && m_filter->rowCount() > 0)
        selectTopRow();
    updateDetails(false);
    updateStatus();
    updateActions();
}

void MainWindow::updateStatus()
{
    const Source current = currentSource();
    const ServerSource* source = m_sources[current];
    const ServerTableModel* model = m_sources[current]->model();
    const bool running = source->isRunning();
    m_progress->setVisible(running);
    m_stop->setVisible(running);
    m_stopAction->setEnabled(running);
    if (running) {
        m_progress->setRange(0, std::max(source->total(), 1));
        m_progress->setValue(source->done());
    }

    QString text;
    if (model->rowCount() == 0 && !running && current == Favourites)
        text = QStringLiteral("No favourites yet: add one by address, or select a server in "
                              "Servers and press Ctrl+D.");
    else if (model->rowCount() == 0 && !running && current == Recent)
        text = QStringLiteral("No servers joined yet.");
    else
        text = Count(model->answered(), QStringLiteral("server")) + QStringLiteral(", ") +
               Count(model->players(), QStringLiteral("player"));
    if (m_filter->rowCount() != model->rowCount())
        text += QStringLiteral(" (%1 shown)").arg(m_filter->rowCount());
    if (!source->failures().isEmpty())
        text += QStringLiteral(" — could not ask ") + source->failures().join(QStringLiteral("; "));
    m_status->setText(text);
}

void MainWindow::updateDetails(bool force)
{
    const ServerInfo* server = selectedServer();
    const QString address = server ? server->address : QString();
    const ServerStatus status = server ? server->status : ServerStatus::Waiting;
    if (!force && address == m_shownAddress && status == m_shownStatus)
        return;
    m_shownAddress = address;
    m_shownStatus = status;
    m_details->showServer(server);
}

void MainWindow::updateActions()
{
    const bool selected = selectedServer() != nullptr;
    m_join->setEnabled(selected);
    m_joinSpectator->setEnabled(selected);
    m_addFavourite->setEnabled(selected && currentSource() != Favourites);
    m_removeFavourite->setEnabled(selected && currentSource() == Favourites);
}

void MainWindow::applyFilter()
{
    m_filter->setFilter(ServerFilter{m_filterText->text(), m_hideEmpty->isChecked(),
                                     m_hideFull->isChecked(), m_maxPing->value()});
    sourceChanged();
}

void MainWindow::clearFilter()
{
    m_filterText->clear();
    m_table->setFocus();
}

void MainWindow::goToFirstMatch()
{
    m_table->setFocus();
    if (m_filter->rowCount() > 0)
        selectTopRow();
}

void MainWindow::selectTopRow()
{
    const QModelIndex top = m_filter->index(0, 0);
    if (m_table->currentIndex() == top)
        return;
    const QScopedValueRollback<bool> selecting(m_selectingTop, true);
    m_table->selectionModel()->setCurrentIndex(top, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
}

void MainWindow::focusFilter()
{
    m_filterText->setFocus(Qt::ShortcutFocusReason);
    m_filterText->selectAll();
}

const ServerInfo* MainWindow::selectedServer() const
{
    const QModelIndex index = m_table->currentIndex();
    if (!index.isValid() || !m_filter->serverModel())
        return nullptr;
    return &m_filter->serverModel()->server(m_filter->mapToSource(index).row());
}

void MainWindow::join(bool spectator)
{
    const ServerInfo* server = selectedServer();
    if (!server)
        return;
    const QString address = server->address.isEmpty() ? server->queriedAs : server->address;
    if (!m_joinFlow.join(this, address, spectator))
        return;
    m_recentStale = true;
    statusBar()->showMessage(QStringLiteral("%1 handed to the launcher.").arg(address), kMessageMs);
}

void MainWindow::addSelectedToFavourites()
{
    const ServerInfo* server = selectedServer();
    if (!server)
        return;
    if (const std::optional<Endpoint> endpoint = EndpointOf(*server))
        addFavourite(*endpoint, server);
}

void MainWindow::addFavouriteByAddress()
{
    const QString text = m_newFavourite->text().trimmed();
    const std::optional<Endpoint> endpoint = ParseEndpoint(text, kDefaultServerPort);
    if (!endpoint) {
        statusBar()->showMessage(
            QStringLiteral("\"%1\" is not a server address (host or host:port).").arg(text),
            kMessageMs);
        return;
    }
    m_newFavourite->clear();
    addFavourite(*endpoint, nullptr);
}

void MainWindow::addFavourite(const Endpoint& server, const ServerInfo* known)
{
    m_settings.addFavourite(server);
    ServerSource* favourites = m_sources[Favourites];
    if (known && favourites->everRefreshed()) {
        ServerInfo copy = *known;
        copy.queriedAs = server.toString();
        favourites->model()->apply({copy});
    } else if (favourites->everRefreshed() || currentSource() == Favourites) {
        // Asks the new favourite with the others.
        favourites->refresh(requestFor(Favourites));
    }
    statusBar()->showMessage(QStringLiteral("%1 added to Favourites.").arg(server.toString()),
                             kMessageMs);
}

void MainWindow::removeSelectedFavourite()
{
    const ServerInfo* server = selectedServer();
    if (currentSource() != Favourites || !server)
        return;
    const QString address = server->address;
    if (const std::optional<Endpoint> endpoint = EndpointOf(*server))
        m_settings.removeFavourite(*endpoint);
    m_sources[Favourites]->model()->remove(address);
    sourceChanged();
}

void MainWindow::openPreferences()
{
    const QList<Endpoint> masters = m_settings.masters();
    PreferencesDialog dialog(m_settings, m_chooser, this);
    // New masters take effect at once, unless this run's own masters are in use.
    if (dialog.exec() == QDialog::Accepted && m_settings.masters() != masters &&
        m_options.masters.isEmpty() && currentSource() == Masters)
        refresh();
}

} // namespace fenmarch
