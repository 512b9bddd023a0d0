// The rules of a turn: the local player's half on every copy and the host's
// half that ends each player's action and passes the turn.
#include "game/Table.h"

#include "cards/CardCatalogue.h"
#include "game/protocol/Messages.h"

#include <algorithm>
#include <limits>

namespace zolu {

using proto::Tag;
namespace ct = card_text;

namespace {
constexpr bool IsEndCode(int code) {
    return code == -1 || code == -2 || (code >= 1 && code <= kLastCard);
}
} // namespace

// ---- local half --------------------------------------------------------------------

void Table::SetMyTurn(bool myTurn) {
    myTurn_ = myTurn;
    if (myTurn) turn_ = rules::Turn(gameCard_, cardMode_);
    view_.yourTurnLit = myTurn;
    if (!myTurn) view_.colorButtonsEnabled = false;
    RefreshHand();
    if (myTurn) PlaySound(ctt_ < 2 ? "You're Up" : "PlusTwo");
}

void Table::PutOnPile(CardIndex card) {
    gameCard_ = card;
    view_.pileCard = card;
    if (observer_) observer_->HistoryCard(card, Seat(currentSeat_).ConName);
    CountPlayedCard(card);
}

void Table::ReportPlay(CardIndex card, int slot) {
    if (Hosting())
        link_.SendToEverybody(proto::GotCardRelay(card));
    else
        link_.SendData(proto::GotCardToHost(card, static_cast<int16_t>(slot)), 0);
}

void Table::PlayCardFromHand(int slot) {
    if (!myTurn_ || !Hand::IsSlot(slot)) return;
    const CardIndex held = myHand_.At(slot);
    if (turn_.RefuseCard(held) != rules::Refusal::None) return;
    const CardIndex c = rules::AsLaid(held, gameCard_);

    PutOnPile(c);
    myHand_.Take(slot);
    DrawHandView(view_.handRow);
    ReportPlay(c, slot);

    const rules::LaidOutcome out = turn_.Lay(c);
    if (out.choosesColor) {
        view_.cardPicEnabled.fill(false);
        view_.handScrollEnabled = false;
        view_.takeCardEnabled = false;
        view_.endTurnEnabled = false;
        view_.colorButtonsEnabled = true;
        Changed();
        return;
    }
    view_.endTurnEnabled = out.endRunEnabled;
    Changed();
    if (out.endsTurn) EndOfPlay(c);
}

void Table::ChooseColor(int button) {
    if (!ColorPending() || button < 0 || button > 3) return;
    view_.colorButtonsEnabled = false;
    const auto blank = static_cast<CardIndex>(58 + button);
    turn_.NameColor(blank);
    PutOnPile(blank);
    ReportPlay(blank, 0);
    EndOfPlay(blank);
}

void Table::EndRun() {
    if (!myTurn_ || !view_.endTurnEnabled) return;
    view_.endTurnEnabled = false;
    EndOfPlay(gameCard_);
}

void Table::DrawFromPile() {
    if (!myTurn_ || ColorPending() || !view_.takeCardEnabled) return;
    view_.endTurnEnabled = false; // an open run ends with the draw
    const bool single = ctt_ == 1;
    if (Hosting()) {
        DrawInto(mySeat_, ctt_);
        EndOfPlay(single ? -1 : -2);
    } else {
        SetMyTurn(false);
        link_.SendData(proto::Bare(single ? Tag::GiveCard : Tag::CardsReq), 0);
    }
}

void Table::EndOfPlay(int code) {
    if (code == 0 || !IsEndCode(code)) return;
    // After a round is over nothing may pass a turn any more.
    if (Hosting() && !roundInProgress_) return;
    SetMyTurn(false);
    CompactMyHand();
    if (!Hosting()) {
        link_.SendData(proto::EndTurn(static_cast<int16_t>(code)), 0);
        return;
    }
    if (code == -1) {
        AdvanceTurn();
        return;
    }
    if (code == -2) {
        EnterNormalMode();
        link_.SendToEverybody(proto::Bare(Tag::NorMode));
        AdvanceTurn();
        return;
    }
    if (CheckRoundEnd()) return;

    // The rule says what the card does; the table applies it, tells the
    // peers and shows it.
    const rules::EndEffect effect = rules::EffectOfEnd(static_cast<CardIndex>(code), ctt_);
    switch (effect.kind) {
    case rules::EndEffect::Kind::Owe:
        link_.SendToEverybody(proto::PlusTwo(effect.owed));
        EnterPlusTwoMode(effect.owed);
        break;
    case rules::EndEffect::Kind::Skip:
        currentSeat_ = NextSeat(currentSeat_, direction_);
        TellSkipped(currentSeat_);
        break;
    case rules::EndEffect::Kind::Reverse:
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

void Table::TellSkipped(int16_t seat) {
    if (seat != mySeat_)
        link_.SendData(proto::Bare(Tag::StopHomo), seat);
    else
        PlaySound("Stop!");
}

// ---- host half ---------------------------------------------------------------------

void Table::EnterPlusTwoMode(int16_t cardsToTake) {
    ctt_ = std::max<int16_t>(cardsToTake, 1);
    cardMode_ = true;
    // A turn not yet begun answers to the count as it now stands.
    if (!turn_.LaidAny()) turn_ = rules::Turn(gameCard_, cardMode_);
    SetTakeCardCaption();
    RefreshHand();
}

void Table::EnterNormalMode() {
    ctt_ = 1;
    cardMode_ = false;
    if (!turn_.LaidAny()) turn_ = rules::Turn(gameCard_, cardMode_);
    SetTakeCardCaption();
    RefreshHand();
}

int16_t Table::NextSeat(int from, int direction) const {
    return rules::NextSeat(from, direction, PlayingSeats());
}

void Table::ShowTurn(int seat) {
    if (!IsSeatIndex(seat)) return;
    currentSeat_ = static_cast<int16_t>(seat);
    ++turnSerial_;
    turn_ = rules::Turn(gameCard_, cardMode_);
    for (int s = 0; s < kSeats; ++s)
        view_.chart[s].turnArrow = s == seat;
    view_.yourTurnLit = false;
    Changed();
}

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

void Table::AdvanceTurn() {
    if (!Hosting()) return;
    const auto counts = CountsNumbers();
    ApplyCounts(counts);
    link_.SendToEverybody(proto::CardLeft(counts));
    currentSeat_ = NextSeat(currentSeat_, direction_);
    link_.SendToEverybody(proto::WithSeat(Tag::YourTurn, currentSeat_));
    ShowTurn(currentSeat_);
    StartTurnOf(currentSeat_);
    if (settings_.TimeOut > 0) RestartTimeOut();
}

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
    WriteTheChart();
}

void Table::ApplyCounts(std::string_view countsText) {
    if (const auto counts = proto::ReadSeatNumbers(countsText, proto::kLowestCount, proto::kHighestCount))
        ApplyCounts(*counts);
}

void Table::CountPlayedCard(CardIndex card) {
    const int s = currentSeat_;
    if (!IsSeatIndex(s)) return;
    if (!rules::IsBlank(card) && seats_[s].CardsLeft > 0) {
        --seats_[s].CardsLeft;
        view_.chart[s].cardsLeft = std::to_string(seats_[s].CardsLeft);
    }
    ColorLabels(s, seatLabelColor_, seat_colors::White);
    Changed();
}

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
        if (e != mySeat_) link_.SendData(proto::WithCards(Tag::NewCards, carried), e);
        carried = std::move(held);
        cur = e;
    }
}

