#pragma once

#include "bots/CompactGame.h"

#include <array>
#include <cstdint>

// How the seats of an imagined round play, one step at a time, on the compact
// game. Cheap enough to play thousands of rounds inside one decision.
namespace zolu::search {

// The kinds of one colour (1..4 Blue..Yellow) or of one name.
KindMask ColorKinds(int color);
KindMask NameKinds(CardName name);

// The colour the seat holds most cards of (ties to the earlier of Blue,
// Green, Red, Yellow; Blue with none), 1..4.
int BestColor(const CompactGame& g, int seat);

// Easy: a random card that may be laid, else the end of an open run, else a
// draw; a random colour after a ColorChanger.
Action EasyStep(const CompactGame& g, FastRandom& r);

// The usual bot's preferences, one step at a time on a hand sorted by card
// kind: answer a chain with a Two, else a PlusThree, else take; open a run
// with a Merv (the best colour's when any may go), else a SuperMerv; "Plus"
// cards of the colour in force first, then the first card that fits, then a
// ColorChanger naming the best colour. A run lays its own colour, then closes
// on a card of another colour that matches by name, else ends.
Action NormalStep(const CompactGame& g);

enum class Policy : uint8_t { Easy, Normal };
using SeatPolicies = std::array<Policy, kSeats>;

// Plays on until the round is over or `maxTurns` more turns have begun; the
// cards drawn come from `odds`.
void PlayOut(CompactGame& g, const SeatPolicies& policies, const CardOdds& odds, FastRandom& r,
             uint64_t maxTurns);

// Turns per processor second of whole imagined rounds at a table of four,
// every seat taking random steps, measured for about `seconds`.
double CompactTurnsPerSecond(uint64_t seed, double seconds, Policy policy = Policy::Easy, int seats = 4);

} // namespace zolu::search
