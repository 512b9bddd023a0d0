// A bot-only game at a host table with no window and no socket. The
// simulation is the table's transport: every message the host sends passes
// through it, and from them it keeps its own account of every hand and every
// turn, which it holds against the table after each step.
#include "bench/sim/Simulation.h"

#include "bots/BotMind.h"
#include "bots/BotTurn.h"
#include "bots/LevelPlans.h"
#include "bots/PlanCheck.h"
#include "cards/CardCatalogue.h"
#include "game/BotPlayers.h"
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/Table.h"
#include "game/protocol/Messages.h"
#include "rules/Rules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <optional>

namespace zolu::sim {

using proto::Tag;

namespace {

// How many cards of each kind a hand holds.
using Tally = std::array<int, kCardKinds>;

// A coloured "PlusThree" on the pile came from the multi-coloured one in a hand.
constexpr CardIndex HandKind(CardIndex laid) {
    return rules::IsColoredPlusThree(laid) ? rules::kUltiPlusThree : laid;
}

Tally TallyOf(const Hand& hand) {
    Tally t{};
    for (int slot = 1; slot <= hand.HighestOccupied(); ++slot)
        if (const CardIndex c = hand.At(slot); c > 0) ++t[c];
    return t;
}

void Add(Tally& t, const std::vector<CardIndex>& cards) {
    for (CardIndex c : cards)
        if (IsCardIndex(c)) ++t[c];
}

// No round of eight players comes near this; a table that does has lost its way.
constexpr int64_t kTurnsPerRoundCap = 2'000'000;
constexpr int kHostStepsPerTurnCap = 300;

// The benchmark's ceiling: the search handed the hands as they are.
class PeekingSampler final : public search::WorldSampler {
  public:
    explicit PeekingSampler(const Table& table) : table_(table) {}
    void Fill(search::CompactGame& world, const search::SeatView& view, search::FastRandom&) const override {
        for (int s = 0; s < kSeats; ++s) {
            if (s == view.seat || !((view.playing >> s) & 1)) continue;
            world.ClearHand(s);
            const Hand& hand = table_.HandOf(s);
            for (int slot = 1; slot <= hand.HighestOccupied(); ++slot)
                if (const CardIndex c = hand.At(slot); rules::IsHandCard(c)) world.AddCard(s, c);
        }
    }

  private:
    const Table& table_;
};

BotLevel LevelOfKind(SeatKind kind) {
    return kind == SeatKind::Easy ? BotLevel::Easy : kind == SeatKind::Hard ? BotLevel::Hard : BotLevel::Normal;
}

} // namespace

const char* SeatKindName(SeatKind kind) {
    switch (kind) {
    case SeatKind::Easy:
        return "easy";
    case SeatKind::Hard:
        return "hard";
    case SeatKind::Random:
        return "random";
    case SeatKind::Normal:
        break;
    }
    return "normal";
}

std::string SimResult::KindLines() const {
    std::string out;
    for (int k = 0; k < kSeatKinds; ++k) {
        const int64_t n = kindSeatRounds[static_cast<std::size_t>(k)];
        if (n == 0) continue;
        const double p = static_cast<double>(kindWins[static_cast<std::size_t>(k)]) / static_cast<double>(n);
        const double half = 1.96 * std::sqrt(p * (1 - p) / static_cast<double>(n));
        char line[200];
        std::snprintf(line, sizeof line, "%s: won %.2f %% of seat-rounds (95 %% interval %.2f to %.2f, %lld of %lld)\n",
                      SeatKindName(static_cast<SeatKind>(k)), 100 * p, 100 * (p - half), 100 * (p + half),
                      static_cast<long long>(kindWins[static_cast<std::size_t>(k)]), static_cast<long long>(n));
        out += line;
    }
    return out;
}

std::string SimResult::SummaryLine() const {
    std::string wins;
    for (std::size_t s = 0; s < this->wins.size(); ++s) {
        if (s) wins += '/';
        wins += std::to_string(this->wins[s]);
    }
    const double rate = seconds > 0 ? static_cast<double>(turns) / seconds : 0.0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "rounds=%lld turns=%lld wins=%s turns_per_sec=%.0f cpu_s=%.2f wall_s=%.2f violations=%lld "
                  "(cards=%lld illegal=%lld idle_turns=%lld stuck=%lld) refused=%lld",
                  static_cast<long long>(rounds), static_cast<long long>(turns), wins.c_str(), rate, seconds,
                  wallSeconds, static_cast<long long>(Violations()), static_cast<long long>(cardFaults),
                  static_cast<long long>(illegalLays), static_cast<long long>(idleTurns),
                  static_cast<long long>(stuck), static_cast<long long>(refused));
    return line;
}

