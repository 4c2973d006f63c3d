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
    EXPECT_EQ(texts.filter("Fenmarch Version " FENMARCH_VERSION_SHORT).size(), 1)
        << texts.join('|').toStdString();
    EXPECT_TRUE(dlg.windowTitle().contains("Fenmarch"));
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
    dlg.Create();
    EXPECT_TRUE(firstOk.isNull());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg.GetDlgItem(IDOK)->Widget(), &escape);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());

    // The close box, with no end code left over from Escape.
    dlg.Create();
    dlg.setResult(-1);
    dlg.close();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
} // namespace fenmarch
