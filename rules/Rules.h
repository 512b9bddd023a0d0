#pragma once

#include "cards/CardIndex.h"
#include "common/Seats.h"

#include <array>
#include <cstdint>
#include <string_view>

// The rules of play that need no table: what may be laid, what a laid card
// means for the turn, and who plays next. The table, the host's checks and the
// bots all ask these; see rules/Turn.h for a whole turn step by step.
namespace zolu::rules {

// What a hand can hold: the dealt cards. A coloured "PlusThree" exists only
// once laid.
constexpr bool IsHandCard(int c) {
    return c >= 1 && c <= kLastDealtCard;
}
constexpr bool IsTwo(CardIndex c) {
    return c >= 5 && c <= 8;
}
constexpr bool IsBlank(CardIndex c) {
    return c >= 58 && c <= 61;
}
inline constexpr CardIndex kColorChanger = 39;
inline constexpr CardIndex kSuperMerv = 44;
inline constexpr CardIndex kUltiPlusThree = 57;
inline constexpr CardIndex kBlueCardsChanger = 37;
inline constexpr CardIndex kRedCardsChanger = 38;
constexpr bool IsColoredPlusThree(CardIndex c) {
    return c >= 62 && c <= 65;
}
// The only cards that answer a pending plus-two count.
constexpr bool AnswersChain(CardIndex c) {
    return IsTwo(c) || c == kUltiPlusThree;
}
// A pile to start a round on: a number card other than a Two.
constexpr bool IsStartingCard(CardIndex c) {
    return (c >= 1 && c <= 4) || (c >= 9 && c <= 36);
}

// c may go on the pile card g: same name, same colour, either multi-coloured, or
// a Two on a PlusThree while a plus-two count is pending.
bool IsLegalPlay(CardIndex c, CardIndex g, bool cardMode);

// The card a hand card becomes on the pile card g: a multi-coloured PlusThree
// takes the colour of the pile card; on a multi-coloured (or colourless) pile
// it stays multi-coloured. Every other card stays itself.
CardIndex AsLaid(CardIndex c, CardIndex g);

// Whether a card laid from a slot can be the card the slot held: itself, or a
// coloured PlusThree for the multi-coloured one.
constexpr bool MayStandFor(CardIndex laid, CardIndex held) {
    return laid == held || (held == kUltiPlusThree && IsColoredPlusThree(laid));
}

// The next seat in direction d (+1 or -1) whose player is in the round, looking
// at most once round the table; 0 when nobody plays.
int16_t NextSeat(int from, int d, const std::array<bool, kSeats>& playing);

// The open run of the local player during a turn.
struct RunState {
    bool runOpen = false;
    bool superRun = false;
    std::string_view runColor;
};

struct LaidOutcome {
    bool endsTurn = false;      // the card ends the action: its end of play follows
    bool choosesColor = false;  // a ColorChanger: the colour choice follows
    bool endRunEnabled = false; // whether the run may be ended by hand now
};

// What laying c (already as it lies on the pile) means for the turn. A single
// card ends it; "Plus" never does; "Merv" opens a run in its colour and
// "SuperMerv" one whose colour the next card sets; a card of another colour
// closes the run and ends the turn.
LaidOutcome AfterLaying(RunState& run, CardIndex c);

// What the card that ended a turn does to the table before the next turn: a
// Two or a PlusThree grows the count owed (from the bare draw of one, it
// starts at its own step), a Stop skips the next seat, a CourseChanger turns
// the direction, a CardsChanger passes every hand on (the blue one in the
// direction of play, the red one against it). Anything else does nothing.
struct EndEffect {
    enum class Kind : uint8_t { None, Owe, Skip, Reverse, PassHands };
    Kind kind = Kind::None;
    int16_t owed = 1;       // Owe: the count owed from now on
    int passDirection = 0;  // PassHands: +1 or -1
};
EndEffect EffectOfEnd(CardIndex card, int16_t owedNow);

} // namespace zolu::rules
