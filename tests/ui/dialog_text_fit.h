#pragma once

// Checks that every text of a dialog built from its template is shown whole at the dialog
// font: labels within their rectangles (wrapped where they have several lines), check boxes,
// push buttons and group box titles on one line. A framed label's height includes the indent
// QLabel gives framed text on its aligned sides (the width of an "x" when none is set).

#include "toolkit/cdialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace fenmarch::testing {

inline void ExpectEveryTextFits(CDialog& dialog)
{
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(controls.isEmpty());
    for (QWidget* control : controls) {
        if (control->isHidden())
            continue; // never shown, so never read
        const QFontMetrics metrics(control->font());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            const bool oneLine = !label->text().contains('\n');
            if (oneLine) {
                const int width = metrics.horizontalAdvance(label->text()) +
                                  2 * label->frameWidth() + 2 * label->margin();
                EXPECT_LE(width, label->width()) << label->text().toStdString();
            }
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << label->text().toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
            EXPECT_LE(metrics.height(), button->height()) << button->text().toStdString();
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            EXPECT_LT(metrics.horizontalAdvance(group->title()), group->width())
                << group->title().toStdString();
        }
    }
}

} // namespace fenmarch::testing
