/*
 * Tests the location database reader against the installed database and small test files. IPv4
 * addresses are given as 32-bit numbers. It checks country records looked up by code, the refusal
 * of unreadable files with an error that names the path and the reason, and empty answers from
 * damaged files that still open. It also checks how a server's country is chosen from its own
 * countrycode, the database, or neither, and how region codes are parsed. DatabaseVariable sets
 * the variable that a path-less open() reads and clears it when it goes, so each case stands
 * alone.
 */
#include "servers/browser_options.h"
#include "servers/continents.h"
#include "servers/location_database.h"
#include "servers/server_country.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The location fuzzer's seeds, made by fuzz/corpus/make-location-corpus.py. This one has
// 192.0.2.0/24 in Sweden, 198.51.100.0/24 in Brazil but anycast, 203.0.113.0/25 in Japan and
// 203.0.113.128/25 under a code no country has.
const QString kSmallDatabase = QStringLiteral(FENMARCH_SMALL_LOCATION_DB);
const QString kInstalledDatabase = QString::fromLatin1(kSystemLocationDatabase);

// The first octet goes in the high byte, so Ip(192, 0, 2, 1) is 0xC0000201.
constexpr quint32 Ip(quint32 a, quint32 b, quint32 c, quint32 d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

// Points FENMARCH_LOCATION_DB at a file for the life of the object.
class DatabaseVariable {
public:
    explicit DatabaseVariable(const std::string& path)
    {
        qputenv(kLocationDatabaseVariable, QByteArray::fromStdString(path));
    }
    ~DatabaseVariable() { qunsetenv(kLocationDatabaseVariable); }
};

// The string is taken by value, so the caller's bytes stay unchanged. The four bytes at `at` are
// overwritten with the most significant byte first.
std::string WithBigEndian(std::string bytes, std::size_t at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
    return bytes;
}

quint32 BigEndianAt(const std::string& bytes, std::size_t at)
{
    return qFromBigEndian<quint32>(bytes.data() + at);
}

// Offsets in a version 1 header: the mark takes 8 bytes, then the creation time.
constexpr std::size_t kPoolOffset = 60, kPoolLength = 64;

TEST(LocationDatabase, InstalledDatabasePlacesNationalNetworks)
{
    const LocationDatabase database = LocationDatabase::open(kInstalledDatabase);
    ASSERT_TRUE(database.isOpen()) << database.error().toStdString();
    // Documentation, loopback, private, shared, link-local, multicast, broadcast and zero
    // addresses must all give an empty code.
    const struct {
        quint32 ip;
        const char* code;
    } cases[] = {
        {Ip(130, 237, 1, 1), "SE"}, {Ip(129, 132, 1, 1), "CH"},   {Ip(131, 111, 1, 1), "GB"},
        {Ip(128, 112, 1, 1), "US"}, {Ip(133, 11, 1, 1), "JP"},    {Ip(143, 107, 1, 1), "BR"},
        {Ip(129, 78, 1, 1), "AU"},  {Ip(196, 21, 1, 1), "ZA"},    {Ip(192, 0, 2, 1), ""},
        {Ip(127, 0, 0, 1), ""},     {Ip(10, 1, 2, 3), ""},        {Ip(172, 16, 5, 4), ""},
        {Ip(192, 168, 1, 10), ""},  {Ip(100, 64, 0, 1), ""},      {Ip(169, 254, 1, 1), ""},
        {Ip(224, 0, 0, 1), ""},     {Ip(255, 255, 255, 255), ""}, {Ip(0, 0, 0, 0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(database.countryCodeOf(c.ip), QLatin1StringView(c.code)) << std::hex << c.ip;

    // Codes match in any case. Anything that is not exactly two letters, including a code with a
    // leading space, is not a country.
    EXPECT_EQ(database.country(u"se"), (LocationCountry{"SE", "Sweden", "EU"}));
    EXPECT_EQ(database.country(u"Us"), (LocationCountry{"US", "United States of America", "NA"}));
    for (const QStringView notACountry : {u"xx", u"s", u"swe", u"s1", u"", u" se"})
        EXPECT_FALSE(database.isCountry(notACountry)) << notACountry.toString().toStdString();
}

TEST(LocationDatabase, SmallDatabaseGivesItsDataAndSkipsAnycast)
{
    const LocationDatabase database = LocationDatabase::open(kSmallDatabase);
    ASSERT_TRUE(database.isOpen()) << database.error().toStdString();
    EXPECT_EQ(database.vendor(), "Heronry Test Data");
    EXPECT_EQ(database.createdAt(), QDateTime({2024, 5, 1}, {12, 0}, Qt::UTC));
    EXPECT_EQ(database.countryCodeOf(Ip(192, 0, 2, 7)), "SE");
    EXPECT_EQ(database.countryCodeOf(Ip(198, 51, 100, 7)), "");
    EXPECT_EQ(database.countryCodeOf(Ip(203, 0, 113, 7)), "JP");
    EXPECT_EQ(database.countryCodeOf(Ip(203, 0, 113, 200)), "QQ");
    // An address outside the small database's networks gives an empty code.
    EXPECT_EQ(database.countryCodeOf(Ip(130, 237, 1, 1)), "");
    EXPECT_EQ(database.country(u"jp"), (LocationCountry{"JP", "Japan", "AS"}));
    EXPECT_FALSE(database.isCountry(u"QQ"));
}

TEST(LocationDatabase, RefusesFilesItCannotReadAndGoesOnWithout)
{
    const std::string small = ReadFile(kSmallDatabase.toStdString());
    const std::string installed = ReadFile(kInstalledDatabase.toStdString());
    // The pool ends at its offset plus its length, both read big-endian from the header. Writing
    // 'A' into the last byte of the pool removes its terminating NUL.
    const std::size_t poolEnd = BigEndianAt(small, kPoolOffset) + BigEndianAt(small, kPoolLength);
    std::string unterminated = small;
    unterminated[poolEnd - 1] = 'A';
    const TempDir dir;
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"missing", [](const std::string&) {}, "No such file or directory"},
        {"empty", [](const std::string& path) { WriteFile(path, ""); }, "it is empty"},
        {"directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is not a regular file"},
        {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"text", [](const std::string& path) { WriteFile(path, "# location\n"); },
         "it is not a location database"},
        {"cut in the header",
         [&](const std::string& path) { WriteFile(path, installed.substr(0, 100)); },
         "it ends at byte 100, inside its header"},
        {"cut after the header",
         [&](const std::string& path) { WriteFile(path, installed.substr(0, 1 << 20)); },
         "run past the end of the file (1048576 bytes)"},
        {"pool longer than the file",
         [&](const std::string& path) {
             // A length near 4 GiB makes the texts run past the end of the file.
             WriteFile(path, WithBigEndian(small, kPoolLength, 0xFFFFFFF0));
         },
         "its texts run past the end of the file"},
        {"pool without its NUL", [&](const std::string& path) { WriteFile(path, unterminated); },
         "its texts do not end with a terminating NUL"},
        {"version 2",
         [&](const std::string& path) { WriteFile(path, std::string(small).replace(7, 1, "\2")); },
         "its format version 2 is unknown"},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.what;
        c.make(path);
        // The variable is set per case, so the path-less open() reads the file that case made.
        const DatabaseVariable variable(path);
        const LocationDatabase database = LocationDatabase::open();
        EXPECT_FALSE(database.isOpen()) << c.what;
        const QString expected = QStringLiteral("Cannot read the location database %1: ")
                                     .arg(QString::fromStdString(path));
        EXPECT_TRUE(database.error().startsWith(expected) &&
                    database.error().contains(QLatin1StringView(c.reason)))
            << c.what << ": " << database.error().toStdString();
        // A database that failed to open still answers: an empty code, an empty vendor and an
        // invalid creation time.
        EXPECT_EQ(database.countryCodeOf(Ip(130, 237, 1, 1)), "") << c.what;
        EXPECT_EQ(database.vendor(), "") << c.what;
        EXPECT_FALSE(database.createdAt().isValid()) << c.what;
    }
}

TEST(LocationDatabase, DamagedFileThatOpensGivesUnknownNotACrashNorALeak)
{
    // The library alone recurses until the stack ends on the first and leaves the networks it
    // made behind on the second.
    for (const char* seed : {"looped-tree", "bad-network-codes"}) {
        // The damaged seeds sit in the same directory as the small database.
        const LocationDatabase database =
            LocationDatabase::open(QFileInfo(kSmallDatabase).dir().filePath(seed));
        ASSERT_TRUE(database.isOpen()) << database.error().toStdString();
        for (const quint32 ip : {Ip(192, 0, 2, 7), Ip(203, 0, 113, 7), Ip(130, 237, 1, 1)})
            EXPECT_EQ(database.countryCodeOf(ip), "") << seed;
        // Country records still read correctly even though every network lookup gives an empty
        // code.
        EXPECT_EQ(database.country(u"SE"), (LocationCountry{"SE", "Sweden", "EU"})) << seed;
    }
}

TEST(CountryOfServer, ServersWordWhenKnownThenTheDatabaseThenUnknown)
{
    const LocationDatabase installed = LocationDatabase::open(kInstalledDatabase);
    const LocationDatabase small = LocationDatabase::open(kSmallDatabase);
    const TempDir dir;
    // Pointing the variable at a missing file gives a database that did not open.
    const DatabaseVariable variable(dir / "missing.db");
    const LocationDatabase none = LocationDatabase::open();
    ASSERT_TRUE(installed.isOpen() && small.isOpen());
    ASSERT_FALSE(none.isOpen());

    using enum CountrySource;
    const ServerCountry sweden{"SE", Server, "Sweden", "EU"};
    const ServerCountry unknown;
    const struct {
        const LocationDatabase& database;
        const char16_t* countrycode;
        quint32 ip;
        ServerCountry expected;
    } cases[] = {
        {installed, u"se", Ip(10, 0, 0, 1), sweden},
        {installed, u"SE", Ip(133, 11, 1, 1), sweden},
        {installed, u" se\t", Ip(133, 11, 1, 1), sweden},
        {installed, u"swe", Ip(129, 132, 1, 1), {"CH", Database, "Switzerland", "EU"}},
        {installed, u"12", Ip(143, 107, 1, 1), {"BR", Database, "Brazil", "SA"}},
        {installed, u"", Ip(129, 78, 1, 1), {"AU", Database, "Australia", "OC"}},
        {installed, u"xx", Ip(196, 21, 1, 1), {"ZA", Database, "South Africa", "AF"}},
        {installed, u"s\u00e9", Ip(133, 11, 1, 1), {"JP", Database, "Japan", "AS"}},
        {installed, u"u", Ip(128, 112, 1, 1), {"US", Database, "United States of America", "NA"}},
        {installed, u"", Ip(192, 0, 2, 1), unknown},
        {installed, u"", Ip(127, 0, 0, 1), unknown},
        {installed, u"xx", Ip(192, 168, 1, 1), unknown},
        {small, u"", Ip(198, 51, 100, 7), unknown},  // anycast
        {small, u"", Ip(203, 0, 113, 200), unknown}, // no such country
        {small, u"br", Ip(198, 51, 100, 7), {"BR", Server, "Brazil", "SA"}},
        {none, u"se", Ip(130, 237, 1, 1), {"SE", Server, "", ""}},
        {none, u" qq ", Ip(10, 0, 0, 1), {"QQ", Server, "", ""}}, // taken as given
        {none, u"swe", Ip(130, 237, 1, 1), unknown},
        {none, u"1a", Ip(130, 237, 1, 1), unknown},
        {none, u"", Ip(130, 237, 1, 1), unknown},
    };
    for (const auto& c : cases) {
        const ServerCountry country = CountryOfServer(c.database, c.countrycode, c.ip);
        EXPECT_EQ(country, c.expected)
            << QStringView(c.countrycode).toString().toStdString() << " " << std::hex << c.ip
            << ": " << country.code.toStdString() << " " << int(country.source) << " "
            << country.name.toStdString() << " " << country.region.toStdString();
    }
}

// Every continent the database names, in any case, as --help lists them; nothing else.
TEST(ParseRegion, ContinentCodesInAnyCase)
{
    // The codes are joined with commas and a final "or", in the order --help lists them.
    EXPECT_EQ(ContinentCodes(), "EU, NA, SA, AS, OC, AF or AN");
    EXPECT_TRUE(BrowserUsage().simplified().contains(ContinentCodes()));
    for (const Continent& continent : kContinents) {
        const QString code = QLatin1StringView(continent.code);
        EXPECT_EQ(ParseRegion(code.toLower()), code);
        // Whitespace around the code is dropped and mixed case is accepted, so " eU\t" gives "EU".
        EXPECT_EQ(ParseRegion(u' ' + code.at(0).toLower() + code.at(1) + u'\t'), code);
    }
    // Full names, unknown or one-letter codes, empty text, inner spaces and "AQ" all give nullopt.
    for (const QStringView other : {u"europe", u"xx", u"e", u"", u"E U", u"AQ"})
        EXPECT_EQ(ParseRegion(other), std::nullopt) << other.toString().toStdString();
}

} // namespace
} // namespace fenmarch
