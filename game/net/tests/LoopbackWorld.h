#pragma once

// Copies of the program on loopback: one host, honest clients that play by
// clicking their own tables, a scripted bot seat on the host, and a raw peer
// that sends whatever a test tells it to.

#include "cards/CardCatalogue.h"
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/net/GameSession.h"
#include "game/tests/Harness.h"
#include "net/FrameReader.h"
#include "net/Framing.h"

#include "net/tests/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zolu::loopback {

inline const char* const kLoopback = "127.0.0.1";

using test_support::WaitFor;

inline void Settle(int ms = 60) {
    WaitFor([] { return false; }, ms);
}

class TestUi : public ClientUi {
  public:
    std::string name = "Player";
    std::optional<std::string> password;
    std::vector<std::string> log;

    void YouAreConnected() override { log.push_back("connected"); }
    void ReturnHere() override { log.push_back("return"); }
    void ShowError(const std::string& t) override { log.push_back("error " + t); }
    std::string PlayerName() const override { return name; }
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(password); }
    void ShowMessage(BoxKind, std::string_view text) override { log.push_back("box " + std::string(text)); }
    void ResetConnection() override { log.push_back("reset"); }
    bool Saw(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    bool Left() const { return Saw("return") || Saw("reset"); }
};

class Observer : public testing_support::RecordingObserver {
  public:
    bool shown = false;
    void ShowTable() override { shown = true; }
    void ClearChat() override { chat.clear(); }
};

// Rejoin tokens a test can predict: "token-1", "token-2", ...
class CountingTokens : public TokenSource {
  public:
    std::string NewToken() override { return "token-" + std::to_string(++made_); }

  private:
    int made_ = 0;
};

// One copy of the program.
struct Program {
    GameSettings settings;
    OptionsModel options;
    ManualTimers clock;
    SeededRandom random;
    TestUi ui;
    Observer observer;
    CountingTokens tokens;
    std::string name;
    // Time the program spent frozen (or its machine asleep): it passed on the
    // session's clock while no timer of the program ran.
    int64_t asleepMs = 0;
    std::unique_ptr<GameSession> net;

    explicit Program(const std::string& playerName, uint64_t seed, GameSettings s = {},
                     const char* from = kLoopback)
        : settings(s), random(seed), name(playerName) {
        ui.name = name;
        TransportConfig config;
        config.localAddress = QHostAddress(QString::fromLatin1(from));
        net = std::make_unique<GameSession>(
            settings, options,
            GameSession::Parts{.timers = clock,
                               .random = random,
                               .transport = config,
                               .ui = &ui,
                               .tokens = &tokens,
                               .clock = [this] { return clock.Now() + asleepMs; }});
        table().SetObserver(&observer);
        table().SetPlayerName(name);
    }
    ~Program() { table().SetObserver(nullptr); }
    bool Host(uint16_t port = 0) { return net->HostGame(port, name); }
    Table& table() { return net->GetTable(); }
    const Table& table() const { return net->GetTable(); }
};

// A bot seat the way the host drives one: one move per tick of the table's
// bot timer, fed through the host's own message handling. It lays the first
// card that fits and ends on its own, or draws.
class ScriptedBot : public BotDriver {
  public:
    ScriptedBot(Program& host, int16_t seat) : host_(host), seat_(seat) {
        Table& t = host.table();
        t.SetConName(BotNames[seat], seat);
        t.SetBot(seat, true);
        t.SetPlaying(seat, !t.RoundInProgress());
        t.SetWaitingToPlay(seat, t.RoundInProgress());
        t.SetBotDriver(this);
        t.BotTimer().SetHandler([this] { Step(); });
        t.WriteTheChart();
        // Every table learns the bot's name, as with any newcomer.
        host.net->Link().SendToEverybody(proto::UserList(proto::ReadNamesList(t.NamesList())));
    }
    void BotPlay(int16_t seat, std::string_view) override {
        pending_ = seat == seat_;
        laid_ = false;
    }
    bool Pending() const { return pending_; }

