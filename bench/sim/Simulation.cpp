// A bot-only game at a host table with no window and no socket. The
// simulation is the table's transport: every message the host sends passes
// through it to the table's own checks, which keep their account of every
// hand and every turn and hold it against the table after each step.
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
#include "game/TableChecks.h"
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

// No round of eight players comes near this; a table that does has lost its way.
constexpr int64_t kTurnsPerRoundCap = 2'000'000;
// PlayHostTurn gives up after this many moves within a single turn, and PlayRound then counts the
// round as stuck.
constexpr int kHostStepsPerTurnCap = 300;

// The benchmark's ceiling: the search handed the hands as they are.
class PeekingSampler final : public search::WorldSampler {
  public:
    // Keeps a reference to the table, so it must not outlive it.
    explicit PeekingSampler(const Table& table) : table_(table) {}
    // Replaces the sampled hand of every other playing seat with its real cards, scanning slots 1
    // to HighestOccupied and skipping entries that are not hand cards. The deciding seat's hand
    // and the seats not playing are left as sampled, and the random source is not used.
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

// Random seats run at Normal level. Their moves come from the planner SeatKinds installs for them.
BotLevel LevelOfKind(SeatKind kind) {
    return kind == SeatKind::Easy ? BotLevel::Easy : kind == SeatKind::Hard ? BotLevel::Hard : BotLevel::Normal;
}

} // namespace

// Normal, and any value the switch does not name, falls through to "normal".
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

// A normal-approximation 95 % interval, one line per kind that held seats. For example, 520 wins
// in 1000 seat-rounds gives p = 0.52 and a half-width of 1.96·√(0.52·0.48/1000) ≈ 0.031, which
// prints as 52.00 % with 48.90 to 55.10.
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

// Wins per seat are joined with '/'. The turn rate divides by CPU seconds and is 0 when none were
// measured.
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
                  "(cards=%lld illegal=%lld idle_turns=%lld state=%lld stuck=%lld) refused=%lld",
                  static_cast<long long>(rounds), static_cast<long long>(turns), wins.c_str(), rate, seconds,
                  wallSeconds, static_cast<long long>(Violations()), static_cast<long long>(cardFaults),
                  static_cast<long long>(illegalLays), static_cast<long long>(idleTurns),
                  static_cast<long long>(tableFaults), static_cast<long long>(stuck), static_cast<long long>(refused));
    return line;
}

struct Simulation::Parts final : public TableLink {
    // The taunts get a seed derived from the main one, so the two random streams differ. Order
    // matters in the body: the table needs settings, clock and luck, and the checks, inbox and
    // bots each need the table. StartGame runs before bots are added, and the host's seat is made
    // a spectator only when it does not play.
    explicit Parts(const SimOptions& o) : opt(o), luck(o.seed), tauntLuck(o.seed ^ 0x9e3779b97f4a7c15ULL) {
        settings.MaxPlayers = 8;
        settings.WinMode = opt.winMode;
        settings.GameMode = opt.gameMode;
        settings.StartCards = opt.startCards;
        table = std::make_unique<Table>(settings, *this, clock, luck);
        checks = std::make_unique<TableChecks>(*table, *this);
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
        // The Hard seats' clock always reads 0, so no time limit cuts their search short. Their
        // decisions then depend only on the rollout budget and the seed.
        bots->SetHardClock([] { return 0.0; });
        bots->SetHardSeed(opt.seed);

        table->StartGame();
        // Only eight bots put the host's own seat in play; at most seven bot seats are added.
        hostPlays = opt.bots >= 8;
        botSeats = std::min(opt.bots, 7);
        for (int i = 0; i < botSeats; ++i)
            bots->AddBot();
        if (!hostPlays) table->MakeSpectator(0);
    }

    // Who sits where this round: the kinds move on by one bot seat a round.
    void SeatKinds(int64_t round) {
        // Seat 1+i takes the kind configured for seat 1+((i+round) mod botSeats). With three bots
        // in round 1, for example, seat 1 gets the kind of seat 2, seat 2 that of seat 3, and seat
        // 3 that of seat 1. Random seats and all-seeing Hard seats get their own planner; every
        // other seat gets an empty one.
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
        // The host's seat is always counted as Normal.
        kindOf[0] = SeatKind::Normal;
    }

