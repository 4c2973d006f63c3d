/*
 * Builds and runs the server browser window: a list of four sources (three ServerSource lists plus
 * a FriendsSource gathered from them), one filtered, sortable table over whichever model is
 * current, detail panes for the selected row and a status bar with refresh progress. Control runs
 * from switchSource, which installs a model in the filter, and from refresh, which hands each
 * ServerSource a request built by requestFor; each source's changed signal comes back to
 * sourceChanged, which picks a row and then updates details, status and actions. m_followTop and
 * m_selectingTop decide whether the top row keeps being chosen, and m_shownKey with
 * m_shownRevision skip redrawing details that have not changed. The constructor must create m_live
 * and m_actions before buildActions and buildWidgets, which use them, and build the widgets before
 * restoreState; closeEvent stops every list before saving state.
 */
#include "browser/main_window.h"

#include "browser/beside_game.h"
#include "browser/cell_text_delegate.h"
#include "browser/filter_bar.h"
#include "browser/friends_source.h"
#include "browser/header_state.h"
#include "browser/help_menu.h"
#include "browser/list_status.h"
#include "browser/live_scoreboard.h"
#include "browser/ping_delegate.h"
#include "browser/preferences_dialog.h"
#include "browser/proxy_country.h"
#include "browser/quake_text_delegate.h"
#include "browser/route_details.h"
#include "browser/server_details.h"
#include "browser/server_filter_model.h"
#include "browser/server_source.h"
#include "browser/sort_menu.h"
#include "browser/stream_list.h"
#include "browser/view_context_menu.h"
#include "servers/browser_settings.h"

#include <QAction>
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
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace fenmarch {
namespace {

// How long each passing status bar message stays, in milliseconds (eight seconds); every
// showMessage call in this file uses it.
constexpr int kMessageMs = 8000;

// Keys of the window's own state in the preferences.
const QString kGeometry = QStringLiteral("window/geometry");
// Bytes from QHeaderView::saveState; restoreState reads them only when kHeaderColumns names at
// least one column.
const QString kHeader = QStringLiteral("window/header");
// The columns the saved header describes, as "name,address,...": a header saved for other
// columns is laid over these by name, and one saved without them is dropped.
const QString kHeaderColumns = QStringLiteral("window/headerColumns");
// The sizes of the three splitters, written by saveState and read back in restoreState;
// kDetailsSplitter belongs to the details pane's own splitter.
const QString kMainSplitter = QStringLiteral("window/mainSplitter");
const QString kTableSplitter = QStringLiteral("window/tableSplitter");
const QString kDetailsSplitter = QStringLiteral("window/detailsSplitter");

// Makes an action owned by `parent` with one shortcut; it sits in no menu or widget until a caller
// adds it, so its shortcut works only after that.
QAction* Action(const QString& text, const QKeySequence& key, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setShortcut(key);
    return action;
}

// "1 server", "412 servers".
QString Count(int count, const QString& noun)
{
    // Any count other than 1 takes the plural, so 0 gives "0 servers".
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? "" : "s");
}

} // namespace

