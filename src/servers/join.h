#pragma once

#include "servers/connect_file.h"

#include <QString>

#include <optional>

namespace fenmarch {

class FileReplacer;
class GameCommandPipe;
class ProgramRunner;

// The game directory's id1 directory, found in any letter case as the launcher finds it, or
// an empty string when the directory holds none.
QString FindId1Directory(const QString& gameDir);

// Which way a join reached the game.
enum class JoinWay {
    SentToGame,      // the running game's command pipe took the commands
    StartedLauncher, // the launcher was started and starts the game
};

// Hands a server to the launcher: writes the connect file the launcher reads at start-up and
// starts the launcher in the game directory with a command line that runs that file. With a
// running game's command pipe, the same commands go to that game instead of a new one.
class ServerJoiner {
public:
    // `launcher` is the launcher's program path, started without a shell. Without
    // `runningGame` every join starts the launcher.
    ServerJoiner(FileReplacer& files, ProgramRunner& programs, QString launcher,
                 GameCommandPipe* runningGame = nullptr);

    // Replaces id1/GameSpy.cfg in `gameDir` with the lines joining `address`, or through
    // `route`'s proxies when it has any (ConnectFileBytes). Then the running game's pipe is
    // handed the same lines; when it does not take them, the launcher starts there with the
    // arguments `+exec GameSpy.cfg` (the file's name as it is on disk, e.g. `gamespy.cfg`
    // when that file was reused), which the launcher hands to the game.
    // Writes nothing when there is no id1; a failed write leaves the old file and sends
    // nothing. Returns the way the join went, or nothing on failure, when `error` is a
    // sentence naming the directory, file or program and the reason. `pipeRefusal` gets why
    // the pipe did not take the lines, or stays empty.
    std::optional<JoinWay> join(const QString& gameDir, const ConnectPlayer& player,
                                const QString& address, const ProxyRoute& route, QString* error,
                                QString* pipeRefusal = nullptr) const;
    // As join(), with the lines that watch `target` on QTV (WatchFileBytes).
    std::optional<JoinWay> watch(const QString& gameDir, const ConnectPlayer& player,
                                 const QtvTarget& target, QString* error,
                                 QString* pipeRefusal = nullptr) const;

private:
    // Writes `bytes` as the connect file, then sends them to the running game or starts the
    // launcher.
    std::optional<JoinWay> handOver(const QString& gameDir, const QByteArray& bytes, QString* error,
                                    QString* pipeRefusal) const;

    FileReplacer& m_files;
    ProgramRunner& m_programs;
    QString m_launcher;
    GameCommandPipe* m_runningGame;
};

} // namespace fenmarch
