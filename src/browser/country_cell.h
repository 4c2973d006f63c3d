#pragma once

#include "servers/server_country.h"

#include <QIcon>
#include <QString>

namespace fenmarch {

// Where Debian's famfamfam-flag-png keeps its 16x11 flags, one "<code in lower case>.png" each.
inline constexpr char kFlagDirectory[] = "/usr/share/flags/countries/16x11";

// The flag of the country with this two-letter code, read once and kept; a null icon when
// there is no picture for it.
QIcon CountryFlag(const QString& code);

// "Sweden, as the server says", "Sweden, from the location database"; the code stands for the
// name when the database gives none; empty when the country is unknown.
QString CountryDescription(const ServerCountry& country);

// "Europe" for "EU" and so on for the continent codes; the code itself for any other.
QString RegionName(const QString& code);

} // namespace fenmarch
