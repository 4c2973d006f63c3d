/*
 * Turns a server's QTV streams into the text of its list cell, its tooltip and its accessible
 * descriptions, translated under the "StreamText" context.
 */
#include "browser/stream_text.h"

#include "servers/server_info.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace fenmarch {
namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("StreamText", text);
}

} // namespace

int QtvViewers(const ServerInfo& server)
{
    int viewers = 0;
    for (const QtvStream& stream : server.streams)
        viewers += std::max(stream.viewers, 0);
    return viewers;
}

QString StreamCellText(const ServerInfo& server)
{
    if (server.streams.isEmpty())
        return {};
    const QString viewers = QString::number(QtvViewers(server));
    // The server's own count can exceed the streams kept: with streamCount 3 and two streams
    // listed, the cell reads "N (3 streams)".
    const int streams = std::max(server.streamCount, static_cast<int>(server.streams.size()));
    return streams == 1 ? viewers : Translated("%1 (%2 streams)").arg(viewers).arg(streams);
}

QString StreamSentence(const QtvStream& stream)
{
    QString text = Translated("%1 watching '%2'").arg(stream.viewers).arg(stream.title);
    if (stream.address.isEmpty())
        text += Translated(" (no address)");
    return text;
}

QString StreamsDescription(const ServerInfo& server)
{
    if (server.streams.isEmpty())
        return {};
    QStringList lines;
    for (const QtvStream& stream : server.streams)
        lines.append(StreamSentence(stream));
    // Streams the server counted but did not list: streamCount 5 with 3 listed adds "and 2 more".
    const qsizetype more = server.streamCount - server.streams.size();
    if (more > 0)
        lines.append(Translated("and %1 more").arg(more));
    return Translated("QTV: %1").arg(lines.join(u'\n'));
}

} // namespace fenmarch
