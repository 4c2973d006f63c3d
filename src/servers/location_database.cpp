/*
 * Opens an IPFire location database in two layers. Handle maps the file and checks its layout with
 * ReadLocationFileLayout before the location library is given the file. LocationDatabase holds
 * either a Handle or, when opening failed, the reason. Lookups turn a host-order IPv4 address into
 * an IPv4-mapped IPv6 address and first walk the mapped tree with LookupStaysInTree; the library
 * is asked only when that walk ends in bounds. Every library object a lookup receives is released
 * by a scope guard on return.
 */
#include "servers/location_database.h"

#include "servers/continents.h"
#include "servers/location_file.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Only libloc.h declares its functions extern "C".
extern "C" {
#include <libloc/database.h>
#include <libloc/libloc.h>
#include <libloc/network.h>
}

namespace fenmarch {
namespace {

// Loopback, private, shared (carrier-grade NAT), link-local, "this network", multicast and
// reserved addresses: no country, whatever a database says.
bool IsNonPublic(quint32 ip)
{
    const struct {
        quint32 network;
        int prefix;
    } ranges[] = {
        {0x00000000, 8},  {0x0A000000, 8},  {0x64400000, 10}, {0x7F000000, 8},
        {0xA9FE0000, 16}, {0xAC100000, 12}, {0xC0A80000, 16}, {0xE0000000, 3},
    };
    for (const auto& range : ranges) {
        // Compares only the top `prefix` bits: with prefix 8 both values are shifted right by 24,
        // so only the first octet counts. The smallest prefix is 3, so the shift always stays
        // below 32.
        if ((ip >> (32 - range.prefix)) == (range.network >> (32 - range.prefix)))
            return true;
    }
    return false;
}

QString ContinentCode(const char* text)
{
    // Reads at most two characters, fewer when a NUL comes first; anything IsContinentCode rejects
    // becomes empty.
    const QString code = text ? QString::fromLatin1(text, qstrnlen(text, 2)) : QString();
    return IsContinentCode(code) ? code : QString();
}

void Silent(loc_ctx*, int, const char*, int, const char*, const char*, va_list) {}

} // namespace

QString TwoLetterCode(QStringView text)
{
    if (text.size() != 2)
        return {};
    for (const QChar c : text) {
        // The ASCII ranges are checked directly, so a non-ASCII letter such as 'é' gives an empty
        // result.
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return {};
    }
    return text.toString().toUpper();
}

// The library's context and database, and the same file mapped for the checks it lacks.
struct LocationDatabase::Handle {
    loc_ctx* context = nullptr;
    loc_database* database = nullptr;
    // MAP_FAILED rather than nullptr marks "not mapped", matching what mmap returns on failure;
    // the destructor unmaps only a real mapping.
    void* map = MAP_FAILED;
    std::size_t size = 0;
    LocationFileLayout layout;

    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        // The database is released before the context it was made with.
        if (database)
            loc_database_unref(database);
        if (context)
            loc_unref(context);
        if (map != MAP_FAILED)
            munmap(map, size);
    }

    // Empty when the database is open, else why not.
    QString open(const QString& path);
};

QString LocationDatabase::Handle::open(const QString& path)
{
    // Non-blocking, so that a FIFO in its place cannot hold the thread up.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return qt_error_string(errno);
    FILE* file = fdopen(fd, "rb");
    // fdopen failed, so no FILE exists to close the descriptor and it is closed here by hand; once
    // fdopen succeeds, fclose closes the descriptor.
    if (!file) {
        const int error = errno;
        ::close(fd);
        return qt_error_string(error);
    }
    // Runs on every return, success included; the mapping stays valid after the descriptor is
    // closed.
    const auto closeFile = qScopeGuard([file] { std::fclose(file); });

    struct stat info;
    if (fstat(fd, &info) != 0)
        return qt_error_string(errno);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    // Checked before mmap, which refuses a zero length.
    if (info.st_size == 0)
        return QStringLiteral("it is empty");
    size = std::size_t(info.st_size);
    map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED)
        return qt_error_string(errno);

    QString reason;
    const std::optional<LocationFileLayout> checked =
        ReadLocationFileLayout({static_cast<const std::byte*>(map), size}, &reason);
    // The library never sees a file whose layout fails these checks.
    if (!checked)
        return reason;
    layout = *checked;

    if (loc_new(&context) != 0) {
        // Reset so that the destructor releases only a context that was actually made.
        context = nullptr;
        return QStringLiteral("the location library cannot start");
    }
    // Reasons are given by the caller; the library would write its own to standard error.
    loc_set_log_fn(context, &Silent);
    // Cleared so that a stale errno left by an earlier call is not reported as the library's
    // reason.
    errno = 0;
    if (loc_database_new(context, &database, file) != 0) {
        database = nullptr;
        return errno ? QStringLiteral("the location library refuses it: %1").arg(qt_error_string())
                     : QStringLiteral("the location library refuses it");
    }
    return {};
}