// Sources and their signals are wired before buildActions and buildWidgets because both read
// m_actions, m_live and m_sources[Masters]; BesideGame comes after the widgets, and restoreState
// needs the table and splitters to exist.
MainWindow::MainWindow(BrowserSettings& settings, const BrowserOptions& options, JoinFlow& joinFlow,
                       DirectoryChooser& chooser, Notifier* notifier, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_options(options), m_chooser(chooser),
      m_listedProxies(settings.store(), options.masters.isEmpty())
{
    setWindowTitle(QStringLiteral("Fenmarch Servers"));
    // Filled before the sources so every model, pane and the friends source can keep a pointer to
    // this one member; openPreferences later reassigns the same object, so those pointers stay
    // current.
    m_friends = FriendList(settings.friends());
    m_friendsSource = new FriendsSource(m_friends, this);
    // Indexed by Source, so the order must match the enum: Masters 0, Favourites 1, Recent 2.
    const QString names[] = {QStringLiteral("Servers"), QStringLiteral("Favourites"),
                             QStringLiteral("Recent")};
    // Only the three lists that are queried get a ServerSource; m_sources has no slot for Friends.
    for (const Source list : {Masters, Favourites, Recent}) {
        ServerSource* source = m_sources[list] = new ServerSource(this);
        source->model()->setFriends(&m_friends);
        // Each list opens the database for itself: the first to fail speaks for the run.
        connect(source, &ServerSource::locationUnavailable, this, [this](const QString& reason) {
            // std::exchange returns the old value, so only the first failure from any of the three
            // lists is shown, and later ones are ignored for the rest of the run.
            if (!std::exchange(m_locationNoticeShown, true))
                statusBar()->showMessage(
                    tr("Countries only from the servers themselves: %1").arg(reason), kMessageMs);
        });
        m_friendsSource->addSource(names[list], source);
        connect(source, &ServerSource::changed, this, [this, list, source] {
            // Proxies named in the masters' list are taken only once that refresh has finished, so
            // a half-answered list never replaces them; requestFor then puts them ahead of the
            // saved ones.
            if (list == Masters && !source->isRunning())
                m_listedProxies.takeFrom(*source->model());
            // A list that is not shown updates its model quietly; only the shown one reselects a
            // row and redraws the status.
            if (list == currentSource())
                sourceChanged();
        });
    }
    // The Friends list is gathered from the other lists, so its own changed signal is the one that
    // matters while it is shown.
    connect(m_friendsSource, &FriendsSource::changed, this, [this] {
        if (currentSource() == Friends)
            sourceChanged();
    });
    m_live = new LiveScoreboard(this);
    connect(m_live, &LiveScoreboard::answered, this, &MainWindow::showLiveScoreboard);
    connect(m_live, &LiveScoreboard::silent, this, &MainWindow::showSilence);
    m_actions = new ServerActions(settings, joinFlow, *this, this);
    connect(m_actions, &ServerActions::statusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text, kMessageMs); });
    // The next switch to Recent then refreshes it, so the server just joined appears.
    connect(m_actions, &ServerActions::joined, this, [this] { m_recentStale = true; });
    connect(
        m_actions, &ServerActions::favouriteChosen, this,
        [this](const Endpoint& server, const ServerInfo& known) { addFavourite(server, &known); });
    // Drops the row by key from the shown list's model, then lets sourceChanged pick a new row and
    // redraw.
    connect(m_actions, &ServerActions::removed, this, [this](const QString& key) {
        m_sources[currentSource()]->model()->remove(key);
        sourceChanged();
    });
    // New route choices go to every list first; the details are then redrawn unforced, which still
    // redraws the route pane because updateDetails always does that.
    connect(m_actions, &ServerActions::routeSettingsChanged, this, [this] {
        applyRouteSettings();
        updateDetails(false);
        updateActions();
    });
    buildActions();
    buildWidgets();
    m_beside = new BesideGame(
        settings, *m_actions, joinFlow.messages(), notifier, m_friends, *m_friendsSource,
        [this] { return requestFor(Masters); }, this);
    connect(m_beside, &BesideGame::serverChosen, this, &MainWindow::showServer);
    restoreState();
    // The list has no current row yet, so this sets row 0 and comes back through currentRowChanged
    // to install the masters' model; the masters are not refreshed here but in open().
    switchSource(Masters);
    updateActions();
}

