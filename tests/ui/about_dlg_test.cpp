/*
 * Tests the about dialog CAboutDlg. Each test calls Create to build the controls, then reads them
 * back through Qt's child lookup or GetDlgItem. The tests check the label texts, the top-to-bottom
 * order of the rows around the 32-pixel icon, that every text fits, and how OK, Escape and the
 * close box end the dialog. One test reuses a single dialog object across three Create calls, so
 * it also checks that each opening replaces the controls of the one before.
 */
#include "ui/about_dlg.h"

#include "support/temp_dir.h"
#include "ui/dialog_text_fit.h"
#include "version.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// Collects the text of every QLabel below the dialog, so tests can match labels by content rather
// than by position or id.
QStringList LabelTexts(CAboutDlg& dlg)
{
    QStringList texts;
    for (QLabel* label : dlg.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(AboutBox, ShowsTheVersionAndTheGameSpyInstructions)
{
    CAboutDlg dlg;
    dlg.Create();
    const QStringList texts = LabelTexts(dlg);
    EXPECT_TRUE(texts.contains("You must use Gamespy 2.02 or later and \n"
                               "DISABLE \"Use Network Connections for Quakeworld\"\n"
                               "in Gamespy's \"Tools / Options / Quakeworld Client \""));
    // filter keeps each label containing the version line, and exactly one must match; on failure
    // every label text is printed, joined with '|'.
    EXPECT_EQ(texts.filter("Fenmarch Version " FENMARCH_VERSION_SHORT).size(), 1)
        << texts.join('|').toStdString();
    EXPECT_TRUE(dlg.windowTitle().contains("Fenmarch"));
}

// Between the web page line and the GameSpy frame: the terms of use around the program icon.
TEST(AboutBox, StatesTheTermsOfUseAroundTheProgramIcon)
{
    CAboutDlg dlg;
    dlg.Create();
    std::vector<QRect> rows; // web page, terms, icon, terms, GameSpy frame, top to bottom
    QRect icon;
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
        const QString text = label->text();
        // The only label with a pixmap is taken as the icon; the four text rows are picked out by
        // a prefix or a phrase of their text.
        if (!label->pixmap().isNull())
            icon = label->geometry();
        else if (text.startsWith("http://fenmarch") || text.contains("free to use") ||
                 text.contains("without any warranty") || text.startsWith("You must use"))
            rows.push_back(label->geometry());
    }
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // Index 2 puts the icon between the two terms rows, so the loop checks that no row's bottom
    // reaches below the next row's top; touching rows pass because the check is less-or-equal.
    rows.insert(rows.begin() + 2, icon);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].bottom(), rows[i].top()) << "row " << i;
    // Allows 3 pixels either side of the dialog's horizontal middle.
    EXPECT_NEAR(icon.center().x(), dlg.width() / 2, 3);
}

TEST(AboutBox, EveryTextFitsItsControl)
{
    CAboutDlg dlg;
    dlg.Create();
    testing::ExpectEveryTextFits(dlg);
}

TEST(AboutBox, OkEndsItWithOkAndEscapeWithCancel)
{
    CAboutDlg dlg;
    dlg.Create();
    auto* ok = static_cast<QPushButton*>(dlg.GetDlgItem(IDOK)->Widget());
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_FALSE(dlg.isVisible());

    // Every opening builds its controls afresh.
    const QPointer<QWidget> firstOk = ok;
    // After this Create the QPointer to the first OK button has become null, so the earlier widget
    // was deleted rather than reused.
    dlg.Create();
    EXPECT_TRUE(firstOk.isNull());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg.GetDlgItem(IDOK)->Widget(), &escape);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());

    // The close box, with no end code left over from Escape.
    dlg.Create();
    // Clearing the IDCANCEL left by Escape means the check below proves that close() itself sets
    // IDCANCEL.
    dlg.setResult(-1);
    dlg.close();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
} // namespace fenmarch
