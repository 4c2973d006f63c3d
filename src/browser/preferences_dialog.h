#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace fenmarch {

class BrowserSettings;
class DirectoryChooser;
class FriendsEditor;

// The saved preferences: masters, timeout, the game directory, the player lines of the
// connect file and the friends. OK stores them; Cancel and Escape leave them as they were.
class PreferencesDialog final : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(BrowserSettings& settings, DirectoryChooser& chooser,
                      QWidget* parent = nullptr);

    void accept() override;

private:
    void addMaster();
    void removeMaster();
    void resetMasters();
    void chooseGameDir();
    void showMasters(const QStringList& masters);

    BrowserSettings& m_settings;
    DirectoryChooser& m_chooser;
    QListWidget* m_masters;
    QLineEdit* m_newMaster;
    QLabel* m_masterError;
    QPushButton* m_removeMaster;
    QSpinBox* m_timeout;
    QLineEdit* m_gameDir;
    QLineEdit* m_name;
    QLineEdit* m_team;
    QCheckBox* m_spectator;
    FriendsEditor* m_friends;
};

} // namespace fenmarch