void MainWindow::buildActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Added through the menu, so its Ctrl+, shortcut works anywhere in the window.
    QAction* preferences =
        file->addAction(QStringLiteral("&Preferences…"), this, &MainWindow::openPreferences);
    preferences->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* server = menuBar()->addMenu(QStringLiteral("&Server"));
    // Shared by the menu, the Refresh button and F5, so all three call the same refresh().
    m_refresh = Action(QStringLiteral("Re&fresh"), QKeySequence::Refresh, this);
    connect(m_refresh, &QAction::triggered, this, &MainWindow::refresh);
    // Enabled only while a refresh runs; updateStatus sets this along with the progress bar's
    // visibility.
    m_stopAction = new QAction(QStringLiteral("S&top"), this);
    connect(m_stopAction, &QAction::triggered, this, &MainWindow::stopRefresh);
    m_updateNow = Action(QStringLiteral("&Update Scoreboard"), Qt::Key_Space, this);
    m_updateNow->setShortcutContext(Qt::WidgetShortcut); // on the table only
    // Asks the selected server's scoreboard at once instead of waiting for the next scheduled ask.
    connect(m_updateNow, &QAction::triggered, m_live, &LiveScoreboard::askNow);
    QAction* find = Action(QStringLiteral("F&ind"), QKeySequence::Find, this);
    connect(find, &QAction::triggered, this, &MainWindow::focusFilter);
    QAction* clear = Action(QStringLiteral("&Clear Filter"), Qt::Key_Escape, this);
    connect(clear, &QAction::triggered, this, &MainWindow::clearFilter);

    // The shared server actions (Join, Watch and the rest) come first; the context menu at the
    // table gets the same set.
    m_actions->addTo(server);
    server->addSeparator();
    server->addActions({m_refresh, m_stopAction, m_updateNow});
    server->addSeparator();
    server->addActions({find, clear});
}

