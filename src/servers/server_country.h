#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace fenmarch {

class LocationDatabase;

// Where a server's country came from.
enum class CountrySource {
    None,     // unknown
    Server,   // the server's own serverinfo `countrycode`
    Database, // the location database's entry for its address
};

// "server", "database", or an empty string for None (null in JSON).
QString CountrySourceText(CountrySource source);

struct ServerCountry {
    QString code; // two upper-case letters; empty when unknown
    CountrySource source = CountrySource::None;
    QString name;   // the database's name for the country; empty without a database
    QString region; // its continent code (EU, NA, SA, AS, OC, AF, AN); empty when unknown
    friend bool operator==(const ServerCountry&, const ServerCountry&) = default;
};

// The country of a server (or proxy), in this order:
//  1. its serverinfo `countrycode` (blanks around it and letter case do not matter) when the
//     database knows it as a country;
//  2. the database's country for `ipv4` (host byte order), see LocationDatabase::countryCodeOf,
//     when the database also knows that code as a country;
//  3. unknown.
// A database that is not open counts as none: then a `countrycode` of two letters is taken
// as given, without a name or region, and anything else is unknown.
ServerCountry CountryOfServer(const LocationDatabase& database, QStringView countrycode,
                              quint32 ipv4);

// A region as given on the command line: a continent code in any letter case, with blanks
// around it; nullopt for anything else.
std::optional<QString> ParseRegion(QStringView text);

} // namespace fenmarch
