#pragma once

#include "game/ChatText.h"
#include "game/KickList.h"
#include "game/RejoinToken.h"
#include "game/Seat.h"
#include "game/Table.h"
#include "game/Timers.h"
#include "game/protocol/Messages.h"
#include "game/protocol/ServerInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zolu {

class Chat;

// What the host's message handler needs beyond the table: the connections
// behind the seats and the host's admission settings. The network session
// implements it over the connection manager; tests use a fake.
class HostServices {
  public:
    virtual ~HostServices() = default;
    // The peer address of the seat's connection, admitted or not; empty when none.
    virtual std::string PeerAddress(int16_t seat) const = 0;
    // Whether a connection (admitted or still joining) holds the seat.
    virtual bool ConnectionOpen(int16_t seat) const = 0;
    // Closes the seat's connection now; the table hears RemovePlayer.
    virtual void CloseConnection(int16_t seat) = 0;
    virtual bool IsBanned(const std::string& address) const = 0;
    virtual void AddBannedIP(const std::string& address) = 0;
    virtual std::string Password() const = 0; // empty: no password
    virtual bool GameLocked() const = 0;      // no more players are taken
    virtual int16_t MaxPlayers() const = 0;
    virtual proto::ServerInfoInput ServerInfo() const = 0;
    // Hands the connection in seat `from` over to seat `to`, whose own
    // connection is closed, without a close event for either; false when it
    // cannot. A returning player's new connection takes its held seat so.
    virtual bool MoveConnection(int16_t /*from*/, int16_t /*to*/) { return false; }
};

// One line per event of a hosted game, for a log or the dedicated host's output.
// Every call has an empty default.
class HostEvents {
  public:
    virtual ~HostEvents() = default;
    virtual void Joined(int16_t /*seat*/, std::string_view /*name*/, std::string_view /*address*/) {}
    virtual void Refused(int16_t /*seat*/, std::string_view /*address*/, std::string_view /*reason*/) {}
    virtual void CardLaid(int16_t /*seat*/, CardIndex /*card*/) {}
    virtual void Drew(int16_t /*seat*/, int /*count*/) {}
    virtual void TurnEnded(int16_t /*seat*/, int /*code*/) {}
    virtual void Watching(int16_t /*seat*/, bool /*watching*/) {}
    virtual void Removed(int16_t /*seat*/, std::string_view /*name*/) {}
    virtual void Abuse(int16_t /*seat*/, std::string_view /*name*/, std::string_view /*address*/) {}
    // A person's connection dropped and the seat is held; it came back; the hold ran out.
    virtual void Held(int16_t /*seat*/, std::string_view /*name*/) {}
    virtual void Returned(int16_t /*seat*/, std::string_view /*name*/, std::string_view /*address*/) {}
    virtual void HoldExpired(int16_t /*seat*/, std::string_view /*name*/) {}
};

// The host's handling of every message a seat sends: the join handshake and
// then the play. The host is the authority: a message that the seat's player
// could not have sent through an honest table is refused and reported, and a
// message that merely arrives late (the turn ended by a time-out, the player
// went to watch, the round is over) is dropped without fuss.
class HostHandler : public KickActions {
  public:
    static constexpr int32_t kJoinDeadlineMs = 30000;
    // How long a seat is held for a person whose connection dropped.
    static constexpr int32_t kHoldMs = 60000;
    static constexpr int32_t kKickDelayMs = Table::kKickDelayMs;
    // How often open connections are looked at for the join deadline.
    static constexpr int32_t kJoinWatchMs = 1000;
    // The longest chat text taken from a seat: the same as the chat input
    // line takes, so a line said by a peer is cut exactly like a typed one.
    static constexpr std::size_t kMaxChatText = zolu::kMaxChatText;

    // Input limits per connection, counted over the join watch's beat (one
    // second). Chat is relayed from a bucket of kChatBurst lines that gains a
    // line every beat: ten lines in ten seconds with a burst of five, which
    // no typist keeps up, while a quick "hi" "gg" "lol" passes whole. More
    // than kMaxMessagesPerBeat messages of any kind in one beat is a flood: a
    // whole turn with a run and a colour is under ten messages, and even a
    // held-down key repeats about thirty times a second.
    static constexpr int kChatBurst = 5;
    static constexpr int kMaxMessagesPerBeat = 100;
    static constexpr std::string_view kChatTooFast =
        "- You are sending messages too fast; some of your lines were not shown.";

    HostHandler(Table& table, TableLink& link, HostServices& services, TimerSource& timers);
    ~HostHandler() override;
    HostHandler(const HostHandler&) = delete;
    HostHandler& operator=(const HostHandler&) = delete;

    void SetEvents(HostEvents* events) { events_ = events; }
    // Where rejoin tokens come from; null: none are given, and a dropped
    // connection's seat is held all the same but can only expire.
    void SetTokenSource(TokenSource* tokens) { tokens_ = tokens; }
    // The table's chat and kick frame, when the host has a window with them
    // (null: none). Peers' chat is then relayed and the creator's mute and
    // "[CANTKICK]" applied through them, so that a line or a mute from the
    // network takes the same road as the host's own.
    void SetChat(zolu::Chat* chat) { chat_ = chat; }
    void SetKickList(KickList* kicks) { kicks_ = kicks; }

