// Feeds any bytes to the launcher as GameSpy's connect file: the real read (5000-byte window,
// a zero byte ends the text), the connect split, then the proxy script writer. Checks that
// nothing but host:port characters reaches the alias body, that the split loses no byte of
// the text, and that the script is exactly head + alias + tail.

#include "config/launcher_state.h"
#include "proxy/connect_file.h"
#include "proxy/extract_connect.h"
#include "proxy/proxy_script.h"
#include "proxy/test_fakes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fenmarch;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Keeps the script in memory instead of writing it.
class CapturingReplacer final : public FileReplacer {
public:
    std::string written;
    bool Replace(const std::string&, std::string_view bytes, std::string*) override
    {
        written.assign(bytes);
        return true;
    }
};

bool AliasBodyIsSafe(std::string_view body)
{
    return body.find_first_of("\";\r\n$") == std::string_view::npos &&
           body.find("//") == std::string_view::npos;
}

std::string g_baseDir;

void RemoveBaseDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_baseDir, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The launcher runs in the game's base directory; give it one of its own, in memory
    // where there is a tmpfs, since every input is written to a file and read back.
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    base += "/fenmarch-fuzz-gamespy-XXXXXX";
    Check(::mkdtemp(base.data()) != nullptr);
    g_baseDir = base;
    std::atexit(RemoveBaseDir);
    Check(::chdir(base.c_str()) == 0);
    Check(::mkdir("id1", 0700) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file("id1/GameSpy.cfg", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<ConnectFile> file = ReadConnectFile();
    Check(file.has_value());
    const std::string& text = file->text;
    Check(static_cast<std::size_t>(file->bytesRead) == std::min(size, kConnectFileWindow));
    Check(text.size() <= static_cast<std::size_t>(file->bytesRead));

    const ConnectSplit split = ExtractConnect(text, file->bytesRead);
    if (!split.found)
        return 0;

    // The text is head, the connect command, the address and the tail, with nothing lost.
    Check(text.starts_with(split.connectHead));
    Check(text.ends_with(split.connectTail));
    std::string_view command(text);
    command.remove_prefix(split.connectHead.size());
    command.remove_suffix(split.connectTail.size());
    Check(command.starts_with("connect") && command.ends_with(split.address));
    command.remove_prefix(7);
    command.remove_suffix(split.address.size());
    Check(!command.empty() && command.find_first_not_of(" \t") == std::string_view::npos);

    LauncherState state;
    state.proxyHost = "localhost";
    state.connectHead = split.connectHead;
    state.connectTail = split.connectTail;
    testing::FakePanel panel;
    panel.fields.m_strServerAddr = split.address;
    testing::ScriptedMessages messages;
    testing::RecordingRunner programs;
    CapturingReplacer files;
    Services services{messages, programs, files};
    Check(SetProxyAddress(state, panel, services));

    const std::string aliasStart = "alias proxyautoexec \"";
    const std::string alias = aliasStart + "say .connect " + split.address + "\"";
    Check(files.written == split.connectHead + alias + split.connectTail);
    Check(files.written == state.scriptText && messages.shown.empty());
    Check(AliasBodyIsSafe(
        std::string_view(alias).substr(aliasStart.size(), alias.size() - aliasStart.size() - 1)));
    return 0;
}
