/*
 * Parses the server browser's command line with Qt's QCommandLineParser, driven by the kOptions
 * table. AddOptions registers each entry; ParseBrowserOptions then sets each switch's flag or
 * hands each given value to the entry's apply function, stopping at the first error, and takes at
 * most one positional link. ParserError turns the parser's own complaints into lines of the
 * program's own where it can. BrowserUsage builds the help from the same table, and BrowserVersion
 * adds the location database's details to the version.
 */
#include "servers/browser_options.h"

#include "servers/continents.h"
#include "servers/location_database.h"
#include "servers/server_country.h"
#include "servers/server_query.h"
#include "version.h"

#include <QCommandLineParser>

#include <algorithm>

namespace fenmarch {

namespace {

// Used as the program name handed to the parser, in error lines, and in place of the help's
// placeholder.
constexpr QLatin1StringView kProgram("fenmarch-servers");

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

std::optional<int> ParseTimeout(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt() accepts a sign and blanks around the number: only plain digits are a timeout.
    if (!ok || text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    if (value < 1 || value > kMaxTimeoutMs)
        return std::nullopt;
    return value;
}

// Stores an option's value in the options; an error message when the value is not one.
using Apply = QString (*)(BrowserOptions& options, const QString& value);

// Returns an empty string on success, after appending the endpoint; otherwise the message names
// the option and the text, and nothing is appended.
QString AddEndpoint(QList<Endpoint>& to, const QString& option, quint16 defaultPort,
                    const QString& text)
{
    const std::optional<Endpoint> endpoint = ParseEndpoint(text, defaultPort);
    if (!endpoint)
        return option + QStringLiteral(": ") + Quoted(text) +
               QStringLiteral(" is not a HOST:PORT address");
    to.append(*endpoint);
    return {};
}

// One option of the command line: adding an option is adding an entry to kOptions. A switch
// sets its flag; an option with a value hands each value given to `apply`.
struct OptionSpec {
    const char* name; // without the leading "--"
    const char* description;
    // Set only for switches; an entry without it must have apply, which ParseBrowserOptions calls
    // without checking.
    bool BrowserOptions::*flag = nullptr;
    const char* valueName = nullptr; // as the usage shows it
    const char* needs = nullptr;     // what a missing value should have been, for the error
    Apply apply = nullptr;
};

// The order here is the order of the help and of applying values, so the first bad option in this
// order is the one reported, whatever the command line's order.
const OptionSpec kOptions[] = {
    {.name = "list",
     .description = "Print every server as one JSON object per line on standard output "
                    "instead of opening the window.",
     .flag = &BrowserOptions::list},
    {.name = "routes",
     .description = "With --list, add each server's fastest route through proxies, and each "
                    "proxy's number of ping entries.",
     .flag = &BrowserOptions::routes},
    {.name = "master",
     .description = "Ask this master instead of the preferences' masters; may be given again. "
                    "Port 27000 when none is given.",
     .valueName = "HOST:PORT",
     .needs = "a HOST:PORT address",
     .apply =
         [](BrowserOptions& o, const QString& value) {
             return AddEndpoint(o.masters, QStringLiteral("--master"), kDefaultMasterPort, value);
         }},
    {.name = "server",
     .description = "Ask this server as well; may be given again. Port 27500 when none is "
                    "given.",
     .valueName = "HOST:PORT",
     .needs = "a HOST:PORT address",
     .apply =
         [](BrowserOptions& o, const QString& value) {
             return AddEndpoint(o.servers, QStringLiteral("--server"), kDefaultServerPort, value);
         }},
    {.name = "timeout",
     .description = "Wait this long for each answer, from 1 to 600000 ms, instead of the "
                    "preferences' timeout.",
     .valueName = "MS",
     .needs = "a number of milliseconds",
     .apply =
         [](BrowserOptions& o, const QString& value) {
             // Each value overwrites the last, so with --timeout 5 --timeout 9 the timeout is 9; a
             // bad value leaves it empty and ends the parse.
             o.timeoutMs = ParseTimeout(value);
             return o.timeoutMs
                        ? QString()
                        : QStringLiteral("--timeout: ") + Quoted(value) +
                              QStringLiteral(" is not a number of milliseconds from 1 to ") +
                              QString::number(kMaxTimeoutMs);
         }},
    {.name = "qtv-sources",
     .description = "With --list, add to each QTV relay the streams the relay itself lists.",
     .flag = &BrowserOptions::qtvSources},
    {.name = "region",
     .description = "With --list, only servers on this continent: EU, NA, SA, AS, OC, AF or AN. "
                    "A server whose continent is unknown is left out.",
     .valueName = "CODE",
     .needs = "a continent code",
     .apply =
         [](BrowserOptions& o, const QString& value) {
             // An empty region stands for a code ParseRegion did not accept.
             o.region = ParseRegion(value).value_or(QString());
             return o.region.isEmpty() ? QStringLiteral("--region: ") + Quoted(value) +
                                             QStringLiteral(" is not one of ") + ContinentCodes()
                                       : QString();
         }},
    {.name = "no-favourites",
     .description = "With --list, leave out the favourites.",
     .flag = &BrowserOptions::noFavourites},
    {.name = "game-dir",
     .description = "Join in this game directory (the one that holds id1) instead of the "
                    "preferences' one.",
     .valueName = "DIR",
     .needs = "a directory",
     .apply =
         [](BrowserOptions& o, const QString& value) {
             o.gameDir = value;
             // An empty value, as in --game-dir "", is stored but refused.
             return value.isEmpty() ? QStringLiteral("--game-dir needs a directory") : QString();
         }},
    {.name = "help", .description = "Show this help and end.", .flag = &BrowserOptions::help},
    {.name = "version",
     .description = "Show the version and end.",
     .flag = &BrowserOptions::version},
};

// Our options alone: none of Qt's own (-platform and the like), which the application object
// takes later.
void AddOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Fenmarch's server browser: lists QuakeWorld servers and hands the one "
                       "you join to the launcher.\nOptions apply to this run only and leave the "
                       "preferences as they are."));
    for (const OptionSpec& option : kOptions) {
        const QString name = QLatin1StringView(option.name);
        const QString description = QLatin1StringView(option.description);
        // An entry with a valueName becomes an option that takes a value; the others are switches.
        parser.addOption(option.valueName ? QCommandLineOption(name, description,
                                                               QLatin1StringView(option.valueName))
                                          : QCommandLineOption(name, description));
    }
    parser.addPositionalArgument(
        QStringLiteral("link"),
        QStringLiteral("Join this server at once, without the window; /join joins as a player "
                       "and /observe or /spectate as a spectator. qw://STREAM@HOST[:PORT]/qtvplay "
                       "watches a QTV stream (port 28000 when not given), and "
                       "qw://file:NAME.mvd@HOST[:PORT]/qtvplay plays a demo on a QTV relay."),
        QStringLiteral("[qw://HOST[:PORT][/join|/observe|/spectate]]"));
}