void MainWindow::buildWidgets()
{
    // The lists to choose from, and a favourite to add by address.
    auto* left = new QWidget(this);
    auto* listsLabel = new QLabel(QStringLiteral("&Lists"), left);
    m_sourceList = new QListWidget(left);
    // The row order must match Source, because rows are cast straight to Source in switchSource's
    // signal handler and in currentSource.
    m_sourceList->addItems({QStringLiteral("Servers"), QStringLiteral("Favourites"),
                            QStringLiteral("Recent"), QStringLiteral("Friends")});
    m_sourceList->setAccessibleName(QStringLiteral("Server lists"));
    listsLabel->setBuddy(m_sourceList);
    auto* favouriteLabel = new QLabel(QStringLiteral("&Add favourite:"), left);
    m_newFavourite = new QLineEdit(left);
    m_newFavourite->setObjectName(QStringLiteral("newFavourite"));
    m_newFavourite->setPlaceholderText(QStringLiteral("host:port"));
    m_newFavourite->setAccessibleName(QStringLiteral("Add a favourite by address"));
    favouriteLabel->setBuddy(m_newFavourite);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(listsLabel);
    leftLayout->addWidget(m_sourceList, 1);
    leftLayout->addWidget(favouriteLabel);
    leftLayout->addWidget(m_newFavourite);

    m_filterBar = new FilterBar(this);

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
    // The font's height plus 6 pixels of padding, so the fixed rows still fit one line of text.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setItemDelegate(new CellTextDelegate(m_table));
    // The name column paints from the raw text role, and the ping column from its own numeric
    // role, instead of the display text.
    m_table->setItemDelegateForColumn(
        ServerTableModel::Name, new QuakeTextDelegate(ServerTableModel::RawTextRole, m_table));
    m_table->setItemDelegateForColumn(ServerTableModel::Ping,
                                      new PingDelegate(ServerTableModel::PingRole, m_table));
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    // Starting widths in pixels; a saved header restored later replaces them.
    const std::pair<ServerTableModel::Column, int> widths[] = {
        {ServerTableModel::Name, 240},   {ServerTableModel::Address, 140},
        {ServerTableModel::Mode, 55},    {ServerTableModel::Map, 75},
        {ServerTableModel::Players, 65}, {ServerTableModel::Qtv, 95},
        {ServerTableModel::Status, 90},  {ServerTableModel::Ping, 80},
        {ServerTableModel::Route, 70}};
    for (const auto& [column, width] : widths)
        header->resizeSection(column, width);
    // Only marks the ping column; no sorting happens until restoreState turns sorting on.
    header->setSortIndicator(ServerTableModel::Ping, Qt::AscendingOrder);
    // Actions on the table are what let table-scoped shortcuts, such as Space for m_updateNow,
    // fire while it has focus.
    m_table->addActions(m_actions->tableActions());
    m_table->addAction(m_updateNow);
    menuBar()->addMenu(new SortMenu(m_table, this));
    menuBar()->addMenu(new HelpMenu(this));
    auto* context = new QMenu(m_table);
    m_actions->addTo(context);
    new ViewContextMenu(m_table, context);

    auto* joinButton = new QPushButton(QStringLiteral("&Join"), this);
    joinButton->setObjectName(QStringLiteral("join"));
    // The button both triggers the action and mirrors its enabled state, so it greys out whenever
    // Join cannot run.
    connect(joinButton, &QPushButton::clicked, m_actions->joinAction(), &QAction::trigger);
    connect(m_actions->joinAction(), &QAction::enabledChanged, joinButton,
            &QPushButton::setEnabled);
    auto* watchButton = new QPushButton(tr("&Watch on QTV"), this);
    watchButton->setObjectName(QStringLiteral("watch"));
    connect(watchButton, &QPushButton::clicked, m_actions->watchAction(), &QAction::trigger);
    connect(m_actions->watchAction(), &QAction::enabledChanged, watchButton,
            &QPushButton::setEnabled);
    auto* refreshButton = new QPushButton(QStringLiteral("Refres&h"), this);
    connect(refreshButton, &QPushButton::clicked, m_refresh, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(joinButton);
    buttons->addWidget(watchButton);

    auto* tablePane = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_filterBar);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addLayout(buttons);

    m_details = new ServerDetails(this);
    m_details->setFriends(&m_friends);
    // A proxy's country is looked up in the list the route came from first, then in the masters'
    // list.
    m_routeDetails = new RouteDetails(
        [this](ServerAddress proxy) {
            return ProxyCountryIn({routeSource()->model(), m_sources[Masters]->model()}, proxy);
        },
        this);
    m_streams = new StreamList(*m_actions->relaySources(), this);
    m_streams->setFriends(&m_friends);
    auto* routeAndStreams = new QSplitter(Qt::Vertical, this); // the details keep three panes
    routeAndStreams->addWidget(m_routeDetails);
    routeAndStreams->addWidget(m_streams);
    // The route and streams splitter becomes the details pane's third section, index 2 in the
    // stretch factors below.
    m_details->addWidget(routeAndStreams);
    m_details->setStretchFactor(0, 4); // the players keep the widest part
    m_details->setStretchFactor(2, 2);
    connect(m_routeDetails, &RouteDetails::excludeRequested, this,
            [this](ServerAddress proxy) { m_actions->setProxyExcluded(proxy, true); });
    // The table over the details, sharing height three to one, and neither can collapse to
    // nothing.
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
    // Starting widths for the lists and the table; a saved splitter state restored later replaces
    // them.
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

    // Each widget hands Tab to the next: with n entries the loop below makes n − 1 setTabOrder
    // calls, from the table through the panes to Stop.
    QList<QWidget*> tabOrder{m_table, joinButton, watchButton, refreshButton};
    tabOrder += m_filterBar->controls();
    tabOrder += {m_sourceList, m_newFavourite};
    tabOrder += m_details->controls();
    tabOrder += m_routeDetails->controls();
    tabOrder += m_streams->controls();
    tabOrder += m_stop;
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    resize(1100, 700);

    connect(m_sourceList, &QListWidget::currentRowChanged, this,
            [this](int row) { switchSource(static_cast<Source>(row)); });
    connect(m_newFavourite, &QLineEdit::returnPressed, this, &MainWindow::addFavouriteByAddress);
    connect(m_filterBar, &FilterBar::changed, this, &MainWindow::applyFilter);
    connect(m_filterBar, &FilterBar::textAccepted, this, &MainWindow::goToFirstMatch);
    connect(m_table, &QTableView::doubleClicked, m_actions->joinAction(), &QAction::trigger);
    // A new order has a new top row; queued, so that the table has been sorted by then.
    connect(header, &QHeaderView::sortIndicatorChanged, this, &MainWindow::sourceChanged,
            Qt::QueuedConnection);
    // A row change made by selectTopRow leaves m_followTop set; any other change means the player
    // took over, and the top row is no longer followed until the next refresh.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_selectingTop)
            m_followTop = false;
        m_filter->unpin(); // the order and the filter catch up with the row left
        updateDetails(true);
        updateActions();
    });
}

