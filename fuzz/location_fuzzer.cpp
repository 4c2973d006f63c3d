// Feeds any bytes to LocationDatabase as a location database file (a memory file opened by its
// /proc path, as a file on disk is opened). A file it refuses must say why; one it opens is
// asked for the countries of a few addresses, among them the one in the input's last four
// bytes, for a few countries, its date and its vendor. A damaged file may give wrong answers,
// but every code it gives must be two upper-case letters and every region a continent code,
// and nothing may read outside the file.

#include "servers/continents.h"
#include "servers/location_database.h"
#include "servers/server_country.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace fenmarch;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

void CheckCode(const QString& code)
{
    Check(code.isEmpty() || TwoLetterCode(code) == code);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("location-database", MFD_CLOEXEC);
    Check(fd >= 0 && WriteAll(fd, data, size));
    const LocationDatabase database =
        LocationDatabase::open(QStringLiteral("/proc/self/fd/%1").arg(fd));
    close(fd);
    if (!database.isOpen()) {
        Check(!database.error().isEmpty());
        return 0;
    }

    quint32 fromInput = 0;
    for (std::size_t i = size < 4 ? 0 : size - 4; i < size; ++i)
        fromInput = fromInput << 8 | data[i];
    // The small seed database's networks, a public one and the input's own.
    for (const quint32 ip :
         {0xC0000207u, 0xC6336407u, 0xCB007107u, 0xCB0071C8u, 0x82ED0101u, fromInput}) {
        CheckCode(database.countryCodeOf(ip));
        for (const char16_t* countrycode : {u"", u"se", u"QQ"}) {
            const ServerCountry country = CountryOfServer(database, countrycode, ip);
            CheckCode(country.code);
            Check(country.code.isEmpty() == (country.source == CountrySource::None));
            Check(country.region.isEmpty() || IsContinentCode(country.region));
        }
    }
    for (const char16_t* code : {u"SE", u"br", u"JP", u"QQ", u"AA", u"ZZ"}) {
        if (const std::optional<LocationCountry> country = database.country(code)) {
            CheckCode(country->code);
            Check(country->continent.isEmpty() || IsContinentCode(country->continent));
        }
    }
    (void)database.createdAt().toString(Qt::ISODate);
    (void)database.vendor().size();
    return 0;
}
