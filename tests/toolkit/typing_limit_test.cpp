#include "toolkit/typing_limit.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(TypingLimit, EditsWithinTheLimitOrThatDoNotGrowAreKept)
{
    EXPECT_EQ(ApplyTypingLimit("abc", "abcd", 4, 4).text, "abcd");
    EXPECT_EQ(ApplyTypingLimit("abc", "abcdef", 6, 0).text, "abcdef"); // 0: no limit
    // A text put in by the program may be longer than the limit: deletions still go through.
    EXPECT_EQ(ApplyTypingLimit("abcdefgh", "abcdefg", 7, 4).text, "abcdefg");
    // Replacing a selection with fewer characters shrinks the text and is kept.
    EXPECT_EQ(ApplyTypingLimit("abcdefgh", "aXfgh", 2, 4).text, "aXfgh");
}

TEST(TypingLimit, TypingPastTheLimitIsHeldBack)
{
    const LimitedEdit kept = ApplyTypingLimit("abcd", "abXcd", 3, 4);
    EXPECT_EQ(kept.text, "abcd");
    EXPECT_EQ(kept.cursor, 2);
    // Over the limit already: nothing more can be typed.
    EXPECT_EQ(ApplyTypingLimit("abcdef", "abcdefg", 7, 4).text, "abcdef");
}

TEST(TypingLimit, APasteIsCutToWhatFits)
{
    const LimitedEdit kept = ApplyTypingLimit("ab", "a123456b", 7, 5);
    EXPECT_EQ(kept.text, "a123b");
    EXPECT_EQ(kept.cursor, 4);
}

TEST(TypingLimit, APasteOverASelectionKeepsTheDeletion)
{
    // "cd" selected in an over-long text and replaced by "XYZ": the selection goes, nothing fits.
    EXPECT_EQ(ApplyTypingLimit("abcdef", "abXYZef", 5, 3).text, "abef");
}

TEST(TypingLimit, RepeatedCharactersAreCutWhereTheyWereInserted)
{
    // "yz" pasted after the "x" of "xy": the cursor says where the insertion ended.
    const LimitedEdit kept = ApplyTypingLimit("xy", "xyzy", 3, 3);
    EXPECT_EQ(kept.text, "xyy");
    EXPECT_EQ(kept.cursor, 2);
}

} // namespace
} // namespace fenmarch