void MainWindow::restoreState()
{
    QSettings& store = m_settings.store();
    restoreGeometry(store.value(kGeometry).toByteArray());
    // A hand-edited list without quotes reads back as a list.
    const QStringList columns =
        store.value(kHeaderColumns).toStringList().join(u',').split(u',', Qt::SkipEmptyParts);
    // With no saved column names the saved header is dropped, and the widths and ping sort from
    // buildWidgets stay.
    if (!columns.isEmpty())
        RestoreHeaderState(m_table->horizontalHeader(), ServerTableModel::columnNames(), columns,
                           store.value(kHeader).toByteArray());
    m_mainSplitter->restoreState(store.value(kMainSplitter).toByteArray());
    m_tableSplitter->restoreState(store.value(kTableSplitter).toByteArray());
    m_details->restoreState(store.value(kDetailsSplitter).toByteArray());
    m_filterBar->restore(store);
    // Installs the restored filter before sorting is switched on, and through sourceChanged
    // selects the top row of the still empty masters' list.
    applyFilter();
    // Sorts by the restored sort column, or by ping.
    m_table->setSortingEnabled(true);
}

void MainWindow::saveState()
{
    QSettings& store = m_settings.store();
    store.setValue(kGeometry, saveGeometry());
    store.setValue(kHeader, m_table->horizontalHeader()->saveState());
    // Saved with the header so that a later run with other columns can lay the saved sections over
    // its own by name.
    store.setValue(kHeaderColumns, ServerTableModel::columnNames().join(u','));
    store.setValue(kMainSplitter, m_mainSplitter->saveState());
    store.setValue(kTableSplitter, m_tableSplitter->saveState());
    store.setValue(kDetailsSplitter, m_details->saveState());
    m_filterBar->save(store);
    m_settings.forgetDefaults();
}

void MainWindow::open()
{
    // Shown before the table takes focus; refresh then asks the current list, which after
    // construction is the masters' list.
    show();
    m_table->setFocus();
    refresh();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every list stops and the live scoreboard stops watching before the state is saved and the
    // window closes.
    for (ServerSource* source : m_sources)
        source->stop();
    m_live->watch(nullptr, 0);
    saveState();
    event->accept();
}

// Nothing is asked while nobody can see the answers.
void MainWindow::changeEvent(QEvent* event)
{
    // Minimizing pauses the live scoreboard's asking, and restoring resumes it.
    if (event->type() == QEvent::WindowStateChange)
        m_live->setPaused(isMinimized());
    QMainWindow::changeEvent(event);
}

MainWindow::Source MainWindow::currentSource() const
{
    const int row = m_sourceList->currentRow();
    // With no row chosen (-1) the masters' list counts as current.
    return row < 0 ? Masters : static_cast<Source>(row);
}

void MainWindow::switchSource(Source source)
{
    // Runs in two passes: changing the row emits currentRowChanged, which calls this again with
    // the row already set, so the work below runs only once.
    if (m_sourceList->currentRow() != source) {
        m_sourceList->setCurrentRow(source); // comes back here through the signal
        return;
    }
    m_filter->setServerModel(source == Friends ? m_friendsSource->model()
                                               : m_sources[source]->model());
    updateDetails(true);
    updateActions();
    // Recent refreshes after a join, and Favourites or Recent on their first showing; the masters
    // wait for open() or F5, and Friends only regathers, so those just reselect and redraw.
    if (source == Recent && m_recentStale)
        refresh();
    else if (source != Friends && source != Masters && !m_sources[source]->everRefreshed())
        refresh(); // the masters' list is refreshed once the window shows
    else
        sourceChanged();
}

