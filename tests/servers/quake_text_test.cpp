#include "servers/quake_text.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(ReadableQuakeText, MapsTheGameCharacterSet)
{
    struct Case {
        QByteArray bytes;
        const char* readable;
    };
    const Case cases[] = {
        {"plain text ~{}", "plain text ~{}"},
        {"\xC1\xE2\xA0\xB1", "Ab 1"}, // coloured letters, blank, digit
        {"\x90\x92\x9B\x91", "[09]"}, // brackets and gold digits
        {"\x10\x12\x1B\x11", "[09]"},
        {QByteArray("\x00\x05\x0E\x0F\x1C", 5), "....."}, // bullets and dots
        {"\x01\x1D\x1E\x1F\x7F\xFF\x80", "_______"},      // bar and box pieces
        {"a\nb\x0C"
         "c\x8A\x8C",
         "a b c__"}, // no line breaks in one-line text
        {"\x0D\x8D", ">>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadableQuakeText(c.bytes), QString::fromLatin1(c.readable)) << c.readable;

    for (int byte = 0; byte < 256; ++byte) {
        const QString text = ReadableQuakeText(QByteArray(1, static_cast<char>(byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_TRUE(text[0].unicode() >= 32 && text[0].unicode() < 127) << byte;
    }
}

} // namespace
} // namespace fenmarch
