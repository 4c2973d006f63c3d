#pragma once

#include "browser/server_filter.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSettings;
class QSpinBox;

namespace fenmarch {

class RegionChoice;

// The bar over the table: the filter text, "Hide empty", "Hide full", "Show proxies and
// relays", the highest ping and the region, each with its own mnemonic, remembered in the
// preferences.
class FilterBar final : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(QWidget* parent = nullptr);

    ServerFilter filter() const;
    void restore(const QSettings& store);
    void save(QSettings& store) const;
    QLineEdit* textEdit() const { return m_text; }
    // The controls in their tab order.
    QList<QWidget*> controls() const;

signals:
    void changed();
    // Return in the filter text.
    void textAccepted();

private:
    QLineEdit* m_text;
    QCheckBox* m_hideEmpty;
    QCheckBox* m_hideFull;
    QCheckBox* m_showProxies;
    QSpinBox* m_maxPing;
    RegionChoice* m_region;
};

} // namespace fenmarch
