/*
 * Decides a server's country from its own countrycode, falling back to the location database's
 * entry for its address, and records which of the two gave the answer.
 */
#include "servers/server_country.h"

#include "servers/continents.h"
#include "servers/location_database.h"

namespace fenmarch {
namespace {

ServerCountry Described(const LocationCountry& country, CountrySource source)
{
    return {country.code, source, country.name, country.continent};
}

} // namespace

QString CountrySourceText(CountrySource source)
{
    switch (source) {
    case CountrySource::Server:
        return QStringLiteral("server");
    case CountrySource::Database:
        return QStringLiteral("database");
    case CountrySource::None:
        break;
    }
    return {};
}

ServerCountry CountryOfServer(const LocationDatabase& database, QStringView countrycode,
                              quint32 ipv4)
{
    const QStringView own = countrycode.trimmed();
    // Without an open database the server's code cannot be checked against known countries, so
    // only its two-letter form is taken, and an empty result from TwoLetterCode means unknown.
    if (!database.isOpen()) {
        const QString code = TwoLetterCode(own);
        if (code.isEmpty())
            return {};
        return {code, CountrySource::Server, {}, {}};
    }
    // The server's own code wins whenever the database knows it; only after that is the address
    // looked up.
    if (const std::optional<LocationCountry> country = database.country(own))
        return Described(*country, CountrySource::Server);
    if (const std::optional<LocationCountry> country =
            database.country(database.countryCodeOf(ipv4)))
        return Described(*country, CountrySource::Database);
    return {};
}

std::optional<QString> ParseRegion(QStringView text)
{
    // Upper-casing before the check makes " eu " and "Eu" both give "EU".
    const QString code = text.trimmed().toString().toUpper();
    if (!IsContinentCode(code))
        return std::nullopt;
    return code;
}

} // namespace fenmarch