ServerQuery::Request MainWindow::requestFor(Source source) const
{
    ServerQuery::Request request;
    // This run's timeout, when given, overrides the saved one.
    request.timeoutMs = m_options.timeoutMs.value_or(m_settings.timeoutMs());
    switch (source) {
    case Masters:
        // Command-line masters replace the saved ones; command-line servers are only added to the
        // masters' request.
        request.masters = m_options.masters.isEmpty() ? m_settings.masters() : m_options.masters;
        request.servers = m_options.servers;
        break;
    case Favourites:
        request.servers = m_settings.favourites();
        break;
    case Recent:
        request.servers = m_settings.recent();
        break;
    // Friends asks nothing of its own; only routes and proxies below are filled.
    case Friends:
        break;
    }
    request.routes = m_settings.routeSettings();
    // Proxies from the masters' list come first, then saved ones not already there: listed [A, B]
    // and saved [B, C] give [A, B, C].
    request.proxies = m_listedProxies.proxies();
    for (const Endpoint& proxy : m_settings.proxies()) {
        if (!request.proxies.contains(proxy))
            request.proxies.append(proxy);
    }
    return request;
}

QList<MainWindow::Source> MainWindow::listsOf(Source source) const
{
    if (source != Friends)
        return {source};
    // The masters' list is always part of Friends; Favourites and Recent join only once they have
    // been refreshed, so refreshing Friends never loads a list the player has not opened.
    QList<Source> lists{Masters};
    for (const Source list : {Favourites, Recent}) {
        if (m_sources[list]->everRefreshed())
            lists.append(list);
    }
    return lists;
}

void MainWindow::refresh()
{
    // A refresh gives the top row back to the window: sourceChanged reselects it as answers
    // arrive.
    m_followTop = true;
    for (const Source list : listsOf(currentSource())) {
        if (list == Recent)
            m_recentStale = false;
        // Each list gets its own request, so for Friends up to three lists refresh together.
        m_sources[list]->refresh(requestFor(list));
    }
}

void MainWindow::stopRefresh()
{
    for (const Source list : listsOf(currentSource()))
        m_sources[list]->stop();
}

void MainWindow::sourceChanged()
{
    // Until the player picks a row, the top row (the best ping) is the one Return joins; a
    // refresh places the row a fresh answer held where it was.
    if (m_followTop) {
        // Unpinning first lets a pinned row take its sorted place before the new top row is
        // chosen.
        m_filter->unpin();
        selectTopRow();
    } else if (!m_table->currentIndex().isValid()) {
        selectTopRow();
    }
    updateDetails(false);
    updateStatus();
    updateActions();
}

void MainWindow::updateStatus()
{
    const Source current = currentSource();
    const ServerTableModel* model = m_filter->serverModel();
    bool running = false;
    int done = 0;
    int total = 0;
    QStringList failures;
    // For Friends the progress sums every list in the refresh: 120 of 400 masters plus 10 of 20
    // favourites shows 130 of 420.
    for (const Source list : listsOf(current)) {
        const ServerSource* source = m_sources[list];
        running = running || source->isRunning();
        done += source->done();
        total += source->total();
        failures += source->failures();
    }
    m_progress->setVisible(running);
    m_stop->setVisible(running);
    m_stopAction->setEnabled(running);
    if (running) {
        // At least 0..1, because a QProgressBar with range 0..0 shows a busy indicator instead of
        // an empty bar.
        m_progress->setRange(0, std::max(total, 1));
        m_progress->setValue(done);
    }

    QString text;
    if (current == Friends) {
        text = friendsStatus();
        // The shown count is added only when the filter hides some rows.
        if (m_filter->rowCount() != model->rowCount())
            text += QStringLiteral(" (%1 shown)").arg(m_filter->rowCount());
    } else if (model->rowCount() == 0 && !running && current == Favourites) {
        text = QStringLiteral("No favourites yet: add one by address, or select a server in "
                              "Servers and press Ctrl+D.");
    } else if (model->rowCount() == 0 && !running && current == Recent) {
        text = QStringLiteral("No servers joined yet.");
    } else {
        text =
            ListCountsText(model->counts(), m_filter->rowCount(), m_filter->filter().showProxies);
    }
    if (!failures.isEmpty())
        text += QStringLiteral(" — could not ask ") + failures.join(QStringLiteral("; "));
    m_status->setText(text);
}

QString MainWindow::friendsStatus() const
{
    if (m_friends.isEmpty())
        return QStringLiteral("No friends yet: add their names in File / Preferences (Ctrl+,).");
    const QString origin = m_friendsSource->origin();
    // An empty origin means no list has been gathered from yet.
    if (origin.isEmpty())
        return QStringLiteral("No list refreshed yet: F5 refreshes Servers.");
    return QStringLiteral("%1 where friends play or watch, from %2")
        .arg(Count(m_friendsSource->model()->rowCount(), QStringLiteral("server")), origin);
}

