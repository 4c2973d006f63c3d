/*
 * Converts between an argument list and one command-line string. JoinArguments quotes only the
 * arguments that need it. SplitCommandLine undoes that quoting by the same backslash-and-quote
 * rules, so each case in AppendQuoted matches a case in the splitter.
 */
#include "launch/command_line.h"

#include "config/launcher_state.h"

#include <algorithm>

namespace fenmarch {
namespace {

bool NeedsQuotes(const std::string& arg)
{
    // An empty argument is quoted so it survives as "".
    return arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
}

void AppendQuoted(const std::string& arg, std::string& out)
{
    out += '"';
    // Example: a\"b (a, backslash, quote, b) has one backslash before a quote. It is written as
    // "a\\\"b", and the splitter reads three backslashes before the quote as one backslash plus a
    // literal quote.
    for (std::size_t i = 0; i < arg.size();) {
        std::size_t run = 0;
        while (i + run < arg.size() && arg[i + run] == '\\')
            ++run;
        i += run;
        if (i == arg.size()) {
            out.append(2 * run, '\\'); // they stand before the closing quote
        } else if (arg[i] == '"') {
            out.append(2 * run + 1, '\\');
            out += '"';
            ++i;
        } else {
            out.append(run, '\\');
            out += arg[i];
            ++i;
        }
    }
    out += '"';
}

} // namespace

std::string JoinArguments(const std::vector<std::string>& args)
{
    // all_of is true for an empty list, so no arguments also gives the placeholder text. {" ", "
    // "} gives it as well.
    const bool onlyBlanks = std::all_of(args.begin(), args.end(), [](const std::string& arg) {
        return !arg.empty() && arg.find_first_not_of(' ') == std::string::npos;
    });
    if (onlyBlanks)
        return kNoCommandLine;

    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        if (NeedsQuotes(arg))
            AppendQuoted(arg, line);
        else
            line += arg;
    }
    return line;
}

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    std::string word;
    bool inWord = false; // also true for a word that so far is only ""
    bool quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '\\') {
            std::size_t run = 0;
            while (i + run < line.size() && line[i + run] == '\\')
                ++run;
            i += run;
            // A backslash always starts or continues a word.
            inWord = true;
            if (i < line.size() && line[i] == '"') {
                // A run of 3 before a quote gives one backslash and a literal quote. A run of 2
                // gives one backslash and leaves the quote to toggle quoting.
                word.append(run / 2, '\\');
                if (run % 2 == 1) {
                    word += '"';
                    ++i;
                }
            } else {
                word.append(run, '\\');
            }
        } else if (c == '"') {
            // The quote adds nothing but marks the word, so "" on its own yields an empty
            // argument.
            quoted = !quoted;
            inWord = true;
            ++i;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                args.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // An unclosed quote simply runs to the end of the line.
    if (inWord)
        args.push_back(std::move(word));
    return args;
}

} // namespace fenmarch
