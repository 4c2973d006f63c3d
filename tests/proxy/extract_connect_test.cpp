/*
 * Tests ExtractConnect, which finds the first whole "connect" command in the text and splits it
 * into what comes before (connectHead), the address, and what follows up to the byte count read
 * (connectTail). The word itself and the spaces or tabs after it belong to no piece. The address
 * takes only host and port characters, such as letters, digits, dots, colons, brackets, '_' and
 * '@'. Any other byte ends the address and stays in the tail, and found is false when no command
 * is present.
 */
#include "proxy/extract_connect.h"

#include <gtest/gtest.h>

#include <string>

namespace fenmarch {
namespace {

ConnectSplit Split(const std::string& text)
{
    // Passes the whole length as the count, so the tail runs to the end of the text.
    return ExtractConnect(text, static_cast<std::int32_t>(text.size()));
}

void ExpectSplit(const std::string& text, const std::string& head, const std::string& address,
                 const std::string& tail)
{
    const ConnectSplit split = Split(text);
    ASSERT_TRUE(split.found) << text;
    EXPECT_EQ(split.connectHead, head) << text;
    EXPECT_EQ(split.address, address) << text;
    EXPECT_EQ(split.connectTail, tail) << text;
}

TEST(ExtractConnect, GameSpysNormalFileSplitsAroundTheAddress)
{
    ExpectSplit("name x\nconnect 192.0.2.7:27500\nskin y\n", "name x\n", "192.0.2.7:27500",
                "\nskin y\n");
    ExpectSplit("connect 192.0.2.7:27500", "", "192.0.2.7:27500", "");
    ExpectSplit("name x\r\nconnect 192.0.2.7:27500\r\nskin y\r\n", "name x\r\n", "192.0.2.7:27500",
                "\r\nskin y\r\n");
}

TEST(ExtractConnect, AddressEndsWhereHostAndPortCharactersEnd)
{
    // Ports of any length, no port at all, host names, IPv6 and proxy chains.
    ExpectSplit("connect 192.0.2.7:2750\nskin y\n", "", "192.0.2.7:2750", "\nskin y\n");
    ExpectSplit("connect 192.0.2.7:275000\n", "", "192.0.2.7:275000", "\n");
    ExpectSplit("connect 192.0.2.7:1\n", "", "192.0.2.7:1", "\n");
    ExpectSplit("connect qw.example.org\n", "", "qw.example.org", "\n");
    ExpectSplit("connect [2001:db8::1]:27500\n", "", "[2001:db8::1]:27500", "\n");
    ExpectSplit("connect 192.0.2.7:27500@qw_1.example.org:27501\n", "",
                "192.0.2.7:27500@qw_1.example.org:27501", "\n");
    // The space and tab before the address are dropped, but the space after it stays in the tail.
    ExpectSplit("connect \t 192.0.2.7:27500 // note\n", "", "192.0.2.7:27500", " // note\n");
}

TEST(ExtractConnect, ColonsBeforeTheConnectCommandDoNotMatter)
{
    ExpectSplit("// saved 12:30:00\nconnect 192.0.2.7:27500\n", "// saved 12:30:00\n",
                "192.0.2.7:27500", "\n");
}

TEST(ExtractConnect, OnlyAWholeConnectCommandCounts)
{
    ExpectSplit("alias r reconnect\nconnect 192.0.2.7:27500\n", "alias r reconnect\n",
                "192.0.2.7:27500", "\n");
    // "connected" and "connect:1" do not count, because the word must be followed by a space or a
    // tab.
    ExpectSplit("connected\nconnect:1\nconnect 192.0.2.7:27500\n", "connected\nconnect:1\n",
                "192.0.2.7:27500", "\n");
    // A ';' or a quote before the word still starts a command, unlike the letters in "reconnect".
    ExpectSplit("echo hi;connect 192.0.2.7:27500\n", "echo hi;", "192.0.2.7:27500", "\n");
    ExpectSplit("bind k \"connect 192.0.2.7:27500\"\n", "bind k \"", "192.0.2.7:27500", "\"\n");
    // Of several connect lines the first is used; the others stay in the tail untouched.
    ExpectSplit("connect 192.0.2.7:27500\nconnect 198.51.100.3:27500\n", "", "192.0.2.7:27500",
                "\nconnect 198.51.100.3:27500\n");

    EXPECT_FALSE(Split("reconnect 192.0.2.7:27500\n").found);
    // A line break straight after the word is not the space or tab the command needs, so nothing
    // is found.
    EXPECT_FALSE(Split("connect\n192.0.2.7:27500\n").found);
    EXPECT_FALSE(Split("connect").found);
    EXPECT_FALSE(Split("Connect 192.0.2.7:27500\n").found);
    EXPECT_FALSE(Split("").found);
}

TEST(ExtractConnect, AddressWithoutColonOrEmpty)
{
    ExpectSplit("connect localhost\n", "", "localhost", "\n");
    // An empty address still counts as found.
    ExpectSplit("connect \n", "", "", "\n");
    ExpectSplit("connect ", "", "", "");
}

TEST(ExtractConnect, NothingButAddressCharactersReachTheAddress)
{
    // Quotes, separators, line breaks, '$' and comments end the address and stay in the tail.
    ExpectSplit("connect 192.0.2.7:27500\";quit\n", "", "192.0.2.7:27500", "\";quit\n");
    ExpectSplit("connect 192.0.2.7:27500;quit\n", "", "192.0.2.7:27500", ";quit\n");
    ExpectSplit("connect 192.0.2.7:27500$rcon\n", "", "192.0.2.7:27500", "$rcon\n");
    ExpectSplit("connect 192.0.2.7:27500//x\n", "", "192.0.2.7:27500", "//x\n");
    ExpectSplit("connect 192.0.2.7:27500\rquit\n", "", "192.0.2.7:27500", "\rquit\n");
    // A quote right after the spaces ends the address at once, leaving it empty and the quoted
    // text in the tail.
    ExpectSplit("connect \"192.0.2.7:27500\"\n", "", "", "\"192.0.2.7:27500\"\n");
    ExpectSplit("connect 192.0.2.7:27500\xe9\n", "", "192.0.2.7:27500", "\xe9\n");
    // Each of these bytes, including 0x7f and the high bytes, stops the address after "1.2".
    for (const char c : std::string("\";\n\r$/ \t\\'`{}()%\x7f\x80\xff"))
        EXPECT_EQ(Split("connect 1.2" + std::string(1, c) + "3:4\n").address, "1.2") << int(c);
}

TEST(ExtractConnect, TailEndsAtTheBytesRead)
{
    const std::string text = "connect 192.0.2.7:27500\nskin y\n";
    EXPECT_EQ(ExtractConnect(text, 26).connectTail, "\nsk");
    EXPECT_EQ(ExtractConnect(text, 10).connectTail, "");
    EXPECT_EQ(ExtractConnect(text, 0).connectTail, "");
    EXPECT_EQ(ExtractConnect(text, -5).connectTail, "");
    // A zero byte ended the text early: the count read runs past it, the tail stops at the text.
    EXPECT_EQ(ExtractConnect(text, 5000).connectTail, "\nskin y\n");
}

} // namespace
} // namespace fenmarch
