#include "servers/quake_text.h"

#include <array>

namespace fenmarch {

namespace {

// The readable forms of the glyphs below 32, as the QuakeWorld clients and servers write
// them in their logs and console dumps: dots for the bullets, '_' for the bar and box
// pieces, brackets and the gold digits as themselves. Line breaks (10 and 12 in that table)
// become blanks here, since a name or a rule is shown on one line.
constexpr std::array<char, 32> kLowGlyphs = {
    '.', '_', '_', '_', '_', '.', '_', '_', '_', '_', ' ', '_', ' ', '>', '.', '.',
    '[', ']', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '_', '_',
};

char Readable(unsigned char byte)
{
    // The coloured half repeats the plain half, except that the table has no line breaks or
    // bullet there: 128, 138 and 140 are '_'.
    if (byte == 128 || byte == 138 || byte == 140)
        return '_';
    const unsigned char glyph = byte & 0x7F;
    if (glyph < 32)
        return kLowGlyphs[glyph];
    if (glyph == 127)
        return '_';
    return static_cast<char>(glyph);
}

} // namespace

QString ReadableQuakeText(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes)
        *out++ = QLatin1Char(Readable(static_cast<unsigned char>(byte)));
    return text;
}

} // namespace fenmarch
