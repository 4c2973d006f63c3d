#include "browser/help_menu.h"

#include "servers/browser_options.h"

#include <QMessageBox>

namespace fenmarch {

// "Help" has no mnemonic: Alt+H already belongs to the Refresh button.
HelpMenu::HelpMenu(QWidget* parent) : QMenu(tr("Help"), parent)
{
    QAction* about = addAction(tr("About Fenmarch Servers"));
    connect(about, &QAction::triggered, this, [parent] {
        QMessageBox::about(parent, tr("About Fenmarch Servers"), BrowserVersion().trimmed());
    });
}

} // namespace fenmarch