struct Simulation::Parts final : public TableLink {
    explicit Parts(const SimOptions& o) : opt(o), luck(o.seed), tauntLuck(o.seed ^ 0x9e3779b97f4a7c15ULL) {
        settings.MaxPlayers = 8;
        settings.WinMode = opt.winMode;
        settings.GameMode = opt.gameMode;
        settings.StartCards = opt.startCards;
        table = std::make_unique<Table>(settings, *this, clock, luck);
        table->SetPlayerName("Host");
        TableOptions options;
        options.DisablePlusThree = opt.disablePlusThree;
        options.DisableCardsChanger = opt.disableCardsChanger;
        table->SetOptions(options);
        inbox = std::make_unique<DirectHostInbox>(*table);
        bots = std::make_unique<BotPlayers>(*table, *this, *inbox, tauntLuck);
        hostView = std::make_unique<TableBotView>(*table);
        hostMind = std::make_unique<BotMind>(*hostView);
        bots->Mind().SetFairPlay(opt.fairPlay);
        hostMind->SetFairPlay(opt.fairPlay);

        kindOf.fill(SeatKind::Normal);
        randomLuck.Seed(o.seed ^ 0x7a11);
        bots->SetHardInline(true);
        bots->SetHardBudget(opt.hardBudget);
        bots->SetHardClock([] { return 0.0; });
        bots->SetHardSeed(opt.seed);

        table->StartGame();
        hostPlays = opt.bots >= 8;
        botSeats = std::min(opt.bots, 7);
        for (int i = 0; i < botSeats; ++i)
            bots->AddBot();
        if (!hostPlays) table->MakeSpectator(0);
    }

    // Who sits where this round: the kinds move on by one bot seat a round.
    void SeatKinds(int64_t round) {
        for (int i = 0; i < botSeats; ++i) {
            const auto seat = static_cast<int16_t>(1 + i);
            const int from = opt.rotate ? static_cast<int>((i + round) % botSeats) : i;
            const SeatKind kind = opt.kinds[static_cast<std::size_t>(1 + from)];
            kindOf[seat] = kind;
            bots->SetSeatLevel(seat, LevelOfKind(kind));
            if (kind == SeatKind::Random)
                bots->SetSeatPlanner(seat, [this](const BotSituation& s) { return search::RandomPlan(s, randomLuck); });
            else if (kind == SeatKind::Hard && opt.hardSeesAll)
                bots->SetSeatPlanner(seat, [this, seat](const BotSituation& s) { return PeekingPlan(seat, s); });
            else
                bots->SetSeatPlanner(seat, {});
        }
        kindOf[0] = SeatKind::Normal;
    }

    BotPlan PeekingPlan(int16_t seat, const BotSituation& own) {
        search::SeatView view;
        view.seat = seat;
        view.shape = {settings.StartCards, settings.WinMode, settings.GameMode, opt.disablePlusThree,
                      opt.disableCardsChanger};
        view.own = own;
        view.direction = table->Direction();
        for (int s = 0; s < kSeats; ++s)
            if (table->Seat(s).Playing) {
                view.playing = static_cast<uint8_t>(view.playing | (1u << s));
                view.counts[s] = static_cast<int16_t>(table->HandOf(s).Occupied());
                view.cardsToGet[s] = static_cast<int8_t>(table->Seat(s).CardsToGet);
            }
        ++peekingDecisions;
        const BotPlan normal = PlanBotTurn(own);
        return search::DecideHard(view, normal, opt.seed ^ (peekingDecisions * 0x9e3779b97f4a7c15ULL),
                                  opt.hardBudget, [] { return 0.0; }, PeekingSampler(*table))
            .plan;
    }

    // ---- the transport: everything the host sends ----------------------------------

    bool AmIHosting() const override { return true; }
    bool GetConnected(int16_t seat) const override { return seat == 0; }

    void SendData(const std::string& text, int16_t seat) override {
        bots->Overhear(text, seat);
        if (!opt.checks || seat < 1 || seat >= kSeats) return;
        const auto tag = proto::TagOf(proto::SplitMessage(text).comType);
        if (!tag) return;
        switch (*tag) {
        case Tag::CardDeal:
        case Tag::GiveCard:
        case Tag::CardsReq:
        case Tag::AddCards:
        case Tag::NewCards:
            break;
        default:
            return;
        }
        const proto::Parsed p = proto::Parse(proto::Direction::ToClient, text);
        if (p.status != proto::ParseStatus::Ok) {
            ++result.cardFaults;
            return;
        }
        const auto& cards = p.message.cards;
        mirrorMoved[seat] = true;
        switch (*tag) {
        case Tag::CardDeal:
            mirror[seat] = {};
            Add(mirror[seat], cards);
            break;
        case Tag::GiveCard:
        case Tag::CardsReq:
            if (seat != turnSeat) ++result.illegalLays;
            Took(*tag == Tag::GiveCard ? bot_code::TakeOne : bot_code::TakeMany);
            Add(mirror[seat], cards);
            break;
        case Tag::AddCards:
            Add(mirror[seat], cards);
            break;
        case Tag::NewCards:
            if (!exchanged) {
                // Hands move round as a whole: what the host's seat gets is
                // whatever the others no longer hold.
                exchanged = true;
                beforeExchange = {};
                for (const Tally& m : mirror)
                    for (int k = 0; k < kCardKinds; ++k)
                        beforeExchange[k] += m[k];
            }
            mirror[seat] = {};
            Add(mirror[seat], cards);
            break;
        default:
            break;
        }
    }

