/*
 * Tests JoinArguments and SplitCommandLine, which turn an argument list into one command-line
 * string and back. Blanks and tabs split arguments outside quotes, and backslashes matter only
 * when a double quote follows them. Fixed cases pin the exact strings. Round-trip tests check that
 * splitting a joined list gives back the same list. The one exception is a list of only blank
 * arguments, which joins to a placeholder text instead.
 */
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <random>

namespace fenmarch {
namespace {

using Args = std::vector<std::string>;

TEST(JoinArguments, QuotesOnlyWhatWouldOtherwiseSplitOrVanish)
{
    EXPECT_EQ(JoinArguments({"-window"}), "-window");
    EXPECT_EQ(JoinArguments({"+connect", "localhost", "+exec", "Fenmarch.cfg"}),
              "+connect localhost +exec Fenmarch.cfg");
    EXPECT_EQ(JoinArguments({"+name", "Big Bob"}), "+name \"Big Bob\"");
    EXPECT_EQ(JoinArguments({"a\tb"}), "\"a\tb\"");
    EXPECT_EQ(JoinArguments({"-x", ""}), "-x \"\"");
    // The inner quotes become \" and the whole argument is quoted because it contains a blank.
    EXPECT_EQ(JoinArguments({"say \"hi\""}), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(JoinArguments({"a\"b"}), "\"a\\\"b\"");
    // Backslashes stay as they are unless a quote follows them.
    EXPECT_EQ(JoinArguments({"C:\\quake\\", "x"}), "C:\\quake\\ x");
    EXPECT_EQ(JoinArguments({"C:\\my quake\\"}), "\"C:\\my quake\\\\\"");
    // In a\"b, the backslash before the quote is doubled and the quote gets its own backslash,
    // giving three backslashes and then the quote.
    EXPECT_EQ(JoinArguments({"a\\\"b"}), "\"a\\\\\\\"b\"");
    // A newline alone does not cause quoting; the split tests show it stays inside its word.
    EXPECT_EQ(JoinArguments({"-mem", "32\n"}), "-mem 32\n");
}

TEST(JoinArguments, NoArgumentsOrOnlyBlanksGiveTheLiteral)
{
    EXPECT_EQ(JoinArguments({}), "no command line parameters");
    // Only arguments made entirely of spaces, and not empty, count as blank.
    EXPECT_EQ(JoinArguments({" "}), "no command line parameters");
    EXPECT_EQ(JoinArguments({"   ", " "}), "no command line parameters");
    // An empty argument, a tab or one real word keeps everything.
    EXPECT_EQ(JoinArguments({""}), "\"\"");
    EXPECT_EQ(JoinArguments({" ", ""}), "\" \" \"\"");
    EXPECT_EQ(JoinArguments({"\t"}), "\"\t\"");
    EXPECT_EQ(JoinArguments({" ", "x"}), "\" \" x");
}

TEST(SplitCommandLine, SplitsAtBlanksAndTabsOutsideQuotes)
{
    EXPECT_EQ(SplitCommandLine(""), Args{});
    EXPECT_EQ(SplitCommandLine(" \t  "), Args{});
    EXPECT_EQ(SplitCommandLine("-window  "), Args{"-window"});
    EXPECT_EQ(SplitCommandLine("  -window \t+gl_flashblend 1 "),
              (Args{"-window", "+gl_flashblend", "1"}));
    EXPECT_EQ(SplitCommandLine("+name \"Big  Bob\" x"), (Args{"+name", "Big  Bob", "x"}));
    // Quotes group text without splitting it: a, the quoted b c, and d form one argument.
    EXPECT_EQ(SplitCommandLine("a\"b c\"d"), Args{"ab cd"});
    EXPECT_EQ(SplitCommandLine("\"\""), Args{""});
    EXPECT_EQ(SplitCommandLine("a \"\" b"), (Args{"a", "", "b"}));
    // An unclosed quote runs to the end of the string and keeps the blanks inside it.
    EXPECT_EQ(SplitCommandLine("\"unterminated  quote"), Args{"unterminated  quote"});
    EXPECT_EQ(SplitCommandLine("line\nbreak"), Args{"line\nbreak"});
}

TEST(SplitCommandLine, BackslashesCountOnlyBeforeAQuote)
{
    EXPECT_EQ(SplitCommandLine("\\\""), Args{"\""});
    EXPECT_EQ(SplitCommandLine("say \\\"hi\\\""), (Args{"say", "\"hi\""}));
    EXPECT_EQ(SplitCommandLine("C:\\quake\\ \\\\server\\share"),
              (Args{"C:\\quake\\", "\\\\server\\share"}));
    EXPECT_EQ(SplitCommandLine("\"C:\\my quake\\\\\" x"), (Args{"C:\\my quake\\", "x"}));
    // Three backslashes and a quote: the first two become one backslash and the third escapes the
    // quote, so a\\\"b splits to a\"b.
    EXPECT_EQ(SplitCommandLine("a\\\\\\\"b"), Args{"a\\\"b"});
    // An even number of backslashes before a quote is halved and the quote opens quoting, so a\\"b
    // c" gives a\b c.
    EXPECT_EQ(SplitCommandLine("a\\\\\"b c\""), Args{"a\\b c"});
    // A trailing backslash with no quote after it is kept as it is.
    EXPECT_EQ(SplitCommandLine("trailing\\"), Args{"trailing\\"});
}

void ExpectRoundTrip(const Args& args)
{
    EXPECT_EQ(SplitCommandLine(JoinArguments(args)), args) << JoinArguments(args);
}

TEST(CommandLineRoundTrip, SplitGivesBackEveryJoinedArgumentList)
{
    ExpectRoundTrip({"-window"});
    ExpectRoundTrip({"", ""});
    ExpectRoundTrip({"", "x", ""});
    ExpectRoundTrip({"\\"});
    ExpectRoundTrip({"\\", "\\\\"});
    ExpectRoundTrip({"a b\\", "\\\""});
    ExpectRoundTrip({"\"", "\"\"", " \" "});
    ExpectRoundTrip({"\\\\\" \\", "x\\y z"});
    ExpectRoundTrip({" ", "\t", "x"});
    ExpectRoundTrip({"\xe9t\xe9", "\x01\x7f\xff", "crlf\r\n"});
}

TEST(CommandLineRoundTrip, GeneratedArgumentLists)
{
    // Short arguments from the characters that matter to quoting, in every mix.
    const std::string alphabet = "a \t\"\\x\n\xe9";
    // A fixed seed makes every run generate the same lists, so a failure repeats.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        // Zero to four arguments, each zero to six characters long.
        Args args(random() % 5);
        for (std::string& arg : args) {
            arg.resize(random() % 7);
            for (char& c : arg)
                c = alphabet[random() % alphabet.size()];
        }
        // all_of is true for an empty list, and an empty list also joins to the literal, so both
        // cases take the first branch.
        const bool onlyBlanks = std::all_of(args.begin(), args.end(), [](const std::string& a) {
            return !a.empty() && a.find_first_not_of(' ') == std::string::npos;
        });
        if (onlyBlanks)
            EXPECT_EQ(JoinArguments(args), "no command line parameters");
        else
            ExpectRoundTrip(args);
        // Stops after the first failing list so one broken rule does not print thousands of
        // failures.
        if (HasFailure())
            break;
    }
}

} // namespace
} // namespace fenmarch
