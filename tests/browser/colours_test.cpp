/*
 * Checks Quake name colouring in three steps. QuakeColourRuns splits a raw name into runs of one
 * colour each. ReadableShade adjusts a colour until it reads on a background. QuakeTextDelegate
 * paints a cell's raw name run by run in those shades. Contrast recomputes the WCAG 2 ratio
 * independently, so ReadableShade is judged by a formula it doesn't share.
 */
#include "browser/quake_colours.h"
#include "browser/quake_text_delegate.h"
#include "browser/readable_colours.h"

#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace fenmarch {
namespace {

// WCAG 2 contrast, computed here rather than trusted from the code under test.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // Each channel is linearised and then weighted, green most. Adding 0.05 to both luminances
    // keeps black from dividing by zero. For example, black on white gives 1.05 / 0.05 = 21, the
    // largest ratio possible.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// Every character of a mixed name in its colour (N normal, R brown-red, G gold), with the
// bytes just outside the gold ranges.
TEST(QuakeColours, EachCharacterTakesTheColourTheGameDrawsItIn)
{
    const QByteArray name("\x10"
                          "A\x12\x13\x11 \xC1\xE2\x92x\x90\x9B\x91\x8D\x8F\x9C\x0F\x1Cz");
    // The text and colour strings are both 19 characters long, one colour letter per shown
    // character.
    const std::string text = "[A01] Ab0x[9]>....z";
    const std::string colours = "GNGGGNRRGNGGGRRRNNN";
    QString shown;
    std::string shownColours;
    for (const QuakeRun& run : QuakeColourRuns(name)) {
        shown += run.text;
        // The enum's value is used as an index into "NRG", so the test relies on normal, brown-red
        // and gold being 0, 1 and 2.
        const char code = "NRG"[static_cast<int>(run.colour)];
        shownColours += std::string(static_cast<std::size_t>(run.text.size()), code);
    }
    EXPECT_EQ(shown.toStdString(), text);
    EXPECT_EQ(shownColours, colours);
    // A name without colouring bytes comes back as a single run.
    EXPECT_EQ(QuakeColourRuns("plain").size(), 1);
}

// The three ping bands and the game's two colours keep 4.5:1 on the base, alternate base and
// highlight of a light and a dark palette, keep their hue there, and stay apart.
TEST(ReadableColours, PingBandsAndGameColoursHaveContrastOnLightAndDarkPalettes)
{
    const std::pair<int, PingBand> bands[] = {{0, PingBand::Fast},   {50, PingBand::Fast},
                                              {51, PingBand::Fair},  {100, PingBand::Fair},
                                              {101, PingBand::Slow}, {999, PingBand::Slow}};
    // The band limits are inclusive at the top: 50 is still Fast, 51 Fair, 100 Fair and 101 Slow.
    for (const auto& [ms, band] : bands)
        EXPECT_EQ(PingBandOf(ms), band) << ms;

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QPalette dark;
    for (const auto& [role, colour] : {std::pair{QPalette::Base, QColor(0x1e, 0x1e, 0x1e)},
                                       std::pair{QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a)},
                                       std::pair{QPalette::Highlight, QColor(0x2a, 0x82, 0xda)}})
        dark.setColor(role, colour);
    const QList<QColor> hues{PingHue(PingBand::Fast), PingHue(PingBand::Fair),
                             PingHue(PingBand::Slow), QuakeHue(QuakeColour::BrownRed),
                             QuakeHue(QuakeColour::Gold)};
    // The dark palette sets only the three roles the loop reads. Fusion's standard palette serves
    // as the light one.
    for (const QPalette& palette : {fusion->standardPalette(), dark}) {
        for (const QPalette::ColorRole role :
             {QPalette::Base, QPalette::AlternateBase, QPalette::Highlight}) {
            const QColor background = palette.color(QPalette::Active, role);
            QList<int> shownHues;
            for (const QColor& hue : hues) {
                const QColor shade = ReadableShade(hue, background);
                EXPECT_GE(Contrast(shade, background), 4.5)
                    << shade.name().toStdString() << " on " << background.name().toStdString();
                if (role != QPalette::Highlight) { // there the shades are close to black
                    EXPECT_LE(std::abs(shade.hslHue() - hue.hslHue()), 8)
                        << shade.name().toStdString();
                }
                shownHues.append(shade.hslHue());
            }
            // Only the first three hues, the ping bands, are compared. Each is compared with the
            // next, and (i + 1) % 3 wraps the last back to the first, so all three pairs are at
            // least 30 degrees apart.
            for (int i = 0; i < 3; ++i) // green, amber and red stay apart
                EXPECT_GE(std::abs(shownHues[i] - shownHues[(i + 1) % 3]), 30);
        }
    }
}

// The delegate draws the runs left to right, each in its shade: gold, normal, brown-red.
TEST(QuakeTextDelegate, PaintsEachRunInItsShade)
{
    constexpr int kRawRole = Qt::UserRole + 1;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "[AB]A");
    model.setData(model.index(0, 0),
                  QByteArray("\x10"
                             "AB\x11\xC1"),
                  kRawRole);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new QuakeTextDelegate(kRawRole, &view));
    QFont big = view.font();
    big.setPixelSize(40);
    big.setBold(true);
    view.setFont(big);
    view.resize(400, 200);
    view.setColumnWidth(0, 300);
    view.setRowHeight(0, 60);
    view.clearSelection();
    view.setCurrentIndex({});
    // The selection and current index are cleared first, so no selected row's highlight is in the
    // grab to hide the run shades.
    const QImage image = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Active, QPalette::Base);
    const QColor shades[] = {ReadableShade(QuakeHue(QuakeColour::Gold), base),
                             view.palette().color(QPalette::Active, QPalette::Text),
                             ReadableShade(QuakeHue(QuakeColour::BrownRed), base)};
    int previous = -1;
    for (const QColor& shade : shades) {
        int first = -1;
        // For each shade, columns are scanned left to right for its first exact pixel. Each shade
        // must start right of the one before, which fixes the order gold, normal, brown-red. A
        // shade never drawn leaves first at -1 and fails.
        for (int x = 0; x < image.width() && first < 0; ++x)
            for (int y = 0; y < image.height() && first < 0; ++y)
                if (image.pixelColor(x, y).rgb() == shade.rgb())
                    first = x;
        EXPECT_GT(first, previous) << shade.name().toStdString();
        previous = first;
    }
}

} // namespace
} // namespace fenmarch
