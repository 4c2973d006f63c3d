#pragma once

#include "servers/connect_file.h"

#include <QString>

namespace fenmarch {

class FileReplacer;
class ProgramRunner;

// The game directory's id1 directory, found in any letter case as the launcher finds it, or
// an empty string when the directory holds none.
QString FindId1Directory(const QString& gameDir);

// Hands a server to the launcher: writes the connect file the launcher reads at start-up and
// starts the launcher in the game directory with a command line that runs that file.
class ServerJoiner {
public:
    // `launcher` is the launcher's program path, started without a shell.
    ServerJoiner(FileReplacer& files, ProgramRunner& programs, QString launcher);

    // Replaces id1/GameSpy.cfg in `gameDir` with the lines joining `address`, or through
    // `route`'s proxies when it has any (ConnectFileBytes), then starts the launcher there
    // with the arguments `+exec GameSpy.cfg` (the file's name as it is on disk, e.g.
    // `gamespy.cfg` when that file was reused), which the launcher hands to the game.
    // Writes nothing when there is no id1; a failed write leaves the old file.
    // On failure `error` is a sentence naming the directory, file or program and the reason.
    bool join(const QString& gameDir, const ConnectPlayer& player, const QString& address,
              const ProxyRoute& route, QString* error) const;
    // As join(), with the lines that watch `target` on QTV (WatchFileBytes).
    bool watch(const QString& gameDir, const ConnectPlayer& player, const QtvTarget& target,
               QString* error) const;

private:
    // Writes `bytes` as the connect file and starts the launcher.
    bool handOver(const QString& gameDir, const QByteArray& bytes, QString* error) const;

    FileReplacer& m_files;
    ProgramRunner& m_programs;
    QString m_launcher;
};

} // namespace fenmarch
