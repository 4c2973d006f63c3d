#include "toolkit/message_box.h"
#include "toolkit/text_controls.h"

#include <QTest>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(TextControls, LineEditTakesTextsLongerThanQtsDefaultLimit)
{
    LimitedLineEdit edit(nullptr);
    const std::string longText(40000, 'x');
    edit.SetBytes(longText);
    EXPECT_EQ(edit.Bytes(), longText);
    // Bytes() answers from the bytes set while the text is unchanged: ask the widget itself.
    EXPECT_EQ(edit.text().size(), 40000);
}

TEST(TextControls, ALimitOfZeroMeansNoLimit)
{
    LimitedLineEdit edit(nullptr);
    edit.SetLimit(0);
    QTest::keyClicks(&edit, "anything at all");
    EXPECT_EQ(edit.Bytes(), "anything at all");
}

TEST(TextControls, OnlyThePlayersChangesAreReported)
{
    LimitedTextEdit edit(nullptr, true);
    int changes = 0;
    edit.SetChangeHandler([&] { ++changes; });
    edit.SetBytes("set by the program");
    EXPECT_EQ(changes, 0);
    QTest::keyClicks(&edit, "!");
    EXPECT_EQ(changes, 1);
}

TEST(MessageBox, TheHandlerSeesTextAndTypeAndAnswers)
{
    std::string seen;
    unsigned seenType = 99;
    {
        ScopedMessageBoxHandler handler([&](const std::string& text, unsigned type) {
            seen = text;
            seenType = type;
            return IDCANCEL;
        });
        EXPECT_EQ(AfxMessageBox("line one\nline two", MB_OKCANCEL), IDCANCEL);
    }
    EXPECT_EQ(seen, "line one\nline two");
    EXPECT_EQ(seenType, MB_OKCANCEL);
    // The scope restored the real box: no handler is left behind.
    EXPECT_FALSE(SetMessageBoxHandler(nullptr));
}

} // namespace
} // namespace fenmarch
