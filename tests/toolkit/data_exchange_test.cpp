/*
 * Tests dialog data exchange on TestDialog: UpdateData(FALSE) copies dlg.fields into the controls
 * and UpdateData(TRUE) copies them back, checking each DDV_MaxChars limit in table order. Each
 * test creates and activates the dialog and installs a message-box handler that records every text
 * and answers IDOK, so limit failures are seen without a real box. The tests cover byte-exact
 * round trips, UTF-8 storage of edited text, check-box values, where a failed transfer stops, and
 * how typing and pasting are held to the limits.
 */
#include "test_dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/text_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace fenmarch::testing {
namespace {

class DataExchange : public ::testing::Test {
protected:
    DataExchange()
        : m_boxes([this](const std::string& text, unsigned) {
              messages.push_back(text);
              return IDOK;
          })
    {
        dlg.Create();
        dlg.activateWindow();
        // Focus and selection checks need the window active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    // The static_cast relies on the control kinds in the dialog template: these ids are edit
    // boxes.
    QLineEdit* LineEdit(int id) { return static_cast<QLineEdit*>(dlg.GetDlgItem(id)->Widget()); }
    QPlainTextEdit* Notes()
    {
        return static_cast<QPlainTextEdit*>(dlg.GetDlgItem(IDC_NOTES)->Widget());
    }
    QCheckBox* Ticked() { return static_cast<QCheckBox*>(dlg.GetDlgItem(IDC_TICKED)->Widget()); }

    TestDialog dlg;
    std::vector<std::string> messages;

private:
    // Declared after messages, so the vector exists before the handler can push onto it and
    // outlives the handler.
    ScopedMessageBoxHandler m_boxes;
};

TEST_F(DataExchange, FieldsAreShownWholeWhateverTheirLimit)
{
    dlg.fields.limited = "far too long";
    dlg.fields.notes = "line one\r\nline two";
    // The limit is checked only on the way back, so the text is shown whole; the stored "\r\n"
    // appears as a single line break.
    dlg.UpdateData(FALSE);
    EXPECT_EQ(LineEdit(IDC_LIMITED)->text(), "far too long");
    EXPECT_EQ(Notes()->toPlainText(), "line one\nline two");
}

TEST_F(DataExchange, UneditedTextsComeBackByteForByte)
{
    // Bytes 0x80 to 0xFF in a row are not valid UTF-8, so this checks that unedited display text
    // still returns the original bytes.
    std::string bytes = "a\r\nb\t";
    for (int b = 0x80; b < 0x100; ++b)
        bytes.push_back(static_cast<char>(b));
    dlg.fields.first = bytes;
    // A lone "\r" and a lone "\n" must come back as they were, not normalized to "\r\n".
    dlg.fields.notes = "x\r\ny\rz\n";
    dlg.UpdateData(FALSE);
    // Cleared so the checked values can only have come from the controls.
    dlg.fields = {};
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.fields.first, bytes);
    EXPECT_EQ(dlg.fields.notes, "x\r\ny\rz\n");
}

TEST_F(DataExchange, EditedTextsAreStoredAsUtf8WithTheirLineBreaks)
{
    dlg.fields.notes = "one\r\ntwo";
    dlg.UpdateData(FALSE);
    Notes()->moveCursor(QTextCursor::End);
    Notes()->insertPlainText(QString::fromUtf8("é"));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    // After an edit the box's line break is stored as "\r\n" again and the new character as its
    // two UTF-8 bytes.
    EXPECT_EQ(dlg.fields.notes, "one\r\ntwo\xC3\xA9");
}

TEST_F(DataExchange, CheckBoxesAreOneWhenTickedAndOnlyOneTicksThem)
{
    // 2 and -1 show unticked and come back as 0: only exactly 1 ticks the box.
    for (const std::int32_t stored : {0, 1, 2, -1}) {
        dlg.fields.ticked = stored;
        dlg.UpdateData(FALSE);
        EXPECT_EQ(Ticked()->isChecked(), stored == 1) << stored;
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.fields.ticked, stored == 1 ? 1 : 0);
    }
}

