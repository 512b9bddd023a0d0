#pragma once

// A host-local table for tests: seat 0 is the host, the "remote" seats are
// played through the host's own operations, and everything the host sends
// lands in a recording link that delivers as the transport would.

#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/Table.h"
#include "game/protocol/Messages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zolu::testing_support {

struct Delivery {
    int16_t seat; // host: the client seat it went to; client: 0 (the host)
    std::string text;
};

class FakeLink : public TableLink {
  public:
    bool hosting = true;
    std::array<bool, 8> connected{};
    const Table* table = nullptr; // to skip bot seats, as the transport does
    std::vector<Delivery> sent;
    // Sees every message the host sends, bots' seats included, before the
    // transport's filter: (text, seat) for one seat, (text, -1 - except) for all.
    std::function<void(const std::string&, int16_t)> tap;

    void SendData(const std::string& text, int16_t seat) override {
        if (tap) tap(text, seat);
        if (hosting && !Deliverable(seat)) return;
        sent.push_back({hosting ? seat : int16_t{0}, text});
    }
    void SendToEverybody(const std::string& text, int16_t except) override {
        if (tap && hosting) tap(text, static_cast<int16_t>(-1 - except));
        if (!hosting) return;
        for (int16_t s = 1; s < 8; ++s)
            if (s != except && Deliverable(s)) sent.push_back({s, text});
    }
    bool AmIHosting() const override { return hosting; }
    // As the host's seat keeper answers: a connection counts once its
    // player is seated, and no longer once the table let the seat go.
    bool GetConnected(int16_t seat) const override {
        if (seat == 0) return hosting;
        return seat > 0 && seat < 8 && connected[seat] && Seated(seat);
    }

    bool Deliverable(int16_t seat) const { return GetConnected(seat) && !(table && table->GetBot(seat)); }
    bool Seated(int16_t seat) const {
        return !table || table->GetBot(seat) || !table->Seat(seat).ConName.empty();
    }

    // Every message delivered to `seat` with `tag`, parsed as a client reads it.
    std::vector<proto::Message> To(int seat, proto::Tag tag,
                                   proto::Direction dir = proto::Direction::ToClient) const {
        std::vector<proto::Message> out;
        for (const auto& d : sent) {
            if (d.seat != seat) continue;
            auto p = proto::Parse(dir, d.text);
            if (p.status == proto::ParseStatus::Ok && p.message.tag == tag) out.push_back(p.message);
        }
        return out;
    }
    int Count(proto::Tag tag) const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Delivery& d) {
            return d.text.rfind(proto::TagText(tag), 0) == 0;
        }));
    }
};

class RecordingObserver : public TableObserver {
  public:
    std::vector<std::string> sounds;
    std::vector<std::string> chat;
    std::vector<std::string> history;
    int kickRefills = 0;
    int onlineUpdates = 0;

    void PlaySound(std::string_view n) override { sounds.emplace_back(n); }
    void AppendChat(std::string_view l) override { chat.emplace_back(l); }
    void HistoryCard(CardIndex c, std::string_view who) override {
        history.push_back(std::to_string(c) + "@" + std::string(who));
    }
    void HistoryStart(int16_t v, std::string_view text) override {
        history.push_back(std::to_string(v) + ":" + std::string(text));
    }
    void RefillKickList() override { ++kickRefills; }
    void UpdateOnlineGame() override { ++onlineUpdates; }
    bool Heard(std::string_view n) const {
        return std::find(sounds.begin(), sounds.end(), n) != sounds.end();
    }
};

// Owns everything a table needs; members are built in declaration order, so the
// table comes last and goes first.
struct Harness {
    GameSettings settings;
    ManualTimers clock;
    SeededRandom random;
    FakeLink link;
    RecordingObserver observer;
    Table table;

    explicit Harness(uint64_t seed = 1, bool hosting = true)
        : random(seed), table(settings, link, clock, random) {
        link.hosting = hosting;
        link.table = &table;
        table.SetObserver(&observer);
        table.SetPlayerName("Host");
    }

    // The host opens its table; seats 1..n-1 join as connected players.
    void OpenWith(int players) {
        table.StartGame();
        for (int s = 1; s < players; ++s) {
            std::string name = "P";
            name += std::to_string(s);
            Join(s, name);
        }
    }

    // What the host does on admitting a player, as far as the table is concerned.
    void Join(int seat, const std::string& name) {
        link.connected[seat] = true;
        table.SetConName(name, seat);
        table.SetPlaying(seat, false);
        table.SetWaitingToPlay(seat, false);
        if (table.RoundInProgress()) {
            table.MakeSpectator(seat);
            table.MakeWaiting(seat);
        } else {
            table.SetPlaying(seat, true);
        }
        table.WriteTheChart();
    }

    // Deals, then replaces the pile, every hand and the turn with chosen ones.
    void Rig(CardIndex pile, const std::vector<std::vector<CardIndex>>& hands, int current) {
        if (!table.RoundInProgress()) table.Deal();
        table.SetMyTurn(false);
        table.ReceiveDeal(proto::MakeDealText(pile, hands.empty() ? std::vector<CardIndex>{} : hands[0]));
        for (int s = 1; s < static_cast<int>(hands.size()); ++s)
            table.ReplaceHand(s, hands[s]);
        table.ApplyCounts(table.CountsText());
        table.ShowTurn(current);
        if (current == table.MySeat()) table.SetMyTurn(true);
        Forget();
    }

    void Forget() {
        link.sent.clear();
        observer.sounds.clear();
        observer.chat.clear();
        observer.history.clear();
    }

    std::vector<CardIndex> Sorted(int seat) const {
        auto v = table.HandOf(seat).Cards();
        std::sort(v.begin(), v.end());
        return v;
    }
};

} // namespace zolu::testing_support
