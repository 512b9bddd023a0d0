/*
 * Checks the card catalogue's two-way mapping between indices 0 to 65 and name and colour texts,
 * how out-of-range indices are handled, and that LoadPic hands out the active set's own picture.
 * Cards keeps registers (CardName, CardColor, MainPic) that GetNameAndColor and LoadPic overwrite,
 * so each test reads them straight after the call that set them.
 */
#include "cards/Cards.h"

#include <gtest/gtest.h>

using zolu::Cards;

TEST(Cards, EveryIndexRoundTripsThroughItsTexts)
{
    Cards cards;
    // Index 0 must round-trip too: "Main" with "UnAvailiable" gives 0, which is also the answer
    // for any pair that names no card.
    for (int i = 0; i <= 65; ++i) {
        cards.GetNameAndColor(i);
        EXPECT_EQ(cards.GetCardIndex(cards.CardName(), cards.CardColor()), i)
            << i << " " << cards.CardName() << "/" << cards.CardColor();
    }
}

struct Named {
    int index;
    const char* name;
    const char* color;
};

class CardTable : public testing::TestWithParam<Named> {};

// The texts must match exactly, letter case included.
TEST_P(CardTable, IndexGivesTheExactTexts)
{
    Cards cards;
    cards.GetNameAndColor(GetParam().index);
    EXPECT_EQ(cards.CardName(), GetParam().name);
    EXPECT_EQ(cards.CardColor(), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CardTable,
    testing::Values(Named{0, "Main", "UnAvailiable"}, Named{1, "One", "Blue"}, Named{4, "One", "Yellow"},
                    Named{27, "Seven", "Red"}, Named{36, "Nine", "Yellow"}, Named{37, "CardsChanger", "Blue"},
                    Named{38, "CardsChanger", "Red"}, Named{39, "ColorChanger", "Ulti"},
                    Named{41, "CourseChanger", "Green"}, Named{44, "SuperMerv", "Ulti"},
                    Named{48, "Plus", "Yellow"}, Named{49, "Stop", "Blue"}, Named{55, "Merv", "Red"},
                    Named{57, "PlusThree", "Ulti"}, Named{60, "Blank", "Red"},
                    Named{62, "PlusThree", "Blue"}, Named{65, "PlusThree", "Yellow"}));

struct Pair {
    const char* name;
    const char* color;
    int expected;
};

class CardIndexTable : public testing::TestWithParam<Pair> {};

TEST_P(CardIndexTable, PairGivesIndex)
{
    Cards cards;
    EXPECT_EQ(cards.GetCardIndex(GetParam().name, GetParam().color), GetParam().expected)
        << GetParam().name << "/" << GetParam().color;
}

// The lookup is case-sensitive ("seven", "blue" give 0), an unknown pair gives 0, and ColorChanger
// and SuperMerv are found whatever colour text comes with them (Red gives 39, an empty colour
// gives 44), while CardsChanger exists in blue and red only.
INSTANTIATE_TEST_SUITE_P(
    Rules, CardIndexTable,
    testing::Values(Pair{"PlusThree", "Ulti", 57}, Pair{"PlusThree", "Blue", 62}, Pair{"PlusThree", "Red", 64},
                    Pair{"PlusThree", "Purple", 0}, Pair{"ColorChanger", "Red", 39},
                    Pair{"SuperMerv", "", 44}, Pair{"CardsChanger", "Green", 0},
                    Pair{"CardsChanger", "Red", 38}, Pair{"seven", "Red", 0}, Pair{"Seven", "Red", 27},
                    Pair{"Two", "Ulti", 0}, Pair{"One", "Ulti", 0}, Pair{"Main", "UnAvailiable", 0},
                    Pair{"Blank", "Yellow", 61}, Pair{"Merv", "blue", 0}, Pair{"", "", 0}));

TEST(Cards, LoadPicOutOfRangeShowsTheBack)
{
    // Values just outside 0..65 and at the 16-bit limits.
    for (int bad : {66, -1, 32767, -32768}) {
        Cards cards;
        // A valid index is loaded first, so the test shows that a bad index replaces the registers
        // with the back rather than leaving index 5's texts in place.
        cards.LoadPic(5);
        cards.LoadPic(bad);
        EXPECT_EQ(cards.CardName(), "Main") << bad;
        EXPECT_EQ(cards.CardColor(), "UnAvailiable") << bad;
        // Equal cacheKeys mean MainPic shares the active set's picture data.
        EXPECT_EQ(cards.MainPic().cacheKey(), cards.ActiveSet()[0].cacheKey()) << bad;
    }
}

TEST(Cards, GetNameAndColorIgnoresOutOfRange)
{
    Cards cards;
    cards.GetNameAndColor(27);
    // Unlike LoadPic, an out-of-range GetNameAndColor leaves the registers as the last valid call
    // left them.
    cards.GetNameAndColor(70);
    cards.GetNameAndColor(-3);
    EXPECT_EQ(cards.CardName(), "Seven");
    EXPECT_EQ(cards.CardColor(), "Red");
}

TEST(Cards, LoadPicHandsOutThePictureOfEachIndex)
{
    Cards cards;
    for (int i = 0; i <= 65; ++i) {
        cards.LoadPic(i);
        ASSERT_FALSE(cards.MainPic().isNull()) << i;
        // Each index must give exactly the active set's picture of that index, not the back or a
        // neighbour.
        EXPECT_EQ(cards.MainPic().cacheKey(), cards.ActiveSet()[i].cacheKey()) << i;
    }
}

TEST(Cards, RegistersStartEmpty)
{
    Cards cards;
    // Before any call every register is empty.
    EXPECT_EQ(cards.CardName(), "");
    EXPECT_EQ(cards.CardColor(), "");
    EXPECT_TRUE(cards.MainPic().isNull());
}
