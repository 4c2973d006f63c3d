#pragma once

#include "toolkit/afx_types.h"

class QWidget;

namespace fenmarch {

// A control of a dialog, as GetDlgItem hands it out.
class CWnd {
public:
    explicit CWnd(QWidget* widget) : m_widget(widget) {}

    // FALSE greys the control, TRUE makes it usable.
    void EnableWindow(BOOL enable);
    QWidget* Widget() const { return m_widget; }

private:
    QWidget* m_widget;
};

// Makes `window` the active window again once a modal window it owned has closed, as the
// platform's dialog manager does; done here too so it also happens where no window manager runs.
void ReturnActivationTo(QWidget* window);

} // namespace fenmarch