// "123456" is six characters against the limit of five; the table runs first, limited, ticked,
// notes, last, so the transfer stores first and stops at limited.
TEST_F(DataExchange, ATransferStopsAtTheFirstTextOverItsLimit)
{
    dlg.fields.limited = "123456";
    dlg.UpdateData(FALSE);
    LineEdit(IDC_FIRST)->setText("first on screen");
    Ticked()->setChecked(true);
    LineEdit(IDC_LAST)->setText("last on screen");

    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter no more than 5 characters."});
    EXPECT_EQ(dlg.fields.first, "first on screen"); // earlier in the table: taken
    EXPECT_EQ(dlg.fields.ticked, 0);                // after the failure: untouched
    EXPECT_EQ(dlg.fields.last, "");
    // The failing control gets the focus with its whole text selected.
    EXPECT_TRUE(LineEdit(IDC_LIMITED)->hasFocus());
    EXPECT_EQ(LineEdit(IDC_LIMITED)->selectedText(), "123456");
}

TEST_F(DataExchange, TheMultiLineLimitStopsTheTransferToo)
{
    // Eleven characters against a limit of ten.
    dlg.fields.notes = "eleven char";
    dlg.UpdateData(FALSE);
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter no more than 10 characters."});
    EXPECT_TRUE(Notes()->hasFocus());
    EXPECT_EQ(Notes()->textCursor().selectedText(), "eleven char");
}

TEST_F(DataExchange, TransfersRaiseNoChangeNotifications)
{
    dlg.fields.first = "shown by the program";
    dlg.UpdateData(FALSE);
    // Showing values from the program raises no EN_CHANGE; one typed key raises exactly one.
    EXPECT_TRUE(dlg.calls.empty());
    QTest::keyClicks(LineEdit(IDC_FIRST), "x");
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"edited"});
}

TEST_F(DataExchange, TypingIsHeldAtTheLimitButDeletingAlwaysWorks)
{
    dlg.UpdateData(FALSE);
    QLineEdit* limited = LineEdit(IDC_LIMITED);
    QTest::keyClicks(limited, "abcdefgh");
    EXPECT_EQ(limited->text(), "abcde");

    dlg.fields.limited = "1234567";
    dlg.UpdateData(FALSE);
    // The program placed seven characters, two over the limit; typing at the end is refused but
    // Backspace still shortens the text to six.
    limited->setCursorPosition(7);
    QTest::keyClick(limited, Qt::Key_X);
    EXPECT_EQ(limited->text(), "1234567");
    QTest::keyClick(limited, Qt::Key_Backspace);
    EXPECT_EQ(limited->text(), "123456");
}

TEST_F(DataExchange, APasteIsCutToTheLimit)
{
    dlg.UpdateData(FALSE);
    LineEdit(IDC_LIMITED)->insert("0123456789");
    EXPECT_EQ(LineEdit(IDC_LIMITED)->text(), "01234");

    // The line break takes the two bytes "\r\n" it is stored as.
    Notes()->insertPlainText("abc\ndefghijklmnop");
    // "abc" 3 + "\r\n" 2 + "defgh" 5 gives the limit of 10 stored bytes.
    EXPECT_EQ(Notes()->toPlainText(), "abc\ndefgh");
}

TEST_F(DataExchange, HeldBackTypingRaisesNoNotification)
{
    dlg.fields.limited = "12345";
    dlg.UpdateData(FALSE);
    // The field is already at five characters, so "6" is held back and no change is reported.
    QTest::keyClicks(LineEdit(IDC_LIMITED), "6");
    EXPECT_TRUE(dlg.calls.empty());
}

} // namespace
} // namespace fenmarch::testing
