#pragma once

#include <QString>

namespace fenmarch {

struct QtvStream;
struct ServerInfo;

// How many watch a server's QTV streams: the viewers of every stream kept, as the status
// reply counts them.
int QtvViewers(const ServerInfo& server);

// The QTV column's text: the viewers, "3", and with several streams their number too,
// "3 (2 streams)"; empty without a stream.
QString StreamCellText(const ServerInfo& server);

// One stream in words: "12 watching 'Final: reed vs heron'", "(no address)" added when it
// cannot be watched.
QString StreamSentence(const QtvStream& stream);

// The QTV cell's tooltip and accessible text: "QTV: " and each stream's sentence, one a
// line; empty without a stream.
QString StreamsDescription(const ServerInfo& server);

} // namespace fenmarch
