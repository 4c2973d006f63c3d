#pragma once

#include <QGroupBox>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace fenmarch {

class BrowserSettings;

// The "Routes" part of the preferences: the player's own proxies (added by address, port
// 30000 when none is given), the proxies left out of routes (removing one includes it again),
// the most proxies on a route (0 turns routes off) and how much faster than direct a route
// must be. Stored when `dialog` is accepted, like the rest of the preferences.
class RoutePreferences final : public QGroupBox {
    Q_OBJECT
public:
    RoutePreferences(BrowserSettings& settings, QDialog* dialog);

private:
    void addProxy();
    void save();

    BrowserSettings& m_settings;
    QListWidget* m_proxies;
    QLineEdit* m_newProxy;
    QLabel* m_proxyError;
    QPushButton* m_removeProxy;
    QListWidget* m_excluded;
    QPushButton* m_include;
    QSpinBox* m_maxProxies;
    QSpinBox* m_threshold;
};

} // namespace fenmarch
