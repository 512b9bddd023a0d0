/*
 * Table tests for BanList and the text checks. Each address case gives whether it is accepted and
 * the list size after it, so a duplicate or a refused form shows as an unchanged size.
 */
#include "options/BanList.h"
#include "options/TextChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(BanList, AddsDottedAddressesOnce) {
    struct Case {
        const char* address;
        bool accepted;
        std::size_t sizeAfter;
    };
    const Case cases[] = {
        {"1.2.3.4", true, 1},    {"1.2.3.4", true, 1},    {"1.2.3", false, 1},    {"1..2.3", false, 1},
        {"a.b.c.d", false, 1},   {"1.2.3.4.5", false, 1}, {"999.1.1.1", true, 2}, {"1.2.3.x", true, 3},
        {" 1. 2 .3.4", true, 4}, {"-1.2.3.4", false, 4},  {"", false, 4},         {"....", false, 4},
    };
    zolu::BanList bans;
    for (const Case& c : cases) {
        EXPECT_EQ(bans.AddBannedIP(c.address), c.accepted) << c.address;
        EXPECT_EQ(bans.size(), c.sizeAfter) << c.address;
    }
    EXPECT_TRUE(bans.Contains("1.2.3.x"));
    // The trailing space makes the lookup miss.
    EXPECT_FALSE(bans.Contains("1.2.3.4 "));

    // An index past the end changes nothing; index 0 drops the first entry, so the second one
    // added moves to the front.
    bans.Remove(99);
    EXPECT_EQ(bans.size(), 4u);
    bans.Remove(0);
    EXPECT_EQ(bans.Entries().front(), "999.1.1.1");
}

TEST(TextChecks, NumValueTrimsSpacesAndWantsDigitsOnly) {
    struct Case {
        const char* in;
        bool numeric;
        const char* trimmed;
    };
    const Case cases[] = {{"  42  ", true, "42"}, {"007", true, "007"},  {"", false, ""},
                          {"   ", false, ""},     {"-3", false, "-3"},   {"+3", false, "+3"},
                          {"4 2", false, "4 2"},  {"\t4", false, "\t4"}, {"1.5", false, "1.5"},
                          {"5a", false, "5a"}};
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(zolu::NumValue(text), c.numeric) << c.in;
        EXPECT_EQ(text, c.trimmed) << c.in;
    }
    // Only a-z change; the byte above 127, the digit, '=' and '[' stay as they were.
    EXPECT_EQ(zolu::CapIt("maxPlayers=\xE0z9["), "MAXPLAYERS=\xE0Z9[");
}

} // namespace
