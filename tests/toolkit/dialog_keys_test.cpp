/*
 * Tests keyboard handling in TestDialog: initial focus, Tab order by template position over
 * enabled visible tab stops, Return in the multi-line box versus other edits and buttons, and
 * Escape and the close box reaching OnCancel. Each test creates the dialog and waits until it is
 * active, because Press sends keys to whichever widget has the focus.
 */
#include "test_dialog.h"
#include "toolkit/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace fenmarch::testing {
namespace {

class DialogKeys : public ::testing::Test {
protected:
    DialogKeys()
    {
        dlg.Create();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    QWidget* Item(int id) { return dlg.GetDlgItem(id)->Widget(); }
    void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    TestDialog dlg;
};

TEST_F(DialogKeys, TheFirstTabStopHasTheFocus)
{
    EXPECT_EQ(QApplication::focusWidget(), Item(IDC_FIRST));
}

TEST_F(DialogKeys, TabFollowsTemplateOrderOverEnabledVisibleTabStops)
{
    // With Action disabled, Tab from FIRST goes LIMITED, TICKED, NOTES, LAST and OK, skipping
    // UNTABBED (no tab stop) and HIDDEN, and the sixth press lands on CANCEL.
    dlg.GetDlgItem(IDC_ACTION)->EnableWindow(FALSE);
    std::vector<QWidget*> order;
    for (int i = 0; i < 6; ++i) {
        order.push_back(QApplication::focusWidget());
        Press(Qt::Key_Tab);
    }
    // The untabbed edit box, the greyed button and the hidden one are passed over.
    const std::vector<QWidget*> expected = {Item(IDC_FIRST), Item(IDC_LIMITED), Item(IDC_TICKED),
                                            Item(IDC_NOTES), Item(IDC_LAST),    Item(IDOK)};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(QApplication::focusWidget(), Item(IDCANCEL));
}

TEST_F(DialogKeys, TheMultiLineBoxTakesReturnAndPassesTabOn)
{
    Item(IDC_NOTES)->setFocus();
    Press(Qt::Key_A);
    // The notes box has kWantReturn, so Return inserts a line break instead of pressing the
    // default button and the dialog stays open.
    Press(Qt::Key_Return);
    Press(Qt::Key_B);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(Item(IDC_NOTES))->toPlainText(), "a\nb");
    EXPECT_TRUE(dlg.isVisible());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Item(IDC_LAST));
}

TEST_F(DialogKeys, ReturnInAnEditBoxClicksTheDefaultButton)
{
    // The focus starts in IDC_FIRST, an edit box, so Return goes to OK, the button marked
    // kDefaultButton.
    Press(Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
}

TEST_F(DialogKeys, ReturnClicksTheFocusedButton)
{
    // A focused button takes Return itself instead of the default button, and only OnAction runs.
    Item(IDC_ACTION)->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"action"});
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DialogKeys, EscapeReachesOnCancel)
{
    Press(Qt::Key_Escape);
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DialogKeys, TheCloseBoxReachesOnCancel)
{
    // close() returns true because the close request is accepted and routed through OnCancel.
    EXPECT_TRUE(dlg.close());
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

TEST_F(DialogKeys, OkWithATextOverItsLimitStaysOpen)
{
    // The handler dismisses the limit message; "too long" has eight characters against five, so OK
    // fails, the dialog stays open and the focus moves to the offending box.
    ScopedMessageBoxHandler answer([](const std::string&, unsigned) { return IDOK; });
    dlg.fields.limited = "too long";
    dlg.UpdateData(FALSE);
    Item(IDOK)->setFocus();
    Press(Qt::Key_Space);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Item(IDC_LIMITED));
}

} // namespace
} // namespace fenmarch::testing
