#include "toolkit/typing_limit.h"

#include "toolkit/byte_text.h"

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
                             int limit, int lineBreakBytes)
{
    const auto length = [lineBreakBytes](QStringView text) {
        return EncodedLength(text, lineBreakBytes);
    };
    const qsizetype afterLength = length(after);
    if (limit <= 0 || afterLength <= limit || afterLength <= length(before))
        return {after, cursorAfter};

    // What follows the cursor is text that was there before the edit; trust it when it
    // matches, so that repeated characters are attributed to the right place.
    qsizetype suffix = after.size() - std::clamp<qsizetype>(cursorAfter, 0, after.size());
    if (suffix > before.size() || !before.endsWith(QStringView(after).right(suffix)))
        suffix = CommonSuffix(before, after, std::min(before.size(), after.size()));
    const qsizetype prefix =
        CommonPrefix(before, after, std::min(before.size(), after.size()) - suffix);

    // Take inserted characters while they fit, never half of a surrogate pair.
    const QStringView inserted = QStringView(after).mid(prefix, after.size() - prefix - suffix);
    qsizetype room = limit - length(QStringView(before).left(prefix)) -
                     length(QStringView(before).right(suffix));
    qsizetype fits = 0;
    while (fits < inserted.size()) {
        const qsizetype step =
            inserted[fits].isHighSurrogate() && fits + 1 < inserted.size() ? 2 : 1;
        const qsizetype bytes = length(inserted.mid(fits, step));
        if (bytes > room)
            break;
        room -= bytes;
        fits += step;
    }

    LimitedEdit result;
    result.text = before.left(prefix) + after.mid(prefix, fits) + before.right(suffix);
    result.cursor = static_cast<int>(prefix + fits);
    return result;
}

} // namespace fenmarch