    // Builds the seat's view from the live table and passes the Normal plan to DecideHard along
    // with the real hands. The counter changes the seed on every decision.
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
    // Only seat 0, the host, counts as connected.
    bool GetConnected(int16_t seat) const override { return seat == 0; }

    void SendData(const std::string& text, int16_t seat) override {
        bots->Overhear(text, seat);
        if (opt.checks) checks->Sent(text, seat);
    }

    // Every broadcast is overheard and checked. Only four tags are fully parsed for counting; any
    // other message returns first. Turns are counted per YourTurn, laid cards per GotCard, and
    // rounds per GameOver.
    void SendToEverybody(const std::string& text, int16_t except) override {
        bots->OverhearAll(text, except);
        if (opt.checks) checks->SentToAll(text, except);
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
            break;
        case Tag::GotCard:
            ++laid;
            break;
        case Tag::PlayrWon:
            // Only the round's first announced winner adds to its kind's wins, while every
            // announcement adds to that seat's wins.
            if (IsSeatIndex(n)) {
                ++result.wins[n];
                if (!roundWon) ++result.kindWins[static_cast<std::size_t>(kindOf[n])];
                roundWon = true;
            }
            break;
        case Tag::GameOver:
            ++result.rounds;
            break;
        default:
            break;
        }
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
            if (opt.checks) checks->HostDraws();
            table->DrawFromPile();
            return IsTake(m.index);
        }
        const int64_t before = laid;
        table->PlayCardFromHand(m.position);
        return laid != before;
    }

    // Plans once, then pops and applies moves until the turn counter moves on or the turn is no
    // longer the host's. Each refused move is counted, and the checks run after every step.
    bool PlayHostTurn() {
        const int64_t turn = result.turns;
        hostMind->BotPlay(0, CardColorOf(table->GetGameCard()));
        for (int steps = 0;; ++steps) {
            if (result.turns != turn || !table->RoundInProgress() || table->CurrentSeat() != 0 ||
                !table->MyTurn())
                return true;
            if (steps > kHostStepsPerTurnCap) return false;
            if (!HostAct(hostMind->PopNextMove(table->GetCTT()))) ++result.refused;
            if (opt.checks) checks->Check();
        }
    }

    // Deals only when no round is running, setting each seat's kind first and counting one
    // seat-round per playing seat. When the host is to move, PlayHostTurn plays it. Otherwise the
    // stepped clock jumps to the next timer so the bots can act. A round is stuck when dealing
    // fails, the host cannot play, the turn cap is passed, or no timer is due.
    bool PlayRound() {
        if (!table->RoundInProgress()) {
            SeatKinds(result.rounds);
            roundWon = false;
            if (!table->Deal()) {
                ++result.stuck;
                return false;
            }
            if (opt.checks) checks->Check();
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
            if (opt.checks) checks->Check();
        }
        return true;
    }

    // The settings, clock and luck are declared before table, because the constructor hands them
    // to it.
    SimOptions opt;
    GameSettings settings;
    ManualTimers clock;
    SeededRandom luck;
    SeededRandom tauntLuck;
    std::unique_ptr<Table> table;
    std::unique_ptr<TableChecks> checks;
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

    // Counts GotCard broadcasts; HostAct compares it before and after a play.
    int64_t laid = 0;
    int64_t roundTurns = 0;
};

Simulation::Simulation(const SimOptions& options) : p_(std::make_unique<Parts>(options)) {}
Simulation::~Simulation() = default;

bool Simulation::PlayRound() {
    return p_->PlayRound();
}

// Works on a copy of the result, so calling this repeatedly never adds the inbox's refusals twice.
// The fault counts come from the checks as they stand.
SimResult Simulation::Result() const {
    SimResult r = p_->result;
    r.refused += p_->inbox->Refused();
    const TableFaults& f = p_->checks->Faults();
    r.cardFaults = f.cards;
    r.illegalLays = f.illegal;
    r.idleTurns = f.idleTurns;
    r.tableFaults = f.state;
    r.firstFault = f.first;
    return r;
}

// Stops at the first round that fails. seconds is the process CPU time taken from std::clock, and
// wallSeconds is timed separately on the steady clock.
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
