#pragma once

#include "toolkit/afx_types.h"

class QWidget;

namespace fenmarch {

// A control of a dialog, as GetDlgItem hands it out.
class CWnd {
public:
    explicit CWnd(QWidget* widget) : m_widget(widget) {}

    // FALSE greys the control, TRUE makes it usable. Returns whether it was greyed before.
    BOOL EnableWindow(BOOL enable);
    BOOL IsWindowEnabled() const;
    QWidget* Widget() const { return m_widget; }

private:
    QWidget* m_widget;
};

} // namespace fenmarch
