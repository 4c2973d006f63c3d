#pragma once

#include <QByteArrayView>
#include <QString>

namespace fenmarch {

// Turns text in the game's 8-bit character set into readable text: bytes 128 to 255 are
// the glyphs of 0 to 127 in another colour, and the special glyphs below 32 (and 128 to
// 159) become the characters the QuakeWorld tools conventionally show for them.
QString ReadableQuakeText(QByteArrayView bytes);

} // namespace fenmarch