  private:
    void Send(const std::string& text) {
        const auto split = proto::SplitMessage(text);
        host_.net->HostMessage(seat_, std::string(split.comType), std::string(split.theCommand));
    }
    void Step() {
        Table& t = host_.table();
        if (!pending_) {
            t.BotTimer().Stop();
            return;
        }
        if (laid_) {
            pending_ = false;
            t.BotTimer().Stop();
            Send(proto::EndTurn(t.GetGameCard()));
            return;
        }
        for (int slot = 1; slot <= Hand::kSlots; ++slot) {
            const CardIndex c = t.GetRemoteCard(seat_, slot);
            if (!SimpleCard(c) || (t.GetCardMode() && !rules::AnswersChain(c)) ||
                !rules::IsLegalPlay(c, t.GetGameCard(), t.GetCardMode()))
                continue;
            laid_ = true;
            Send(
                proto::GotCardToHost(rules::AsLaid(c, t.GetGameCard()), static_cast<int16_t>(slot)));
            return;
        }
        pending_ = false;
        t.BotTimer().Stop();
        Send(proto::Bare(t.GetCTT() == 1 ? proto::Tag::GiveCard : proto::Tag::CardsReq));
    }
    // Cards that end the turn by themselves.
    static bool SimpleCard(CardIndex c) {
        const auto name = CardNameOf(c);
        return c != kCardBack && name != card_text::Plus && name != card_text::Merv &&
               name != card_text::SuperMerv && name != card_text::ColorChanger;
    }

    Program& host_;
    int16_t seat_;
    bool pending_ = false;
    bool laid_ = false;
};

// One action of the player at this table, as clicks would make it: a colour,
// the first card that may be laid, the end of an open run, or a draw.
inline bool Act(Table& t, int& colour) {
    if (!t.MyTurn()) return false;
    if (t.View().colorButtonsEnabled) {
        t.ChooseColor(colour++ % 4);
        return true;
    }
    for (int slot = 1; slot <= Hand::kSlots; ++slot) {
        if (t.MyHand().At(slot) == kCardBack) continue;
        const int before = t.MyHand().Occupied();
        t.PlayCardFromHand(slot);
        // Taken: the slot emptied, or the turn ended (a refill may have filled the hand again).
        if (t.MyHand().Occupied() != before || !t.MyTurn()) return true;
    }
    if (t.View().endTurnEnabled) {
        t.EndRun();
        return true;
    }
    if (t.View().takeCardEnabled) {
        t.DrawFromPile();
        return true;
    }
    return false;
}

