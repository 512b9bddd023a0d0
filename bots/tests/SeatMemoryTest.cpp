// What a Hard bot's seat makes of the messages it is sent: the counts, the
// direction of play, and what the others' draws give away.

#include "bots/SeatView.h"
#include "bots/tests/BotFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace zolu::search {
namespace {

using namespace testing_support;
using Counts = std::array<int16_t, kSeats>;

// Four seats play; the memory is seat 1's.
constexpr Counts kFives = {5, 5, 5, 5, -3, -3, -3, -3};

Counts With(Counts c, int seat, int16_t n) {
    c[static_cast<std::size_t>(seat)] = n;
    return c;
}

struct MemoryCase {
    const char* what;
    std::function<void(SeatMemory&)> heard; // after the deal, with seat 0 on turn
    int direction;
    int seat;               // whose constraint to look at
    int16_t constrained;    // how many of its cards it covers
    KindMask cannotHold;
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.what;
}

class Memory : public testing::TestWithParam<MemoryCase> {};

TEST_P(Memory, ReadsWhatTheSeatWasSent) {
    const MemoryCase& c = GetParam();
    SeatMemory m(1);
    m.NewRound({}, Num(3, Blue));
    m.Counts(kFives);
    m.TurnOf(0);
    c.heard(m);
    const SeatView v = m.View(Hand({Num(1, Red), Num(2, Red)}, Num(3, Blue)));
    EXPECT_EQ(v.playing, 0b1111);
    EXPECT_EQ(v.counts[1], 2) << "its own count is its hand";
    EXPECT_EQ(v.direction, c.direction);
    EXPECT_EQ(v.constrained[static_cast<std::size_t>(c.seat)], c.constrained);
    EXPECT_EQ(v.cannotHold[static_cast<std::size_t>(c.seat)], c.cannotHold);
}

const MemoryCase kMemories[] = {
    {"a seat that lays and passes gives nothing away",
     [](SeatMemory& m) {
         m.Laid(Num(3, Green));
         m.Counts(With(kFives, 0, 4));
         m.TurnOf(1);
     },
     1, 0, 0, 0},
    {"a seat that draws held nothing that fitted the pile",
     [](SeatMemory& m) {
         m.Counts(With(kFives, 0, 6));
         m.TurnOf(1);
     },
     1, 0, 5, Layable(Num(3, Blue), false)},
    {"a seat that takes a chain held no Two and no PlusThree",
     [](SeatMemory& m) {
         m.Laid(Two(Blue));
         m.Chain(2);
         m.Counts(With(kFives, 0, 4));
         m.TurnOf(1);
         m.Laid(Two(Red)); // the seat's own answer
         m.Chain(4);
         m.Counts(With(With(kFives, 0, 4), 1, 4));
         m.TurnOf(2);
         m.Counts(With(With(With(kFives, 0, 4), 1, 4), 2, 9));
         m.ChainTaken();
         m.TurnOf(3);
     },
     1, 2, 5, Layable(Two(Red), true)},
    {"a CourseChanger turns the play round",
     [](SeatMemory& m) {
         m.Laid(CourseOf(Blue));
         m.Counts(With(kFives, 0, 4));
         m.TurnOf(3);
     },
     -1, 0, 0, 0},
    {"a Stop skips a seat without turning the play",
     [](SeatMemory& m) {
         m.Laid(StopOf(Blue));
         m.Counts(With(kFives, 0, 4));
         m.TurnOf(2);
         m.Counts(With(With(kFives, 0, 4), 2, 6)); // seat 2 draws on the Stop
         m.TurnOf(3);
     },
     1, 2, 5, Layable(StopOf(Blue), false)},
    {"what is known of a hand moves with it when the seat itself exchanges",
     [](SeatMemory& m) {
         m.Counts(With(kFives, 0, 6)); // seat 0 draws on the blue Three
         m.TurnOf(1);
         m.Laid(37); // the seat's own blue CardsChanger: hands move up a seat
         m.Counts({4, 6, 5, 5, -3, -3, -3, -3});
         m.TurnOf(2);
     },
     1, 1, 5, Layable(Num(3, Blue), false)},
};

INSTANTIATE_TEST_SUITE_P(Events, Memory, testing::ValuesIn(kMemories));

} // namespace
} // namespace zolu::search
