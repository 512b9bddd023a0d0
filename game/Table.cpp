// The table's state: seats, hands and the operations that move seats as a whole.
// What changed is reported as table events (Table::Happened); nothing here
// sends or shows anything itself.
#include "game/Table.h"

#include "game/protocol/Messages.h"

namespace zolu {

namespace {
const SeatRecord kNobody{};
const Hand kNoHandAtAll{};
} // namespace

Table::Table(const GameSettings& settings, TableLink& link, TimerSource& timers, RandomSource& random)
    : settings_(settings), link_(link), random_(random) {
    for (auto& s : seats_)
        s.CardsToGet = settings_.StartCards;
    timeOutTimer_ = timers.MakeTimer();
    autoDealTimer_ = timers.MakeTimer();
    botTimer_ = timers.MakeTimer();
    WireTimers();
}

Table::~Table() = default;

// ---- seats ---------------------------------------------------------------------

const SeatRecord& Table::Seat(int seat) const {
    return IsSeatIndex(seat) ? seats_[seat] : kNobody;
}

SeatRecord* Table::MutableSeat(int seat) {
    return IsSeatIndex(seat) ? &seats_[seat] : nullptr;
}

std::string Table::GetConName(int index) const {
    return Seat(index).ConName;
}

void Table::SetConName(std::string_view name, int index) {
    if (auto* s = MutableSeat(index)) {
        s->ConName = name;
        Happened({Event::Kind::Chart});
    }
}

// Seat 0 is the host's own and never a bot.
bool Table::GetBot(int index) const {
    return IsRemoteSeat(index) && seats_[index].IsBot;
}

void Table::SetBot(int index, bool isBot) {
    if (IsRemoteSeat(index)) seats_[index].IsBot = isBot;
}

void Table::SetPlaying(int index, bool playing) {
    if (auto* s = MutableSeat(index)) s->Playing = playing;
}

void Table::SetWaitingToPlay(int index, bool waiting) {
    if (auto* s = MutableSeat(index)) s->WaitingToPlay = waiting;
}

void Table::SetSpec(int index, bool spec) {
    if (auto* s = MutableSeat(index)) s->Spec = spec;
}

void Table::SetScore(int index, int16_t score) {
    if (auto* s = MutableSeat(index)) s->Score = score;
}

void Table::SetVersion(int index, std::string_view version) {
    if (IsRemoteSeat(index)) versions_[index] = version;
}

bool Table::IsPresent(int seat) const {
    return IsSeatIndex(seat) &&
           (seats_[seat].IsBot || Away(seat) || link_.GetConnected(static_cast<int16_t>(seat)));
}

int16_t Table::NumberOfPlayers() const {
    int16_t n = 1; // the host, even when it watches
    for (int s = 1; s < kSeats; ++s)
        n += IsPresent(s);
    return n;
}

int16_t Table::NumberOfPlayingPlayers() const {
    int16_t n = 0;
    for (const auto& s : seats_)
        n += s.Playing;
    return n;
}

std::array<bool, kSeats> Table::PlayingSeats() const {
    std::array<bool, kSeats> playing{};
    for (int s = 0; s < kSeats; ++s)
        playing[s] = seats_[s].Playing;
    return playing;
}

std::string Table::NamesList() const {
    proto::NamesList names;
    for (int s = 0; s < kSeats; ++s)
        names[s] = seats_[s].ConName;
    return proto::NamesListText(names);
}

void Table::ResetSpecs() {
    for (auto& s : seats_)
        s.Spec = false;
    Happened({Event::Kind::Chart});
}

void Table::ResetPlaying() {
    // The host is leaving the table: no bot may play on behind it.
    StopBotTurn();
    for (auto& s : seats_)
        s.Playing = s.WaitingToPlay = s.FinishedRound = false;
    Happened({Event::Kind::Chart});
}

void Table::ResetScore() {
    for (auto& s : seats_)
        s.Score = 0;
    Happened({Event::Kind::Chart});
}

void Table::ResetVersions() {
    for (auto& v : versions_)
        v.clear();
}

void Table::SetMySeat(int seat) {
    if (IsSeatIndex(seat)) mySeat_ = static_cast<int16_t>(seat);
    Happened({Event::Kind::Changed});
}

// ---- hands -----------------------------------------------------------------------

const Hand& Table::HandOf(int seat) const {
    if (seat == mySeat_) return myHand_;
    return IsSeatIndex(seat) ? remoteHands_[seat] : kNoHandAtAll;
}

Hand* Table::MutableHand(int seat) {
    if (seat == mySeat_) return &myHand_;
    return IsSeatIndex(seat) ? &remoteHands_[seat] : nullptr;
}

CardIndex Table::GetRemoteCard(int index, int cardNum) const {
    return IsRemoteSeat(index) ? remoteHands_[index].At(cardNum) : kCardBack;
}

void Table::CompactMyHand() {
    myHand_.Compact();
    Happened({Event::Kind::MyHandCompacted, mySeat_});
}

void Table::AppendToHand(int seat, std::span<const CardIndex> cards) {
    Hand* hand = MutableHand(seat);
    if (!hand) return;
    if (hand != &myHand_) {
        hand->Append(cards);
        return;
    }
    myHand_.Compact();
    const int before = myHand_.HighestOccupied();
    const int added = myHand_.Append(cards);
    for (int slot = before + 1; slot <= before + added; ++slot)
        if (myHand_.At(slot) == rules::kSuperMerv) Happened({Event::Kind::SuperCard, mySeat_});
    Happened({Event::Kind::MyHandGrew, mySeat_});
}

void Table::ReplaceHand(int seat, std::span<const CardIndex> cards) {
    Hand* hand = MutableHand(seat);
    if (!hand) return;
    if (hand != &myHand_) {
        hand->Replace(cards);
        return;
    }
    SetRoundInProgress(true);
    myHand_.Replace(cards);
    Happened({Event::Kind::MyHandDealt, mySeat_});
}

// Counting compacts the hand, as the card counts are taken at the end of a turn.
int Table::CountHand(int seat) {
    if (seat == mySeat_) {
        CompactMyHand();
        return myHand_.Occupied();
    }
    if (!IsSeatIndex(seat)) return 0;
    remoteHands_[seat].Compact();
    return remoteHands_[seat].Occupied();
}

// ---- seats as a whole ----------------------------------------------------------------

void Table::ResetTable() {
    cardMode_ = false;
    myHand_.Clear();
    for (int s = 0; s < kSeats; ++s) {
        seats_[s].FinishedRound = false;
        seats_[s].CardsLeft = kNoHand;
        seats_[s].CardsToGet = settings_.StartCards;
    }
    Happened({Event::Kind::SeatsCleared});
    if (Hosting())
        for (auto& h : remoteHands_)
            h.Clear();
    myTurn_ = false;
    turn_ = {};
    // A bot's plan belongs to the round it was made in.
    StopBotTurn();
    direction_ = 1;
    ctt_ = 1;
    Happened({Event::Kind::TableCleared});
}

void Table::SetRoundInProgress(bool inProgress) {
    roundInProgress_ = inProgress;
    Happened({Event::Kind::RoundRuns});
}

void Table::PrepareRound() {
    ResetTable();
    SetRoundInProgress(true);
    Happened({Event::Kind::RoundPrepared});
}

void Table::MakeSpectator(int seat) {
    SeatRecord* s = MutableSeat(seat);
    if (!s) return;
    const bool wasPlaying = s->Playing;
    s->Spec = true;
    s->WaitingToPlay = s->FinishedRound = s->Playing = false;
    s->CardsLeft = kNoHand;
    if (seat == mySeat_) {
        // A watcher has no turn: without this the draw pile stayed live for a
        // player who timed out or started watching in the middle of the turn.
        SetMyTurn(false);
        myHand_.Clear();
        Happened({Event::Kind::Watching, mySeat_});
    } else if (Hosting()) {
        // The seat's own copy empties its hand; the host's copy of it goes too,
        // so those cards can be neither laid nor counted again.
        remoteHands_[seat].Clear();
    }
    if (Hosting() && roundInProgress_ && wasPlaying) SeatLeftRound(seat);
    Happened({Event::Kind::Chart});
}

void Table::MakeWaiting(int seat) {
    SeatRecord* s = MutableSeat(seat);
    if (!s) return;
    // Only a watcher can stop watching. A seat still in the round would
    // otherwise leave it without its turn passing on.
    if (roundInProgress_ && s->Playing) return;
    s->Spec = true;
    s->CardsLeft = kNoHand;
    s->FinishedRound = false;
    if (roundInProgress_) {
        s->WaitingToPlay = true;
        s->Playing = false;
    } else {
        s->WaitingToPlay = s->Spec = false;
        s->Playing = true;
    }
    if (seat == mySeat_) Happened({Event::Kind::WaitingToPlay, mySeat_});
    Happened({Event::Kind::Chart});
}

void Table::RemovePlayer(int index, int /*error*/) {
    // Seat 0 is the host itself; only connection and bot seats can be emptied.
    // Seated means named or a bot: the seat keeper has already let go of
    // the connection when it asks for the seat.
    if (IsRemoteSeat(index) && (seats_[index].IsBot || !seats_[index].ConName.empty())) {
        SeatRecord& s = seats_[index];
        const std::string name = s.ConName;
        const bool wasBot = s.IsBot;
        const bool wasPlaying = s.Playing;
        if (nextStarter_ == index) nextStarter_ = -1;
        ClearSeat(index);
        remoteHands_[index].Clear();
        if (roundInProgress_ && wasPlaying) SeatLeftRound(index);
        const std::string departure = proto::DepartureText(wasBot, name);
        Happened({.kind = Event::Kind::Emptied, .seat = static_cast<int16_t>(index), .text = departure});
    }
    Happened({Event::Kind::SeatsChanged});
}

void Table::SayAtTable(std::string_view line, int16_t except) {
    if (!Hosting()) return;
    Happened({.kind = Event::Kind::Said, .seat = except, .text = line});
}

void Table::StopBotTurn() {
    botTimer_->Stop();
    if (bots_) bots_->ForgetPlan();
}

void Table::ClearSeat(int seat) {
    if (!IsSeatIndex(seat)) return;
    ResetSeat(seat);
    Happened({Event::Kind::Chart});
}

// The one reset of a seat's record: nothing of a departed player may stay
// behind for the next one in the seat.
void Table::ResetSeat(int seat) {
    seats_[seat] = SeatRecord{};
    seats_[seat].CardsToGet = settings_.StartCards;
    versions_[seat].clear();
    Happened({Event::Kind::SeatReset, static_cast<int16_t>(seat)});
}

void Table::ApplyNamesList(std::string_view namesList) {
    const auto names = proto::ReadNamesList(namesList);
    for (int i = 0; i < kSeats; ++i) {
        SeatRecord& s = seats_[i];
        if (names[i].empty())
            ResetSeat(i);
        else
            s.ConName = names[i];
    }
    Happened({Event::Kind::Chart});
}

} // namespace zolu
