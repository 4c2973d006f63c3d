#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

namespace fenmarch {

// A continent as the location database names it.
struct Continent {
    const char* code; // upper case
    const char* name; // English; the window translates it in the "Continent" context
};

// Every continent code the location database gives, in the order the Region choice offers
// them. --region takes the same codes.
inline constexpr std::array<Continent, 7> kContinents = {{
    {"EU", QT_TRANSLATE_NOOP("Continent", "Europe")},
    {"NA", QT_TRANSLATE_NOOP("Continent", "North America")},
    {"SA", QT_TRANSLATE_NOOP("Continent", "South America")},
    {"AS", QT_TRANSLATE_NOOP("Continent", "Asia")},
    {"OC", QT_TRANSLATE_NOOP("Continent", "Oceania")},
    {"AF", QT_TRANSLATE_NOOP("Continent", "Africa")},
    {"AN", QT_TRANSLATE_NOOP("Continent", "Antarctica")},
}};

// The continent with this code (upper case only); nullptr for anything else.
const Continent* FindContinent(QStringView code);
inline bool IsContinentCode(QStringView code)
{
    return FindContinent(code) != nullptr;
}
// The codes for a sentence: "EU, NA, SA, AS, OC, AF or AN".
QString ContinentCodes();

} // namespace fenmarch
