/*
 * Builds the preferences dialog over a BrowserSettings. The constructor loads each setting into
 * its widget, and only accept() writes the widgets back, so Cancel leaves the settings untouched.
 * The masters list is edited through addMaster, removeMaster and resetMasters, which keep Remove
 * enabled only while the list has rows. The name and team edits refuse any text that
 * ConnectFileText would change. The game directory is picked through the DirectoryChooser the
 * dialog is given.
 */
#include "browser/preferences_dialog.h"

#include "browser/beside_preferences.h"
#include "browser/browser_dialogs.h"
#include "browser/editor_parts.h"
#include "browser/friends_editor.h"
#include "browser/route_preferences.h"
#include "servers/browser_settings.h"
#include "servers/connect_file.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

namespace fenmarch {
namespace {

// Refuses any text the connect file would not write as it is, so the name and team the
// player types are the ones the game gets.
class ConnectTextValidator final : public QValidator {
public:
    ConnectTextValidator(qsizetype maxBytes, QObject* parent)
        : QValidator(parent), m_maxBytes(maxBytes)
    {
    }
    // Text is Acceptable only when ConnectFileText with the byte limit, read back through
    // fromLatin1, gives it unchanged. Anything the connect file would alter, cut or drop is
    // Invalid, so the keystroke is refused; Intermediate is never returned and the cursor position
    // is not used.
    State validate(QString& input, int&) const override
    {
        return QString::fromLatin1(ConnectFileText(input, m_maxBytes)) == input ? Acceptable
                                                                                : Invalid;
    }

private:
    qsizetype m_maxBytes;
};

// Builds a line edit that accepts only connect-file text within `maxBytes`.
QLineEdit* ConnectTextEdit(const QString& objectName, qsizetype maxBytes, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // Text that passes the validator maps one character to one byte through fromLatin1, so a
    // character cap equal to the byte limit matches it.
    edit->setMaxLength(static_cast<int>(maxBytes));
    // The validator is parented to the edit, so it is deleted with it.
    edit->setValidator(new ConnectTextValidator(maxBytes, edit));
    return edit;
}

} // namespace

PreferencesDialog::PreferencesDialog(BrowserSettings& settings, DirectoryChooser& chooser,
                                     QWidget* parent)
    : QDialog(parent), m_settings(settings), m_chooser(chooser)
{
    setWindowTitle(QStringLiteral("Preferences"));

    auto* mastersBox = new QGroupBox(QStringLiteral("Masters"), this);
    m_masters = new QListWidget(mastersBox);
    m_masters->setAccessibleName(QStringLiteral("Masters"));
    m_newMaster = new QLineEdit(mastersBox);
    m_newMaster->setPlaceholderText(QStringLiteral("host:port"));
    m_newMaster->setAccessibleName(QStringLiteral("New master"));
    m_newMaster->setObjectName(QStringLiteral("newMaster"));
    auto* add = ReturnlessButton(QStringLiteral("&Add"), mastersBox);
    m_removeMaster = ReturnlessButton(QStringLiteral("&Remove"), mastersBox);
    auto* reset = ReturnlessButton(QStringLiteral("Reset to &Defaults"), mastersBox);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_newMaster, 1);
    addRow->addWidget(add);
    m_masterError = new QLabel(mastersBox);
    // Stays hidden until addMaster meets an address that does not parse.
    m_masterError->hide();
    auto* masterButtons = new QHBoxLayout;
    masterButtons->addWidget(m_removeMaster);
    masterButtons->addWidget(reset);
    masterButtons->addStretch();
    auto* mastersLayout = new QVBoxLayout(mastersBox);
    mastersLayout->addWidget(m_masters);
    mastersLayout->addLayout(addRow);
    mastersLayout->addWidget(m_masterError);
    mastersLayout->addLayout(masterButtons);

