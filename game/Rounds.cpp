// Opening the table, dealing a round, noticing emptied hands, the two win modes,
// the refills of the special game mode, and the scores.
#include "game/Table.h"

#include "game/protocol/Names.h"

#include <algorithm>
#include <limits>

namespace zolu {

void Table::StartGame() {
    ResetTable();
    nextStarter_ = -1;
    for (auto& s : seats_) {
        s.CardsLeft = kNoHand;
        s.FinishedRound = false;
    }
    gameCard_ = kCardBack;
    Happened({Event::Kind::Opening});

    if (Hosting()) {
        for (auto& s : seats_)
            s.IsBot = false;
        SetRoundInProgress(false);
        mySeat_ = 0;
        // The host's own name obeys the same rules as every joining player's.
        seats_[0].ConName = proto::CleanName(playerName_);
        seats_[0].Playing = true;
        if (settings_.AutoDeal != 0) {
            autoDealTimer_->SetInterval(static_cast<int32_t>(settings_.AutoDeal) * 1000);
            autoDealTimer_->Start();
        } else {
            autoDealTimer_->Stop();
        }
    }
    timeOutTimer_->Stop();
    if (settings_.TimeOut != 0) timeOutTimer_->SetInterval(static_cast<int32_t>(settings_.TimeOut) * 1000);
    Happened({Event::Kind::Opened});
}

bool Table::Deal() {
    // Dealing is the host's, and only between rounds (the deal button is off meanwhile).
    if (!Hosting() || roundInProgress_) return false;
    for (auto& s : seats_)
        if (s.WaitingToPlay) {
            s.Playing = true;
            s.WaitingToPlay = s.Spec = false;
        }
    const int n = NumberOfPlayingPlayers();
    if (n < 2) {
        Happened({Event::Kind::Chart});
        return false;
    }
    autoDealTimer_->Stop();
    PrepareRound();

    CardIndex start = DrawCard();
    while (!rules::IsStartingCard(start))
        start = DrawCard();
    // The host judges the first card laid against this pile even when it
    // watches and so gets no deal of its own.
    if (!seats_[mySeat_].Playing) {
        gameCard_ = start;
        Happened({Event::Kind::StartCard, mySeat_, start});
    }

    int16_t s = NextSeat(0, 1);
    for (int i = 0; i < n; ++i) {
        const auto hand = DrawCards(settings_.StartCards);
        if (s != mySeat_) {
            ReplaceHand(s, hand);
            Happened({.kind = Event::Kind::Dealt, .seat = s, .card = start, .cards = hand});
        } else {
            ReceiveDeal(proto::MakeDealText(start, hand));
        }
        s = NextSeat(s, 1);
    }

    auto counts = CountsNumbers();
    Happened({.kind = Event::Kind::Counts, .counts = &counts});
    ApplyCounts(counts);
    Happened({Event::Kind::Chart});
    StartFirstTurn();
    if (settings_.TimeOut > 0) RestartTimeOut();

    counts = CountsNumbers();
    ApplyCounts(counts);
    for (int seat = 1; seat < kSeats; ++seat)
        if (!seats_[seat].Playing) Happened({Event::Kind::SitsOut, static_cast<int16_t>(seat)});
    Happened({.kind = Event::Kind::Counts, .counts = &counts});
    Happened({Event::Kind::RoundDealt});
    return true;
}

void Table::ReceiveDeal(std::string_view dealText) {
    const auto deal = proto::ReadDealText(dealText);
    if (!deal) return;
    gameCard_ = deal->start;
    Happened({Event::Kind::StartCard, mySeat_, deal->start});
    ReplaceHand(mySeat_, deal->hand);
}

void Table::StartFirstTurn() {
    if (!Hosting() || NumberOfPlayingPlayers() == 0) return; // no seat to pick: never loop
    if (nextStarter_ < 0 || !Seat(nextStarter_).Playing) {
        do
            nextStarter_ = static_cast<int16_t>(random_.Uniform(0, kSeats - 1));
        while (!seats_[nextStarter_].Playing);
    }
    Happened({Event::Kind::TurnTo, nextStarter_});
    ShowTurn(nextStarter_);
    StartTurnOf(nextStarter_);
}

bool Table::CheckRoundEnd() {
    if (!Hosting() || !roundInProgress_) return false;
    const int n = NumberOfPlayingPlayers();
    // Only a seat still in the round can empty its hand in it.
    int c = -1;
    for (int s = 0; s < kSeats && c < 0; ++s)
        if (seats_[s].Playing && seats_[s].CardsLeft == 0) c = s;
    if (c < 0) return false;

    if (settings_.GameMode == 1 && n > 1) {
        SeatRecord& rec = seats_[c];
        --rec.CardsToGet;
        if (rec.CardsToGet > 0) {
            Happened({Event::Kind::HandEmptied, static_cast<int16_t>(c)});
            const auto cards = DrawInto(c, rec.CardsToGet);
            Happened({.kind = Event::Kind::Refilled, .seat = static_cast<int16_t>(c), .cards = cards});
            return false;
        }
    }

    Happened({Event::Kind::Won, static_cast<int16_t>(c)});
    FinishSeat(c);
    const int m = NumberOfPlayingPlayers();
    if (settings_.WinMode == 0 || m <= 1) {
        nextStarter_ = static_cast<int16_t>(c);
        Happened({Event::Kind::GameOver});
        RoundOver();
        if (!GetBot(c) && options_.EnableTaunts && bots_) bots_->LosingTaunt();
        return true;
    }
    return false;
}

void Table::FinishSeat(int seat) {
    SeatRecord* s = MutableSeat(seat);
    if (!s) return;
    Happened({Event::Kind::Finished, static_cast<int16_t>(seat)});
    s->Playing = false;
    s->WaitingToPlay = true;
    s->FinishedRound = true;
    s->CardsLeft = kFinished;
    if (s->Score < std::numeric_limits<int16_t>::max()) ++s->Score;
    Happened({Event::Kind::Chart});
    if (options_.EnableTaunts && GetBot(seat) && bots_) bots_->WinningTaunt(static_cast<int16_t>(seat));
}

void Table::StopTheTurn() {
    // However the round ended - by a last card or by players leaving - no turn,
    // time-out or bot plan may run on into the pause between rounds.
    SetMyTurn(false);
    timeOutTimer_->Stop();
    StopBotTurn();
}

void Table::RoundOver() {
    StopTheTurn();
    Happened({Event::Kind::RoundStopped});
    SetRoundInProgress(false);
    Happened({Event::Kind::RoundEnded});
    for (auto& s : seats_) {
        s.FinishedRound = false;
        if (s.WaitingToPlay) {
            s.Playing = true;
            s.WaitingToPlay = s.Spec = false;
        }
    }
    Happened({Event::Kind::Chart});
    timeOutTimer_->Stop();
    if (settings_.AutoDeal > 0 && Hosting()) {
        autoDealTimer_->SetInterval(static_cast<int32_t>(settings_.AutoDeal) * 1000);
        autoDealTimer_->Start();
    }
}

std::string Table::StatusListText() const {
    if (settings_.GameMode != 1 || !roundInProgress_) return {};
    std::string t = "***********\r\nStatus List (Cards to get next round): \r\n";
    const int last = std::min<int>(settings_.MaxPlayers, kSeats);
    for (int s = 0; s < last; ++s) {
        if (!seats_[s].Playing) continue;
        t += seats_[s].ConName + ": " + std::to_string(seats_[s].CardsToGet - 1) + "\r\n";
    }
    t += "***********";
    return t;
}

} // namespace zolu
