// The rules of a turn: the local player's half on every copy and the host's
// half that ends each player's action and passes the turn. They change the
// table's state and report what happened (Table::Happened); they never send
// or show anything themselves.
#include "game/Table.h"

#include "cards/CardCatalogue.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zolu {

namespace {
// The codes a turn may end with: -1, which EndOfPlay treats as a plain pass; -2, which also ends a
// draw chain; or a card number from 1 to kLastCard, whose effect is applied. Zero and every other
// value are refused.
constexpr bool IsEndCode(int code) {
    return code == -1 || code == -2 || (code >= 1 && code <= kLastCard);
}
} // namespace

// ---- local half --------------------------------------------------------------------

void Table::SetMyTurn(bool myTurn) {
    // Starting my turn builds a fresh rules::Turn from the pile's top card and the current mode,
    // so cards laid in an earlier turn no longer limit this one. Ending the turn keeps the old
    // Turn. The event carries the flag as its number.
    myTurn_ = myTurn;
    if (myTurn) turn_ = rules::Turn(gameCard_, cardMode_);
    Happened({.kind = Event::Kind::MyTurn, .seat = mySeat_, .number = myTurn});
}

// Every card that reaches the pile comes through here, so the top card and the seat's card count
// change together. The count is charged to currentSeat_, so callers must already have made the
// laying seat current.
void Table::PutOnPile(CardIndex card) {
    gameCard_ = card;
    Happened({Event::Kind::OnPile, currentSeat_, card});
    CountPlayedCard(card);
}

// Answers nothing and changes nothing when it is not my turn, the slot is out of range or the
// turn's rules refuse the held card. Otherwise rules::AsLaid makes the pile card from the held
// card and the current top card. That card is piled, the slot is emptied, and the card goes back
// to the caller with what turn_.Lay made of it.
std::optional<Table::MyLay> Table::LayMine(int slot) {
    if (!myTurn_ || !Hand::IsSlot(slot)) return std::nullopt;
    const CardIndex held = myHand_.At(slot);
    if (turn_.RefuseCard(held) != rules::Refusal::None) return std::nullopt;
    const CardIndex c = rules::AsLaid(held, gameCard_);

    PutOnPile(c);
    myHand_.Take(slot);
    Happened({Event::Kind::MyCardTaken, mySeat_});
    Happened({Event::Kind::Laid, mySeat_, c, slot});
    return MyLay{c, turn_.Lay(c)};
}

// A blank is not taken from the hand here. The turn records it as the named colour, it is piled
// and reported with slot 0, which is also the slot PlaySeatCard demands for a blank, and the play
// ends with the blank's own code.
void Table::NameMyColor(CardIndex blank) {
    turn_.NameColor(blank);
    PutOnPile(blank);
    Happened({Event::Kind::Laid, mySeat_, blank, 0});
    EndOfPlay(blank);
}

// single is read before anything runs because EndOfPlay(-2) resets ctt_ to 1. The host draws the
// owed cards, capped by its free slots, and ends with -1 for a single card or -2 for a chain's
// total. A client only gives up its turn and asks for the draw.
void Table::DrawMine() {
    const bool single = ctt_ == 1;
    if (Hosting()) {
        DrawInto(mySeat_, ctt_);
        EndOfPlay(single ? -1 : -2);
    } else {
        SetMyTurn(false);
        Happened({.kind = Event::Kind::DrawAsked, .seat = mySeat_, .number = ctt_});
    }
}

