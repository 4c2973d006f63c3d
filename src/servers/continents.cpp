/*
 * Looks up continents in kContinents and builds the list of their codes for messages.
 */
#include "servers/continents.h"

namespace fenmarch {

const Continent* FindContinent(QStringView code)
{
    // The comparison is exact and case-sensitive, so "eu" gives nullptr.
    for (const Continent& continent : kContinents)
        if (code == QLatin1StringView(continent.code))
            return &continent;
    return nullptr;
}

QString ContinentCodes()
{
    QString codes;
    for (const Continent& continent : kContinents) {
        if (!codes.isEmpty())
            codes += &continent == &kContinents.back() ? QLatin1StringView(" or ")
                                                       : QLatin1StringView(", ");
        codes += QLatin1StringView(continent.code);
    }
    return codes;
}

} // namespace fenmarch
