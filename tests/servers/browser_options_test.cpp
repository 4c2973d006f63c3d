/*
 * Tests ParseEndpoint, NumericAddress and ParseBrowserOptions, the parsers for host:port text,
 * dotted IPv4 addresses and the browser's command-line options. Table-driven cases pair each input
 * with its expected result, and the input is streamed with each expectation so a failure names it.
 */
#include "servers/browser_options.h"
#include "servers/server_replies.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(ParseEndpoint, AcceptsHostAndPortAndRejectsEverythingElse)
{
    struct Case {
        const char* text;
        std::optional<Endpoint> expected;
    };
    // Host names are lower-cased, and a missing port takes the default passed in. A port must be 1
    // to 65535, written only in decimal digits, with leading zeros allowed. Surrounding spaces,
    // extra colons, ';', non-ASCII bytes and bracketed IPv6 are rejected.
    const Case cases[] = {
        {"127.0.0.1:27500", Endpoint{"127.0.0.1", 27500}},
        {"Quake.Example-1_a.org", Endpoint{"quake.example-1_a.org", 27001}},
        {"h:1", Endpoint{"h", 1}},
        {"h:65535", Endpoint{"h", 65535}},
        {"h:00080", Endpoint{"h", 80}},
        {"h:0", std::nullopt},
        {"h:65536", std::nullopt},
        {"h:123456", std::nullopt},
        {"h:+80", std::nullopt},
        {"h:-80", std::nullopt},
        {"h:", std::nullopt},
        {":27500", std::nullopt},
        {"", std::nullopt},
        {" h:80", std::nullopt},
        {"h :80", std::nullopt},
        {"h:80 ", std::nullopt},
        {"h:80:81", std::nullopt},
        {"a;b:80", std::nullopt},
        {"h\xc3\xa9:80", std::nullopt},
        {"[::1]:80", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseEndpoint(QString::fromUtf8(c.text), 27001), c.expected) << c.text;
    // A 254-character host name is rejected as too long.
    EXPECT_EQ(ParseEndpoint(QString(254, u'a'), 1), std::nullopt);
}

// Only four decimal parts make an address: never the one inet_aton would make of "10.1". As
// text it needs a port as well.
TEST(NumericAddress, TakesOnlyFourDecimalPartsAndAPort)
{
    EXPECT_EQ(NumericAddress(Endpoint{"010.0.0.1", 1}), (ServerAddress{0x0A000001, 1}));
    EXPECT_EQ(NumericAddress(u"010.0.0.1:00080"), (ServerAddress{0x0A000001, 80}));
    // Each part must be plain decimal digits up to 255, and as "0004" shows, no more than three
    // digits.
    for (const char* text : {"10.1", "10.0.1", "0x7f.0.0.1", "1.2.3.256", "1.2..4", "1.2.3.+4",
                             "1.2.3.0004", "h.example"}) {
        EXPECT_EQ(NumericAddress(Endpoint{text, 1}), std::nullopt) << text;
        EXPECT_EQ(NumericAddress(QString(text) + ":1"), std::nullopt) << text;
    }
    // As text the port is required, must be 1 to 65535, and nothing may follow it.
    for (const char* text : {"1.2.3.4", "1.2.3.4:", "1.2.3.4:0", "1.2.3.4:65536", "1.2.3.4:1 ",
                             "1.2.3.4:-1", "1.2.3.4:1:2", "1.2.3.4.5:1"})
        EXPECT_EQ(NumericAddress(QString(text)), std::nullopt) << text;
}

TEST(ParseBrowserOptions, ReadsEveryOption)
{
    QString error;
    // A value may be the next argument or follow '='. The argument without dashes becomes the
    // link, and the region is trimmed and upper-cased, so " oc" gives "OC".
    const auto options = ParseBrowserOptions(
        {"--list", "--master", "m1", "--master=m2:1", "--server", "10.0.0.1", "--timeout=250",
         "--no-favourites", "--routes", "--qtv-sources", "--game-dir", "/q", "qw://x", "--help",
         "--version", "--region", " oc"},
        &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_TRUE(options->list);
    EXPECT_EQ(options->masters, (QList<Endpoint>{{"m1", 27000}, {"m2", 1}}));
    // Without a port, --master gets 27000 and --server gets 27500.
    EXPECT_EQ(options->servers, (QList<Endpoint>{{"10.0.0.1", 27500}}));
    EXPECT_EQ(options->timeoutMs, 250);
    EXPECT_TRUE(options->noFavourites);
    EXPECT_TRUE(options->routes);
    EXPECT_TRUE(options->qtvSources);
    EXPECT_EQ(options->gameDir, "/q");
    EXPECT_EQ(options->region, "OC");
    EXPECT_EQ(options->link, "qw://x");
    EXPECT_TRUE(options->help);
    EXPECT_TRUE(options->version);

    const auto none = ParseBrowserOptions({}, &error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->list || none->help || none->version);
    // timeoutMs stays unset when not given, so a caller can tell absence from a chosen value.
    EXPECT_FALSE(none->timeoutMs.has_value());
}

TEST(ParseBrowserOptions, RejectsMalformedOptionsWithOneLine)
{
    // Missing values, zero, negative, padded, non-numeric and too-large timeouts, unknown regions,
    // single-dash forms, '=' values on flags, an empty game directory and a second link must all
    // be refused.
    const QStringList cases[] = {
        {"--master"},
        {"--master", "a b"},
        {"--server", "h:0"},
        {"--timeout", "0"},
        {"--timeout", "-5"},
        {"--timeout", " 5"},
        {"--timeout", "x"},
        {"--timeout", "600001"},
        {"--region", "europe"},
        {"--region", "XX"},
        {"--region"},
        {"--timeout"},
        {"--frobnicate"},
        {"-l"},
        {"-list"},
        {"--list=yes"},
        {"--help=yes"},
        {"--master="},
        {"-platform", "offscreen"},
        {"--routes=2"},
        {"qw://a", "qw://b"},
        {"--game-dir", ""},
    };
    for (const QStringList& arguments : cases) {
        QString error;
        EXPECT_FALSE(ParseBrowserOptions(arguments, &error)) << arguments.join(' ').toStdString();
        // Every refusal must leave a non-empty message on a single line.
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(u'\n'));
    }
}

} // namespace
} // namespace fenmarch
