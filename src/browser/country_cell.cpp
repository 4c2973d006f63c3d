/*
 * Turns a server's country into a cached flag icon, a translated note on where the country came
 * from, and a translated continent name, for showing in the server table.
 */
#include "browser/country_cell.h"

#include "servers/continents.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace fenmarch {

QIcon CountryFlag(const QString& code)
{
    // Keyed by the code as given, so "SE" and "se" are separate entries, although both load the
    // same lower-case file.
    static QHash<QString, QIcon> flags; // the model is used on the GUI thread only
    if (code.isEmpty())
        return {};
    if (const auto it = flags.constFind(code); it != flags.constEnd())
        return *it;
    const QString path =
        QStringLiteral("%1/%2.png").arg(QLatin1String(kFlagDirectory), code.toLower());
    // A missing file is cached as a null icon too, so the disk is checked once per code.
    return flags[code] = QFile::exists(path) ? QIcon(path) : QIcon();
}

QString CountryDescription(const ServerCountry& country)
{
    const QString name = country.name.isEmpty() ? country.code : country.name;
    switch (country.source) {
    case CountrySource::Server:
        return QCoreApplication::translate("CountryCell", "%1, as the server says").arg(name);
    case CountrySource::Database:
        return QCoreApplication::translate("CountryCell", "%1, from the location database")
            .arg(name);
    case CountrySource::None:
        break;
    }
    // CountrySource::None gives an empty string.
    return {};
}

QString RegionName(const QString& code)
{
    const Continent* continent = FindContinent(code);
    // A code that FindContinent does not know is returned unchanged.
    return continent ? QCoreApplication::translate("Continent", continent->name) : code;
}

} // namespace fenmarch
