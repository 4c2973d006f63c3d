#pragma once

#include <QMenu>

namespace fenmarch {

// The Help menu: "About Fenmarch Servers" shows what --version prints, the program's version
// and the location database's file, date and vendor (or why it cannot be read).
class HelpMenu final : public QMenu {
    Q_OBJECT

public:
    explicit HelpMenu(QWidget* parent);
};

} // namespace fenmarch