    // Index is the seat the message came from (a bot's seat when the host
    // acts for its bot).
    void ProcessServerData(int16_t Index, std::string_view ComType, std::string_view TheCommand);

    bool FitVersion(std::string_view VersionText) const;
    std::string MakeServerInfoText() const;
    std::string MakeUniqueName(std::string_view text) const;

    // The seat's one lifecycle. A connection that opens in the seat and a bot
    // that takes it first end whatever held it; every way a holder goes
    // (leaving, kick, ban, removing a bot, the join deadline, a refusal,
    // abuse, the end of a hold) ends in FreeSeat. A person whose connection
    // ends without a leave notice while the table is open is held (Away) for
    // kHoldMs and may take the seat back with its rejoin token.
    SeatHolder Holder(int16_t seat) const override;
    void FreeSeat(int16_t seat) override;
    // The transport gave the seat to a new connection.
    void ConnectionOpened(int16_t seat);

    // Sends nothing itself: the caller sends the seat its last message first.
    // The connection is closed kKickDelayMs later unless it closed before.
    void ScheduleClose(int16_t seat) override;
    std::string PeerAddress(int16_t seat) const override { return services_.PeerAddress(seat); }
    bool KickPending(int16_t seat) const;
    void ReportAbuse(int16_t seat);

    // The transport saw the seat's connection end: the seat is held when a
    // person dropped without saying goodbye, otherwise freed, so the next
    // connection in it starts clean.
    void ConnectionClosed(int16_t seat);
    bool AnySeatHeld() const;
    // Starts watching the open connections for the join deadline (hosting began).
    void StartWatching();
    void StopWatching();
    // Every connection's state (join stage, deadline, pending kick, limits)
    // and every hold with its token goes: the transport starts afresh.
    void ForgetConnections();

    // "[CANTKICK]" from the creator: leave players named like the creator out
    // of the kick list.
    bool CreatorProtected() const { return creatorProtected_; }

    enum class JoinStage : uint8_t { None, AskedPassword, AskedName, Admitted, Refused };
    JoinStage Stage(int16_t seat) const;

  private:
    struct Connection {
        JoinStage stage = JoinStage::None;
        bool kickPending = false;
        bool deadlineRunning = false;
        int chatTokens = kChatBurst;
        bool toldTooFast = false;
        int messagesThisBeat = 0;
        std::unique_ptr<Timer> deadline;
        std::unique_ptr<Timer> kick;
    };
    void ForgetConnection(int16_t seat);
    bool TakeChatToken(int16_t seat);

    // A seat held for a person whose connection dropped. The token is the
    // seat's for this game: a new one is given at every admission and return.
    struct Hold {
        bool held = false;
        std::string token;
        std::unique_ptr<Timer> expiry;
    };
    void ForgetHold(int16_t seat);
    // Whatever the seat held goes from the table and the handler; the
    // connection and the Connected flag are the caller's.
    void EmptySeat(int16_t seat);
    void HoldSeat(int16_t seat);
    void OnHoldExpired(int16_t seat);
    void Rejoin(int16_t seat, std::string_view token);
    void GiveToken(int16_t seat);
    // What a player taking a seat learns of the table, and of a running round
    // what its own seat needs to go on playing.
    void SendTableState(int16_t seat);
    void SendRoundState(int16_t seat);
    void Notice(std::string_view line, int16_t except);
    proto::NamesList SeatNames() const;

    void HandleJoin(int16_t seat, const proto::Message& m);
    void HandleVersion(int16_t seat, std::string_view version);
    void HandlePassword(int16_t seat, std::string_view password);
    void Admit(int16_t seat, std::string_view name);
    void AskForName(int16_t seat);
    void Refuse(int16_t seat, std::string_view reason);

    // Whether a turn message is late (dropped without a word), out of turn
    // (abuse) or the seat's to act on.
    enum class Gate { Drop, Abuse, Pass };
    Gate TurnGate(int16_t seat);
    void LayCard(int16_t seat, const proto::Message& m);
    void EndTurn(int16_t seat, const proto::Message& m);
    void Draw(int16_t seat);
    void Chat(int16_t seat, std::string_view text);
    void Watch(int16_t seat);
    void StopWatchingTable(int16_t seat);
    void CreatorMessage(int16_t seat, const proto::Message& m, bool valid);
    // Abuse from a human is reported; a bot's plan that breaks a rule is only refused.
    void Refused(int16_t seat);
    void RemoveSeat(int16_t seat);

    void StartDeadline(int16_t seat);
    void OnDeadline(int16_t seat);
    void OnKick(int16_t seat);
    void OnJoinWatch();
    void Chat(std::string_view line);
    bool IsBot(int16_t seat) const { return table_.GetBot(seat); }

    Table& table_;
    TableLink& link_;
    HostServices& services_;
    HostEvents* events_ = nullptr;
    zolu::Chat* chat_ = nullptr;
    KickList* kicks_ = nullptr;
    std::array<Connection, kSeats> connections_;
    std::array<Hold, kSeats> holds_;
    TokenSource* tokens_ = nullptr;
    bool open_ = false; // hosting: dropped connections are held
    std::unique_ptr<Timer> joinWatch_;
    bool creatorProtected_ = false;
};

} // namespace zolu