// Every copy ends my turn and compacts my hand, and a client then only reports the code. On the
// host, -1 passes the turn and -2 leaves chain mode and then passes. A card code first asks
// CheckRoundEnd, and nothing more happens if the round is over; otherwise the card's effect is
// applied and the turn passes.
void Table::EndOfPlay(int code) {
    if (code == 0 || !IsEndCode(code)) return;
    // After a round is over nothing may pass a turn any more.
    if (Hosting() && !roundInProgress_) return;
    SetMyTurn(false);
    CompactMyHand();
    if (!Hosting()) {
        Happened({.kind = Event::Kind::TurnEnded, .seat = mySeat_, .number = code});
        return;
    }
    if (code == -1) {
        AdvanceTurn();
        return;
    }
    if (code == -2) {
        EnterNormalMode();
        Happened({Event::Kind::ChainOver});
        AdvanceTurn();
        return;
    }
    if (CheckRoundEnd()) return;

    // The rule says what the card does; the table applies it and reports it.
    const rules::EndEffect effect = rules::EffectOfEnd(static_cast<CardIndex>(code), ctt_);
    switch (effect.kind) {
    case rules::EndEffect::Kind::Owe:
        Happened({.kind = Event::Kind::Owing, .number = effect.owed});
        EnterPlusTwoMode(effect.owed);
        break;
    case rules::EndEffect::Kind::Skip:
        // Moving currentSeat_ here, and again inside AdvanceTurn, passes over one seat. For
        // example, with seats 1, 2 and 3 playing, if seat 1 ends with a skip, seat 2 is reported
        // skipped and seat 3 plays next.
        currentSeat_ = NextSeat(currentSeat_, direction_);
        Happened({Event::Kind::Skipped, currentSeat_});
        break;
    case rules::EndEffect::Kind::Reverse:
        // The new direction holds before AdvanceTurn, so the very next seat is already chosen the
        // other way round.
        direction_ = -direction_;
        break;
    case rules::EndEffect::Kind::PassHands:
        ExchangeHands(effect.passDirection);
        break;
    case rules::EndEffect::Kind::None:
        break;
    }
    AdvanceTurn();
}

// ---- host half ---------------------------------------------------------------------

void Table::EnterPlusTwoMode(int16_t cardsToTake) {
    // The count is never below 1, so a zero or negative owed count still leaves one card to take.
    // A turn that has already laid a card keeps its Turn; a turn that has not is rebuilt so its
    // checks follow the new mode.
    ctt_ = std::max<int16_t>(cardsToTake, 1);
    cardMode_ = true;
    // A turn not yet begun answers to the count as it now stands.
    if (!turn_.LaidAny()) turn_ = rules::Turn(gameCard_, cardMode_);
    Happened({Event::Kind::ModeChanged});
}

// Same rebuild rule as EnterPlusTwoMode: only a turn that has not laid anything starts over under
// normal mode.
void Table::EnterNormalMode() {
    ctt_ = 1;
    cardMode_ = false;
    if (!turn_.LaidAny()) turn_ = rules::Turn(gameCard_, cardMode_);
    Happened({Event::Kind::ModeChanged});
}

int16_t Table::NextSeat(int from, int direction) const {
    return rules::NextSeat(from, direction, PlayingSeats());
}

// Seats out of range are ignored. Every shown turn bumps turnSerial_ and rebuilds the Turn,
// whichever seat it belongs to.
void Table::ShowTurn(int seat) {
    if (!IsSeatIndex(seat)) return;
    currentSeat_ = static_cast<int16_t>(seat);
    ++turnSerial_;
    turn_ = rules::Turn(gameCard_, cardMode_);
    Happened({Event::Kind::TurnShown, currentSeat_});
}

// A seat that is not playing gets nothing. On the host, an away seat's turn is passed on at once.
// Otherwise my own seat starts my turn, and a bot seat gets its plan and the bot timer, but only
// when bots_ is set.
void Table::StartTurnOf(int16_t seat) {
    if (!Seat(seat).Playing) return;
    if (Hosting() && Away(seat)) {
        PassAwayTurn();
        return;
    }
    if (seat == mySeat_) SetMyTurn(true);
    if (GetBot(seat) && bots_) {
        bots_->BotPlay(seat, CardColorOf(gameCard_));
        botTimer_->Start();
    }
}

