/*
 * Checks that zolu::ParseInt16 accepts only plain decimal text that fits in int16_t, and that
 * zolu::ParseInteger keeps to the bounds it is given. Each table row is a text paired with its
 * expected result, and the text is printed when a row fails.
 */
#include "common/Numbers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    std::optional<int16_t> expected;
};

class ParseInt16Test : public testing::TestWithParam<Case> {};

TEST_P(ParseInt16Test, ReadsOnlyPlainDecimalsInRange) {
    EXPECT_EQ(zolu::ParseInt16(GetParam().text), GetParam().expected) << GetParam().text;
}

// Leading zeros are read, as "007" gives 7. A single leading minus is the only sign allowed.
// Spaces, a plus sign, exponents and hex are all refused, and so is a value far past any integer
// width.
INSTANTIATE_TEST_SUITE_P(Table, ParseInt16Test,
                         testing::Values(Case{"0", 0}, Case{"65", 65}, Case{"-1", -1}, Case{"007", 7},
                                         Case{"32767", 32767}, Case{"-32768", -32768},
                                         Case{"32768", std::nullopt}, Case{"-32769", std::nullopt},
                                         Case{"99999999999999999999999", std::nullopt},
                                         Case{"", std::nullopt}, Case{"-", std::nullopt},
                                         Case{" 5", std::nullopt}, Case{"5 ", std::nullopt},
                                         Case{"+5", std::nullopt}, Case{"1e3", std::nullopt},
                                         Case{"0x10", std::nullopt}, Case{"--1", std::nullopt}));

// Both bounds are inclusive: 65535 passes against the upper bound, while 65536 above it and 0
// below the lower bound of 1 give nullopt.
TEST(ParseInteger, HonoursTheGivenBounds) {
    EXPECT_EQ(zolu::ParseInteger("65535", 1, 65535), 65535);
    EXPECT_EQ(zolu::ParseInteger("65536", 1, 65535), std::nullopt);
    EXPECT_EQ(zolu::ParseInteger("0", 1, 65535), std::nullopt);
}

} // namespace
