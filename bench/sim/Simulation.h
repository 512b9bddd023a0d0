#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zolu::sim {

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
};

struct SimResult {
    int64_t rounds = 0;
    int64_t turns = 0;
    std::array<int64_t, 8> wins{}; // hands emptied for good, per seat
    // Invariant violations.
    int64_t cardFaults = 0;  // a hand holds other cards than it was given minus what it laid
    int64_t illegalLays = 0; // the table let through a step the card rules refuse
    int64_t idleTurns = 0;   // a turn given to a seat that is not playing
    int64_t stuck = 0;       // a round that could not go on
    // Bot moves the table turned down (no violation: nothing changed).
    int64_t refused = 0;
    double seconds = 0; // processor time of the run: the rate stays fair on a busy machine
    double wallSeconds = 0;

    int64_t Violations() const { return cardFaults + illegalLays + idleTurns + stuck; }
    std::string SummaryLine() const;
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
