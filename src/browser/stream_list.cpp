/*
 * Fills the QTV streams pane for the selected server, either from the streams a game server
 * reported or from the source list a relay gives when asked. showServer() picks the path. An
 * answering relay is shown from RelaySources' kept list and asked again, and its listed signal
 * repaints the pane when the answer for the relay still shown arrives. m_shown remembers what the
 * tree holds, so identical data leaves the items untouched, while the note line and friend marks
 * are always refreshed. Viewer names sit as children of their stream.
 */
#include "browser/stream_list.h"

#include "browser/friends.h"
#include "browser/quake_text_delegate.h"
#include "browser/relay_sources.h"
#include "browser/stream_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fenmarch {
namespace {

enum StreamColumn { TitleColumn, AddressColumn, ViewersColumn };
// Role under which each row keeps its raw title bytes; the title column's QuakeTextDelegate is
// built with it, beside the plain text in the display role.
constexpr int kRawTextRole = Qt::UserRole + 1;

QTreeWidgetItem* Item(const QStringList& texts, const QByteArray& raw)
{
    auto* item = new QTreeWidgetItem(texts);
    item->setData(TitleColumn, kRawTextRole, raw);
    item->setTextAlignment(ViewersColumn, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

StreamList::StreamList(RelaySources& relays, QWidget* parent)
    : QWidget(parent), m_relays(relays), m_list(new QTreeWidget(this)), m_note(new QLabel(this))
{
    auto* caption = new QLabel(tr("QT&V streams"), this);
    caption->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("streams"));
    m_list->setAccessibleName(tr("QTV streams of the selected server"));
    m_list->setHeaderLabels({tr("Stream"), tr("Address"), tr("Viewers")});
    m_list->setUniformRowHeights(true);
    // Whole titles and addresses; a narrow pane scrolls sideways.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setItemDelegateForColumn(TitleColumn, new QuakeTextDelegate(kRawTextRole, m_list));
    m_note->setObjectName(QStringLiteral("streamsNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_note);
    connect(&m_relays, &RelaySources::listed, this, [this](const QString& address) {
        // Answers for a relay no longer selected are ignored; m_relay is empty whenever a game
        // server or nothing is shown.
        if (address == m_relay)
            showSources(m_relays.sourcesOf(address));
    });
}

QList<QWidget*> StreamList::controls() const
{
    return {m_list};
}

void StreamList::showServer(const ServerInfo* server)
{
    // A relay that is not up goes down the game-server path and shows whatever streams its own
    // answer carried.
    const bool relay = server && server->relay && server->status == ServerStatus::Up;
    m_relay = relay ? server->address : QString();
    if (relay) {
        // The kept list, or the asking note when none is known yet, shows at once while ask()
        // fetches a fresh one.
        showSources(m_relays.sourcesOf(m_relay));
        m_relays.ask(*server);
    } else {
        showStreams(server ? server->streams : QList<QtvStream>());
        // The "no stream" note appears only for a server that answered: a null or silent server
        // shows an empty list with no note.
        setNote(server && server->status == ServerStatus::Up && server->streams.isEmpty()
                    ? tr("No QTV stream carries this server's game.")
                    : QString());
    }
}

void StreamList::showStreams(const QList<QtvStream>& streams)
{
    // Rebuilds only on a change of kind or content; friends are marked again either way, since the
    // friend list may change while the streams do not.
    if (!std::holds_alternative<QList<QtvStream>>(m_shown) ||
        std::get<QList<QtvStream>>(m_shown) != streams) {
        m_shown = streams;
        m_list->clear();
        for (const QtvStream& stream : streams) {
            QTreeWidgetItem* item =
                Item({stream.title, stream.address.isEmpty() ? tr("no address") : stream.address,
                      QString::number(stream.viewers)},
                     stream.rawTitle);
            item->setData(TitleColumn, Qt::AccessibleDescriptionRole, StreamSentence(stream));
            for (const QtvViewer& viewer : stream.viewerList)
                item->addChild(Item({viewer.name}, viewer.rawName));
            m_list->addTopLevelItem(item);
        }
        // Every viewer name is visible without opening its stream.
        m_list->expandAll();
    }
    markFriends();
}

void StreamList::showSources(const QtvSourceList* sources)
{
    if (!sources) {
        // Forgets the shown list, so the next answer, even one equal to the last, rebuilds the
        // tree.
        m_shown = std::monostate();
        m_list->clear();
        setNote(tr("Asking the relay for its streams…"));
        return;
    }
    if (!std::holds_alternative<QtvSourceList>(m_shown) ||
        std::get<QtvSourceList>(m_shown) != *sources) {
        m_shown = *sources;
        m_list->clear();
        for (const QtvSource& source : sources->sources) {
            QTreeWidgetItem* item =
                Item({source.title, source.address, QString()}, source.rawTitle);
            item->setToolTip(TitleColumn, tr("The relay reads it from %1").arg(source.upstream));
            m_list->addTopLevelItem(item);
        }
    }
    using Status = QtvSourceList::Status;
    // The note follows the status on every call, also when the sources themselves were unchanged.
    switch (sources->status) {
    case Status::Listed:
        setNote(sources->sources.isEmpty() ? tr("Streams: none. The relay carries no stream now.")
                                           : QString());
        break;
    case Status::PasswordNeeded:
        setNote(tr("The relay wants a password: it lists no streams without one."));
        break;
    case Status::Refused:
        setNote(tr("The relay refused to list its streams: %1").arg(sources->message));
        break;
    case Status::CutShort:
        setNote(
            tr("The relay's list ended early: %1")
                .arg(sources->message.isEmpty() ? tr("it stopped answering") : sources->message));
        break;
    case Status::Failed:
        setNote(tr("The relay did not list its streams: %1").arg(sources->message));
        break;
    }
}

void StreamList::setNote(const QString& text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
    // The note doubles as the tree's accessible description, so a screen reader gives the same
    // explanation as the visible line.
    m_list->setAccessibleDescription(text);
}

void StreamList::markFriends()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* stream = m_list->topLevelItem(i);
        for (int j = 0; j < stream->childCount(); ++j) {
            QTreeWidgetItem* viewer = stream->child(j);
            // Matched by the viewer's plain name; with no friend list set, every mark is cleared.
            // Only viewer rows are checked, so relay sources, which have no children, are never
            // marked.
            const bool isFriend = m_friends && m_friends->isFriend(viewer->text(TitleColumn));
            const QString mark = isFriend ? tr("Friend, watching on QTV") : QString();
            viewer->setIcon(TitleColumn, isFriend ? FriendIcon() : QIcon());
            viewer->setToolTip(TitleColumn, mark);
            viewer->setData(TitleColumn, Qt::AccessibleDescriptionRole, mark);
        }
    }
}

} // namespace fenmarch
