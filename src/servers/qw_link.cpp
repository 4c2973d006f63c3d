#include "servers/qw_link.h"

namespace fenmarch {

std::optional<Endpoint> ParseQwLink(QStringView link)
{
    constexpr QStringView kScheme = u"qw://";
    if (!link.startsWith(kScheme, Qt::CaseInsensitive))
        return std::nullopt;
    QStringView rest = link.mid(kScheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        rest = rest.left(slash);
    return ParseEndpoint(rest, kDefaultServerPort);
}

} // namespace fenmarch
