#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace fenmarch {

// The colours the game draws its 8-bit characters in.
enum class QuakeColour {
    Normal,   // bytes below 128 but the gold ones
    BrownRed, // bytes 128 to 255 but the gold ones: the character of (byte - 128)
    Gold,     // 16, 17, 144, 145: '[' and ']'; 18 to 27, 146 to 155: the digits 0 to 9
};

// A stretch of text in one colour.
struct QuakeRun {
    QString text; // readable, as ReadableQuakeText gives it
    QuakeColour colour = QuakeColour::Normal;
};

// The text as the game draws it, one run per change of colour. Joined, the runs' texts are
// ReadableQuakeText(bytes).
QList<QuakeRun> QuakeColourRuns(QByteArrayView bytes);

} // namespace fenmarch
