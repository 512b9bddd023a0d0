// Arbitrary message sequences from the seats of a running table, fed to the
// host's handler the way the transport feeds it: a connection arrives only in
// the lowest seat that is neither open, held nor a bot's (and none while the
// table is full with no seat held), and is announced before its first
// message; a returning player's connection moves into its held seat without
// a close; messages come only from open connections (or a bot's seat, when
// the host acts for it, with only what its checked plan could hold), and a
// close is announced once. After every step the table must pass its own
// checks, the ones the bot simulator holds it to, and every seat must be in
// a state the seat keeper and the transport agree on.
#include "common/fuzz/FuzzInput.h"
#include "game/Chat.h"
#include "game/HostHandler.h"
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/SeatKeeper.h"
#include "game/Table.h"
#include "game/TableChecks.h"
#include "game/protocol/Messages.h"
#include "game/protocol/Names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

using namespace zolu;
using zolu::fuzz::FuzzInput;

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

class Link : public TableLink {
  public:
    const SeatKeeper* keeper = nullptr;
    TableChecks* checks = nullptr;
    // The last rejoin token each seat was given.
    std::array<std::string, kSeats> tokens;
    void SendData(const std::string& text, int16_t s) override {
        Check(text);
        if (checks) checks->Sent(text, s);
        const auto split = proto::SplitMessage(text);
        if (IsRemoteSeat(s) && proto::TagOf(split.comType) == proto::Tag::RejoinId)
            tokens[s] = std::string(split.theCommand);
    }
    void SendToEverybody(const std::string& text, int16_t except) override {
        Check(text);
        if (checks) checks->SentToAll(text, except);
    }
    bool AmIHosting() const override { return true; }
    bool GetConnected(int16_t s) const override { return s == 0 || (keeper && keeper->Connected(s)); }
    bool GetAway(int16_t s) const override { return keeper && keeper->Away(s); }

  private:
    // Whatever the peers sent, nothing the host sends may outgrow a frame.
    static void Check(const std::string& text) {
        Require(!text.empty() && text.size() <= proto::kMaxMessageLength, "message size");
    }
};

class Services : public HostServices {
  public:
    HostHandler* handler = nullptr;
    Link* link = nullptr;
    std::array<bool, 8> open{};
    std::string PeerAddress(int16_t s) const override { return "10.1.1." + std::to_string(s); }
    bool ConnectionOpen(int16_t s) const override { return s > 0 && s < 8 && open[s]; }
    void CloseConnection(int16_t s) override {
        Require(s >= 1 && s <= 7, "closing a seat that is no connection");
        Close(s);
    }
    // What the connection manager does when a connection ends, whoever ended it.
    void Close(int16_t s) {
        open[s] = false;
        handler->ConnectionClosed(s);
    }
    // As the connection manager moves a returning player's connection: only
    // into a seat with none, and neither seat hears a close.
    bool MoveConnection(int16_t from, int16_t to) override {
        if (from == to || !ConnectionOpen(from) || to < 1 || to > 7 || open[to]) return false;
        open[to] = true;
        open[from] = false;
        return true;
    }
    bool IsBanned(const std::string& a) const override { return a == "10.1.1.7"; }
    void AddBannedIP(const std::string&) override {}
    std::string Password() const override { return "pw"; }
    bool GameLocked() const override { return false; }
    int16_t MaxPlayers() const override { return 8; }
    proto::ServerInfoInput ServerInfo() const override { return {"Fuzz", 20000}; }
};

class NoBots : public BotDriver {
  public:
    void BotPlay(int16_t, std::string_view) override {}
};

// Predictable, and never the same twice.
class CountingTokens : public TokenSource {
  public:
    std::string NewToken() override { return "tok" + std::to_string(++n_) + "x"; }

  private:
    int n_ = 0;
};

