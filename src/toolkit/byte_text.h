#pragma once

#include <QString>
#include <string>

namespace fenmarch {

// The launcher's texts are 8-bit byte strings. On screen they are shown decoded as UTF-8, or as
// Windows-1252 where the bytes are not valid UTF-8; a text the player typed is stored as UTF-8.
QString DecodeBytes(const std::string& bytes);
std::string EncodeText(const QString& text);
// The size of EncodeText(text), with each "\n" taking `lineBreakBytes` (2 where a line break is
// stored as "\r\n").
qsizetype EncodedLength(QStringView text, int lineBreakBytes = 1);

} // namespace fenmarch
