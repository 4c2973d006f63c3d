#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace fenmarch {

// Where the system's IP location database lives (Debian's libloc-database; `location update`
// refreshes it).
inline constexpr char kSystemLocationDatabase[] = "/var/lib/location/database.db";
// Names another database file, for tests.
inline constexpr char kLocationDatabaseVariable[] = "FENMARCH_LOCATION_DB";

// `text` in upper case when it is two ASCII letters; empty for anything else.
QString TwoLetterCode(QStringView text);

// A country as the location database describes it.
struct LocationCountry {
    QString code;      // two upper-case letters
    QString name;      // "Sweden"; empty when the database gives none
    QString continent; // EU, NA, SA, AS, OC, AF or AN; empty when the database gives none
    friend bool operator==(const LocationCountry&, const LocationCountry&) = default;
};

// One open IP location database, read through the IPFire location library. A handle must
// not be shared between threads: open one on each thread that needs it (opening maps the
// file and takes well under a millisecond). Movable, not copyable.
//
// A database that could not be opened answers every question with "unknown" and says why in
// error(). A damaged file that still opens may give wrong answers but is never read outside
// its bounds.
class LocationDatabase {
public:
    LocationDatabase(); // no database
    ~LocationDatabase();
    LocationDatabase(LocationDatabase&&) noexcept;
    LocationDatabase& operator=(LocationDatabase&&) noexcept;

    // The file FENMARCH_LOCATION_DB names, else kSystemLocationDatabase.
    static QString defaultPath();
    static LocationDatabase open(); // open(defaultPath())
    static LocationDatabase open(const QString& path);

    bool isOpen() const { return m_handle != nullptr; }
    QString path() const { return m_path; }
    // Why the database is not open, naming the file and the reason
    // ("Cannot read the location database /x.db: it is empty"); empty when it is open.
    QString error() const { return m_error; }

    // The country of the network holding `ipv4` (host byte order, as ServerAddress keeps it):
    // two upper-case letters, or empty for loopback, private and other non-public ranges, an
    // address the database does not place, an anycast network, or no database.
    QString countryCodeOf(quint32 ipv4) const;
    // The country with this two-letter code, in any letter case; nullopt for anything the
    // database does not know as a country, or no database.
    std::optional<LocationCountry> country(QStringView code) const;
    bool isCountry(QStringView code) const { return country(code).has_value(); }

    // When and by whom the data was made, for "About" and --version; invalid and empty when
    // there is no database.
    QDateTime createdAt() const; // UTC
    QString vendor() const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_path;
    QString m_error;
};

} // namespace fenmarch
