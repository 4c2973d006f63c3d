/*
 * Tests how server countries reach the window. RouteDetails labels each route stop through a
 * lookup it is given. ProxyCountryIn takes a proxy's country from the first list holding it.
 * ServerDetails puts country and region above the rules. MainWindow reports a missing location
 * database once, and filters and sorts by region and country. The window tests run against a farm
 * process on loopback.
 */
#include "window_on_farm.h"

#include "browser/proxy_country.h"
#include "browser/route_details.h"
#include "browser/server_details.h"
#include "browser/server_filter_model.h"
#include "browser/server_table_model.h"
#include "servers/farm_process.h"
#include "servers/location_database.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace fenmarch {
namespace {

const ServerAddress kNear = *NumericAddress(u"192.0.2.10:30000");
const ServerAddress kFar = *NumericAddress(u"198.51.100.20:30000");
// No lookup knows kUnplaced until the final step of the first test, which adds it.
const ServerAddress kUnplaced = *NumericAddress(u"203.0.113.30:30000");
const ServerCountry kSweden{"SE", CountrySource::Database, "Sweden", "EU"};
const ServerCountry kBrazil{"BR", CountrySource::Server, "Brazil", "SA"};
const ServerCountry kGivenOnly{"JP", CountrySource::Server, "", ""}; // no database

// Builds a server that answered, with ping 12 and the given country; `proxy` sets its proxy flag.
ServerInfo Answered(const QString& address, const ServerCountry& country, bool proxy = false)
{
    ServerInfo server;
    server.address = address;
    server.status = ServerStatus::Up;
    server.ping = 12;
    server.proxy = proxy;
    server.country = country;
    return server;
}

// Each leg of the pane as "text | tooltip | screen reader text".
QStringList Legs(const RouteDetails& details)
{
    const auto* legs = details.findChild<QTreeWidget*>();
    QStringList texts;
    for (int i = 0; i < legs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = legs->topLevelItem(i);
        // Only items whose tooltip holds " → " are kept as legs. Any other row in the tree is
        // passed over.
        if (item->toolTip(0).contains(QStringLiteral(" → ")))
            texts.append(item->text(0) + " | " + item->toolTip(0) + " | " +
                         item->data(0, Qt::AccessibleTextRole).toString());
    }
    return texts;
}

// Each stop of a route shows its country's code beside its address, the proxies' as the
// window's lists know them; a stop whose country is unknown shows its address alone. A
// country learnt later is shown when the same route is shown again.
TEST(RouteDetails, ShowsTheCountryOfEachStop)
{
    // The lookup captures `known` by reference, so an insert made later changes what the next
    // showRoute finds.
    QHash<quint64, ServerCountry> known{{kNear.key(), kSweden}, {kFar.key(), kBrazil}};
    RouteDetails details([&](ServerAddress proxy) { return known.value(proxy.key()); });
    ServerRoute route;
    route.server = *NumericAddress(u"192.0.2.50:27500");
    route.viaProxies = true;
    // Three proxies give four legs, matching the four expected rows: you to the first proxy, one
    // leg between each pair, and the last proxy to the server.
    route.best = {route.server, {kNear, kFar, kUnplaced}, {10, 20, 30, 40}, 100};
    // Only the code JP is known for this server, so its stop reads "in JP" where a named country
    // would show its name.
    const ServerInfo server = Answered("192.0.2.50:27500", kGivenOnly);
    const ServerInfo unplaced = Answered("192.0.2.50:27500", {});
    const ServerInfo proxy = Answered(kFar.toString(), kBrazil, true);

    const struct {
        const char* what;
        const ServerInfo& server;
        const ServerRoute* route;
        QStringList legs;
    } cases[] = {
        {"through three proxies",
         server,
         &route,
         {"You → 192.0.2.10:30000 (SE) | You → 192.0.2.10:30000 (SE) | "
          "from you to 192.0.2.10:30000 in Sweden",
          "→ 198.51.100.20:30000 (BR) | 192.0.2.10:30000 (SE) → 198.51.100.20:30000 (BR) | "
          "from 192.0.2.10:30000 in Sweden to 198.51.100.20:30000 in Brazil",
          "→ 203.0.113.30:30000 | 198.51.100.20:30000 (BR) → 203.0.113.30:30000 | "
          "from 198.51.100.20:30000 in Brazil to 203.0.113.30:30000",
          "→ 192.0.2.50:27500 (JP) | 203.0.113.30:30000 → 192.0.2.50:27500 (JP) | "
          "from 203.0.113.30:30000 to 192.0.2.50:27500 in JP"}},
        {"direct, no country",
         unplaced,
         nullptr,
         {"You → 192.0.2.50:27500 | You → 192.0.2.50:27500 | from you to 192.0.2.50:27500"}},
        {"a proxy itself",
         proxy,
         nullptr,
         {"You → 198.51.100.20:30000 (BR) | You → 198.51.100.20:30000 (BR) | "
          "from you to 198.51.100.20:30000 in Brazil"}},
    };
    for (const auto& c : cases) {
        details.showRoute(&c.server, c.route, false);
        EXPECT_EQ(Legs(details), c.legs) << c.what;
    }

    details.showRoute(&server, &route, false);
    // The third leg (index 2) ends at kUnplaced. Once its country is known, showing the same route
    // again must add (SE) there, so the pane asks the lookup afresh each time.
    known.insert(kUnplaced.key(), kSweden);
    details.showRoute(&server, &route, false);
    EXPECT_TRUE(Legs(details).value(2).startsWith("→ 203.0.113.30:30000 (SE) |"));
}

// The list shown comes first, then the masters' list; a list without the proxy is passed by.
TEST(ProxyCountryIn, TakesTheFirstListThatHoldsTheProxy)
{
    ServerTableModel shown;
    ServerTableModel masters;
    // The two lists disagree on kNear, Sweden against Brazil, so the answer shows which list was
    // read first.
    shown.apply({Answered(kNear.toString(), kSweden, true)});
    masters.apply(
        {Answered(kNear.toString(), kBrazil, true), Answered(kFar.toString(), kBrazil, true)});
    const struct {
        std::initializer_list<const ServerTableModel*> tables;
        ServerAddress proxy;
        ServerCountry expected;
    } cases[] = {
        {{&shown, &masters}, kNear, kSweden}, {{&masters, &shown}, kNear, kBrazil},
        {{&shown, &masters}, kFar, kBrazil},  {{nullptr, &masters}, kFar, kBrazil},
        {{&shown, &masters}, kUnplaced, {}},  {{}, kNear, {}},
    };
    // The cases cover swapped order, fall-through to the second list, a null list passed by, a
    // proxy in no list, and no lists at all.
    for (const auto& c : cases)
        EXPECT_EQ(ProxyCountryIn(c.tables, c.proxy), c.expected)
            << c.proxy.toString().toStdString();
}

// The details pane names where the server is before its rules: the country as the Country
// tooltip does and the continent; nothing for what is unknown.
TEST(ServerDetails, CountryAndRegionComeFirst)
{
    // Region AN shows as the continent Antarctica. kGivenOnly has neither name nor region, so it
    // shows its code and no Region row.
    const ServerCountry antarctica{"AQ", CountrySource::Server, "Antarctica", "AN"};
    const std::pair<ServerCountry, QStringList> cases[] = {
        {kSweden, {"Country: Sweden, from the location database", "Region: Europe", "map dm4"}},
        {antarctica, {"Country: Antarctica, as the server says", "Region: Antarctica", "map dm4"}},
        {kGivenOnly, {"Country: JP, as the server says", "map dm4"}},
        {{}, {"map dm4"}},
    };
    for (const auto& [country, expected] : cases) {
        ServerInfo server = Answered("192.0.2.50:27500", country);
        server.info = {{"map", "dm4"}};
        ServerDetails details;
        details.showServer(&server);
        QStringList rows;
        // Every tree but "players" is read, with columns 0 and 1 joined by a space, so the info
        // pair becomes "map dm4".
        for (const QTreeWidget* tree : details.findChildren<QTreeWidget*>()) {
            if (tree->objectName() == "players")
                continue;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                rows.append(tree->topLevelItem(i)->text(0) + ' ' + tree->topLevelItem(i)->text(1));
        }
        EXPECT_EQ(rows, expected) << country.code.toStdString();
    }
}

// Without a location database each list's first refresh finds it missing; the status bar
// says so once in the run, naming the file, however far apart the lists are refreshed.
TEST(CountryWindow, SaysOnceInARunThatTheLocationDatabaseIsMissing)
{
    testing::WindowParts parts({{"127.0.0.1", 9}}, 200); // nothing answers there
    const QString missing = parts.dir.filePath("missing.db");
    // Points the database variable at missing.db, which the test does not create. The guard unsets
    // it however the test exits.
    qputenv(kLocationDatabaseVariable, QFile::encodeName(missing));
    const auto unset = qScopeGuard([] { qunsetenv(kLocationDatabaseVariable); });
    parts.settings.addFavourite({"127.0.0.1", 9});
    parts.settings.addRecent({"127.0.0.1", 9});

    MainWindow window(parts.settings, parts.options, parts.flow, parts.chooser);
    QSignalSpy messages(window.statusBar(), &QStatusBar::messageChanged);
    window.open();
    for (const MainWindow::Source list :
         {MainWindow::Masters, MainWindow::Favourites, MainWindow::Recent}) {
        ServerSource* source = window.source(list);
        // Selecting a list's row refreshes it the first time. The Source value is used as the row,
        // so it must follow the widget's row order.
        if (!source->everRefreshed())
            window.findChild<QListWidget*>()->setCurrentRow(list);
        ASSERT_TRUE(source->everRefreshed()) << list;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !source->isRunning(); }, 5000)) << list;
        window.statusBar()->clearMessage(); // as its time runs out: a repeat would show again
    }
    QStringList notices;
    // Every message shown is counted, not just the last, so a repeated notice would appear as a
    // second entry.
    for (const QList<QVariant>& message : messages) {
        if (message.value(0).toString().startsWith("Countries only"))
            notices.append(message.value(0).toString());
    }
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices[0].contains(missing)) << notices[0].toStdString();
}

