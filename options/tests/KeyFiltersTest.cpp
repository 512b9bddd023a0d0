/*
 * Checks the three key filters and KeepAccepted, which runs a whole string through one filter and
 * keeps only what it accepts. The first test pins each filter on single key codes, including
 * control and high codes. The second checks that pasted text is cut down to what typing key by key
 * could let through.
 */
#include "options/KeyFilters.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyFilters, KeepTheirKeysAndRefuseTheRest) {
    struct Case {
        int key;
        bool text, name, digit;
    };
    // Each row gives a key code and whether the text, name and digit filters accept it. A space
    // passes only the text filter. Codes 3, 8, 22 and 24 pass all three filters, while 1, 9, 13,
    // 31 and 127 pass none.
    const Case cases[] = {
        {' ', true, false, false},  {'!', true, true, false},   {'~', true, true, false},
        {'0', true, true, true},    {'9', true, true, true},    {'a', true, true, false},
        {'"', true, true, false},   {127, false, false, false}, {31, false, false, false},
        {223, false, false, false}, {224, true, true, false},   {250, true, true, false},
        {251, false, false, false}, {255, false, false, false}, {9, false, false, false},
        {13, false, false, false},  {8, true, true, true},      {3, true, true, true},
        {22, true, true, true},     {24, true, true, true},     {1, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zolu::FilterTextKey(c.key), c.text) << c.key;
        EXPECT_EQ(zolu::FilterNameKey(c.key), c.name) << c.key;
        EXPECT_EQ(zolu::FilterDigitKey(c.key), c.digit) << c.key;
    }
}

TEST(KeyFilters, TextInOnePieceKeepsOnlyWhatTypingCould) {
    struct Case {
        zolu::KeyFilter filter;
        std::string in, out;
    };
    // The key filters accept 8 and 22 in the first row and 3 in the third, yet KeepAccepted drops
    // them from pasted text. Blanks are dropped for the name and digit filters.
    const Case cases[] = {
        {&zolu::FilterTextKey, "My \xE0\xFA Game\r\n\t\x08\x16", "My \xE0\xFA Game"},
        {&zolu::FilterNameKey, " proxy.example:8080 ", "proxy.example:8080"},
        {&zolu::FilterDigitKey, "20 000\x03", "20000"},
        {&zolu::FilterDigitKey, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zolu::KeepAccepted(c.in, c.filter), c.out) << c.in;
}

} // namespace
