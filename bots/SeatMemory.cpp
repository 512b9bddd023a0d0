/*
 * Tracks, from the table's messages to one seat, what SeatView needs: who plays and how many cards
 * each holds, the direction, the pile, the chain, and for each seat the kinds its older cards
 * cannot be. TurnOf closes the previous turn's bookkeeping before it opens the next. Counts and
 * Laid messages in between are measured against the count recorded at the start of the turn.
 */
#include "bots/SeatView.h"

#include "rules/Rules.h"

namespace zolu::search {

int SeatMemory::Next(int from, int d) const {
    return NextPlayingSeat(playing_, from, d);
}

// Only per-round state is reset here; the counts and who plays come from the next Counts call.
void SeatMemory::NewRound(const GameShape& shape, CardIndex startingCard) {
    shape_ = shape;
    direction_ = 1;
    pile_ = startingCard;
    chain_ = false;
    cannotHold_ = {};
    constrained_ = {};
    cardsToGet_.fill(static_cast<int8_t>(shape.startCards));
    turnSeat_ = -1;
}

void SeatMemory::Counts(const std::array<int16_t, kSeats>& counts) {
    counts_ = counts;
    playing_ = 0;
    for (int s = 0; s < kSeats; ++s)
        if (counts[s] >= 0) playing_ = static_cast<uint8_t>(playing_ | (1u << s));
}

void SeatMemory::Laid(CardIndex card) {
    pile_ = card;
    // A blank card, or a card laid before any TurnOf, only moves the pile.
    if (rules::IsBlank(card) || turnSeat_ < 0) return;
    ++laid_;
    lastLaid_ = card;
    const int p = turnSeat_;
    if (counts_[p] > 0) --counts_[p];
    // A coloured PlusThree is looked up as the Ulti PlusThree, the kind it was held as.
    const CardIndex kind = rules::IsColoredPlusThree(card) ? rules::kUltiPlusThree : card;
    // A card the old part of the hand cannot hold came from a later draw.
    if (!((cannotHold_[p] >> kind) & 1) && constrained_[p] > 0) --constrained_[p];
    // Keeps the number of constrained cards no larger than the cards the seat still holds.
    if (constrained_[p] > counts_[p]) constrained_[p] = counts_[p];
}

void SeatMemory::Chain(int16_t) {
    chain_ = true;
}

void SeatMemory::ChainTaken() {
    chain_ = false;
}

void SeatMemory::TurnOf(int q) {
    if (turnSeat_ >= 0) {
        const int p = turnSeat_;
        // For example, 5 cards at the start and 2 laid give expected 3; a count of 4 now means the
        // seat drew.
        const int expected = countAtStart_ - laid_;
        const bool exchanged = laid_ > 0 && (lastLaid_ == rules::kBlueCardsChanger || lastLaid_ == rules::kRedCardsChanger);
        const bool drew = !exchanged && counts_[p] > expected;
        if (exchanged) {
            // What is known of a hand travels with it.
            const int d = lastLaid_ == rules::kBlueCardsChanger ? 1 : -1;
            std::array<KindMask, kSeats> masks{};
            std::array<int16_t, kSeats> sizes{};
            for (int x = 0; x < kSeats; ++x)
                if ((playing_ >> x) & 1) {
                    const int to = Next(x, d);
                    masks[to] = cannotHold_[x];
                    sizes[to] = constrained_[x];
                }
            cannotHold_ = masks;
            constrained_ = sizes;
        } else if (p == seat_) {
            // What the seat itself held is no riddle.
        } else if (drew && expected > 0) {
            // The seat drew with cards left over, so none of them fitted the pile; when a chain
            // was pending and nothing was laid, Layable is asked for the chain case.
            cannotHold_[p] = Layable(pile_, chainAtStart_ && laid_ == 0);
            constrained_[p] = static_cast<int16_t>(expected);
        } else if (drew && expected <= 0 && shape_.gameMode == 1 && cardsToGet_[p] > 1) {
            --cardsToGet_[p]; // an emptied hand refilled
        }
    }
    if (turnSeat_ >= 0) {
        const int p = turnSeat_;
        const int expected = countAtStart_ - laid_;
        const bool drew = counts_[p] > expected;
        int d0 = direction_;
        // A Course laid without a draw flips the expected direction, and a Stop skips one seat.
        // The direction is the one that leads from p to q, with d0 kept when neither does.
        if (!drew && laid_ > 0 && Facts(lastLaid_).name == kCourse) d0 = -d0;
        const bool stop = !drew && laid_ > 0 && Facts(lastLaid_).name == kStop;
        const auto fits = [&](int d) { return q == (stop ? Next(Next(p, d), d) : Next(p, d)); };
        direction_ = fits(d0) ? d0 : fits(-d0) ? -d0 : d0;
    }
    turnSeat_ = q;
    // Opens the next turn: the count at its start, and whether a chain was pending at that moment.
    countAtStart_ = counts_[q];
    laid_ = 0;
    chainAtStart_ = chain_;
    lastLaid_ = 0;
}

SeatView SeatMemory::View(const BotSituation& own) const {
    SeatView v;
    v.seat = seat_;
    v.shape = shape_;
    v.own = own;
    // The seat itself always appears as playing, and its own count comes from the hand it was
    // given rather than from the table's counts.
    v.playing = static_cast<uint8_t>(playing_ | (1u << seat_));
    v.direction = direction_;
    v.counts = counts_;
    int mine = 0;
    for (CardIndex c : own.hand)
        if (rules::IsHandCard(c)) ++mine;
    v.counts[seat_] = static_cast<int16_t>(mine);
    v.cannotHold = cannotHold_;
    v.constrained = constrained_;
    v.cardsToGet = cardsToGet_;
    return v;
}

} // namespace zolu::search
