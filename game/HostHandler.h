#pragma once

#include "game/ChatText.h"
#include "game/HostServices.h"
#include "game/KickList.h"
#include "game/RejoinToken.h"
#include "game/Seat.h"
#include "game/SeatKeeper.h"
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

// The host's handling of every message a seat sends: the join handshake and
// then the play. The host is the authority: a message that the seat's player
// could not have sent through an honest table is refused and reported, and a
// message that merely arrives late (the turn ended by a time-out, the player
// went to watch, the round is over) is dropped without fuss.
class HostHandler {
  public:
    static constexpr int32_t kJoinDeadlineMs = SeatKeeper::kJoinDeadlineMs;
    static constexpr int32_t kHoldMs = SeatKeeper::kHoldMs;
    static constexpr int32_t kKickDelayMs = SeatKeeper::kKickDelayMs;
    static constexpr int32_t kJoinWatchMs = SeatKeeper::kBeatMs;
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
    ~HostHandler();
    HostHandler(const HostHandler&) = delete;
    HostHandler& operator=(const HostHandler&) = delete;

    void SetEvents(HostEvents* events) {
        events_ = events;
        seats_.SetEvents(events);
    }
    void SetTokenSource(TokenSource* tokens) { seats_.SetTokenSource(tokens); }
    // Who holds each remote seat: asked by the transport, the kick frame and
    // the bots; every seat is taken and freed through it.
    SeatKeeper& Seats() { return seats_; }
    const SeatKeeper& Seats() const { return seats_; }
    // The table's chat and kick frame (the session's table talk attaches
    // them, with a window or without). Peers' chat is relayed and the
    // creator's mute and "[CANTKICK]" applied through them, so that a line or
    // a mute from the network takes the same road as the host's own; with
    // none attached they are not acted on.
    void SetChat(zolu::Chat* chat) { chat_ = chat; }
    void SetKickList(KickList* kicks) { kicks_ = kicks; }

    // Index is the seat the message came from (a bot's seat when the host
    // acts for its bot).
    void ProcessServerData(int16_t Index, std::string_view ComType, std::string_view TheCommand);

    bool FitVersion(std::string_view VersionText) const;
    std::string MakeServerInfoText() const;
    std::string MakeUniqueName(std::string_view text) const;

    // The transport gave the seat to a new connection.
    void ConnectionOpened(int16_t seat) { seats_.ConnectionOpened(seat); }
    // The transport saw the seat's connection end: the seat is held when a
    // person dropped without saying goodbye while the table is open (it may
    // come back with its rejoin token for kHoldMs), otherwise freed, so the
    // next connection in it starts clean.
    void ConnectionClosed(int16_t seat);
    void ReportAbuse(int16_t seat);
    // Hosting began or ended: the join deadlines are watched while it runs.
    void StartWatching() { seats_.Open(); }
    void StopWatching() { seats_.Shut(); }

    // "[CANTKICK]" from the creator: leave players named like the creator out
    // of the kick list.
    bool CreatorProtected() const { return creatorProtected_; }

  private:
    bool TakeChatToken(int16_t seat);
    void HoldSeat(int16_t seat);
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

    void Chat(std::string_view line);
    bool IsBot(int16_t seat) const { return table_.GetBot(seat); }

    Table& table_;
    TableLink& link_;
    HostServices& services_;
    HostEvents* events_ = nullptr;
    zolu::Chat* chat_ = nullptr;
    KickList* kicks_ = nullptr;
    SeatKeeper seats_;
    bool creatorProtected_ = false;
};

} // namespace zolu
