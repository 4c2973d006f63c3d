/*
 * Fixes the byte layout that SerializeSettings writes and ParseSettings reads: eighteen fields in
 * a fixed order, texts with a variable-size length prefix and flags as four little-endian bytes.
 * The tests compare exact bytes and round-trip every prefix size. They cut a record at every byte
 * to check which field is reported and that only the earlier fields were stored. They also feed in
 * prefixes the writer never produces to check that these are refused. Loops walk kSettingsFields,
 * where each entry holds a member pointer to either a text or a flag.
 */
#include "config/settings_format.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// Each int is cast to one char, which yields the raw byte strings the prefixes need.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Every text and flag set to something distinct, with texts across all three prefix forms.
LauncherSettings FullSettings()
{
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    // These lengths sit on each side of the prefix changes: 254 fits one byte, 255 and 65533 take
    // the 16-bit form, and 65534 and 70000 take the 32-bit form.
    s.vgaCmdLine = std::string(254, 'a');
    s.glExe = std::string(255, 'b');
    s.glCmdLine = std::string(65533, 'c');
    s.skinOriginal = std::string(65534, 'd');
    s.skinModified1 = std::string(70000, 'e');
    s.skinModified2 = "skins\\m2.pcx";
    s.skinTarget = "id1\\skins\\base.pcx";
    s.proxyExe = "dorvin.exe";
    s.proxyCmdLine = "-n";
    s.proxyHost = "localhost";
    s.autoProxyStart = 1;
    s.askConfirm = 2;
    s.closeOnStart = -1;
    // The explicit length of 7 keeps the embedded NUL and the high bytes in the text.
    s.vgaExe2 = std::string("\xE4\xF6\xFC\x80\xFF\0x", 7);
    s.glExe2 = "glqwcl2.exe";
    s.autoAddressSetting = 0x7FFFFFFF;
    s.proxyCommands = "bind x y";
    return s;
}

// A record small enough to cut at every byte, with every field non-empty.
LauncherSettings RealisticSettings()
{
    LauncherSettings s = FullSettings();
    s.vgaCmdLine = "-mem 16";
    s.glExe = "glqwcl.exe";
    // 300 is over 254, so this field uses the 16-bit prefix while the record stays small.
    s.glCmdLine = std::string(300, 'g'); // one 16-bit prefix
    s.skinOriginal = "skins\\orig.pcx";
    s.skinModified1 = "skins\\m1.pcx";
    return s;
}

// Every field holds a value no test record uses, so any field the parser wrongly writes shows up.
LauncherSettings Sentinel()
{
    LauncherSettings s;
    for (const SettingsField& field : kSettingsFields) {
        if (field.text)
            s.*field.text = "old";
        else
            s.*field.flag = 42;
    }
    return s;
}

