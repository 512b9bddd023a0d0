#include "game/SeatKeeper.h"

#include "game/Table.h"

namespace zolu {

SeatKeeper::SeatKeeper(Table& table, HostServices& services, TimerSource& timers, int chatBurst)
    : table_(table), services_(services), chatBurst_(chatBurst) {
    for (int16_t s = 1; s < kSeats; ++s) {
        Record& r = seats_[s];
        r.meter.chatTokens = chatBurst_;
        r.deadline = timers.MakeTimer();
        r.deadline->SetInterval(kJoinDeadlineMs);
        r.deadline->SetHandler([this, s] { OnDeadline(s); });
        r.kick = timers.MakeTimer();
        r.kick->SetInterval(kKickDelayMs);
        r.kick->SetHandler([this, s] { OnKick(s); });
        r.expiry = timers.MakeTimer();
        r.expiry->SetInterval(kHoldMs);
        r.expiry->SetHandler([this, s] { OnHoldExpired(s); });
    }
    beat_ = timers.MakeTimer();
    beat_->SetInterval(kBeatMs);
    beat_->SetHandler([this] { OnBeat(); });
}

SeatKeeper::~SeatKeeper() = default;

bool SeatKeeper::IsBot(int16_t seat) const {
    return table_.GetBot(seat);
}

// ---- asked ---------------------------------------------------------------------------

JoinStage SeatKeeper::Stage(int16_t seat) const {
    return IsRemoteSeat(seat) ? seats_[seat].stage : JoinStage::None;
}

SeatHolder SeatKeeper::Holder(int16_t seat) const {
    if (!IsRemoteSeat(seat)) return SeatHolder::Nobody;
    if (IsBot(seat)) return SeatHolder::Bot;
    if (seats_[seat].held) return SeatHolder::Away;
    if (seats_[seat].stage == JoinStage::Admitted && !table_.Seat(seat).ConName.empty())
        return SeatHolder::Player;
    return services_.ConnectionOpen(seat) ? SeatHolder::Joining : SeatHolder::Nobody;
}

bool SeatKeeper::AnySeatHeld() const {
    for (int16_t s = 1; s < kSeats; ++s)
        if (seats_[s].held) return true;
    return false;
}

int16_t SeatKeeper::HeldSeatFor(std::string_view token) const {
    // Every held seat is looked at, whatever matches first, so the answer's
    // time tells nothing of where the token sits.
    int16_t home = -1;
    for (int16_t s = kSeats - 1; s >= 1; --s)
        if (seats_[s].held && SameToken(seats_[s].token, token)) home = s;
    return home;
}

bool SeatKeeper::HoldsOnClose(int16_t seat) const {
    // Dropped, not left: a kick or a refusal closes with the seat on its way out.
    return open_ && Holder(seat) == SeatHolder::Player && !seats_[seat].kickPending;
}

// ---- the join --------------------------------------------------------------------------

void SeatKeeper::Open() {
    open_ = true;
    beat_->Start();
}

void SeatKeeper::Shut() {
    open_ = false;
    beat_->Stop();
}

void SeatKeeper::ConnectionOpened(int16_t seat) {
    if (!IsRemoteSeat(seat)) return;
    EmptySeat(seat);
    StartDeadline(seat);
}

void SeatKeeper::Advance(int16_t seat, JoinStage stage, bool restartDeadline) {
    if (!IsRemoteSeat(seat)) return;
    Record& r = seats_[seat];
    r.stage = stage;
    if (!restartDeadline) return;
    r.deadline->Stop();
    r.deadlineRunning = false;
    StartDeadline(seat);
}

void SeatKeeper::KeepDeadline(int16_t seat) {
    if (IsRemoteSeat(seat)) StartDeadline(seat);
}

void SeatKeeper::Refuse(int16_t seat, std::string_view reason) {
    if (!IsRemoteSeat(seat)) return;
    seats_[seat].stage = JoinStage::Refused;
    if (events_) events_->Refused(seat, services_.PeerAddress(seat), reason);
    ScheduleClose(seat);
}

void SeatKeeper::Admit(int16_t seat) {
    if (!IsRemoteSeat(seat)) return;
    Record& r = seats_[seat];
    r.stage = JoinStage::Admitted;
    r.deadline->Stop();
    r.deadlineRunning = false;
}

std::string SeatKeeper::NewToken(int16_t seat) {
    if (!IsRemoteSeat(seat)) return {};
    Record& r = seats_[seat];
    r.token.clear();
    if (tokens_ && !IsBot(seat)) r.token = tokens_->NewToken();
    return r.token;
}

void SeatKeeper::StartDeadline(int16_t seat) {
    Record& r = seats_[seat];
    if (r.deadlineRunning || r.stage == JoinStage::Admitted) return;
    r.deadlineRunning = true;
    r.deadline->Start();
}

void SeatKeeper::OnDeadline(int16_t seat) {
    Record& r = seats_[seat];
    r.deadline->Stop();
    r.deadlineRunning = false;
    if (r.stage == JoinStage::Admitted || r.kickPending) return;
    if (events_) events_->Refused(seat, services_.PeerAddress(seat), "join not finished in time");
    services_.CloseConnection(seat);
}

// A connection that never says a word would hold its seat for ever; the
// transport does not tell us of a new connection, so we look. The same beat
// measures each connection's input.
void SeatKeeper::OnBeat() {
    for (int16_t s = 1; s < kSeats; ++s) {
        InputMeter& m = seats_[s].meter;
        m.messagesThisBeat = 0;
        if (m.chatTokens < chatBurst_) ++m.chatTokens;
        if (m.chatTokens == chatBurst_) m.toldTooFast = false;
        if (!IsBot(s) && services_.ConnectionOpen(s)) StartDeadline(s);
    }
}

// ---- holding a seat for a dropped connection --------------------------------------

void SeatKeeper::Hold(int16_t seat) {
    if (!IsRemoteSeat(seat)) return;
    ForgetConnection(seat);
    Record& r = seats_[seat];
    r.held = true;
    r.expiry->Stop();
    r.expiry->Start();
    // The chart shows the seat as away.
    table_.WriteTheChart();
}

bool SeatKeeper::Return(int16_t from, int16_t home) {
    if (!IsRemoteSeat(from) || !IsRemoteSeat(home) || !seats_[home].held) return false;
    if (home != from) {
        if (!services_.MoveConnection(from, home)) return false;
        // The seat the connection knocked at is as never used.
        EmptySeat(from);
    }
    ForgetHold(home);
    ForgetConnection(home);
    seats_[home].stage = JoinStage::Admitted;
    table_.WriteTheChart();
    return true;
}

void SeatKeeper::OnHoldExpired(int16_t seat) {
    Record& r = seats_[seat];
    r.expiry->Stop();
    if (!r.held) return;
    if (events_) events_->HoldExpired(seat, table_.Seat(seat).ConName);
    FreeSeat(seat);
}

// ---- kicks and freeing --------------------------------------------------------------

void SeatKeeper::ScheduleClose(int16_t seat) {
    // The pending kick belongs to a connection; with none there is nothing to close.
    if (!IsRemoteSeat(seat) || IsBot(seat) || !services_.ConnectionOpen(seat)) return;
    Record& r = seats_[seat];
    r.kickPending = true;
    // Each seat has its own delay: a second kick does not cut the first one's
    // grace short, and a seat's next player never inherits it.
    if (!r.kick->IsActive()) r.kick->Start();
}

void SeatKeeper::OnKick(int16_t seat) {
    Record& r = seats_[seat];
    r.kick->Stop();
    if (r.kickPending) services_.CloseConnection(seat);
}

void SeatKeeper::ForgetConnection(int16_t seat) {
    Record& r = seats_[seat];
    r.stage = JoinStage::None;
    r.kickPending = false;
    r.kick->Stop();
    r.deadline->Stop();
    r.deadlineRunning = false;
    r.meter = InputMeter{chatBurst_, false, 0};
}

void SeatKeeper::ForgetHold(int16_t seat) {
    Record& r = seats_[seat];
    const bool was = r.held;
    r.held = false;
    r.token.clear();
    r.expiry->Stop();
    if (was) table_.WriteTheChart();
}

void SeatKeeper::ForgetAll() {
    for (int16_t s = 1; s < kSeats; ++s) {
        ForgetConnection(s);
        ForgetHold(s);
    }
}

void SeatKeeper::EmptySeat(int16_t seat) {
    const bool seated = IsBot(seat) || !table_.Seat(seat).ConName.empty();
    const std::string name = table_.Seat(seat).ConName;
    ForgetConnection(seat);
    ForgetHold(seat);
    if (seated) {
        if (!name.empty() && events_) events_->Removed(seat, name);
        table_.RemovePlayer(seat);
    }
    // Also what the table keeps for a seat that never finished joining.
    table_.ClearSeat(seat);
}

void SeatKeeper::FreeSeat(int16_t seat) {
    if (!IsRemoteSeat(seat)) return;
    // Forgotten before the close, so that the transport's answer (it comes
    // back through the handler's ConnectionClosed, with the connection gone)
    // is not taken for a dropped player.
    ForgetConnection(seat);
    ForgetHold(seat);
    if (services_.ConnectionOpen(seat)) services_.CloseConnection(seat);
    EmptySeat(seat);
}

} // namespace zolu