// Runs on the host only. The counts are applied to the host's own chart and reported before the
// turn moves. The Counts event points at a local, so it is good only during that Happened call.
// The time-out restarts only when TimeOut is positive.
void Table::AdvanceTurn() {
    if (!Hosting()) return;
    const auto counts = CountsNumbers();
    ApplyCounts(counts);
    Happened({.kind = Event::Kind::Counts, .counts = &counts});
    currentSeat_ = NextSeat(currentSeat_, direction_);
    Happened({Event::Kind::TurnTo, currentSeat_});
    ShowTurn(currentSeat_);
    StartTurnOf(currentSeat_);
    if (settings_.TimeOut > 0) RestartTimeOut();
}

// Playing seats get their hand size. Present seats that are not playing get kFinished or kNoHand.
// Empty seats stay unset, which ApplyCounts turns into kSeatUnused.
proto::SeatNumbers Table::CountsNumbers() {
    proto::SeatNumbers counts;
    for (int s = 0; s < kSeats; ++s) {
        if (seats_[s].Playing)
            counts[s] = static_cast<int16_t>(CountHand(s));
        else if (IsPresent(s))
            counts[s] = seats_[s].FinishedRound ? kFinished : kNoHand;
    }
    return counts;
}

std::string Table::CountsText() {
    return proto::SeatNumbersText(CountsNumbers());
}

void Table::ApplyCounts(const proto::SeatNumbers& counts) {
    for (int s = 0; s < kSeats; ++s)
        seats_[s].CardsLeft = counts[s].value_or(kSeatUnused);
    Happened({Event::Kind::Chart});
}

// Text that fails to read, or falls outside the protocol's count range, leaves the chart as it
// was.
void Table::ApplyCounts(std::string_view countsText) {
    if (const auto counts = proto::ReadSeatNumbers(countsText, proto::kLowestCount, proto::kHighestCount))
        ApplyCounts(*counts);
}

// Blanks are not counted, and a count at zero is never lowered. The event's number tells whether
// the card was counted.
void Table::CountPlayedCard(CardIndex card) {
    const int s = currentSeat_;
    if (!IsSeatIndex(s)) return;
    const bool counted = !rules::IsBlank(card) && seats_[s].CardsLeft > 0;
    if (counted) --seats_[s].CardsLeft;
    Happened({.kind = Event::Kind::Counted, .seat = currentSeat_, .number = counted});
}

// Runs on the host only. Every playing hand is compacted first, so Cards() lists only real cards.
// The walk carries one hand around the playing seats: each step gives the carried hand to the next
// seat and picks up that seat's old hand. For example, with three seats A, B and C starting from
// first=A, B gets A's hand, C gets B's, and after n steps A gets C's.
void Table::ExchangeHands(int direction) {
    if (!Hosting()) return;
    const int d = direction >= 0 ? 1 : -1;
    const int16_t first = NextSeat(0, d);
    const int n = NumberOfPlayingPlayers();
    CompactMyHand();
    for (int s = 1; s < kSeats; ++s)
        if (seats_[s].Playing) remoteHands_[s].Compact();

    std::vector<CardIndex> carried = HandOf(first).Cards();
    int16_t cur = first;
    for (int i = 0; i < n; ++i) {
        const int16_t e = NextSeat(cur, d);
        std::vector<CardIndex> held = HandOf(e).Cards();
        ReplaceHand(e, carried);
        Happened({.kind = Event::Kind::HandTo, .seat = e, .cards = carried});
        carried = std::move(held);
        cur = e;
    }
}

// Acts only while the current seat is playing and away. It advances only if some playing seat is
// present, so a table where everyone is away stops passing the turn instead of going round
// forever.
void Table::PassAwayTurn() {
    if (!Hosting() || !roundInProgress_ || !Seat(currentSeat_).Playing || !Away(currentSeat_)) return;
    for (int s = 0; s < kSeats; ++s)
        if (seats_[s].Playing && !Away(s)) {
            AdvanceTurn();
            return;
        }
}

