#pragma once

#include "bots/BotPlan.h"
#include "bots/BotTableView.h"
#include "cards/CardIndex.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace zolu {

// The bot mind: plans a bot's whole turn at once, as a queue of moves that the
// table replays one per tick of its bot timer. One mind serves every bot seat;
// it plans for one bot at a time and only reads the table.
//
// How the table uses it:
//   mind.BotPlay(seat, colourOfGameCard);        // when the turn reaches a bot
//   per tick: BotMove m = mind.PopNextMove(ctt);  // or Plan()[0] + RemoveItem(0)
//             m.index 58..61 colour choice, 70/80 take, 90 end turn, else the
//             card m.index from hand slot m.position.
//
// How a plan ends: every plan the mind builds ends in 90, or in a take (70 or
// 80), or in a take followed by 90 (after a "Plus"). A take or 90 passes the
// turn, so the table never needs what follows it. A plan that has been used up
// (or cut short) without either is recognisable by PlanHasEnd() == false; the
// table must then end the bot's turn with a draw, which PopNextMove hands out
// by itself once the plan is empty, so a table without a time-out never hangs.
//
// Positions in a plan are hand slots as the table reported them when the turn
// began: the table empties laid slots without compacting until the turn is
// over.
//
// Fair play: the move choice does not weigh the rules, and in about three turns
// in a hundred its plan lays a card that does not fit, or lays on after a card that
// ends the turn. The host does not test a bot's cards, so by default BotPlay
// cuts the plan at the first such entry and ends it the way the rules allow
// (see KeepToRules). SetFairPlay(false) hands out the plans unchanged.
class BotMind {
  public:
    enum class Place { End, Second };

    explicit BotMind(const BotTableView& table);

    // Reads from another table from now on (the simulator reuses one mind).
    void SetTable(const BotTableView& table) { table_ = &table; }

    // Plans the whole turn of the bot in `seat`; `color` is the colour text of
    // the table's game card. The result is Plan(). Planning always ends with
    // the first-call flag set, so each call starts a turn afresh.
    void BotPlay(int16_t seat, std::string_view color);
    void SetFirstCall() { firstCall_ = true; }
    void SetFairPlay(bool on) { fairPlay_ = on; }
    // Puts another plan in place of the one just made (another level's
    // choice for the same turn); the next BotPlay starts afresh.
    void TakePlan(std::span<const BotMove> plan) {
        final_.assign(plan.begin(), plan.end());
        moves_.clear();
        firstCall_ = true;
    }
    // Removes one plan entry; an entry number outside the plan changes nothing.
    void RemoveItem(int entry);
    // Clears both move groups, the working hand and the seat; keeps the flag.
    void ResetBot();

    // The plan (`FinalList`/`FinalCardIndexList`), in playing order.
    std::span<const BotMove> Plan() const { return final_; }
    // The moves being built (`MovesList`/`CardIndexList`).
    std::span<const BotMove> Moves() const { return moves_; }
    bool PlanHasEnd() const;
    // Takes entry 0 off the plan; with the plan used up, the draw that ends
    // the turn (70 when `cardsToTake` is 1, else 80).
    BotMove PopNextMove(int16_t cardsToTake);

    int16_t Seat() const { return seat_; }
    bool FirstCall() const { return firstCall_; }
    int HandCount() const { return handCount_; }
    // Working hand slot 1..99 (0 once planned, or outside the hand).
    CardIndex Slot(int position) const;
    std::string_view GameCardName() const { return gameName_; }
    std::string_view GameCardColor() const { return gameColor_; }

    // --- The primitives move choice is built from. Public so that each can
    // be exercised on a small hand; the table needs none of them.

    // What BotPlay does first for a new turn: empty both move groups,
    // remember the seat, load the hand and clear the first-call flag.
    void StartTurn(int16_t seat);
    void LoadBotHand();

    int FindCard(std::string_view name, std::string_view color) const;
    int CountCards(std::string_view name, std::string_view color) const;
    // `skip` leaves one slot out of the search (the card a run opens with).
    int FindSameNameOtherColor(std::string_view name, std::string_view color, int skip = 0) const;
    std::string_view ColorAt(int position) const;
    std::string_view BestColor() const;
    int FindPlayable() const;
    // (entry number, hand position) or (0, 0).
    std::pair<int, int> FindNamePartner(int start) const;
    int FindInMoves(std::string_view name, std::string_view color) const;

    // False, and nothing added, for a slot that holds no card.
    bool PutCard(int position);
    int PutAllOfColor(std::string_view& color);
    void PutAllPlus(std::string_view color);
    void ChooseColor(std::string_view color);
    void TakeCards();

    void MoveEntry(int entry, Place to);
    void MoveCardEntries(CardIndex card, Place to);

    void CommitMoves();
    void FinishPlan();

    // --- Move choice.
    void PlayRun(std::string_view color, int position);
    void EndRun(std::string_view color);
    void PlayNormal(std::string_view color);

    // Cuts the plan before its first entry the card rules refuse (judged on
    // the hand and pile card loaded for the turn) and ends what is left: with
    // a draw when nothing is laid, a draw and 90 after a "Plus", else 90. A
    // "ColorChanger" left without its colour goes too.
    void KeepToRules();

  private:
    bool Holds(int position) const { return position >= 1 && position <= handCount_ && hand_[position] > 0; }
    // The move choice proper; continuations come back here, not to BotPlay.
    void PlanFrom(int16_t seat, std::string_view color);
    void AnswerChain();
    void PlayTwoLast(std::string_view color);

    const BotTableView* table_;
    int16_t seat_ = 0;
    // Slot 0 unused so that positions index directly.
    std::array<CardIndex, 100> hand_{};
    // The hand as loaded, for judging the plan afterwards.
    std::array<CardIndex, 100> loaded_{};
    int handCount_ = 0;
    CardIndex gameCard_ = 0;
    std::string_view gameName_;
    std::string_view gameColor_;
    bool firstCall_ = true;
    bool fairPlay_ = true;
    BotPlan moves_;
    BotPlan final_;
};

} // namespace zolu