// The route pane is always redrawn; the other panes and the live watch are redrawn only on `force`
// or when the selected server or its revision changed, so a repeat with key "a" at revision 5
// returns early and revision 6 redraws.
void MainWindow::updateDetails(bool force)
{
    const QModelIndex row = m_filter->mapToSource(m_table->currentIndex());
    const ServerTableModel* model = m_filter->serverModel();
    const ServerInfo* server = row.isValid() ? &model->server(row.row()) : nullptr;
    m_routeDetails->showRoute(server, selectedRoute(), m_actions->selectedProxyExcluded());
    const QString key = server ? ServerTableModel::keyOf(*server) : QString();
    const quint64 revision = server ? model->revision(row.row()) : 0;
    if (!force && key == m_shownKey && revision == m_shownRevision)
        return;
    // A note such as the silence notice belongs to one server, so it is cleared when the key
    // changes but kept across revisions.
    if (key != m_shownKey)
        m_details->setNote({});
    m_shownKey = key;
    m_shownRevision = revision;
    m_details->showServer(server);
    m_streams->showServer(server);
    // Restarts the live watch for the newly shown server, or stops it when no row is selected.
    m_live->watch(server, m_options.timeoutMs.value_or(m_settings.timeoutMs()));
}

void MainWindow::showLiveScoreboard(const ServerInfo& server)
{
    ServerTableModel* model = m_filter->serverModel();
    const int row = model->rowOf(ServerTableModel::keyOf(server));
    // The answer may arrive after the row was removed or the list switched; it is then dropped.
    if (row < 0)
        return; // no longer in the list shown
    // The selected row changes in place: it neither moves nor hides while it stays selected.
    if (m_filter->mapToSource(m_table->currentIndex()).row() == row)
        m_filter->pin(m_table->currentIndex());
    model->apply({server});
    m_details->setNote({});
    updateDetails(false);
    updateStatus();
}

void MainWindow::showSilence(const QString& key, const QTime& since)
{
    // Shown only if the silent server is still the one in the details; a late signal for another
    // server is ignored.
    if (key == m_shownKey)
        m_details->setNote(QStringLiteral("No answer since %1: the last scoreboard received "
                                          "is shown.")
                               .arg(since.toString(u"HH:mm:ss")));
}

void MainWindow::updateActions()
{
    m_actions->update();
    const ServerInfo* server = selectedServer();
    // Enabled only with a selected row that has an address to ask.
    m_updateNow->setEnabled(server && !server->address.isEmpty());
}

void MainWindow::applyFilter()
{
    m_filter->setFilter(m_filterBar->filter());
    sourceChanged();
}

void MainWindow::clearFilter()
{
    m_filterBar->textEdit()->clear();
    m_table->setFocus();
}

void MainWindow::goToFirstMatch()
{
    m_table->setFocus();
    selectTopRow();
}

