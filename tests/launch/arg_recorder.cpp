// Stand-in for a game client or proxy in tests: appends one record of how it was started
// (program name, every argument, working directory) to the file named by FENMARCH_RECORD,
// or to "started-programs.log" in its working directory, and exits 0.
//
// Record format, one item per line, each value escaped so that any byte survives:
//   run
//   argv0 <value>
//   arg <value>          (once per argument, in order)
//   cwd <value>
//   end
// Values keep printable ASCII as it is, write a backslash as \\ and any other byte as \xHH.
// The whole record is appended with one write, so records of programs running at the same
// time do not interleave.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string Escape(const char* value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = value; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte <= 0x7E) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string CurrentDirectory()
{
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size()))
        return "?";
    return buffer.c_str();
}

} // namespace

int main(int argc, char** argv)
{
    std::string record = "run\nargv0 " + Escape(argv[0]) + "\n";
    for (int i = 1; i < argc; ++i)
        record += "arg " + Escape(argv[i]) + "\n";
    record += "cwd " + Escape(CurrentDirectory().c_str()) + "\nend\n";

    const char* target = std::getenv("FENMARCH_RECORD");
    const int fd = open(target && *target ? target : "started-programs.log",
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror("fenmarch_arg_recorder");
        return 2;
    }
    const ssize_t written = write(fd, record.data(), record.size());
    close(fd);
    return written == static_cast<ssize_t>(record.size()) ? 0 : 2;
}