LocationDatabase::LocationDatabase() = default;
LocationDatabase::~LocationDatabase() = default;
LocationDatabase::LocationDatabase(LocationDatabase&&) noexcept = default;
LocationDatabase& LocationDatabase::operator=(LocationDatabase&&) noexcept = default;

QString LocationDatabase::defaultPath()
{
    const QString named = qEnvironmentVariable(kLocationDatabaseVariable);
    return named.isEmpty() ? QString::fromLatin1(kSystemLocationDatabase) : named;
}

LocationDatabase LocationDatabase::open()
{
    return open(defaultPath());
}

LocationDatabase LocationDatabase::open(const QString& path)
{
    LocationDatabase opened;
    opened.m_path = path;
    auto handle = std::make_unique<Handle>();
    // Either the handle or the reason is kept, never both; m_path is set in both cases.
    const QString reason = handle->open(path);
    if (reason.isEmpty())
        opened.m_handle = std::move(handle);
    else
        opened.m_error =
            QStringLiteral("Cannot read the location database %1: %2").arg(path, reason);
    return opened;
}

QString LocationDatabase::countryCodeOf(quint32 ipv4) const
{
    // The tree walk is checked first because the library itself would follow a looping tree
    // without end.
    if (!m_handle || IsNonPublic(ipv4) || !LookupStaysInTree(m_handle->layout, ipv4))
        return {};
    in6_addr address{};
    // Builds ::ffff:a.b.c.d: bytes 10 and 11 are FF, and bytes 12 to 15 hold the address, most
    // significant first, so 0x01020304 fills them with 1, 2, 3 and 4.
    address.s6_addr[10] = 0xFF;
    address.s6_addr[11] = 0xFF;
    for (int i = 0; i < 4; ++i)
        address.s6_addr[12 + i] = quint8(ipv4 >> (24 - 8 * i));
    loc_network* network = nullptr;
    const int failed = loc_database_lookup(m_handle->database, &address, &network);
    // A network record with a code the library rejects fails the lookup but leaves the
    // network it made behind: release whatever it gives.
    const auto release = qScopeGuard([network] {
        if (network)
            loc_network_unref(network);
    });
    if (failed || !network)
        return {};
    // An anycast network gives an empty result, whatever country it carries.
    if (loc_network_has_flag(network, LOC_NETWORK_FLAG_ANYCAST))
        return {};
    const char* code = loc_network_get_country_code(network);
    // Up to three characters are read, so a code such as "SWE" fails TwoLetterCode's length check
    // instead of being cut down to a valid-looking two letters.
    return code ? TwoLetterCode(QString::fromLatin1(code, qstrnlen(code, 3))) : QString();
}

std::optional<LocationCountry> LocationDatabase::country(QStringView code) const
{
    const QString upper = TwoLetterCode(code);
    if (!m_handle || upper.isEmpty())
        return std::nullopt;
    loc_country* found = nullptr;
    // TwoLetterCode has already made the code ASCII, so toLatin1 loses nothing.
    if (loc_database_get_country(m_handle->database, &found, upper.toLatin1().constData()) != 0 ||
        !found)
        return std::nullopt;
    const auto release = qScopeGuard([found] { loc_country_unref(found); });
    const char* name = loc_country_get_name(found);
    return LocationCountry{upper, name ? QString::fromUtf8(name) : QString(),
                           ContinentCode(loc_country_get_continent_code(found))};
}

QDateTime LocationDatabase::createdAt() const
{
    if (!m_handle)
        return {};
    // The library's value is taken as seconds since the epoch, in UTC.
    return QDateTime::fromSecsSinceEpoch(loc_database_created_at(m_handle->database), Qt::UTC);
}

QString LocationDatabase::vendor() const
{
    const char* vendor = m_handle ? loc_database_get_vendor(m_handle->database) : nullptr;
    return vendor ? QString::fromUtf8(vendor) : QString();
}

} // namespace fenmarch