// A bot's plan is checked against the card rules before the host replays it,
// and the host does not test a bot's cards again; so from a bot's seat only
// turn messages the rules allow can come.
bool BotMaySend(const Table& t, int16_t seat, std::string_view tag, std::string_view payload) {
    const proto::Parsed p = proto::Parse(proto::Direction::ToHost, tag, payload);
    if (p.status != proto::ParseStatus::Ok) return true;
    const rules::Turn& turn = t.CurrentTurn();
    switch (p.message.tag) {
    case proto::Tag::GotCard: {
        const auto card = static_cast<CardIndex>(p.message.number);
        if (rules::IsBlank(card)) return turn.RefuseColorChoice() == rules::Refusal::None;
        return turn.RefuseLay(t.GetRemoteCard(seat, p.message.slot), card) == rules::Refusal::None;
    }
    case proto::Tag::EndTurn:
        return turn.RefuseEnd() == rules::Refusal::None;
    case proto::Tag::GiveCard:
    case proto::Tag::CardsReq:
        return turn.RefuseDraw() == rules::Refusal::None && (p.message.tag == proto::Tag::CardsReq) == (t.GetCTT() != 1);
    default:
        return true;
    }
}

constexpr std::array<std::string_view, 18> kTags = {
    "[GAME-VER]", "[PASSWORD]", "[USERNAME]", "[GOT-CARD]", "[END-TURN]", "[GIVECARD]",
    "[CARDSREQ]", "[UGOTMAIL]", "[SPECT-ME]", "[UN-SPECT]", "[GETOUTN8]", "[STAYOUTN]",
    "[DONTTALK]", "[WELLTALK]", "[CANTKICK]", "[NORMODE]",  "[REJOINME]", "[LEAVING-]"};