// Rows are scanned in filter order: with row 0 down, row 1 up but not joinable and row 2 up and
// joinable, row 2 is chosen; with no such row the selection is cleared.
void MainWindow::selectTopRow()
{
    int row = 0;
    while (row < m_filter->rowCount() &&
           !(m_filter->server(row).status == ServerStatus::Up && IsJoinable(m_filter->server(row))))
        ++row;
    const QModelIndex top = row < m_filter->rowCount() ? m_filter->index(row, 0) : QModelIndex();
    // Returning when the row already matches avoids a currentRowChanged that would unpin and force
    // a redraw; an invalid index and no current row both give -1.
    if (m_table->currentIndex().row() == top.row())
        return;
    // The rollback resets the flag on return, so only the change made here reads as the window's
    // own.
    const QScopedValueRollback<bool> selecting(m_selectingTop, true);
    m_table->selectionModel()->setCurrentIndex(top, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
}

void MainWindow::focusFilter()
{
    m_filterBar->textEdit()->setFocus(Qt::ShortcutFocusReason);
    m_filterBar->textEdit()->selectAll();
}

const ServerInfo* MainWindow::selectedServer() const
{
    const QModelIndex index = m_table->currentIndex();
    // The row is a filter row, so the server comes from the filter model without mapping to the
    // source model.
    return index.isValid() ? &m_filter->server(index.row()) : nullptr;
}

const ServerRoute* MainWindow::selectedRoute() const
{
    const QModelIndex index = m_filter->mapToSource(m_table->currentIndex());
    // Routes are kept by source row, so this maps through the filter, unlike selectedServer.
    return index.isValid() ? m_filter->serverModel()->route(index.row()) : nullptr;
}

const ServerSource* MainWindow::routeSource() const
{
    if (currentSource() != Friends)
        return m_sources[currentSource()];
    const ServerInfo* server = selectedServer();
    const ServerSource* from =
        server ? m_friendsSource->sourceOf(ServerTableModel::keyOf(*server)) : nullptr;
    // Falls back to the masters' list when no row is selected or the row's list is unknown.
    return from ? from : m_sources[Masters];
}

ServerSelection::OwnList MainWindow::selectedList() const
{
    switch (currentSource()) {
    case Favourites:
        return OwnList::Favourites;
    case Recent:
        return OwnList::Recent;
    case Masters:
    case Friends:
        break;
    }
    // Masters and Friends are no list of the player's own, so actions that change Favourites or
    // Recent get None.
    return OwnList::None;
}

void MainWindow::applyRouteSettings()
{
    const RouteSettings routes = m_settings.routeSettings();
    // Only the three queried lists; Friends follows from them.
    for (ServerSource* source : m_sources)
        source->setRouteSettings(routes);
}

void MainWindow::addFavouriteByAddress()
{
    const QString text = m_newFavourite->text().trimmed();
    // A missing port takes kDefaultServerPort; on failure the text stays in the field so it can be
    // corrected.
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
    // The address is always saved, whatever happens to the shown list.
    m_settings.addFavourite(server);
    ServerSource* favourites = m_sources[Favourites];
    // With a known scoreboard and a loaded Favourites list, a copy goes straight into the model
    // under the saved address, without asking the server again.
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

void MainWindow::openPreferences()
{
    // Snapshots taken before the dialog, so the changes it made can be found afterwards.
    const QList<Endpoint> masters = m_settings.masters();
    const QList<Endpoint> proxies = m_settings.proxies();
    const RouteSettings routes = m_settings.routeSettings();
    PreferencesDialog dialog(m_settings, m_chooser, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // New friends are marked at once, and the Friends list gathered anew.
    m_friends = FriendList(m_settings.friends());
    m_friendsSource->regather();
    // Repaints the table so rows of new or removed friends are marked at once.
    m_table->viewport()->update();
    updateDetails(true);
    const RouteSettings newRoutes = m_settings.routeSettings();
    if (newRoutes != routes)
        applyRouteSettings();
    // New masters take effect at once, unless this run's own masters are in use; the player's
    // new proxies, and routes turned on, need a refresh to be asked.
    const bool newMasters = m_settings.masters() != masters && m_options.masters.isEmpty() &&
                            currentSource() == Masters;
    // Proxies are asked only when routes are on: changed proxies refresh, and so does turning
    // routes on, as maxProxies going from 0 to 2 with the same proxies still refreshes.
    const bool newProxies =
        newRoutes.maxProxies > 0 && (m_settings.proxies() != proxies || routes.maxProxies == 0);
    if (newMasters || newProxies)
        refresh();
    m_beside->applySettings();
}

void MainWindow::showServer(const QString& key)
{
    showNormal();
    raise();
    activateWindow();
    // An empty key only raises the window, leaving the list and row as they were.
    if (key.isEmpty())
        return;
    switchSource(Friends);
    const int row = m_friendsSource->model()->rowOf(key);
    // A key no longer in the Friends list leaves the current row as it is.
    if (row >= 0)
        m_table->setCurrentIndex(m_filter->mapFromSource(m_friendsSource->model()->index(row, 0)));
}

} // namespace fenmarch
