#pragma once

#include <QGroupBox>

namespace fenmarch {

// A group box drawn as dialog templates place it: the frame fills the control's rectangle
// and the title sits on its top line.
class GroupFrame final : public QGroupBox {
public:
    GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace fenmarch