void CheckSeats(const Table& t, const Link& link, const Services& services, const HostHandler& handler) {
    for (int16_t s = 1; s < kSeats; ++s) {
        const SeatRecord& r = t.Seat(s);
        const SeatKeeper& keeper = handler.Seats();
        const SeatHolder holder = keeper.Holder(s);
        // A named person is connected, or away with the seat held for its return.
        if (!r.IsBot && !r.ConName.empty())
            Require(link.GetConnected(s) || holder == SeatHolder::Away, "named seat neither connected nor held");
        switch (holder) {
        case SeatHolder::Away:
            Require(!services.open[s] && !r.ConName.empty(), "a held seat with a connection or without a name");
            break;
        case SeatHolder::Joining:
            Require(services.open[s] && !link.GetConnected(s) && r.ConName.empty(), "joining seat state");
            break;
        case SeatHolder::Player:
            Require(services.open[s] && !r.ConName.empty(), "a player without a connection");
            break;
        case SeatHolder::Bot:
            Require(r.IsBot && !services.open[s], "a bot's seat with a connection");
            break;
        case SeatHolder::Nobody:
            Require(!services.open[s] && r.ConName.empty() && t.HandOf(s).Occupied() == 0, "a free seat in use");
            break;
        }
        if (keeper.KickPending(s)) Require(services.open[s], "a kick pending on a closed seat");
        if (link.GetConnected(s)) Require(services.open[s] || r.IsBot, "connected flag without a connection");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    GameSettings settings;
    settings.TimeOut = 10;
    settings.GameMode = in.Bool() ? 1 : 0;
    settings.WinMode = in.Bool() ? 1 : 0;
    settings.StartCards = 6;
    ManualTimers clock;
    SeededRandom random(in.Number<uint32_t>(0, UINT32_MAX));
    Link link;
    Services services;
    Table table(settings, link, clock, random);
    HostHandler handler(table, link, services, clock);
    // Peers' chat and the creator's mute go through the chat, as in every program.
    TableObserver quiet;
    ChatEvents chatEvents;
    Chat chat(table, link, quiet, clock, chatEvents);
    handler.SetChat(&chat);
    NoBots bots;
    CountingTokens tokens;
    TableChecks checks(table, link);
    handler.SetTokenSource(&tokens);
    link.keeper = &handler.Seats();
    link.checks = &checks;
    services.handler = &handler;
    services.link = &link;
    table.SetBotDriver(&bots);
    table.SetPlayerName("Host");
    table.StartGame();
    handler.StartWatching();

    const auto send = [&](int seat, std::string_view tag, std::string_view payload) {
        handler.ProcessServerData(static_cast<int16_t>(seat), tag, payload);
    };
    // The seat the transport gives a newcomer: while a seat is held anybody
    // may knock (its player may come back to a full table), otherwise only
    // while there is room; then the lowest seat neither open, held nor a bot's.
    const auto freeSpot = [&]() -> int {
        if (!handler.Seats().AnySeatHeld() && table.NumberOfPlayers() >= services.MaxPlayers()) return -1;
        for (int seat = 1; seat <= 7; ++seat)
            if (!services.open[seat] && !table.GetBot(seat) && !handler.Seats().Away(static_cast<int16_t>(seat)))
                return seat;
        return -1;
    };
    // A newcomer announced first, its handshake ending with its name or a
    // rejoin token; the handshake stops once the host closes.
    const auto join = [&](proto::Tag last, const std::string& text) {
        int seat = freeSpot();
        if (seat < 0) return;
        services.open[seat] = true;
        handler.ConnectionOpened(static_cast<int16_t>(seat));
        for (const auto& [tag, payload] :
             {std::pair<std::string_view, std::string_view>{"[GAME-VER]", "1.09a"},
              {"[PASSWORD]", "pw"},
              {proto::TagText(last), text}})
            if (services.open[seat]) send(seat, tag, payload);
    };
    // Only an open connection, or a bot's seat when the host acts for it, sends.
    const auto fromPeer = [&](int seat) {
        return seat >= 1 && seat <= 7 && (services.open[seat] || table.GetBot(seat));
    };
    for (int s = 1; s <= 4; ++s)
        join(proto::Tag::UserName, "P" + std::to_string(s));
    table.SetConName("Bot-Man", 5);
    table.SetBot(5, true);
    table.SetPlaying(5, true);
    table.Deal();

    for (int step = 0; step < 400 && in.Remaining() > 0; ++step) {
        const int action = in.Number(0, 15);
        const int seat = in.Number(-1, 8);
        if (action == 0) {
            clock.Advance(in.Number(0, 40000));
        } else if (action == 1) {
            if (!table.RoundInProgress()) table.Deal();
        } else if (action == 2 && seat >= 1 && seat <= 7 && !table.GetBot(seat)) {
            if (services.open[seat])
                services.Close(static_cast<int16_t>(seat));
            else
                join(proto::Tag::UserName, in.Text(30));
        } else if (action == 3 && fromPeer(seat)) {
            // One read per statement: argument order would differ between compilers.
            const std::string tag = in.Text(12);
            const std::string payload = in.Text(200);
            if (!table.GetBot(seat) || BotMaySend(table, static_cast<int16_t>(seat), tag, payload))
                send(seat, tag, payload);
        } else if (action == 4 && seat >= 1 && seat <= 7) {
            handler.Seats().ScheduleClose(static_cast<int16_t>(seat));
        } else if (action == 5) {
            // A dropped player comes back with the token of a held seat (the
            // lowest at or after `seat`), one spent before, or a guess.
            int home = -1;
            for (int i = 0; i < 7 && home < 0; ++i) {
                const int s = 1 + (std::max(seat, 1) - 1 + i) % 7;
                if (handler.Seats().Away(static_cast<int16_t>(s))) home = s;
            }
            const int kind = in.Number(0, 3);
            std::string token;
            if (kind == 0)
                token = in.Text(20);
            else if (home > 0)
                token = link.tokens[home];
            else if (seat >= 1 && seat <= 7)
                token = link.tokens[seat];
            join(proto::Tag::RejoinMe, token);
        } else {
            // Mostly well-formed tags with payloads that are numbers, or nearly.
            const std::string_view tag = kTags[in.Number<std::size_t>(0, kTags.size() - 1)];
            std::string payload;
            if (in.Bool()) {
                payload = std::to_string(in.Number(-3, 70));
                if (in.Bool()) payload += " " + std::to_string(in.Number(-1, 101));
            } else {
                payload = in.Text(64);
            }
            // Most of the time, play from the seat whose turn it is.
            const int who = in.Bool() ? table.CurrentSeat() : seat;
            if (fromPeer(who) && (!table.GetBot(who) || BotMaySend(table, static_cast<int16_t>(who), tag, payload)))
                send(who, tag, payload);
        }
        checks.Check();
        if (checks.Faults().Total() > 0) {
            std::fprintf(stderr, "broken: %s\n", checks.Faults().first.c_str());
            std::abort();
        }
        CheckSeats(table, link, services, handler);
    }
    return 0;
}
