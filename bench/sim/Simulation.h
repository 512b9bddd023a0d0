#pragma once

#include "bots/HardMind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zolu::sim {

// Who plays a bot seat: the three bot levels, or a player who takes any step
// the rules allow at random.
enum class SeatKind : uint8_t { Easy, Normal, Hard, Random };
inline constexpr int kSeatKinds = 4;
const char* SeatKindName(SeatKind kind); // "easy", "normal", "hard", "random"

// What a headless bot-only game is played with.
struct SimOptions {
    int64_t rounds = 100;
    // 2..7 bots sit in seats 1.. while the host watches; with 8 the host's own
    // seat plays too, driven by a bot mind through the host's own operations.
    int bots = 8;
    uint64_t seed = 1;
    int16_t winMode = 0;  // 0 one winner, 1 one loser
    int16_t gameMode = 0; // 0 normal, 1 special (emptied hands are refilled)
    int16_t startCards = 8;
    bool disablePlusThree = false;
    bool disableCardsChanger = false;
    // Watches every message for broken rules and lost cards; off only to
    // measure the bare table.
    bool checks = true;
    // Off: the bots' plans go out as the mind chose them, rule breaks included
    // (the host does not test a bot's cards), which the checks must catch.
    bool fairPlay = true;
    // Who plays each bot seat 1..7; the host's own seat (with 8 bots) plays
    // Normal. With `rotate` the kinds move on by one bot seat every round, so
    // that each kind sits everywhere in turn.
    std::array<SeatKind, 8> kinds{SeatKind::Normal, SeatKind::Normal, SeatKind::Normal, SeatKind::Normal,
                                  SeatKind::Normal, SeatKind::Normal, SeatKind::Normal, SeatKind::Normal};
    bool rotate = true;
    // Hard seats spend rollouts only: the clock they are timed by stands
    // still, so a run is the same on every machine.
    search::HardBudget hardBudget{1500, 1e18, 1e18};
    // The search for a Hard seat may be handed every hand (a benchmark's
    // ceiling; no table can seat it).
    bool hardSeesAll = false;
};

struct SimResult {
    int64_t rounds = 0;
    int64_t turns = 0;
    std::array<int64_t, 8> wins{}; // hands emptied for good, per seat
    // Invariant violations.
    int64_t cardFaults = 0;  // a hand holds other cards than it was given minus what it laid
    int64_t illegalLays = 0; // the table let through a step the card rules refuse
    int64_t idleTurns = 0;   // a turn given to a seat that is not playing
    int64_t tableFaults = 0; // seat flags, counts, pile or turn out of shape
    int64_t stuck = 0;       // a round that could not go on
    std::string firstFault;  // the first violation the table's checks saw, in words
    // Bot moves the table turned down (no violation: nothing changed).
    int64_t refused = 0;
    // Per seat kind: rounds won (the first hand emptied) and seat-rounds sat.
    std::array<int64_t, kSeatKinds> kindWins{};
    std::array<int64_t, kSeatKinds> kindSeatRounds{};
    double seconds = 0; // processor time of the run: the rate stays fair on a busy machine
    double wallSeconds = 0;

    int64_t Violations() const { return cardFaults + illegalLays + idleTurns + tableFaults + stuck; }
    std::string SummaryLine() const;
    // One line per kind that sat: its win share with a 95 % interval.
    std::string KindLines() const;
};

// One host table with its bots, a manual clock and a seeded luck; rounds are
// dealt and played with the clock stepped from one timer to the next.
class Simulation {
  public:
    explicit Simulation(const SimOptions& options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Deals and plays one round to its end; false once the table cannot go on.
    bool PlayRound();
    SimResult Result() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

// Plays options.rounds rounds and times them.
SimResult RunSimulation(const SimOptions& options);

} // namespace zolu::sim
