#include "toolkit/cwnd.h"

#include <QWidget>

namespace fenmarch {

BOOL CWnd::EnableWindow(BOOL enable)
{
    const BOOL wasGreyed = m_widget->isEnabled() ? FALSE : TRUE;
    m_widget->setEnabled(enable != FALSE);
    return wasGreyed;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_widget->isEnabled() ? TRUE : FALSE;
}

void ReturnActivationTo(QWidget* window)
{
    if (window && window->isVisible())
        window->activateWindow();
}

} // namespace fenmarch