TEST(SettingsFormat, WritesTheRecordByteForByte)
{
    // An empty record is 30 bytes: fourteen texts with a zero length byte each, plus four flags of
    // four zero bytes.
    EXPECT_EQ(SerializeSettings({}), std::string(30, '\0'));

    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    EXPECT_EQ(SerializeSettings(s), "\x08qwcl.exe" + std::string(29, '\0'));
    EXPECT_EQ(SerializeSettings(s).size(), 38u);

    // proxyCommands is the last field and the 29 bytes before it are empty fields, so whatever
    // lies between them and the text is its prefix.
    const auto prefixOf = [](std::size_t length) {
        LauncherSettings one;
        one.proxyCommands = std::string(length, 'x');
        const std::string bytes = SerializeSettings(one);
        return bytes.substr(29, bytes.size() - 29 - length);
    };
    EXPECT_EQ(prefixOf(254), Bytes({0xFE}));
    // From 255 on, an FF byte is followed by a 16-bit little-endian length, so 255 itself is
    // written as FF 00.
    EXPECT_EQ(prefixOf(255), Bytes({0xFF, 0xFF, 0x00}));
    EXPECT_EQ(prefixOf(65533), Bytes({0xFF, 0xFD, 0xFF}));
    // From 65534 on, FF FF FF is followed by a 32-bit little-endian length; for 70000, which is
    // 0x00011170, that gives 70 11 01 00.
    EXPECT_EQ(prefixOf(65534), Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(prefixOf(70000), Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));

    LauncherSettings flags;
    flags.autoProxyStart = 1;
    flags.autoAddressSetting = -2;
    // autoProxyStart starts at offset 11, after eleven empty texts. autoAddressSetting starts at
    // offset 25, after three flags and two more texts, and -2 is written in two's complement.
    EXPECT_EQ(SerializeSettings(flags).substr(11, 4), Bytes({1, 0, 0, 0}));
    EXPECT_EQ(SerializeSettings(flags).substr(25, 4), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
}

// Each field in its place: eighteen distinct values and the record written out by hand, read
// and written both ways.
TEST(SettingsFormat, EveryFieldHasItsOwnPlaceInTheRecord)
{
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    s.vgaCmdLine = "-mem 16";
    s.glExe = "glqwcl.exe";
    s.glCmdLine = "-window";
    s.skinOriginal = "o.pcx";
    s.skinModified1 = "m1.pcx";
    s.skinModified2 = "m22.pcx";
    s.skinTarget = "base.pcx";
    s.proxyExe = "dorvin.exe";
    s.proxyCmdLine = "-n";
    s.proxyHost = "localhost";
    s.autoProxyStart = 1;
    s.askConfirm = 2;
    s.closeOnStart = 3;
    s.vgaExe2 = "qwcl2.exe";
    s.glExe2 = "glqwcl2.exe";
    s.autoAddressSetting = 4;
    s.proxyCommands = "bind x y";
    // Each text is its length byte and its bytes; each flag four bytes, lowest first.
    const std::string record =
        Bytes({8}) + "qwcl.exe" + Bytes({7}) + "-mem 16" + Bytes({10}) + "glqwcl.exe" + Bytes({7}) +
        "-window" + Bytes({5}) + "o.pcx" + Bytes({6}) + "m1.pcx" + Bytes({7}) + "m22.pcx" +
        Bytes({8}) + "base.pcx" + Bytes({10}) + "dorvin.exe" + Bytes({2}) + "-n" + Bytes({9}) +
        "localhost" + Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}) + Bytes({9}) + "qwcl2.exe" +
        Bytes({11}) + "glqwcl2.exe" + Bytes({4, 0, 0, 0}) + Bytes({8}) + "bind x y";

    // Writing s must give exactly the hand-built bytes, and parsing those bytes must give s back.
    EXPECT_EQ(SerializeSettings(s), record);
    LauncherSettings read;
    ASSERT_FALSE(ParseSettings(record, read).failure);
    EXPECT_TRUE(read == s);
}

TEST(SettingsFormat, ReadsBackEveryValue)
{
    const LauncherSettings original = FullSettings();
    const std::string bytes = SerializeSettings(original);
    LauncherSettings read;
    const SettingsParseResult result = ParseSettings(bytes, read);
    ASSERT_FALSE(result.failure);
    EXPECT_EQ(result.consumed, bytes.size());
    EXPECT_TRUE(read == original);

    // Bytes after the record are not part of it.
    LauncherSettings withTrailer;
    // consumed stops at the end of the record, so trailing bytes are neither read nor counted.
    const SettingsParseResult trailed = ParseSettings(bytes + "trailing", withTrailer);
    ASSERT_FALSE(trailed.failure);
    EXPECT_EQ(trailed.consumed, bytes.size());
    EXPECT_TRUE(withTrailer == original);
}

