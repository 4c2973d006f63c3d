#include "toolkit/byte_text.h"

#include <QSet>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(ByteText, ValidUtf8IsShownAsUtf8)
{
    EXPECT_EQ(DecodeBytes("caf\xC3\xA9"), QString::fromUtf8("café"));
    EXPECT_EQ(EncodeText(QString::fromUtf8("café")), "caf\xC3\xA9");
}

TEST(ByteText, OtherBytesAreShownAsWindows1252)
{
    EXPECT_EQ(DecodeBytes("\x80 \xE9 \x9F \x81"), QString::fromUtf8("\u20AC \u00E9 \u0178 \u0081"));
}

TEST(ByteText, EveryByteSurvivesTheDisplay)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Not valid UTF-8, so shown byte for byte: one character of its own for each byte.
    const QString shown = DecodeBytes(all);
    EXPECT_EQ(shown.size(), 255);
    EXPECT_EQ(QSet<QChar>(shown.begin(), shown.end()).size(), 255);
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
}

} // namespace
} // namespace fenmarch
