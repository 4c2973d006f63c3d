#include "servers/qw_link.h"

namespace fenmarch {
namespace {

std::optional<LinkRole> RoleOfPath(QStringView path)
{
    // An unlisted path such as "/qtvplay" finds no role, which is what keeps QTV links out of
    // ParseQwLink.
    static constexpr struct {
        QStringView path;
        LinkRole role;
    } kPaths[] = {{u"", LinkRole::Preference},
                  {u"/", LinkRole::Preference},
                  {u"/join", LinkRole::Player},
                  {u"/observe", LinkRole::Spectator},
                  {u"/spectate", LinkRole::Spectator}};
    for (const auto& known : kPaths) {
        if (path.compare(known.path, Qt::CaseInsensitive) == 0)
            return known.role;
    }
    return std::nullopt;
}

constexpr QStringView kScheme = u"qw://";

} // namespace

std::optional<QwLink> ParseQwLink(QStringView link)
{
    if (!link.startsWith(kScheme, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView rest = link.mid(kScheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    const std::optional<Endpoint> server =
        ParseEndpoint(slash < 0 ? rest : rest.left(slash), kDefaultServerPort);
    // Without a slash the path is empty and matches the "" entry, so the preference applies.
    const std::optional<LinkRole> role = RoleOfPath(slash < 0 ? QStringView() : rest.mid(slash));
    if (!server || !role)
        return std::nullopt;
    return QwLink{*server, *role};
}

std::optional<QtvTarget> ParseQwWatchLink(QStringView link)
{
    constexpr QStringView kPath = u"/qtvplay";
    // "qw://qtvplay" holds the path's slash inside the scheme: nothing lies between them.
    if (link.size() <= kScheme.size() + kPath.size() ||
        !link.startsWith(kScheme, Qt::CaseInsensitive) ||
        !link.endsWith(kPath, Qt::CaseInsensitive))
        return std::nullopt;
    return QtvTarget::parse(
        link.sliced(kScheme.size(), link.size() - kScheme.size() - kPath.size()), kDefaultQtvPort);
}

} // namespace fenmarch
