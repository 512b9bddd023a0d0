#include "game/TableChecks.h"

#include "game/protocol/Messages.h"
#include "game/protocol/Names.h"

#include <algorithm>

namespace zolu {

using proto::Tag;

namespace {

// A coloured "PlusThree" on the pile came from the multi-coloured one in a hand.
constexpr CardIndex HandKind(CardIndex laid) {
    return rules::IsColoredPlusThree(laid) ? rules::kUltiPlusThree : laid;
}

template <typename Tally>
Tally TallyOf(const Hand& hand) {
    Tally t{};
    for (int slot = 1; slot <= hand.HighestOccupied(); ++slot)
        if (const CardIndex c = hand.At(slot); c > 0 && IsCardIndex(c)) ++t[c];
    return t;
}

template <typename Tally>
void Add(Tally& t, const std::vector<CardIndex>& cards) {
    for (CardIndex c : cards)
        if (IsCardIndex(c)) ++t[c];
}

std::string AtSeat(std::string_view what, int seat) {
    return std::string(what) + " (seat " + std::to_string(seat) + ")";
}

} // namespace

TableChecks::TableChecks(const Table& table, const TableLink& link) : table_(table), link_(link) {
    mirrorMoved_.fill(true);
}

void TableChecks::Fault(int64_t TableFaults::*kind, const std::string& what) {
    ++(faults_.*kind);
    if (faults_.first.empty()) faults_.first = what;
}

// ---- what the host sends -------------------------------------------------------------

void TableChecks::Sent(const std::string& text, int16_t seat) {
    if (!IsRemoteSeat(seat)) return;
    const auto tag = proto::TagOf(proto::SplitMessage(text).comType);
    if (!tag) return;
    switch (*tag) {
    case Tag::CardDeal:
    case Tag::GiveCard:
    case Tag::CardsReq:
    case Tag::AddCards:
    case Tag::NewCards:
        break;
    default:
        return;
    }
    const proto::Parsed p = proto::Parse(proto::Direction::ToClient, text);
    if (p.status != proto::ParseStatus::Ok) {
        Fault(&TableFaults::cards, AtSeat("cards sent in a broken message", seat));
        return;
    }
    const auto& cards = p.message.cards;
    mirrorMoved_[seat] = true;
    switch (*tag) {
    case Tag::CardDeal:
        if (!dealt_) NewDeal();
        mirror_[seat] = {};
        Add(mirror_[seat], cards);
        break;
    case Tag::GiveCard:
    case Tag::CardsReq:
        if (seat != turnSeat_) Fault(&TableFaults::illegal, AtSeat("cards drawn out of turn", seat));
        Took(*tag == Tag::CardsReq);
        Add(mirror_[seat], cards);
        break;
    case Tag::AddCards:
        Add(mirror_[seat], cards);
        break;
    case Tag::NewCards:
        // In an exchange hands move round as a whole: what the host's seat
        // gets is whatever the others no longer hold. A returning player is
        // sent its hand as it stands, which the same sum allows.
        if (!exchanged_) {
            exchanged_ = true;
            beforeExchange_ = {};
            for (const Tally& m : mirror_)
                for (int k = 0; k < kCardKinds; ++k)
                    beforeExchange_[k] += m[k];
        }
        mirror_[seat] = {};
        Add(mirror_[seat], cards);
        break;
    default:
        break;
    }
}

void TableChecks::SentToAll(const std::string& text, int16_t) {
    const auto tag = proto::TagOf(proto::SplitMessage(text).comType);
    if (!tag || (*tag != Tag::YourTurn && *tag != Tag::GotCard && *tag != Tag::GameOver)) return;
    const proto::Parsed p = proto::Parse(proto::Direction::ToClient, text);
    const int16_t n = p.message.number;
    switch (*tag) {
    case Tag::YourTurn:
        FinishTurn(false);
        if (!IsSeatIndex(n) || !table_.Seat(n).Playing)
            Fault(&TableFaults::idleTurns, AtSeat("the turn given to a seat out of the round", n));
        turnSeat_ = n;
        referee_.emplace(table_.GetGameCard(), table_.GetCardMode());
        took_ = false;
        break;
    case Tag::GotCard:
        Laid(n);
        break;
    case Tag::GameOver:
        FinishTurn(true);
        turnSeat_ = -1;
        referee_.reset();
        dealt_ = false;
        break;
    default:
        break;
    }
}

void TableChecks::HostDraws() {
    // What the table's own draw button would refuse changes nothing.
    if (!table_.MyTurn() || table_.CurrentTurn().OwesColor() || !table_.View().takeCardEnabled) return;
    Took(table_.GetCTT() != 1);
    hostDue_ += std::min<int>(table_.GetCTT(), table_.HandOf(0).FreeSlots());
}

// ---- the turn --------------------------------------------------------------------------

void TableChecks::NewDeal() {
    dealt_ = true;
    for (Tally& m : mirror_)
        m = {};
    mirrorMoved_.fill(true);
    exchanged_ = false;
    hostDue_ = table_.Seat(0).Playing ? std::min<int>(table_.Settings().StartCards, Hand::kSlots) : 0;
    hostRefills_ = table_.Seat(0).CardsToGet;
}

void TableChecks::Laid(CardIndex card) {
    const int16_t seat = table_.CurrentSeat();
    if (seat != turnSeat_ || !referee_) {
        Fault(&TableFaults::illegal, AtSeat("a card laid out of turn", seat));
        return;
    }
    if (rules::IsBlank(card)) {
        if (referee_->RefuseColorChoice() != rules::Refusal::None)
            Fault(&TableFaults::illegal, AtSeat("a colour named without a ColorChanger", seat));
        referee_->NameColor(card);
        return;
    }
    const CardIndex kind = HandKind(card);
    if (const rules::Refusal r = referee_->RefuseLay(kind, card); r != rules::Refusal::None)
        Fault(&TableFaults::illegal, AtSeat("a card laid that " + std::string(rules::Why(r)), seat));
    referee_->Lay(rules::AsLaid(kind, referee_->Pile()));
    if (IsCardIndex(kind)) --mirror_[seat][kind];
    mirrorMoved_[seat] = true;
}

void TableChecks::Took(bool chain) {
    if (!referee_) return;
    if (const rules::Refusal r = referee_->RefuseDraw(); r != rules::Refusal::None)
        Fault(&TableFaults::illegal, AtSeat("a draw that " + std::string(rules::Why(r)), turnSeat_));
    else if (chain != (table_.GetCTT() != 1))
        Fault(&TableFaults::illegal, AtSeat("one card drawn for a chain, or a chain for one card", turnSeat_));
    took_ = true;
}

void TableChecks::FinishTurn(bool roundOver) {
    if (!referee_ || took_ || !IsSeatIndex(turnSeat_)) return;
    const rules::Refusal why = referee_->RefuseEnd();
    if (why == rules::Refusal::None) return;
    if (!roundOver) {
        unfinished_.push_back({turnSeat_, why});
        return;
    }
    // The end of a round ends the turn in hand, unless its seat ended the
    // round itself by emptying its hand.
    const SeatRecord& r = table_.Seat(turnSeat_);
    if (r.FinishedRound && table_.HandOf(turnSeat_).Occupied() == 0)
        Fault(&TableFaults::illegal, AtSeat("a turn ended that " + std::string(rules::Why(why)), turnSeat_));
}

// A seat that timed out, went to watch, was removed or dropped in its turn
// had the turn ended for it with what it had laid; the host ends such a turn
// before the seat is out, so it is judged once the step is over.
void TableChecks::JudgeTurnEnds() {
    for (const auto& [seat, why] : unfinished_) {
        const SeatRecord& r = table_.Seat(seat);
        if ((r.Playing && !link_.GetAway(seat)) || (r.FinishedRound && table_.HandOf(seat).Occupied() == 0))
            Fault(&TableFaults::illegal, AtSeat("a turn ended that " + std::string(rules::Why(why)), seat));
    }
    unfinished_.clear();
}

// ---- after every step --------------------------------------------------------------------

void TableChecks::Check() {
    JudgeTurnEnds();
    CheckState();
    CheckHands();
}

void TableChecks::CheckState() {
    const Table& t = table_;
    if (t.GetCTT() < 1) Fault(&TableFaults::state, "cards to take below one");
    if (t.GetGameCard() < 0 || t.GetGameCard() > kLastCard) Fault(&TableFaults::state, "pile card");
    if (!IsSeatIndex(t.CurrentSeat())) Fault(&TableFaults::state, "current seat");
    int playing = 0;
    for (int s = 0; s < kSeats; ++s) {
        const SeatRecord& r = t.Seat(s);
        if (r.ConName.empty() && (r.Playing || r.Spec || r.WaitingToPlay))
            Fault(&TableFaults::state, AtSeat("flags on an empty seat", s));
        // A name made unique gains "[j]" for each name it met.
        if (r.ConName.size() > proto::kMaxNameLength + 24) Fault(&TableFaults::state, AtSeat("name length", s));
        playing += r.Playing;
        const Hand& h = t.HandOf(s);
        if (h.Occupied() > Hand::kSlots) Fault(&TableFaults::state, AtSeat("hand size", s));
        for (int slot = 1; slot <= h.HighestOccupied(); ++slot)
            if (h.At(slot) < 0 || h.At(slot) > kLastDealtCard) {
                Fault(&TableFaults::state, AtSeat("a card in a hand that no deal makes", s));
                break;
            }
        if (t.RoundInProgress() && r.Playing && s > 0 && r.CardsLeft != h.Occupied())
            Fault(&TableFaults::state, AtSeat("count and hand differ", s));
        // Who left the round left its cards; only the last one in, counted as
        // done, keeps them to the next deal.
        if (!r.Playing && h.Occupied() != 0 && !r.FinishedRound && r.CardsLeft != kFinished)
            Fault(&TableFaults::state, AtSeat("cards in the hand of a seat out of the round", s));
    }
    if (t.RoundInProgress()) {
        if (playing < 1) Fault(&TableFaults::state, "a round without players");
        if (IsSeatIndex(t.CurrentSeat()) && !t.Seat(t.CurrentSeat()).Playing)
            Fault(&TableFaults::state, AtSeat("the turn is with a seat out of the round", t.CurrentSeat()));
    }
}

// A hand and its account that neither changed since the last look still agree.
void TableChecks::CheckHands() {
    for (int s = 1; s < kSeats; ++s) {
        const Hand& hand = table_.HandOf(s);
        if (!mirrorMoved_[s] && hand.Changes() == handSeen_[s]) continue;
        mirrorMoved_[s] = false;
        handSeen_[s] = hand.Changes();
        const Tally actual = TallyOf<Tally>(hand);
        // A seat out of the round holds nothing it is accountable for.
        if (table_.Seat(s).Playing && actual != mirror_[s])
            Fault(&TableFaults::cards, AtSeat("a hand differs from what its seat was sent", s));
        mirror_[s] = actual;
    }
    const SeatRecord& me = table_.Seat(0);
    // A refill of the host's emptied hand in the special game mode.
    if (me.Playing && me.CardsToGet > 0 && me.CardsToGet < hostRefills_) hostDue_ += me.CardsToGet;
    hostRefills_ = me.CardsToGet;
    const Hand& own = table_.HandOf(0);
    if (!exchanged_ && hostDue_ == 0 && !mirrorMoved_[0] && own.Changes() == handSeen_[0]) return;
    mirrorMoved_[0] = false;
    handSeen_[0] = own.Changes();
    Tally expected = mirror_[0];
    if (exchanged_) {
        expected = beforeExchange_;
        for (int s = 1; s < kSeats; ++s)
            for (int k = 0; k < kCardKinds; ++k)
                expected[k] -= mirror_[s][k];
    }
    const Tally actual = TallyOf<Tally>(own);
    int gained = 0;
    bool lost = false;
    for (int k = 0; k < kCardKinds; ++k) {
        const int d = actual[k] - expected[k];
        lost = lost || d < 0;
        gained += d;
    }
    if (me.Playing && (lost || gained != hostDue_))
        Fault(&TableFaults::cards, AtSeat("the host's hand gained or lost cards it was not due", 0));
    mirror_[0] = actual;
    exchanged_ = false;
    hostDue_ = 0;
}

} // namespace zolu
