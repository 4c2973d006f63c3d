#include "proxy/extract_connect.h"

#include <algorithm>
#include <string_view>

namespace fenmarch {
namespace {

constexpr std::string_view kConnect = "connect";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where a console command can begin: after whitespace, a command separator or a quote.
bool IsWordStart(std::string_view text, std::size_t pos)
{
    if (pos == 0)
        return true;
    const char before = text[pos - 1];
    return before == ' ' || before == '\t' || before == '\r' || before == '\n' || before == '\v' ||
           before == '\f' || before == ';' || before == '"';
}

// Characters of a host:port or a proxy chain. Nothing else may reach the alias body: the
// game's console has no escape character, so a quote, ';', line break, '$' or "//" there
// would run or hide commands.
bool IsAddressChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == ':' || c == '@' || c == '[' || c == ']';
}

std::size_t FindConnectCommand(std::string_view text)
{
    for (std::size_t i = text.find(kConnect); i != std::string_view::npos;
         i = text.find(kConnect, i + 1)) {
        const std::size_t after = i + kConnect.size();
        if (IsWordStart(text, i) && after < text.size() && IsBlank(text[after]))
            return i;
    }
    return std::string_view::npos;
}

} // namespace

ConnectSplit ExtractConnect(const std::string& text, std::int32_t connectBytes)
{
    ConnectSplit split;
    const std::size_t i = FindConnectCommand(text);
    if (i == std::string_view::npos)
        return split;

    std::size_t s = i + kConnect.size();
    while (s < text.size() && IsBlank(text[s]))
        ++s;
    std::size_t e = s;
    while (e < text.size() && IsAddressChar(text[e]))
        ++e;

    const std::size_t end =
        std::min(text.size(), static_cast<std::size_t>(std::max<std::int32_t>(connectBytes, 0)));
    split.found = true;
    split.address = text.substr(s, e - s);
    split.connectHead = text.substr(0, i);
    split.connectTail = e < end ? text.substr(e, end - e) : std::string();
    return split;
}

} // namespace fenmarch
