#pragma once

#include <QComboBox>

class QLabel;

namespace fenmarch {

// The filter bar's Region choice: Any, or one of the continents the location database names
// (kContinents, which --region takes too). Its value is the continent code, empty for Any.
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
