/*
 * Checks the conversion between wire bytes and QString: any byte goes through FromWire and back
 * unchanged, single bytes give the expected Unicode letters, and characters with no byte become
 * '?'.
 */
#include "common/Text1255.h"

#include <gtest/gtest.h>

// Holds only if FromWire gives each of the 256 byte values a character that ToWire maps back.
TEST(Text1255, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(zolu::ToWire(zolu::FromWire(all)), all);
}

TEST(Text1255, HebrewLettersMapToUnicode) {
    // alef (0xE0) and tav (0xFA), shekel sign (0xA4)
    const std::string bytes{"\xE0\xFA\xA4", 3};
    const QString text = zolu::FromWire(bytes);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0].unicode(), 0x05D0);
    EXPECT_EQ(text[1].unicode(), 0x05EA);
    EXPECT_EQ(text[2].unicode(), 0x20AA);
    EXPECT_EQ(zolu::ToWire(QString::fromUtf8("שלום")), std::string("\xF9\xEC\xE5\xED", 4));
}

TEST(Text1255, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(zolu::ToWire(QString::fromUtf8("a\xE2\x98\x83z")), "a?z"); // snowman
}
