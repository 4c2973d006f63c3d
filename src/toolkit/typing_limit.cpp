#include "toolkit/typing_limit.h"

#include <algorithm>

namespace fenmarch {
namespace {

qsizetype CommonPrefix(const QString& a, const QString& b, qsizetype most)
{
    qsizetype n = 0;
    while (n < most && a[n] == b[n])
        ++n;
    return n;
}

qsizetype CommonSuffix(const QString& a, const QString& b, qsizetype most)
{
    qsizetype n = 0;
    while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

} // namespace

LimitedEdit ApplyTypingLimit(const QString& before, const QString& after, int cursorAfter,
                             int limit)
{
    if (limit <= 0 || after.size() <= limit || after.size() <= before.size())
        return {after, cursorAfter};

    // What follows the cursor is text that was there before the edit; trust it when it
    // matches, so that repeated characters are attributed to the right place.
    qsizetype suffix = after.size() - std::clamp<qsizetype>(cursorAfter, 0, after.size());
    if (suffix > before.size() || !before.endsWith(QStringView(after).right(suffix)))
        suffix = CommonSuffix(before, after, std::min(before.size(), after.size()));
    const qsizetype prefix =
        CommonPrefix(before, after, std::min(before.size(), after.size()) - suffix);

    const qsizetype kept = prefix + suffix; // characters of the old text that stay
    const qsizetype inserted = after.size() - prefix - suffix;
    const qsizetype fits = std::clamp<qsizetype>(limit - kept, 0, inserted);

    LimitedEdit result;
    result.text = before.left(prefix) + after.mid(prefix, fits) + before.right(suffix);
    result.cursor = static_cast<int>(prefix + fits);
    return result;
}

} // namespace fenmarch
