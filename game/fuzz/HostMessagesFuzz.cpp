// Arbitrary message sequences from the seats of a running table, fed to the
// host's handler the way the transport feeds it: a connection arrives only in
// a seat that is neither held nor a bot's and is announced before its first
// message, messages come only from open connections (or a bot's seat, when
// the host acts for it), and a close is announced once. After every step the
// table must still make sense.
#include "common/fuzz/FuzzInput.h"
#include "game/Chat.h"
#include "game/HostHandler.h"
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/SeatKeeper.h"
#include "game/Table.h"
#include "game/protocol/Names.h"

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
    const Table* table = nullptr;
    const SeatKeeper* keeper = nullptr;
    void SendData(const std::string& text, int16_t) override { Check(text); }
    void SendToEverybody(const std::string& text, int16_t) override { Check(text); }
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

constexpr std::array<std::string_view, 16> kTags = {"[GAME-VER]", "[PASSWORD]", "[USERNAME]", "[GOT-CARD]",
                                                    "[END-TURN]", "[GIVECARD]", "[CARDSREQ]", "[UGOTMAIL]",
                                                    "[SPECT-ME]", "[UN-SPECT]", "[GETOUTN8]", "[STAYOUTN]",
                                                    "[DONTTALK]", "[WELLTALK]", "[CANTKICK]", "[NORMODE]"};

void CheckTable(const Table& t, const Link& link, const Services& services, const HostHandler& handler) {
    Require(t.GetCTT() >= 1, "cards to take below one");
    Require(t.GetGameCard() >= 0 && t.GetGameCard() <= kLastCard, "pile card");
    Require(IsSeatIndex(t.CurrentSeat()), "current seat");
    int playing = 0;
    for (int s = 0; s < kSeats; ++s) {
        const SeatRecord& r = t.Seat(s);
        if (r.ConName.empty())
            Require(!r.Playing && !r.Spec && !r.WaitingToPlay, "flags on an empty seat");
        if (s > 0) {
            const SeatHolder holder = handler.Seats().Holder(s);
            // A named person is connected, or away with the seat held for its return.
            if (!r.IsBot && !r.ConName.empty())
                Require(link.GetConnected(s) || holder == SeatHolder::Away,
                        "named seat neither connected nor held");
            if (holder == SeatHolder::Away) Require(!services.open[s], "a held seat has a connection");
            if (holder == SeatHolder::Joining)
                Require(services.open[s] && !link.GetConnected(s), "joining seat state");
            if (holder == SeatHolder::Player) Require(services.open[s], "a player without a connection");
            if (handler.Seats().KickPending(s)) Require(services.open[s], "a kick pending on a closed seat");
            if (link.GetConnected(s))
                Require(services.open[s] || r.IsBot, "connected flag without a connection");
        }
        Require(r.ConName.size() <= proto::kMaxNameLength + 24, "name length");
        playing += r.Playing;
        const Hand& h = t.HandOf(s);
        Require(h.Occupied() <= Hand::kSlots, "hand size");
        for (int slot = 1; slot <= Hand::kSlots; ++slot)
            Require(h.At(slot) >= 0 && h.At(slot) <= kLastDealtCard, "card in a hand");
        if (t.RoundInProgress() && r.Playing && s > 0)
            Require(r.CardsLeft == h.Occupied(), "count and hand differ");
        if (!r.Playing && s > 0)
            Require(h.Occupied() == 0 || r.FinishedRound || r.CardsLeft == kFinished,
                    "hand of a seat out of the round");
    }
    if (t.RoundInProgress()) {
        Require(playing >= 1, "a round without players");
        Require(t.Seat(t.CurrentSeat()).Playing, "the turn is with a seat out of the round");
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
    link.table = &table;
    link.keeper = &handler.Seats();
    services.handler = &handler;
    services.link = &link;
    table.SetBotDriver(&bots);
    table.SetPlayerName("Host");
    table.StartGame();
    handler.StartWatching();

    const auto send = [&](int seat, std::string_view tag, std::string_view payload) {
        handler.ProcessServerData(static_cast<int16_t>(seat), tag, payload);
    };
    // The lowest seat the transport would give a newcomer (none open, held
    // or a bot's), announced first; the handshake stops once the host closes.
    const auto join = [&](const std::string& name) {
        int seat = 1;
        while (seat <= 7 &&
               (services.open[seat] || table.GetBot(seat) || handler.Seats().Holder(seat) == SeatHolder::Away))
            ++seat;
        if (seat > 7) return;
        services.open[seat] = true;
        handler.ConnectionOpened(static_cast<int16_t>(seat));
        for (const auto& [tag, text] : {std::pair<std::string_view, std::string_view>{"[GAME-VER]", "1.09a"},
                                        {"[PASSWORD]", "pw"},
                                        {"[USERNAME]", name}})
            if (services.open[seat]) send(seat, tag, text);
    };
    // Only an open connection, or a bot's seat when the host acts for it, sends.
    const auto fromPeer = [&](int seat) {
        return seat >= 1 && seat <= 7 && (services.open[seat] || table.GetBot(seat));
    };
    for (int s = 1; s <= 4; ++s)
        join("P" + std::to_string(s));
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
                join(in.Text(30));
        } else if (action == 3 && fromPeer(seat)) {
            // One read per statement: argument order would differ between compilers.
            const std::string tag = in.Text(12);
            send(seat, tag, in.Text(200));
        } else if (action == 4 && seat >= 1 && seat <= 7) {
            handler.Seats().ScheduleClose(static_cast<int16_t>(seat));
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
            if (fromPeer(who)) send(who, tag, payload);
        }
        CheckTable(table, link, services, handler);
    }
    return 0;
}
