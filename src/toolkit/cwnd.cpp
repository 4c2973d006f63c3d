/*
 * Forwards the enable calls dialogs make on their controls, and hands activation back to a visible
 * owner after a modal run.
 */
#include "toolkit/cwnd.h"

#include <QWidget>

namespace fenmarch {

void CWnd::EnableWindow(BOOL enable)
{
    m_widget->setEnabled(enable != FALSE);
}

void ReturnActivationTo(QWidget* window)
{
    if (window && window->isVisible())
        window->activateWindow();
}

} // namespace fenmarch
