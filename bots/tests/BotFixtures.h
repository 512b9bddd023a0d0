/*
 * Builds card values, moves and situations for the bot tests from readable names, so test tables
 * can spell hands as cards. Card values come from plain arithmetic on a colour number from 1 to 4.
 * Moves pair a slot or code with a card, and Hand fills a BotSituation's hand from its first slot
 * onward. PrintTo and Describe turn moves into text, so gtest failures read as cards.
 */
#pragma once

// Small hands for the bot tests, written as cards rather than numbers.

#include "bots/BotPlan.h"
#include "bots/BotSituation.h"

#include <initializer_list>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

namespace zolu {

// So that a failing comparison of plans reads as cards.
inline void PrintTo(const BotMove& m, std::ostream* os) {
    *os << m.position << "/" << m.index << " " << MoveText(m);
}

namespace testing_support {

// The colours are numbered 1 to 4 so that adding one to a family's base value gives that colour's
// card.
enum Col : CardIndex { Blue = 1, Green = 2, Red = 3, Yellow = 4 };

// Numbered cards step by four per value, one per colour: Num(7, Green) = 4*6 + 2 = 26, and Num(1,
// Blue) = 1, so no numbered card is 0.
constexpr CardIndex Num(int n, Col c) {
    return static_cast<CardIndex>(4 * (n - 1) + c);
}
constexpr CardIndex Two(Col c) {
    return Num(2, c);
}
constexpr CardIndex CourseOf(Col c) {
    return static_cast<CardIndex>(39 + c);
}
constexpr CardIndex PlusOf(Col c) {
    return static_cast<CardIndex>(44 + c);
}
constexpr CardIndex StopOf(Col c) {
    return static_cast<CardIndex>(48 + c);
}
constexpr CardIndex MervOf(Col c) {
    return static_cast<CardIndex>(52 + c);
}
constexpr CardIndex BlankOf(Col c) {
    return static_cast<CardIndex>(57 + c);
}
constexpr CardIndex PlusThreeOf(Col c) {
    return static_cast<CardIndex>(61 + c);
}
// The three multi-coloured cards are the base values of the CourseOf, PlusOf and BlankOf families,
// which add 1 to 4 onto that base.
constexpr CardIndex kColorChanger = 39;
constexpr CardIndex kSuperMerv = 44;
constexpr CardIndex kPlusThree = 57;

// The slot stays 1-based, as plans number it, and is narrowed to int16_t.
constexpr BotMove Lay(int slot, CardIndex card) {
    return {static_cast<int16_t>(slot), card};
}
// A colour choice carries BlankOf(c) in both the position and the index field.
constexpr BotMove Choose(Col c) {
    return {BlankOf(c), BlankOf(c)};
}
// Each code fills both fields, so it compares equal only to a move built the same way.
constexpr BotMove kEnd{bot_code::EndTurn, bot_code::EndTurn};
constexpr BotMove kTakeOne{bot_code::TakeOne, bot_code::TakeOne};
constexpr BotMove kTakeMany{bot_code::TakeMany, bot_code::TakeMany};

// Cards fill slots from index 0 in list order. cardsToTake defaults to 1, the count of a single
// draw.
inline BotSituation Hand(std::initializer_list<CardIndex> cards, CardIndex gameCard, bool chain = false,
                         int16_t cardsToTake = 1) {
    BotSituation s;
    int i = 0;
    for (CardIndex c : cards)
        s.hand[i++] = c;
    s.gameCard = gameCard;
    s.chainPending = chain;
    s.cardsToTake = cardsToTake;
    return s;
}

// Each move prints as its position and MoveText, so a mismatching plan can be read in the
// assertion output.
inline std::string Describe(std::span<const BotMove> plan) {
    std::ostringstream text;
    for (const BotMove& m : plan)
        text << '[' << m.position << ' ' << MoveText(m) << "] ";
    return text.str();
}

} // namespace testing_support
} // namespace zolu
