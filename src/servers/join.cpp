#include "servers/join.h"

#include "platform/file_replacer.h"
#include "platform/game_command_pipe.h"
#include "platform/path_mapping.h"
#include "platform/program_runner.h"

#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>

namespace fenmarch {
namespace {

std::nullopt_t Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

// MapPath keeps the exact name when it exists and otherwise matches letter case, the same
// rule the launcher applies to "id1\GameSpy.cfg" in its own directory.
QString Mapped(const QString& path)
{
    return QString::fromStdString(MapPath(path.toStdString()));
}

} // namespace

QString FindId1Directory(const QString& gameDir)
{
    if (gameDir.isEmpty())
        return {};
    const QString id1 = Mapped(QDir(gameDir).filePath(QStringLiteral("id1")));
    return QFileInfo(id1).isDir() ? id1 : QString();
}

ServerJoiner::ServerJoiner(FileReplacer& files, ProgramRunner& programs, QString launcher,
                           GameCommandPipe* runningGame)
    : m_files(files), m_programs(programs), m_launcher(std::move(launcher)),
      m_runningGame(runningGame)
{
}

std::optional<JoinWay> ServerJoiner::join(const QString& gameDir, const ConnectPlayer& player,
                                          const QString& address, const ProxyRoute& route,
                                          QString* error, QString* pipeRefusal) const
{
    return handOver(gameDir, ConnectFileBytes(player, address, route), error, pipeRefusal);
}

std::optional<JoinWay> ServerJoiner::watch(const QString& gameDir, const ConnectPlayer& player,
                                           const QtvTarget& target, QString* error,
                                           QString* pipeRefusal) const
{
    return handOver(gameDir, WatchFileBytes(player, target), error, pipeRefusal);
}

std::optional<JoinWay> ServerJoiner::handOver(const QString& gameDir, const QByteArray& bytes,
                                              QString* error, QString* pipeRefusal) const
{
    const QString id1 = FindId1Directory(gameDir);
    if (id1.isEmpty())
        return Fail(error, QStringLiteral("The game directory %1 holds no id1 directory, so "
                                          "there is nowhere to write the connect file.")
                               .arg(QDir::toNativeSeparators(gameDir)));

    const QString file = Mapped(QDir(id1).filePath(QStringLiteral("GameSpy.cfg")));
    std::string reason;
    if (!m_files.Replace(file.toStdString(), std::string_view(bytes.data(), bytes.size()), &reason))
        return Fail(error,
                    QStringLiteral("Cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(file), QString::fromStdString(reason)));

    if (m_runningGame) {
        // The file's lines end in CR LF; the game's pipe takes one command a line.
        const QByteArray commands = QByteArray(bytes).replace("\r\n", "\n");
        if (m_runningGame->Send(std::string_view(commands.data(), commands.size()), &reason))
            return JoinWay::SentToGame;
        if (pipeRefusal)
            *pipeRefusal = QString::fromStdString(reason);
    }

    // The launcher hands its own arguments to the game, so a plain game start runs the connect
    // file. The game opens it by its exact name, hence the spelling found on disk.
    const std::vector<std::string> arguments{"+exec", QFileInfo(file).fileName().toStdString()};
    if (!m_programs.Start(m_launcher.toStdString(), arguments, gameDir.toStdString(), &reason))
        return Fail(error,
                    QStringLiteral("Cannot start the launcher %1: %2")
                        .arg(QDir::toNativeSeparators(m_launcher), QString::fromStdString(reason)));
    return JoinWay::StartedLauncher;
}

} // namespace fenmarch