    m_timeout = new QSpinBox(this);
    m_timeout->setRange(100, 10000);
    m_timeout->setSingleStep(100);
    m_timeout->setSuffix(QStringLiteral(" ms"));
    m_gameDir = new QLineEdit(this);
    m_gameDir->setPlaceholderText(QStringLiteral("the directory that holds id1"));
    auto* browse = ReturnlessButton(QStringLiteral("&Browse…"), this);
    browse->setAccessibleName(QStringLiteral("Choose the game directory"));
    browse->setObjectName(QStringLiteral("browse"));
    auto* gameDirRow = new QHBoxLayout;
    gameDirRow->addWidget(m_gameDir, 1);
    gameDirRow->addWidget(browse);
    m_name = ConnectTextEdit(QStringLiteral("name"), kMaxNameBytes, this);
    m_team = ConnectTextEdit(QStringLiteral("team"), kMaxTeamBytes, this);
    m_spectator = new QCheckBox(QStringLiteral("Join as &spectator"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Timeout:"), m_timeout);
    auto* gameDirLabel = new QLabel(QStringLiteral("&Game directory:"), this);
    // The field here is a layout, so QFormLayout sets no buddy of its own; without this line Alt+G
    // would not reach the line edit.
    gameDirLabel->setBuddy(m_gameDir);
    form->addRow(gameDirLabel, gameDirRow);
    form->addRow(QStringLiteral("Player &name:"), m_name);
    form->addRow(QStringLiteral("T&eam:"), m_team);
    // An empty label keeps the checkbox in the field column, in line with the edits.
    form->addRow(QString(), m_spectator);
    auto* note = new QLabel(QStringLiteral("The name (up to 31 characters) and team (up to 15) "
                                           "are plain ASCII without \\ $ \" or ;, and without "
                                           "\"connect\" followed by a blank."),
                            this);
    note->setWordWrap(true);

    // Made before the buttons, so they come before them in Tab order.
    m_friends = new FriendsEditor(settings.friends(), this);
    auto* routes = new RoutePreferences(settings, this);
    auto* beside = new BesidePreferences(settings, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mastersBox);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(m_friends);
    layout->addWidget(routes);
    layout->addWidget(beside);
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, &PreferencesDialog::addMaster);
    // Return in the new master's box adds it instead of pressing OK.
    KeyHandler::install(m_newMaster, KeyHandler::kReturn, [this] {
        addMaster();
        return true;
    });
    connect(m_removeMaster, &QPushButton::clicked, this, &PreferencesDialog::removeMaster);
    connect(reset, &QPushButton::clicked, this, &PreferencesDialog::resetMasters);
    connect(browse, &QPushButton::clicked, this, &PreferencesDialog::chooseGameDir);
    // The pointer names QDialog::accept, but the call dispatches virtually to the override below,
    // so OK saves the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Row -1 means no current row, as when the list has just been emptied.
    connect(m_masters, &QListWidget::currentRowChanged, this,
            [this](int row) { m_removeMaster->setEnabled(row >= 0); });

    // showMasters also sets Remove's state itself, so its state does not depend on
    // currentRowChanged firing.
    showMasters(EndpointTexts(settings.masters()));
    m_timeout->setValue(settings.timeoutMs());
    m_gameDir->setText(settings.gameDir());
    // A name saved before these limits shows as the game will get it.
    m_name->setText(QString::fromLatin1(ConnectFileText(settings.playerName(), kMaxNameBytes)));
    // The team goes through the same byte limit and filtering as the name, with its own limit.
    m_team->setText(QString::fromLatin1(ConnectFileText(settings.team(), kMaxTeamBytes)));
    m_spectator->setChecked(settings.spectator());
}

// Replaces the list and makes its first row current, so Remove has a target; an empty list leaves
// no current row and Remove disabled.
void PreferencesDialog::showMasters(const QStringList& masters)
{
    m_masters->clear();
    m_masters->addItems(masters);
    m_masters->setCurrentRow(masters.isEmpty() ? -1 : 0);
    m_removeMaster->setEnabled(!masters.isEmpty());
}

void PreferencesDialog::addMaster()
{
    // ParseEndpoint gets the trimmed text together with kDefaultMasterPort.
    const std::optional<Endpoint> master =
        ParseEndpoint(m_newMaster->text().trimmed(), kDefaultMasterPort);
    if (!master) {
        // The error quotes the text as typed, untrimmed, and the whole field is selected so it can
        // be retyped; the list is left untouched.
        m_masterError->setText(
            QStringLiteral("\"%1\" is not a master address (host:port).").arg(m_newMaster->text()));
        m_masterError->show();
        m_newMaster->selectAll();
        m_newMaster->setFocus();
        return;
    }
    // The match is on the parsed endpoint's own text, so two spellings that parse to the same
    // endpoint give one entry. A duplicate is dropped without a message, but the field is still
    // cleared and the error hidden.
    if (m_masters->findItems(master->toString(), Qt::MatchExactly).isEmpty())
        m_masters->addItem(master->toString());
    m_newMaster->clear();
    m_masterError->hide();
}

void PreferencesDialog::removeMaster()
{
    RemoveCurrentItem(m_masters);
    // Remove stays enabled while any row is left, whether or not one is current.
    m_removeMaster->setEnabled(m_masters->count() > 0);
}

void PreferencesDialog::resetMasters()
{
    // Only the list shown is reset; the stored masters change only when OK is pressed.
    showMasters(EndpointTexts(BrowserSettings::defaultMasters()));
}

void PreferencesDialog::chooseGameDir()
{
    const QString dir = m_chooser.chooseDirectory(this, kGameDirCaption, m_gameDir->text());
    // An empty result leaves the field as it is.
    if (!dir.isEmpty())
        m_gameDir->setText(dir);
}

// Writes every widget's value into the settings, then closes the dialog as accepted.
void PreferencesDialog::accept()
{
    QList<Endpoint> masters;
    for (const QString& text : ListTexts(m_masters)) {
        // Each listed text is parsed again; a text that no longer parses is left out instead of
        // being saved.
        if (const auto master = ParseEndpoint(text, kDefaultMasterPort))
            masters.append(*master);
    }
    m_settings.setMasters(masters);
    m_settings.setTimeoutMs(m_timeout->value());
    // Only the game directory is trimmed; the name and team have already passed their validators.
    m_settings.setGameDir(m_gameDir->text().trimmed());
    m_settings.setPlayerName(m_name->text());
    m_settings.setTeam(m_team->text());
    m_settings.setSpectator(m_spectator->isChecked());
    m_settings.setFriends(m_friends->friends());
    // The dialog closes as Accepted only after every setting has been written.
    QDialog::accept();
}

} // namespace fenmarch
