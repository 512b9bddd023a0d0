#pragma once

#include "cards/CardIndex.h"
#include "game/Table.h"
#include "game/TableLink.h"
#include "rules/Turn.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zolu {

// What the checks found, by kind, with the first fault in words.
struct TableFaults {
    int64_t cards = 0;     // a hand holds other cards than it was given minus what it laid
    int64_t illegal = 0;   // the table let through a step the card rules refuse
    int64_t idleTurns = 0; // a turn given to a seat that is not playing
    int64_t state = 0;     // seat flags, counts, pile or turn out of shape
    std::string first;

    int64_t Total() const { return cards + illegal + idleTurns + state; }
};

// The host table's own invariants, held against it after every step by
// whatever drives a table without a window (the bot simulator, the fuzz
// harness of the host's messages), so that the two judge a table alike.
//
// It is handed every message the host gives the transport, delivered or not
// (a held seat's are not, and its return brings the whole hand again), and
// from them keeps its own account of each hand and of the turn's steps: a
// remote hand must be exactly what its seat was sent minus what it laid, the
// host's own may gain only what it drew or was dealt or refilled, and a turn
// passes on only after an end the card rules allow, unless its seat left the
// round or is away.
class TableChecks {
  public:
    TableChecks(const Table& table, const TableLink& link);

    void Sent(const std::string& text, int16_t seat);
    void SentToAll(const std::string& text, int16_t except);
    // The host's own player takes from the pile now: its hand gains cards
    // without a message.
    void HostDraws();
    // After every step.
    void Check();

    const TableFaults& Faults() const { return faults_; }

  private:
    using Tally = std::array<int, kCardKinds>;

    void Fault(int64_t TableFaults::*kind, const std::string& what);
    void NewDeal();
    void Laid(CardIndex card);
    void Took(bool chain);
    void FinishTurn(bool roundOver);
    void JudgeTurnEnds();
    void CheckState();
    void CheckHands();

    const Table& table_;
    const TableLink& link_;
    TableFaults faults_;

    std::array<Tally, kSeats> mirror_{};
    std::array<bool, kSeats> mirrorMoved_{};
    std::array<uint32_t, kSeats> handSeen_{};
    Tally beforeExchange_{};
    bool exchanged_ = false;
    bool dealt_ = false; // this round's deal was seen
    int hostDue_ = 0;
    int16_t hostRefills_ = 0;
    int16_t turnSeat_ = -1;
    std::optional<rules::Turn> referee_;
    bool took_ = false;
    // Turns that passed on without an end the rules allow, and why.
    std::vector<std::pair<int16_t, rules::Refusal>> unfinished_;
};

} // namespace zolu