void Table::PassAwayTurn() {
    if (!Hosting() || !roundInProgress_ || !Seat(currentSeat_).Playing || !Away(currentSeat_)) return;
    for (int s = 0; s < kSeats; ++s)
        if (seats_[s].Playing && !Away(s)) {
            AdvanceTurn();
            return;
        }
}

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
        link_.SendToEverybody(proto::Bare(Tag::GameOver));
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

std::vector<CardIndex> Table::DrawCards(int count) {
    return zolu::DrawCards(random_, CurrentDrawOptions(), std::clamp(count, 0, Hand::kSlots));
}

// Cards that would not fit are never made, so what a hand gets and what the
// message to its player lists are the same cards.
std::vector<CardIndex> Table::DrawInto(int seat, int wanted) {
    auto cards = DrawCards(std::min(wanted, HandOf(seat).FreeSlots()));
    AppendToHand(seat, cards);
    return cards;
}

// ---- the host acting for a remote seat ---------------------------------------------

bool Table::PlaySeatCard(int seat, CardIndex card, int slot) {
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
    gameCard_ = card;
    view_.pileCard = card;
    if (observer_) observer_->HistoryCard(card, seats_[seat].ConName);
    CountPlayedCard(card);
    link_.SendToEverybody(proto::GotCardRelay(card), static_cast<int16_t>(seat));
    Changed();
    return true;
}

bool Table::DrawForSeat(int seat) {
    if (!Hosting() || !roundInProgress_ || !IsRemoteSeat(seat) || seat == mySeat_ || seat != currentSeat_ ||
        !seats_[seat].Playing)
        return false;
    const bool single = ctt_ == 1;
    const auto cards = DrawInto(seat, ctt_);
    link_.SendData(proto::WithCards(single ? Tag::GiveCard : Tag::CardsReq, cards),
                   static_cast<int16_t>(seat));
    EndOfPlay(single ? -1 : -2);
    return true;
}

bool Table::EndSeatTurn(int seat, int code) {
    if (!Hosting() || !roundInProgress_ || !IsRemoteSeat(seat) || seat == mySeat_ || seat != currentSeat_ ||
        !seats_[seat].Playing || !IsEndCode(code))
        return false;
    EndOfPlay(code);
    remoteHands_[seat].Compact();
    return true;
}

} // namespace zolu
