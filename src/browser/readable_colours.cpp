#include "browser/readable_colours.h"

#include <QHash>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

namespace fenmarch {
namespace {

// WCAG 2: text needs a contrast of at least 4.5:1 against its background.
constexpr double kMinimumContrast = 4.5;

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) // WCAG 2, from 0 (black) to 1 (white)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor WithLightness(const QColor& hue, double lightness)
{
    // Through 8-bit RGB, so that what is measured is what is drawn.
    return QColor(QColor::fromHslF(hue.hslHueF(), hue.hslSaturationF(), lightness).rgb());
}

QColor FindShade(const QColor& hue, const QColor& background)
{
    if (ContrastRatio(hue, background) >= kMinimumContrast)
        return hue;
    // Towards black or white, whichever stands out more; either reaches 4.5:1 on any
    // background. The contrast grows steadily on the way, so the nearest passing lightness
    // is found by halving.
    const double far =
        ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? 0.0 : 1.0;
    double failing = hue.lightnessF();
    double passing = far;
    for (int step = 0; step < 16; ++step) {
        const double middle = (failing + passing) / 2;
        (ContrastRatio(WithLightness(hue, middle), background) >= kMinimumContrast ? passing
                                                                                   : failing) =
            middle;
    }
    return WithLightness(hue, passing);
}

QPalette::ColorGroup Group(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

} // namespace

QColor ReadableShade(const QColor& hue, const QColor& background)
{
    // Painting asks for the same few pairs over and over; only the window's thread paints.
    thread_local QHash<quint64, QRgb> shades;
    const quint64 key = quint64(hue.rgb()) << 32 | background.rgb();
    if (const auto found = shades.constFind(key); found != shades.cend())
        return QColor(*found);
    const QColor shade = FindShade(hue, background);
    if (shades.size() > 256)
        shades.clear();
    shades.insert(key, shade.rgb());
    return shade;
}

PingBand PingBandOf(int ms)
{
    return ms <= 50 ? PingBand::Fast : ms <= 100 ? PingBand::Fair : PingBand::Slow;
}

QColor PingHue(PingBand band)
{
    switch (band) {
    case PingBand::Fast:
        return QColor::fromHslF(130 / 360.0, 0.65, 0.42);
    case PingBand::Fair:
        return QColor::fromHslF(38 / 360.0, 0.95, 0.50);
    case PingBand::Slow:
        break;
    }
    return QColor::fromHslF(0.0, 0.75, 0.52);
}

QColor QuakeHue(QuakeColour colour)
{
    switch (colour) {
    case QuakeColour::BrownRed:
        return QColor::fromHslF(14 / 360.0, 0.55, 0.45);
    case QuakeColour::Gold:
        return QColor::fromHslF(48 / 360.0, 0.90, 0.50);
    case QuakeColour::Normal:
        break;
    }
    return {};
}

QColor CellBackground(const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_Selected)
        return option.palette.color(Group(option), QPalette::Highlight);
    return option.palette.color(Group(option), option.features & QStyleOptionViewItem::Alternate
                                                   ? QPalette::AlternateBase
                                                   : QPalette::Base);
}

QColor CellText(const QStyleOptionViewItem& option)
{
    return option.palette.color(Group(option), option.state & QStyle::State_Selected
                                                   ? QPalette::HighlightedText
                                                   : QPalette::Text);
}

} // namespace fenmarch