    void SendToEverybody(const std::string& text, int16_t except) override {
        bots->OverhearAll(text, except);
        const auto tag = proto::TagOf(proto::SplitMessage(text).comType);
        if (!tag ||
            (*tag != Tag::YourTurn && *tag != Tag::GotCard && *tag != Tag::PlayrWon && *tag != Tag::GameOver))
            return;
        const proto::Parsed p = proto::Parse(proto::Direction::ToClient, text);
        const int16_t n = p.message.number;
        switch (*tag) {
        case Tag::YourTurn:
            ++result.turns;
            ++roundTurns;
            FinishTurn();
            if (!table->Seat(n).Playing) ++result.idleTurns;
            turnSeat = n;
            if (opt.checks) referee.emplace(table->GetGameCard(), table->GetCardMode());
            took = false;
            break;
        case Tag::GotCard:
            ++laid;
            if (opt.checks) Laid(n);
            break;
        case Tag::PlayrWon:
            if (IsSeatIndex(n)) {
                ++result.wins[n];
                if (!roundWon) ++result.kindWins[static_cast<std::size_t>(kindOf[n])];
                roundWon = true;
            }
            break;
        case Tag::GameOver:
            ++result.rounds;
            FinishTurn();
            turnSeat = -1;
            referee.reset();
            break;
        default:
            break;
        }
    }

    // ---- the account of the turn and the hands --------------------------------------

    void Laid(CardIndex card) {
        const int16_t seat = table->CurrentSeat();
        if (seat != turnSeat || !referee) {
            ++result.illegalLays;
            return;
        }
        if (rules::IsBlank(card)) {
            if (referee->RefuseColorChoice() != rules::Refusal::None) ++result.illegalLays;
            referee->NameColor(card);
            return;
        }
        const CardIndex kind = HandKind(card);
        if (referee->RefuseLay(kind, card) != rules::Refusal::None) ++result.illegalLays;
        referee->Lay(rules::AsLaid(kind, referee->Pile()));
        --mirror[seat][kind];
        mirrorMoved[seat] = true;
    }

    void Took(CardIndex code) {
        if (referee && !RefuseTake(*referee, code, table->GetCTT()).empty()) ++result.illegalLays;
        took = true;
    }

    void FinishTurn() {
        if (referee && !took && referee->RefuseEnd() != rules::Refusal::None) ++result.illegalLays;
    }

    // After every step: each remote hand must be exactly what its seat was
    // given minus what it laid; the host's own may hold on top only the cards
    // it drew or was refilled with, as many as it was due.
    // A hand and its mirror that neither changed since the last look still agree.
    void CheckHands() {
        for (int s = 1; s < kSeats; ++s) {
            const Hand& hand = table->HandOf(s);
            if (!mirrorMoved[s] && hand.Changes() == handSeen[s]) continue;
            mirrorMoved[s] = false;
            handSeen[s] = hand.Changes();
            const Tally actual = TallyOf(hand);
            if (actual != mirror[s]) {
                ++result.cardFaults;
                mirror[s] = actual;
            }
        }
        const Hand& own = table->HandOf(0);
        if (!exchanged && hostDue == 0 && !mirrorMoved[0] && own.Changes() == handSeen[0]) return;
        mirrorMoved[0] = false;
        handSeen[0] = own.Changes();
        Tally expected = mirror[0];
        if (exchanged) {
            expected = beforeExchange;
            for (int s = 1; s < kSeats; ++s)
                for (int k = 0; k < kCardKinds; ++k)
                    expected[k] -= mirror[s][k];
        }
        const Tally actual = TallyOf(own);
        int gained = 0;
        bool lost = false;
        for (int k = 0; k < kCardKinds; ++k) {
            const int d = actual[k] - expected[k];
            lost = lost || d < 0;
            gained += d;
        }
        if (lost || gained != hostDue) ++result.cardFaults;
        mirror[0] = actual;
        exchanged = false;
        hostDue = 0;
    }

    // ---- the host's own seat, played by a mind through the host's operations ----------

