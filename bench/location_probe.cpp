// Times the location database: opening it (as each query thread does) and finding the country
// of 5,000 addresses, alone and as CountryOfServer() does it for a server without a
// countrycode. Usage: fenmarch_bench_location [database] (default: the system's).

#include "servers/location_database.h"
#include "servers/server_country.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace fenmarch;
using Clock = std::chrono::steady_clock;

// Converts a steady_clock span to fractional microseconds, e.g. 1,500 ns gives 1.5.
double Microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Takes the values by copy, so sorting leaves the caller's vector in its measured order. With an
// even count it returns the upper middle value, e.g. index 100 of 200.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : LocationDatabase::defaultPath();
    std::vector<double> opens;
    for (int i = 0; i < 200; ++i) {
        const Clock::time_point start = Clock::now();
        const LocationDatabase database = LocationDatabase::open(path);
        opens.push_back(Microseconds(Clock::now() - start));
        // A failed open prints the database's own error and ends the run with status 1, before any
        // lookup is timed.
        if (!database.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(database.error()));
            return 1;
        }
    }
    std::printf("open and close: median %.1f us, first %.1f us (200 opens)\n", Median(opens),
                opens.front());

    const LocationDatabase database = LocationDatabase::open(path);
    // A fixed seed gives the same 5,000 addresses on every run, so results from different runs can
    // be compared.
    std::mt19937 random(26);
    std::vector<quint32> addresses(5000);
    for (quint32& address : addresses)
        address = random();

    for (int round = 0; round < 3; ++round) {
        int placed = 0;
        Clock::time_point start = Clock::now();
        for (const quint32 address : addresses)
            placed += !database.countryCodeOf(address).isEmpty();
        const double lookups = Microseconds(Clock::now() - start);
        start = Clock::now();
        for (const quint32 address : addresses)
            placed += CountryOfServer(database, u"", address).source != CountrySource::None;
        const double countries = Microseconds(Clock::now() - start);
        // Totals are in microseconds: /1000 gives milliseconds and /5000 the cost per address,
        // e.g. 2,500 us prints 2.5 ms and 0.50 us each.
        std::printf("round %d: 5,000 lookups %.1f ms (%.2f us each), 5,000 CountryOfServer "
                    "%.1f ms (%.2f us each); %d placed\n",
                    round + 1, lookups / 1000, lookups / 5000, countries / 1000, countries / 5000,
                    placed / 2);
    }
    return 0;
}
