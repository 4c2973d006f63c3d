/*
 * Builds the routes group of the preferences dialog and writes it back to BrowserSettings only
 * when the dialog is accepted. The constructor fills two lists, the player's proxies and the
 * excluded proxies, and two spin boxes from the settings. Until then all edits stay in the
 * widgets: addProxy parses the line edit into the proxies list, and Remove Proxy and Include Again
 * drop the current row. save() then compares the lists with the settings, removing, adding or
 * re-including proxies, and stores both spin box values.
 */
#include "browser/route_preferences.h"

#include "browser/editor_parts.h"
#include "servers/browser_settings.h"

#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fenmarch {
namespace {

// A list under a label with a mnemonic.
QListWidget* List(const QString& label, const QString& name, QGridLayout* grid, int column,
                  QWidget* parent)
{
    auto* caption = new QLabel(label, parent);
    auto* list = new QListWidget(parent);
    list->setAccessibleName(name);
    // The buddy lets the mnemonic in the caption's text move keyboard focus to the list.
    caption->setBuddy(list);
    grid->addWidget(caption, 0, column);
    grid->addWidget(list, 1, column);
    return list;
}

} // namespace

RoutePreferences::RoutePreferences(BrowserSettings& settings, QDialog* dialog)
    : QGroupBox(QStringLiteral("Routes through proxies"), dialog), m_settings(settings)
{
    auto* grid = new QGridLayout;
    // The proxies go in grid column 0 and the excluded ones in column 1. Row 2 under each list
    // holds that list's own buttons, and row 3 holds the error label across both columns.
    m_proxies = List(QStringLiteral("Your &proxies (port 30000 unless given):"),
                     QStringLiteral("Your proxies"), grid, 0, this);
    m_excluded = List(QStringLiteral("&Left out of routes:"), QStringLiteral("Excluded proxies"),
                      grid, 1, this);
    m_proxies->setObjectName(QStringLiteral("proxies"));
    m_newProxy = new QLineEdit(this);
    m_newProxy->setObjectName(QStringLiteral("newProxy"));
    m_newProxy->setPlaceholderText(QStringLiteral("host:port"));
    m_newProxy->setAccessibleName(QStringLiteral("New proxy"));
    auto* add = ReturnlessButton(QStringLiteral("Add Pro&xy"), this);
    m_removeProxy = ReturnlessButton(QStringLiteral("Rem&ove Proxy"), this);
    m_removeProxy->setObjectName(QStringLiteral("removeProxy"));
    m_include = ReturnlessButton(QStringLiteral("In&clude Again"), this);
    m_include->setObjectName(QStringLiteral("includeAgain"));
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_newProxy, 1);
    addRow->addWidget(add);
    addRow->addWidget(m_removeProxy);
    grid->addLayout(addRow, 2, 0);
    grid->addWidget(m_include, 2, 1, Qt::AlignLeft);
    // Starts hidden; addProxy shows it on an address it cannot parse and hides it again after the
    // next good one.
    m_proxyError = new QLabel(this);
    m_proxyError->hide();
    grid->addWidget(m_proxyError, 3, 0, 1, 2);

    m_maxProxies = new QSpinBox(this);
    m_maxProxies->setRange(0, kMaxRouteProxies);
    // The special text takes the place of the minimum, so 0 reads as "0 (off)".
    m_maxProxies->setSpecialValueText(QStringLiteral("0 (off)"));
    m_maxProxies->setObjectName(QStringLiteral("maxProxies"));
    m_threshold = new QSpinBox(this);
    m_threshold->setRange(0, kMaxRouteThresholdMs);
    m_threshold->setSuffix(QStringLiteral(" ms"));
    m_threshold->setObjectName(QStringLiteral("threshold"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Most proxies on a route (0 turns routes off):"), m_maxProxies);
    form->addRow(QStringLiteral("Take a route w&hen faster than direct by at least:"), m_threshold);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(form);

    // The settings are read only here, so the widgets hold the state from when the dialog opened.
    for (const Endpoint& proxy : settings.proxies())
        m_proxies->addItem(proxy.toString());
    const RouteSettings routes = settings.routeSettings();
    for (const ServerAddress& proxy : routes.excluded)
        m_excluded->addItem(proxy.toString());
    m_maxProxies->setValue(routes.maxProxies);
    m_threshold->setValue(routes.thresholdMs);
    // On an empty list no row becomes current, so enable() below leaves that list's button
    // disabled.
    for (QListWidget* list : {m_proxies, m_excluded})
        list->setCurrentRow(0);

    connect(add, &QPushButton::clicked, this, &RoutePreferences::addProxy);
    // Return in the new proxy's box adds it instead of pressing OK.
    KeyHandler::install(m_newProxy, KeyHandler::kReturn, [this] {
        addProxy();
        return true;
    });
    connect(m_removeProxy, &QPushButton::clicked, this, [this] { RemoveCurrentItem(m_proxies); });
    connect(m_include, &QPushButton::clicked, this, [this] { RemoveCurrentItem(m_excluded); });
    // A button is enabled only while its list has a current row; it is called once directly to set
    // the starting state.
    const auto enable = [this] {
        m_removeProxy->setEnabled(m_proxies->currentRow() >= 0);
        m_include->setEnabled(m_excluded->currentRow() >= 0);
    };
    connect(m_proxies, &QListWidget::currentRowChanged, this, enable);
    connect(m_excluded, &QListWidget::currentRowChanged, this, enable);
    enable();
    // Only acceptance saves: a cancelled dialog drops every edit made in the widgets.
    connect(dialog, &QDialog::accepted, this, &RoutePreferences::save);
    // Each list is followed by its own controls.
    const QList<QWidget*> order{m_proxies,  m_newProxy, add,          m_removeProxy,
                                m_excluded, m_include,  m_maxProxies, m_threshold};
    // Chains consecutive pairs: the eight widgets need seven calls, proxies → newProxy → add → … →
    // threshold.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void RoutePreferences::addProxy()
{
    // The trimmed text is parsed, with kDefaultProxyPort filled in when no port is given.
    const std::optional<Endpoint> proxy =
        ParseEndpoint(m_newProxy->text().trimmed(), kDefaultProxyPort);
    // On failure the error quotes the text as typed, and the text is selected and focused so the
    // player can retype it.
    if (!proxy) {
        m_proxyError->setText(QStringLiteral("\"%1\" is not a proxy address (host or host:port).")
                                  .arg(m_newProxy->text()));
        m_proxyError->show();
        m_newProxy->selectAll();
        m_newProxy->setFocus();
        return;
    }
    // The parsed endpoint's text is compared, so an entry already listed is not added twice.
    // Either way the last row becomes current, which is the new entry only when one was added.
    if (m_proxies->findItems(proxy->toString(), Qt::MatchExactly).isEmpty())
        m_proxies->addItem(proxy->toString());
    m_proxies->setCurrentRow(m_proxies->count() - 1);
    m_newProxy->clear();
    m_proxyError->hide();
}

void RoutePreferences::save()
{
    // First, every stored proxy whose text is no longer listed is removed from the settings.
    const QStringList kept = ListTexts(m_proxies);
    for (const Endpoint& proxy : m_settings.proxies()) {
        if (!kept.contains(proxy.toString()))
            m_settings.removeProxy(proxy);
    }
    // Every listed text is parsed again and passed to addProxy, the ones already stored included.
    for (const QString& text : kept) {
        if (const std::optional<Endpoint> proxy = ParseEndpoint(text, kDefaultProxyPort))
            m_settings.addProxy(*proxy);
    }
    // Excluded proxies can only be taken out of this list, so the only change needed is to include
    // again those no longer listed.
    const QStringList excluded = ListTexts(m_excluded);
    for (const ServerAddress& proxy : m_settings.routeSettings().excluded) {
        if (!excluded.contains(proxy.toString()))
            m_settings.setProxyExcluded(proxy, false);
    }
    m_settings.setMaxRouteProxies(m_maxProxies->value());
    m_settings.setRouteThresholdMs(m_threshold->value());
}

} // namespace fenmarch
