#pragma once

#include <QComboBox>

class QLabel;

namespace fenmarch {

// The filter bar's Region choice: Any, or one continent. Its value is the continent code
// (EU, NA, SA, AS, OC, AF), empty for Any.
class RegionChoice final : public QComboBox {
    Q_OBJECT
public:
    explicit RegionChoice(QWidget* parent = nullptr);

    // "Regio&n:", the choice as its buddy.
    QLabel* label() const { return m_label; }
    QString region() const { return currentData().toString(); }
    // Any for a code that is not one of the choices.
    void setRegion(const QString& code);

private:
    QLabel* m_label;
};

} // namespace fenmarch