    // One entry of the host's plan. False when the table turned it down.
    bool HostAct(const BotMove& m) {
        const TableView& v = table->View();
        if (v.colorButtonsEnabled && !IsColorChoice(m.index)) {
            table->ChooseColor(0);
            return false;
        }
        if (IsColorChoice(m.index)) {
            if (!v.colorButtonsEnabled) return false;
            table->ChooseColor(m.index - 58);
            return true;
        }
        if (IsTake(m.index) || m.index == bot_code::EndTurn) {
            if (m.index == bot_code::EndTurn && v.endTurnEnabled) {
                table->EndRun();
                return true;
            }
            const int16_t ctt = table->GetCTT();
            if (opt.checks) {
                Took(ctt == 1 ? bot_code::TakeOne : bot_code::TakeMany);
                hostDue += std::min<int>(ctt, table->HandOf(0).FreeSlots());
            }
            table->DrawFromPile();
            return IsTake(m.index);
        }
        const int64_t before = laid;
        table->PlayCardFromHand(m.position);
        return laid != before;
    }

    bool PlayHostTurn() {
        const int64_t turn = result.turns;
        hostMind->BotPlay(0, CardColorOf(table->GetGameCard()));
        for (int steps = 0;; ++steps) {
            if (result.turns != turn || !table->RoundInProgress() || table->CurrentSeat() != 0 ||
                !table->MyTurn())
                return true;
            if (steps > kHostStepsPerTurnCap) return false;
            const int16_t refillsLeft = table->Seat(0).CardsToGet;
            if (!HostAct(hostMind->PopNextMove(table->GetCTT()))) ++result.refused;
            if (opt.checks) {
                const SeatRecord& me = table->Seat(0);
                if (me.Playing && me.CardsToGet > 0 && me.CardsToGet < refillsLeft) hostDue += me.CardsToGet;
                CheckHands();
            }
        }
    }

    bool PlayRound() {
        if (!table->RoundInProgress()) {
            SeatKinds(result.rounds);
            roundWon = false;
            mirror = {};
            mirrorMoved.fill(true);
            exchanged = false;
            if (!table->Deal()) {
                ++result.stuck;
                return false;
            }
            if (opt.checks) {
                hostDue = hostPlays ? settings.StartCards : 0;
                CheckHands();
            }
            for (int seat = 0; seat < kSeats; ++seat)
                if (table->Seat(seat).Playing) ++result.kindSeatRounds[static_cast<std::size_t>(kindOf[seat])];
        }
        roundTurns = 0;
        while (table->RoundInProgress()) {
            if (roundTurns > kTurnsPerRoundCap) {
                ++result.stuck;
                return false;
            }
            if (table->CurrentSeat() == 0 && table->MyTurn()) {
                if (!hostPlays || !PlayHostTurn()) {
                    ++result.stuck;
                    return false;
                }
                continue;
            }
            const int64_t next = clock.UntilNext();
            if (next < 0) { // nobody's timer runs and nobody can act
                ++result.stuck;
                return false;
            }
            clock.Advance(next);
            if (opt.checks) CheckHands();
        }
        return true;
    }

    SimOptions opt;
    GameSettings settings;
    ManualTimers clock;
    SeededRandom luck;
    SeededRandom tauntLuck;
    std::unique_ptr<Table> table;
    std::unique_ptr<DirectHostInbox> inbox;
    std::unique_ptr<BotPlayers> bots;
    std::unique_ptr<TableBotView> hostView;
    std::unique_ptr<BotMind> hostMind;
    bool hostPlays = false;
    int botSeats = 0;
    std::array<SeatKind, kSeats> kindOf{};
    search::FastRandom randomLuck{1};
    uint64_t peekingDecisions = 0;
    bool roundWon = false;
    SimResult result;

    std::array<Tally, kSeats> mirror{};
    std::array<bool, kSeats> mirrorMoved{};
    std::array<uint32_t, kSeats> handSeen{};
    Tally beforeExchange{};
    bool exchanged = false;
    int hostDue = 0;
    int16_t turnSeat = -1;
    std::optional<rules::Turn> referee;
    bool took = false;
    int64_t laid = 0;
    int64_t roundTurns = 0;
};

Simulation::Simulation(const SimOptions& options) : p_(std::make_unique<Parts>(options)) {}
Simulation::~Simulation() = default;

bool Simulation::PlayRound() {
    return p_->PlayRound();
}

SimResult Simulation::Result() const {
    SimResult r = p_->result;
    r.refused += p_->inbox->Refused();
    return r;
}

SimResult RunSimulation(const SimOptions& options) {
    Simulation sim(options);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int64_t r = 0; r < options.rounds; ++r)
        if (!sim.PlayRound()) break;
    SimResult result = sim.Result();
    result.seconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace zolu::sim
