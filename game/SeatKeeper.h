#pragma once

#include "game/HostServices.h"
#include "game/KickList.h"
#include "game/RejoinToken.h"
#include "game/Seat.h"
#include "game/Timers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zolu {

class Table;

// What one connection has sent lately, counted over the keeper's beat; the
// message handler reads and spends it, the keeper refills it every beat and
// clears it with the rest of the connection.
struct InputMeter {
    int chatTokens = 0;
    bool toldTooFast = false;
    int messagesThisBeat = 0;
};

// The host's one record of who holds each remote seat: the connection's join
// stage, a kick on its way, the hold of a dropped person with its rejoin
// token, and so whether the seat counts as connected. Every way a seat is
// taken or freed passes through here, so no caller resets half of a seat; the
// message handler asks and tells, the table keeps only the table's facts, and
// the transport asks Connected before it lets a message through.
class SeatKeeper final : public KickActions {
  public:
    static constexpr int32_t kJoinDeadlineMs = 30000;
    // How long a seat is held for a person whose connection dropped.
    static constexpr int32_t kHoldMs = 60000;
    static constexpr int32_t kKickDelayMs = 5000;
    // How often open connections are looked at for the join deadline, and
    // how long an input meter counts.
    static constexpr int32_t kBeatMs = 1000;

    SeatKeeper(Table& table, HostServices& services, TimerSource& timers, int chatBurst);
    ~SeatKeeper() override;
    SeatKeeper(const SeatKeeper&) = delete;
    SeatKeeper& operator=(const SeatKeeper&) = delete;

    void SetEvents(HostEvents* events) { events_ = events; }
    // Where rejoin tokens come from; null: none are given, and a dropped
    // connection's seat is held all the same but can only expire.
    void SetTokenSource(TokenSource* tokens) { tokens_ = tokens; }

    // ---- asked ---------------------------------------------------------------
    SeatHolder Holder(int16_t seat) const override;
    JoinStage Stage(int16_t seat) const;
    // Admitted and not dropped: a person's live connection or a seated bot.
    // Seat 0 and a client's seats are the session's to answer.
    bool Connected(int16_t seat) const { return Stage(seat) == JoinStage::Admitted; }
    // Held for a person whose connection dropped.
    bool Away(int16_t seat) const { return IsRemoteSeat(seat) && seats_[seat].held; }
    bool AnySeatHeld() const;
    bool KickPending(int16_t seat) const { return IsRemoteSeat(seat) && seats_[seat].kickPending; }
    std::string PeerAddress(int16_t seat) const override { return services_.PeerAddress(seat); }
    // The first held seat whose token matches, -1 when none does.
    int16_t HeldSeatFor(std::string_view token) const;
    InputMeter& Meter(int16_t seat) { return seats_[seat].meter; }

    // ---- told ----------------------------------------------------------------
    // Hosting began or ended: a connection that drops while the table is open
    // leaves its seat held; the beat watches the join deadlines.
    void Open();
    void Shut();
    // The transport gave the seat to a new connection: nothing of an earlier
    // holder passes to it, and its join deadline runs.
    void ConnectionOpened(int16_t seat);
    // The join went a step on; a step a person types (the password) starts the
    // deadline again.
    void Advance(int16_t seat, JoinStage stage, bool restartDeadline = false);
    // Any message of a seat that has not finished joining keeps its deadline running.
    void KeepDeadline(int16_t seat);
    // Refused: the caller sent the last message; the connection goes later.
    void Refuse(int16_t seat, std::string_view reason);
    // The person or bot is seated: connected from now on.
    void Admit(int16_t seat);
    // A fresh token for the seat (the old one is worth nothing from now on);
    // empty when the seat gets none (a bot, or no token source).
    std::string NewToken(int16_t seat);
    // Whether the transport's close of the seat leaves it held: a person that
    // dropped without saying goodbye while the table is open.
    bool HoldsOnClose(int16_t seat) const;
    // The seat is held for its person; its connection state goes.
    void Hold(int16_t seat);
    // The returning connection in `from` sits in its held seat `home` again;
    // false (nothing changed) when the connection cannot move there.
    bool Return(int16_t from, int16_t home);
    // Sends nothing itself: the caller sends the seat its last message first.
    // The connection is closed kKickDelayMs later unless it closed before.
    void ScheduleClose(int16_t seat) override;
    // Whatever holds the seat goes: its connection is closed, its place at the
    // table and its join state are cleared. The seat is then exactly as one
    // that was never used.
    void FreeSeat(int16_t seat) override;
    // Every connection's state and every hold with its token goes: the
    // transport starts afresh.
    void ForgetAll();

  private:
    struct Record {
        JoinStage stage = JoinStage::None;
        bool kickPending = false;
        bool deadlineRunning = false;
        InputMeter meter;
        bool held = false;
        std::string token;
        std::unique_ptr<Timer> deadline;
        std::unique_ptr<Timer> kick;
        std::unique_ptr<Timer> expiry;
    };
    void ForgetConnection(int16_t seat);
    void ForgetHold(int16_t seat);
    // The table's place of the seat goes, whoever held it.
    void EmptySeat(int16_t seat);
    void StartDeadline(int16_t seat);
    void OnDeadline(int16_t seat);
    void OnKick(int16_t seat);
    void OnHoldExpired(int16_t seat);
    void OnBeat();
    bool IsBot(int16_t seat) const;

    Table& table_;
    HostServices& services_;
    HostEvents* events_ = nullptr;
    TokenSource* tokens_ = nullptr;
    const int chatBurst_;
    std::array<Record, kSeats> seats_; // [0] unused: the host's own seat
    bool open_ = false;
    std::unique_ptr<Timer> beat_;
};

} // namespace zolu