// The Region choice offers Any and every continent, is reached by its mnemonic, keeps the
// farm's servers of that continent only (as their own countrycode places them: the farm is
// on loopback) and is remembered; the Sort menu orders them by country.
TEST(CountryWindow, RegionChoiceKeepsOneContinentAndIsRememberedCountrySorts)
{
    testing::FarmProcess farm({"--servers", "24", "--delay", "5-20"});
    ASSERT_TRUE(farm.ready());
    testing::WindowParts parts(farm.masters, 1000);
    {
        MainWindow window(parts.settings, parts.options, parts.flow, parts.chooser);
        window.open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ServerSource* servers = window.source(MainWindow::Masters);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !servers->isRunning(); }, 20000));
        const ServerTableModel& table = *servers->model();
        int european = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            european += table.server(row).country.region == "EU" ? 1 : 0;
        ASSERT_GT(european, 0);
        // Some but not all servers must be European, so applying the filter visibly drops rows.
        ASSERT_LT(european, table.rowCount());

        // Alt+N must leave the Region combo with the focus; the test reads whatever widget holds
        // it.
        QTest::keyClick(window.table(), Qt::Key_N, Qt::AltModifier);
        auto* region = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(region);
        EXPECT_EQ(region->accessibleName(), "Region");
        QStringList choices;
        for (int i = 0; i < region->count(); ++i)
            choices.append(region->itemText(i));
        EXPECT_EQ(choices, (QStringList{"Any", "Europe", "North America", "South America", "Asia",
                                        "Oceania", "Africa", "Antarctica"}));
        QTest::keyClick(region, Qt::Key_Down); // Europe
        const ServerFilterModel& shown = *window.filterModel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.rowCount() == european; }));
        for (int row = 0; row < shown.rowCount(); ++row)
            EXPECT_EQ(shown.server(row).country.region, "EU") << row;

        QTest::keyClick(window.table(), Qt::Key_O, Qt::AltModifier); // Sort by Country
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
        // Alt+O opens the Sort menu as a popup, and C picks Country in it.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
        ASSERT_EQ(shown.sortColumn(), ServerTableModel::Country);
        QStringList codes;
        for (int row = 0; row < shown.rowCount(); ++row)
            codes.append(shown.server(row).country.code);
        // is_sorted accepts equal neighbours, since several servers can share one code.
        EXPECT_TRUE(std::is_sorted(codes.cbegin(), codes.cend())) << codes.join(' ').toStdString();
        window.close();
    }
    // The first window is closed and destroyed with the block before the store is read. A new
    // window on the same settings must start filtered to EU.
    EXPECT_EQ(parts.store.value("window/region"), "EU");
    MainWindow again(parts.settings, parts.options, parts.flow, parts.chooser);
    EXPECT_EQ(again.filterModel()->filter().region, "EU");
}

} // namespace
} // namespace fenmarch
