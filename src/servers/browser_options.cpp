#include "servers/browser_options.h"

#include "servers/server_query.h"

#include <algorithm>

namespace fenmarch {

namespace {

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

} // namespace

std::optional<BrowserOptions> ParseBrowserOptions(const QStringList& arguments, QString* error)
{
    BrowserOptions options;
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "--name value" and "--name=value" are both accepted for the options with a value.
        QString name = argument;
        std::optional<QString> value;
        if (argument.startsWith(QStringLiteral("--")) && argument.contains(u'=')) {
            name = argument.left(argument.indexOf(u'='));
            value = argument.mid(argument.indexOf(u'=') + 1);
        }
        auto takeValue = [&]() -> std::optional<QString> {
            if (value)
                return value;
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };

        if (name == QStringLiteral("--list") && !value) {
            options.list = true;
        } else if (name == QStringLiteral("--no-favourites") && !value) {
            options.noFavourites = true;
        } else if (name == QStringLiteral("--routes") && !value) {
            options.routes = true;
        } else if (name == QStringLiteral("--master") || name == QStringLiteral("--server")) {
            const bool master = name == QStringLiteral("--master");
            const std::optional<QString> text = takeValue();
            if (!text)
                return fail(name + QStringLiteral(" needs a HOST:PORT address"));
            const std::optional<Endpoint> endpoint =
                ParseEndpoint(*text, master ? kDefaultMasterPort : kDefaultServerPort);
            if (!endpoint)
                return fail(name + QStringLiteral(": ") + Quoted(*text) +
                            QStringLiteral(" is not a HOST:PORT address"));
            (master ? options.masters : options.servers).append(*endpoint);
        } else if (name == QStringLiteral("--timeout")) {
            const std::optional<QString> text = takeValue();
            if (!text)
                return fail(QStringLiteral("--timeout needs a number of milliseconds"));
            const std::optional<int> timeout = ParseTimeout(*text);
            if (!timeout)
                return fail(QStringLiteral("--timeout: ") + Quoted(*text) +
                            QStringLiteral(" is not a number of milliseconds from 1 to ") +
                            QString::number(kMaxTimeoutMs));
            options.timeoutMs = *timeout;
        } else if (name == QStringLiteral("--game-dir")) {
            const std::optional<QString> text = takeValue();
            if (!text || text->isEmpty())
                return fail(QStringLiteral("--game-dir needs a directory"));
            options.gameDir = *text;
        } else if (argument.startsWith(u'-')) {
            return fail(QStringLiteral("unknown option ") + Quoted(argument));
        } else if (!options.link.isEmpty()) {
            return fail(QStringLiteral("one link at a time: ") + Quoted(options.link) +
                        QStringLiteral(" and ") + Quoted(argument));
        } else {
            options.link = argument;
        }
    }
    return options;
}

} // namespace fenmarch
