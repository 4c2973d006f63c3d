#include "browser/quake_colours.h"

#include "servers/quake_text.h"

namespace fenmarch {
namespace {

QuakeColour ColourOf(unsigned char byte)
{
    // The gold brackets and digits come first: their high forms are gold too.
    const unsigned char low = byte & 0x7F;
    if (low >= 16 && low <= 27)
        return QuakeColour::Gold;
    return byte >= 128 ? QuakeColour::BrownRed : QuakeColour::Normal;
}

} // namespace

QList<QuakeRun> QuakeColourRuns(QByteArrayView bytes)
{
    const QString readable = ReadableQuakeText(bytes);
    QList<QuakeRun> runs;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QuakeColour colour = ColourOf(static_cast<unsigned char>(bytes[i]));
        if (runs.isEmpty() || runs.last().colour != colour)
            runs.append({QString(), colour});
        runs.last().text += readable[i];
    }
    return runs;
}

} // namespace fenmarch