// Why the parser refused the arguments, in a line of our own where we can.
QString ParserError(const QCommandLineParser& parser, const QStringList& arguments)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        // Only the first unknown name is reported; a one-letter name gets a single dash, so x
        // shows as "-x" and colour as "--colour".
        const QString name = parser.unknownOptionNames().constFirst();
        return QStringLiteral("unknown option ") +
               Quoted((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name) +
               QStringLiteral("; ") + kProgram + QStringLiteral(" --help lists the options");
    }
    // The parser misses a value only for the last argument: it takes any other as the value.
    for (const OptionSpec& option : kOptions)
        if (option.valueName && !arguments.isEmpty() &&
            arguments.constLast() == QStringLiteral("--") + QLatin1StringView(option.name))
            return arguments.constLast() + QStringLiteral(" needs ") +
                   QLatin1StringView(option.needs);
    // Any other refusal keeps the parser's own text.
    return parser.errorText();
}

} // namespace

std::optional<BrowserOptions> ParseBrowserOptions(const QStringList& arguments, QString* error)
{
    // The lambda returns std::nullopt, which converts to an empty optional<BrowserOptions> at each
    // return below.
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QCommandLineParser parser;
    AddOptions(parser);
    // The parser treats the first item as the program name, so kProgram goes in front and every
    // argument given is parsed.
    if (!parser.parse(QStringList(kProgram) + arguments))
        return fail(ParserError(parser, arguments));

    BrowserOptions options;
    for (const OptionSpec& option : kOptions) {
        const QString name = QLatin1StringView(option.name);
        if (option.flag) {
            // A switch is true when given at least once and false otherwise, so repeating it
            // changes nothing.
            options.*option.flag = parser.isSet(name);
            continue;
        }
        // Values come in the order given; the first one refused ends the parse with its message.
        for (const QString& value : parser.values(name))
            if (const QString problem = option.apply(options, value); !problem.isEmpty())
                return fail(problem);
    }
    const QStringList links = parser.positionalArguments();
    if (links.size() > 1)
        return fail(QStringLiteral("one link at a time: ") + Quoted(links[0]) +
                    QStringLiteral(" and ") + Quoted(links[1]));
    // value(0) gives an empty string when no link was given.
    options.link = links.value(0);
    return options;
}

QString BrowserUsage()
{
    // A parser of its own with the same options, so the help always matches what
    // ParseBrowserOptions accepts.
    QCommandLineParser parser;
    AddOptions(parser);
    // Without an application object the parser cannot know the program's name.
    return parser.helpText().replace(QStringLiteral("<executable_name>"), kProgram);
}

QString BrowserVersion()
{
    // The database is opened only to describe it; when that fails, its error text takes the line
    // instead.
    const LocationDatabase location = LocationDatabase::open();
    const QString database =
        location.isOpen()
            ? QStringLiteral("Location database: %1, of %2, by %3")
                  .arg(location.path(), location.createdAt().toString(QStringLiteral("yyyy-MM-dd")),
                       location.vendor())
            : location.error();
    // FENMARCH_VERSION is joined to the literals at compile time, so it must expand to a string
    // literal.
    return kProgram + QStringLiteral(" " FENMARCH_VERSION "\n") + database + u'\n';
}

} // namespace fenmarch