// When one player is left, that seat counts as done (CardsLeft 0) and CheckRoundEnd settles the
// round. The turn moves on only if the seat that left was the current one.
void Table::SeatLeftRound(int seat) {
    if (!Hosting() || !roundInProgress_) return;
    // A bot that leaves in its own turn takes its plan with it.
    if (seat == currentSeat_) StopBotTurn();
    const int n = NumberOfPlayingPlayers();
    if (n == 1) {
        for (int s = 0; s < kSeats; ++s)
            if (seats_[s].Playing) seats_[s].CardsLeft = 0; // the last one in counts as done
        CheckRoundEnd();
        return;
    }
    if (n == 0) {
        // Nobody left to finish the round (cannot happen through play; a guard).
        Happened({Event::Kind::GameOver});
        RoundOver();
        return;
    }
    if (seat == currentSeat_) AdvanceTurn();
}

DrawOptions Table::CurrentDrawOptions() const {
    return {options_.DisablePlusThree, options_.DisableCardsChanger};
}

CardIndex Table::DrawCard() {
    return zolu::DrawCard(random_, CurrentDrawOptions());
}

// The count is clamped to between 0 and Hand::kSlots, so a negative request draws nothing.
std::vector<CardIndex> Table::DrawCards(int count) {
    return zolu::DrawCards(random_, CurrentDrawOptions(), std::clamp(count, 0, Hand::kSlots));
}

// Cards that would not fit are never made, so what a hand gets and what the
// message to its player lists are the same cards.
std::vector<CardIndex> Table::DrawInto(int seat, int wanted) {
    // For example, a seat owed 4 cards with 2 free slots gets 2 cards, and only those 2 are
    // returned.
    auto cards = DrawCards(std::min(wanted, HandOf(seat).FreeSlots()));
    AppendToHand(seat, cards);
    return cards;
}

// ---- the host acting for a remote seat ---------------------------------------------

bool Table::PlaySeatCard(int seat, CardIndex card, int slot) {
    // Acts only on the host's current remote seat while a round runs. A blank must come with slot
    // 0 and is not taken from the hand. Any other card must be one that rules::MayStandFor allows
    // for the card held in that slot. Laying does not end the turn; EndSeatTurn does.
    if (!Hosting() || !roundInProgress_ || !IsRemoteSeat(seat) || seat == mySeat_ || seat != currentSeat_ ||
        !seats_[seat].Playing)
        return false;
    if (card < 1 || card > kLastCard) return false;
    Hand& hand = remoteHands_[seat];
    if (rules::IsBlank(card)) {
        if (slot != 0) return false;
        turn_.NameColor(card);
    } else {
        if (!rules::MayStandFor(card, hand.At(slot))) return false;
        hand.Take(slot);
        turn_.Lay(card);
    }
    PutOnPile(card); // the seat is the current one
    Happened({Event::Kind::Laid, static_cast<int16_t>(seat), card, slot});
    return true;
}

// Mirrors the host branch of DrawMine for a remote seat. The Drawn event carries the owed count
// together with the cards actually drawn, which are fewer when the hand is nearly full.
bool Table::DrawForSeat(int seat) {
    if (!Hosting() || !roundInProgress_ || !IsRemoteSeat(seat) || seat == mySeat_ || seat != currentSeat_ ||
        !seats_[seat].Playing)
        return false;
    const bool single = ctt_ == 1;
    const int owed = ctt_;
    const auto cards = DrawInto(seat, owed);
    Happened({.kind = Event::Kind::Drawn, .seat = static_cast<int16_t>(seat), .number = owed, .cards = cards});
    EndOfPlay(single ? -1 : -2);
    return true;
}

// EndOfPlay runs before the seat's hand is compacted, which itself compacts only my own hand.
bool Table::EndSeatTurn(int seat, int code) {
    if (!Hosting() || !roundInProgress_ || !IsRemoteSeat(seat) || seat == mySeat_ || seat != currentSeat_ ||
        !seats_[seat].Playing || !IsEndCode(code))
        return false;
    EndOfPlay(code);
    remoteHands_[seat].Compact();
    return true;
}

} // namespace zolu
