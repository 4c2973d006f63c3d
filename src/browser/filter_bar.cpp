/*
 * Builds the row of filter controls above the server table and turns their state into a
 * ServerFilter. Every control change is forwarded through the single changed() signal, so the
 * owner reads filter() again instead of tracking which control moved. restore() and save() move
 * the same six values between the controls and QSettings under the keys below. controls() returns
 * the same widgets in layout order.
 */
#include "browser/filter_bar.h"

#include "browser/region_choice.h"
#include "servers/browser_settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>

namespace fenmarch {
namespace {

// Keys of the filter in the preferences.
const QString kFilterText = QStringLiteral("window/filterText");
// Each key belongs to one control, and save() passes the same defaults that restore() falls back
// to.
const QString kHideEmpty = QStringLiteral("window/hideEmpty");
const QString kHideFull = QStringLiteral("window/hideFull");
const QString kShowProxies = QStringLiteral("window/showProxies");
const QString kMaxPing = QStringLiteral("window/maxPing");
const QString kRegion = QStringLiteral("window/region");

} // namespace

FilterBar::FilterBar(QWidget* parent)
    : QWidget(parent), m_text(new QLineEdit(this)),
      m_hideEmpty(new QCheckBox(QStringLiteral("Hide &empty"), this)),
      m_hideFull(new QCheckBox(QStringLiteral("Hide f&ull"), this)),
      m_showProxies(new QCheckBox(QStringLiteral("Show pro&xies and relays"), this)),
      m_maxPing(new QSpinBox(this)), m_region(new RegionChoice(this))
{
    auto* textLabel = new QLabel(QStringLiteral("Filte&r:"), this);
    m_text->setPlaceholderText(tr("name, map, address, mode, game, player, stream or country"));
    m_text->setClearButtonEnabled(true);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_text->setAccessibleName(QStringLiteral("Filter"));
    textLabel->setBuddy(m_text);
    m_hideEmpty->setToolTip(QStringLiteral("Hide servers with neither players nor spectators"));
    m_showProxies->setObjectName(QStringLiteral("showProxies"));
    m_showProxies->setToolTip(QStringLiteral("Show the proxies that forward players to servers and "
                                             "the QTV relays that pass streams on to viewers"));
    auto* pingLabel = new QLabel(QStringLiteral("Max &ping:"), this);
    // 0 is the lowest value and shows as "any" through the special text instead of "0 ms"; steps
    // are 10 ms, up to 999.
    m_maxPing->setRange(0, 999);
    m_maxPing->setSingleStep(10);
    m_maxPing->setSpecialValueText(QStringLiteral("any"));
    m_maxPing->setSuffix(QStringLiteral(" ms"));
    m_maxPing->setAccessibleName(QStringLiteral("Maximum ping"));
    pingLabel->setBuddy(m_maxPing);

    // Zero margins make the bar take only the space its controls need inside its parent's layout.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textLabel);
    // Stretch 1 makes the text box the only control that grows with the window; the others keep
    // their size hints.
    layout->addWidget(m_text, 1);
    // The casts give the braced list one element type, QWidget*, so the range-for can deduce it;
    // the region's own label comes from RegionChoice.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_hideEmpty), static_cast<QWidget*>(m_hideFull),
          static_cast<QWidget*>(m_showProxies), static_cast<QWidget*>(pingLabel),
          static_cast<QWidget*>(m_maxPing), static_cast<QWidget*>(m_region->label()),
          static_cast<QWidget*>(m_region)})
        layout->addWidget(widget);

    connect(m_text, &QLineEdit::textChanged, this, &FilterBar::changed);
    // Return is reported apart from changed(), which already fires on every keystroke.
    connect(m_text, &QLineEdit::returnPressed, this, &FilterBar::textAccepted);
    for (QCheckBox* box : {m_hideEmpty, m_hideFull, m_showProxies})
        connect(box, &QCheckBox::toggled, this, &FilterBar::changed);
    connect(m_maxPing, &QSpinBox::valueChanged, this, &FilterBar::changed);
    // Every control reports through the same changed() signal, which carries no value; the current
    // state is read through filter().
    connect(m_region, &QComboBox::currentIndexChanged, this, &FilterBar::changed);
}

ServerFilter FilterBar::filter() const
{
    // The aggregate's order matters: the ping comes before the proxies box here, unlike the layout
    // order.
    return ServerFilter{m_text->text(),     m_hideEmpty->isChecked(),   m_hideFull->isChecked(),
                        m_maxPing->value(), m_showProxies->isChecked(), m_region->region()};
}

void FilterBar::restore(const QSettings& store)
{
    // Blocking the bar's own signals stops the changed() that each child setter forwards, so
    // restoring all six values emits nothing.
    const QSignalBlocker blocker(this);
    // Missing keys fall back to empty text, unchecked boxes and 0; a stored ping outside 0 to 999
    // is clamped by the spin box.
    m_text->setText(store.value(kFilterText).toString());
    m_hideEmpty->setChecked(store.value(kHideEmpty, false).toBool());
    m_hideFull->setChecked(store.value(kHideFull, false).toBool());
    m_showProxies->setChecked(store.value(kShowProxies, false).toBool());
    m_maxPing->setValue(store.value(kMaxPing, 0).toInt());
    m_region->setRegion(store.value(kRegion).toString());
}

void FilterBar::save(QSettings& store) const
{
    StoreChoice(store, kFilterText, m_text->text(), QString());
    StoreChoice(store, kHideEmpty, m_hideEmpty->isChecked(), false);
    StoreChoice(store, kHideFull, m_hideFull->isChecked(), false);
    StoreChoice(store, kShowProxies, m_showProxies->isChecked(), false);
    StoreChoice(store, kMaxPing, m_maxPing->value(), 0);
    StoreChoice(store, kRegion, m_region->region(), QString());
}

QList<QWidget*> FilterBar::controls() const
{
    // The two labels are left out, since they are buddies and take no focus themselves.
    return {m_text, m_hideEmpty, m_hideFull, m_showProxies, m_maxPing, m_region};
}

} // namespace fenmarch