inline std::vector<CardIndex> Sorted(std::vector<CardIndex> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// What every table must agree on; empty when they do.
inline std::string Disagreement(const Program& host, const std::vector<Program*>& clients) {
    const Table& h = host.table();
    for (const Program* p : clients) {
        const Table& c = p->table();
        const std::string who = c.GetConName(c.MySeat()) + ": ";
        if (c.RoundInProgress() != h.RoundInProgress()) return who + "round";
        for (int s = 0; s < kSeats; ++s) {
            if (c.Seat(s).ConName != h.Seat(s).ConName) return who + "name of seat " + std::to_string(s);
            if (c.Seat(s).Score != h.Seat(s).Score) return who + "score of seat " + std::to_string(s);
        }
        if (!h.RoundInProgress()) continue;
        if (c.GetGameCard() != h.GetGameCard()) return who + "pile";
        if (c.CurrentSeat() != h.CurrentSeat()) return who + "turn";
        if (c.GetCTT() != h.GetCTT()) return who + "cards to take";
        for (int s = 0; s < kSeats; ++s)
            if (!h.Seat(s).ConName.empty() && c.Seat(s).CardsLeft != h.Seat(s).CardsLeft)
                return who + "count of seat " + std::to_string(s) + ": " +
                       std::to_string(c.Seat(s).CardsLeft) + " host " + std::to_string(h.Seat(s).CardsLeft);
        if (Sorted(c.MyHand().Cards()) != Sorted(h.HandOf(c.MySeat()).Cards())) return who + "hand";
    }
    return {};
}

// Waits until nothing is queued anywhere and the tables agree.
inline std::string AgreeOrExplain(Program& host, const std::vector<Program*>& clients) {
    std::string last;
    WaitFor(
        [&] {
            if (!host.net->Con().NothingToSend()) return false;
            for (Program* p : clients)
                if (!p->net->Con().NothingToSend()) return false;
            last = Disagreement(host, clients);
            return last.empty();
        },
        3000);
    return last;
}

// Host plus clients that play until the wanted rounds are over. Every table is
// compared with the host's after every action. A hook may change the world
// before each action and answers whether the game should go on.
class EventTrail : public HostEvents {
  public:
    std::vector<std::string> lines;
    void CardLaid(int16_t seat, CardIndex card) override {
        Add("card " + std::to_string(seat) + " " + std::to_string(card));
    }
    void Drew(int16_t seat, int n) override { Add("draw " + std::to_string(seat) + " " + std::to_string(n)); }
    void TurnEnded(int16_t seat, int code) override {
        Add("end " + std::to_string(seat) + " " + std::to_string(code));
    }
    void Removed(int16_t seat, std::string_view) override { Add("removed " + std::to_string(seat)); }
    void Abuse(int16_t seat, std::string_view, std::string_view) override {
        Add("abuse " + std::to_string(seat));
    }
    void Refused(int16_t seat, std::string_view, std::string_view reason) override {
        Add("refused " + std::to_string(seat) + " " + std::string(reason));
    }
    void Held(int16_t seat, std::string_view) override { Add("held " + std::to_string(seat)); }
    void Returned(int16_t seat, std::string_view, std::string_view) override {
        Add("back " + std::to_string(seat));
    }
    void HoldExpired(int16_t seat, std::string_view) override { Add("expired " + std::to_string(seat)); }
    bool Saw(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string Tail() const {
        std::string out;
        for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
            out += lines[i] + "; ";
        return out;
    }

  private:
    void Add(std::string l) { lines.push_back(std::move(l)); }
};

struct World {
    GameSettings settings;
    EventTrail trail;
    std::unique_ptr<Program> host;
    std::vector<std::unique_ptr<Program>> clients;
    std::unique_ptr<ScriptedBot> bot;
    uint16_t port = 0;
    int colour = 0;
    static constexpr int kActionsPerBeat = 10;
    int actionsThisBeat = 0;

    explicit World(GameSettings s = {}) : settings(s) {
        host = std::make_unique<Program>("Host", 100, settings);
        host->net->SetEvents(&trail);
        EXPECT_TRUE(host->Host());
        port = host->net->ListeningPort();
    }

    Program& AddClient(const std::string& name, uint64_t seed, GameSettings s = {}) {
        clients.push_back(std::make_unique<Program>(name, seed, s));
        clients.back()->net->Connect(kLoopback, port);
        return *clients.back();
    }
    bool Joined(Program& p) {
        return WaitFor([&] {
            return p.observer.shown && p.table().MySeat() > 0 && Disagreement(*host, Live()).empty();
        });
    }
    std::vector<Program*> Live() {
        std::vector<Program*> out;
        for (auto& c : clients)
            if (c->observer.shown && !c->ui.Left()) out.push_back(c.get());
        return out;
    }
    Program* AtSeat(int seat) {
        for (auto* p : Live())
            if (p->table().MySeat() == seat) return p;
        return nullptr;
    }

    // Plays one action of whoever's turn it is, once that player's table knows it.
    bool Step() {
        Table& h = host->table();
        // The host's clock moves on as play goes, as a real one would: its
        // per-second input limits see honest play at an honest pace.
        if (++actionsThisBeat >= kActionsPerBeat && (h.CurrentSeat() == 0 || !h.GetBot(h.CurrentSeat()))) {
            actionsThisBeat = 0;
            host->clock.Advance(HostHandler::kJoinWatchMs);
        }
        Program* actor = nullptr;
        const bool ready = WaitFor(
            [&] {
                const int16_t cur = h.CurrentSeat();
                if (!h.RoundInProgress() || cur == 0 || h.GetBot(cur)) return true;
                actor = AtSeat(cur);
                return actor && actor->table().MyTurn();
            },
            3000);
        if (!ready) return false;
        if (!h.RoundInProgress()) return true;
        const int16_t cur = h.CurrentSeat();
        if (cur == 0) {
            const bool acted = Act(h, colour);
            return acted;
        }
        if (h.GetBot(cur)) {
            host->clock.Advance(Table::kBotStepMs);
            return true;
        }
        return actor && Act(actor->table(), colour);
    }

    // Deals and plays `rounds` whole rounds; false with a message on the first disagreement.
    ::testing::AssertionResult PlayRounds(int rounds, const std::function<void()>& beforeAction = {}) {
        for (int r = 0; r < rounds; ++r) {
            if (!host->table().Deal()) return ::testing::AssertionFailure() << "no deal";
            // The deal's last counts follow its first turn; let them land before anyone moves.
            AgreeOrExplain(*host, Live());
            Settle(30);
            for (int steps = 0; host->table().RoundInProgress(); ++steps) {
                if (steps > 4000) return ::testing::AssertionFailure() << "round does not end";
                if (auto d = AgreeOrExplain(*host, Live()); !d.empty())
                    return ::testing::AssertionFailure()
                           << "round " << r << " step " << steps << ": " << d << " trail " << trail.Tail();
                if (beforeAction) beforeAction();
                if (!host->table().RoundInProgress()) break;
                if (!Step()) {
                    const int16_t cur = host->table().CurrentSeat();
                    Program* p = AtSeat(cur);
                    return ::testing::AssertionFailure()
                           << "seat " << cur << " cannot act" << (p ? "" : " (nobody there)")
                           << (p && !p->table().MyTurn() ? " (not its turn there)" : "") << " playing "
                           << host->table().Seat(cur).Playing << " step " << steps << " trail "
                           << trail.Tail()
                           << (p ? " take " + std::to_string(p->table().View().takeCardEnabled) + " end " +
                                       std::to_string(p->table().View().endTurnEnabled) + " colour " +
                                       std::to_string(p->table().View().colorButtonsEnabled) + " hand " +
                                       std::to_string(p->table().MyHand().Occupied()) + " round " +
                                       std::to_string(p->table().RoundInProgress())
                                 : std::string());
                }
            }
            if (auto d = AgreeOrExplain(*host, Live()); !d.empty())
                return ::testing::AssertionFailure() << "after round " << r << ": " << d;
        }
        return ::testing::AssertionSuccess();
    }
};

// A peer that speaks the wire format but none of the manners.
class RawPeer {
  public:
    explicit RawPeer(uint16_t port, const char* from = kLoopback) {
        socket_.bind(QHostAddress(QString::fromLatin1(from)), 0);
        socket_.connectToHost(QString::fromLatin1(kLoopback), port);
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
    }
    bool Keyed() {
        return WaitFor([this] { return gotKey_; });
    }
    void Send(const std::string& text) { Write(MakeFrame(key_, text)); }
    // The same message many times over, in one write; the bytes written.
    std::size_t Burst(const std::string& text, int times) {
        std::string bytes;
        for (int i = 0; i < times; ++i)
            bytes += MakeFrame(key_, text);
        Write(bytes);
        return bytes.size();
    }
    // From now on the peer takes nothing more from its socket.
    void StopReading() {
        QObject::disconnect(&socket_, &QTcpSocket::readyRead, nullptr, nullptr);
        socket_.setReadBufferSize(1);
    }
    std::size_t Count(const std::string& message) const {
        return static_cast<std::size_t>(std::count(got_.begin(), got_.end(), message));
    }
    void Write(const std::string& bytes) {
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket_.flush();
    }
    bool Closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
    bool Join(const std::string& name) {
        Send("[GAME-VER]1.09a");
        if (!WaitFor([this] { return Has("[REQ-USER]"); })) return false;
        Send("[USERNAME]" + name);
        return WaitFor([this] { return Has("[JOINGAME]"); });
    }
    // Comes back with a token instead of a name; true when the host answered
    // with the table ("[JOINGAME]"), false when it refused.
    bool Rejoin(const std::string& token) {
        Send("[GAME-VER]1.09a");
        if (!WaitFor([this] { return Has("[REQ-USER]"); })) return false;
        Send("[REJOINME]" + token);
        WaitFor([this] { return Has("[JOINGAME]") || Has("[WRNGPASS]"); });
        return Has("[JOINGAME]");
    }
    // The connection is cut without a word, as a crash or a dead network leaves it.
    void Abort() { socket_.abort(); }
    // The payload of the last message with the tag; empty when none.
    std::string Last(const std::string& tag) const {
        for (auto it = got_.rbegin(); it != got_.rend(); ++it)
            if (it->rfind(tag, 0) == 0) return it->substr(tag.size());
        return {};
    }
    bool Has(const std::string& tag) const {
        return std::any_of(got_.begin(), got_.end(),
                           [&](const std::string& m) { return m.rfind(tag, 0) == 0; });
    }
    std::vector<CardIndex> Hand() const {
        // The last deal, then draws; good enough for picking a card to cheat with.
        std::vector<CardIndex> hand;
        for (const auto& m : got_) {
            const auto p = proto::Parse(proto::Direction::ToClient, m);
            if (p.status != proto::ParseStatus::Ok) continue;
            if (p.message.tag == proto::Tag::CardDeal) hand = p.message.cards;
            if (p.message.tag == proto::Tag::GiveCard || p.message.tag == proto::Tag::CardsReq)
                hand.insert(hand.end(), p.message.cards.begin(), p.message.cards.end());
        }
        return hand;
    }
    const std::vector<std::string>& Got() const { return got_; }

  private:
    void Read() {
        const QByteArray bytes = socket_.readAll();
        for (const auto& payload : reader_.Feed(std::string_view(bytes.constData(), bytes.size()))) {
            if (!gotKey_) {
                const std::string first = Scramble(kBuiltInDefaultKey, payload);
                if (first.rfind("[FIRSTDOR]", 0) == 0) {
                    key_ = first.substr(10);
                    gotKey_ = true;
                }
                continue;
            }
            got_.push_back(Scramble(key_, payload));
        }
    }

    QTcpSocket socket_;
    FrameReader reader_;
    std::string key_;
    bool gotKey_ = false;
    std::vector<std::string> got_;
};

} // namespace zolu::loopback
