/*
 * Converts between the launcher's byte strings and Qt text. DecodeBytes tries strict UTF-8 and, if
 * any sequence is invalid, decodes the whole string as Windows-1252 instead, so a text is never
 * shown half in each. EncodeText always writes UTF-8, and EncodedLength predicts that byte count
 * for a given line-break width.
 */
#include "toolkit/byte_text.h"

#include <QStringDecoder>
#include <array>

namespace fenmarch {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; its five unassigned bytes map to the
// C1 controls of the same value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80..0x9F index the table from 0 (0x80 is entry 0); every other byte is its own
        // code point, as in Latin-1.
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80])
                                                : QChar(static_cast<char16_t>(byte)));
    }
    return text;
}

} // namespace

QString DecodeBytes(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? DecodeWindows1252(bytes) : text;
}

std::string EncodeText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

qsizetype EncodedLength(QStringView text, int lineBreakBytes)
{
    // Each "\n" already counts as one UTF-8 byte, so only lineBreakBytes - 1 is added per break:
    // with 2, "a\nb" counts 3 + 1 = 4.
    return text.toUtf8().size() + text.count(u'\n') * (lineBreakBytes - 1);
}

} // namespace fenmarch