TEST(SettingsFormat, ReportsEveryCutWhereItHappensAndKeepsWhatWasRead)
{
    const LauncherSettings full = RealisticSettings();
    const std::string bytes = SerializeSettings(full);

    // Where each field ends: its own bytes, measured beside seventeen empty fields (an empty
    // text takes one byte, a flag four, of the 30 an empty record has).
    std::vector<std::size_t> fieldEnd;
    std::size_t end = 0;
    for (const SettingsField& field : kSettingsFields) {
        LauncherSettings only;
        if (field.text)
            only.*field.text = full.*field.text;
        else
            only.*field.flag = full.*field.flag;
        // An empty record is 30 bytes, which is 29 without one empty text or 26 without one flag,
        // so the difference is the field's own size.
        end += SerializeSettings(only).size() - (field.text ? 29 : 26);
        fieldEnd.push_back(end);
    }
    // The summed field ends must land on the full record size, or the field table and the writer
    // disagree.
    ASSERT_EQ(fieldEnd.back(), bytes.size());

    // Every shorter prefix must fail, including the empty one; a cut equal to the size would be
    // the whole record.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        LauncherSettings read = Sentinel();
        const SettingsParseResult result =
            ParseSettings(std::string_view(bytes).substr(0, cut), read);
        ASSERT_TRUE(result.failure) << cut;
        // upper_bound finds the first field ending after the cut, which is the field being read
        // when the bytes ran out. For example, a cut at 9, where field 1 ends, reports field 2.
        const auto failing = static_cast<std::size_t>(
            std::upper_bound(fieldEnd.begin(), fieldEnd.end(), cut) - fieldEnd.begin());
        ASSERT_EQ(result.failure->field, static_cast<int>(failing) + 1) << cut;
        ASSERT_EQ(result.failure->reason, kReasonEndsEarly) << cut;
        for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
            const SettingsField& field = kSettingsFields[i];
            // Fields before the failing one hold the full values, and the failing field and every
            // later one keep the sentinel, so a half-read text is never stored.
            const LauncherSettings& expected = i < failing ? full : Sentinel();
            if (field.text)
                ASSERT_EQ(read.*field.text, expected.*field.text) << cut << " field " << i + 1;
            else
                ASSERT_EQ(read.*field.flag, expected.*field.flag) << cut << " field " << i + 1;
        }
    }
}

TEST(SettingsFormat, RefusesFormsItNeverWritesAndLengthsBeyondTheFile)
{
    struct Case {
        std::string prefix;
        const char* reason;
    };
    // Twenty zero bytes follow each prefix, fewer than any length the ends-early cases claim.
    const std::string rest(20, '\0');
    const Case cases[] = {
        {Bytes({0xFF, 0xFE, 0xFF, 0x02}), kReasonUnsupportedText},             // wide text
        {Bytes({0xFF, 0x08, 0x00}), kReasonUnsupportedText},                   // 16-bit, short
        {Bytes({0xFF, 0xFE, 0x00}), kReasonUnsupportedText},                   // 16-bit, 254
        {Bytes({0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0, 0}), kReasonUnsupportedText}, // 32-bit, 65533
        {Bytes({0xFF, 0xFF, 0xFF, 0x08, 0, 0, 0}), kReasonUnsupportedText},    // 32-bit, short
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), kReasonUnsupportedText}, // 64-bit
        {Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}), kReasonEndsEarly},       // 4 GB claimed
        {Bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}), kReasonEndsEarly},       // 2 GB claimed
        {Bytes({0xFF, 0xFD, 0xFF}), kReasonEndsEarly}, // 64 KB claimed
        {Bytes({0xC8}), kReasonEndsEarly},
    };
    for (const Case& c : cases) {
        LauncherSettings read = Sentinel();
        const auto result = ParseSettings(c.prefix + rest, read);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->field, 1);
        EXPECT_EQ(result.failure->reason, c.reason);
        // A refused field 1 leaves every field as it was.
        EXPECT_TRUE(read == Sentinel());
    }

    // A bad form further in: the fields before it are read.
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    // The first 18 bytes are fields 1 to 10 (9 bytes for field 1, then nine empty texts), so the
    // wide marker sits at field 11.
    std::string bytes = SerializeSettings(s).substr(0, 18) + Bytes({0xFF, 0xFE, 0xFF, 0x01, 'x'});
    LauncherSettings read = Sentinel();
    const auto result = ParseSettings(bytes, read);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->field, 11);
    EXPECT_EQ(result.failure->reason, kReasonUnsupportedText);
    EXPECT_EQ(read.vgaExe, "qwcl.exe");
    // Field 10 was read as empty over the sentinel, while field 11 keeps "old".
    EXPECT_EQ(read.proxyCmdLine, "");
    EXPECT_EQ(read.proxyHost, "old");
}

} // namespace
} // namespace fenmarch
