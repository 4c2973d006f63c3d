/*
 * Checks that the joiner writes the join commands to the connect file under the game's id1
 * directory whenever that directory exists. It sends the same lines to the running game's command
 * pipe when the pipe is given and a fifo with a reader exists, and otherwise starts the launcher
 * through the recording runner. Each case makes a fresh game directory and pipe directory, so
 * nothing carries over between cases.
 */
#include "platform/file_replacer.h"
#include "platform/game_command_pipe.h"
#include "proxy/test_fakes.h"
#include "servers/join.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::RecordingRunner;
using testing::TempDir;
namespace fs = std::filesystem;

// The connect file always takes the join; the running game's pipe, when it takes the same
// lines, replaces only the launcher's start.
TEST(ServerJoiner, SendsToARunningGameAndStartsTheLauncherOtherwise)
{
    // Nothing a name holds can start another command, in the file or in the pipe.
    const ConnectPlayer player{"reed\"\nquit", "", true};
    // The quote and line break in the name are dropped, so "reed\"\nquit" becomes the one quoted
    // name "reedquit" and no separate quit line can appear.
    const std::string lines[] = {"name \"reedquit\"", "spectator \"1\"", "setinfo prx \"\"",
                                 "cl_proxyaddr \"\"", "connect 127.0.0.1:27500"};
    // The file gets each line ended by CR LF, while the pipe gets the same lines ended by LF
    // alone.
    std::string file, sent;
    for (const std::string& line : lines) {
        file += line + "\r\n";
        sent += line + "\n";
    }

    struct Case {
        const char* what;
        bool withPipe;
        bool fifo;
        bool id1;
        std::optional<JoinWay> expected;
        std::string refusal;
    };
    // With no fifo on disk the joiner falls back to the launcher and says why in the refusal. With
    // the pipe turned off the fallback gives no refusal. Without id1 nothing joins and nullopt
    // comes back.
    const Case cases[] = {
        {"a game reads the pipe", true, true, true, JoinWay::SentToGame, ""},
        {"no game runs", true, false, true, JoinWay::StartedLauncher, "does not exist"},
        {"the pipe is turned off", false, true, true, JoinWay::StartedLauncher, ""},
        {"no connect file", true, true, false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        TempDir game, pipeDir;
        if (c.id1)
            fs::create_directory(game / "id1");
        // The pipe object only names a path under pipeDir; a fifo exists there only when the case
        // makes one.
        FifoCommandPipe pipe(pipeDir.path().string(), ::getuid());
        int reader = -1;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(pipe.path().c_str(), 0600), 0);
            // A non-blocking open of the read end returns at once, without waiting for a writer,
            // and leaves a reader in place for the joiner to write to.
            reader = ::open(pipe.path().c_str(), O_RDONLY | O_NONBLOCK);
        }
        AtomicFileReplacer files;
        RecordingRunner programs;
        const ServerJoiner joiner(files, programs, "/opt/fenmarch/fenmarch",
                                  c.withPipe ? &pipe : nullptr);

        QString error, refusal;
        EXPECT_EQ(joiner.join(QString::fromStdString(game.path().string()), player,
                              "127.0.0.1:27500", {}, &error, &refusal),
                  c.expected)
            << c.what << ": " << error.toStdString();
        // Searching for an empty string finds it at 0, so this check passes whenever no refusal is
        // expected; the next line checks emptiness for those cases.
        EXPECT_NE(refusal.toStdString().find(c.refusal), std::string::npos)
            << c.what << ": " << refusal.toStdString();
        EXPECT_EQ(refusal.isEmpty(), c.refusal.empty()) << c.what;

        const bool started = c.expected == JoinWay::StartedLauncher;
        EXPECT_EQ(programs.started.size(), started ? 1u : 0u) << c.what;
        if (c.id1) {
            EXPECT_EQ(ReadFile(game / "id1/GameSpy.cfg"), file) << c.what;
        }
        char received[2048];
        // With no reader nothing is read. A read that fails returns -1, which max turns into an
        // empty string.
        const ssize_t n = reader >= 0 ? ::read(reader, received, sizeof received) : 0;
        EXPECT_EQ(std::string(received, std::max<ssize_t>(n, 0)),
                  c.expected == JoinWay::SentToGame ? sent : "")
            << c.what;
        if (reader >= 0)
            ::close(reader);
    }
}

} // namespace
} // namespace fenmarch
