#pragma once

#include <QGroupBox>

class QCheckBox;
class QDialog;
class QSpinBox;

namespace fenmarch {

class BrowserSettings;

// The "Beside the game" part of the preferences: whether Join hands the server to a game
// already running, and whether (and every how many minutes) the masters are asked in the
// background for friends who start playing. Stored when `dialog` is accepted.
class BesidePreferences final : public QGroupBox {
    Q_OBJECT
public:
    BesidePreferences(BrowserSettings& settings, QDialog* dialog);

private:
    void save();

    BrowserSettings& m_settings;
    QCheckBox* m_joinRunningGame;
    QCheckBox* m_friendsCheck;
    QSpinBox* m_minutes;
};

} // namespace fenmarch
