/*
 * Builds the three controls of the "Beside the game" group, fills them from the stored settings
 * and writes them back as one step when the owning dialog is accepted.
 */
#include "browser/beside_preferences.h"

#include "servers/browser_settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QSpinBox>

namespace fenmarch {

BesidePreferences::BesidePreferences(BrowserSettings& settings, QDialog* dialog)
    : QGroupBox(tr("Beside the game"), dialog), m_settings(settings)
{
    m_joinRunningGame = new QCheckBox(tr("&Join into the game when one is already running"), this);
    m_joinRunningGame->setObjectName(QStringLiteral("joinRunningGame"));
    m_friendsCheck = new QCheckBox(tr("Tell me when friends pla&y"), this);
    m_friendsCheck->setObjectName(QStringLiteral("friendsCheck"));
    m_minutes = new QSpinBox(this);
    m_minutes->setObjectName(QStringLiteral("friendsCheckMinutes"));
    // Because of this range, any value that save writes lies between kMinFriendsCheckMinutes and
    // kMaxFriendsCheckMinutes.
    m_minutes->setRange(kMinFriendsCheckMinutes, kMaxFriendsCheckMinutes);
    m_minutes->setSuffix(tr(" min"));
    auto* form = new QFormLayout(this);
    form->addRow(m_joinRunningGame);
    form->addRow(m_friendsCheck);
    form->addRow(tr("As&k the masters for friends every:"), m_minutes);

    m_joinRunningGame->setChecked(settings.joinRunningGame());
    m_friendsCheck->setChecked(settings.friendsCheck());
    m_minutes->setValue(settings.friendsCheckMinutes());
    // Set once from the stored state, then kept in step by the toggled connection below; without
    // it the spin box would start enabled while the check is off.
    m_minutes->setEnabled(m_friendsCheck->isChecked());
    connect(m_friendsCheck, &QCheckBox::toggled, m_minutes, &QSpinBox::setEnabled);
    // Nothing is stored while the player edits, so cancelling the dialog discards every change
    // made in this group.
    connect(dialog, &QDialog::accepted, this, &BesidePreferences::save);
}

void BesidePreferences::save()
{
    m_settings.setJoinRunningGame(m_joinRunningGame->isChecked());
    m_settings.setFriendsCheck(m_friendsCheck->isChecked());
    m_settings.setFriendsCheckMinutes(m_minutes->value());
}

} // namespace fenmarch
