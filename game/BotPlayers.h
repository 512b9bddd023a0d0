#pragma once

#include "bots/BotLevel.h"
#include "bots/BotMind.h"
#include "bots/HardMind.h"
#include "bots/SeatView.h"
#include "bots/BotTableView.h"
#include "game/BotDriver.h"
#include "game/Random.h"
#include "game/SeatKeeper.h"
#include "game/Table.h"
#include "game/TableLink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zolu {

namespace proto {
struct Message;
}

// Where a bot's moves go: the host's own message handler, fed as if the
// message had come in from the bot's seat. The handler therefore applies its
// usual checks to bots too (except the legality of laid cards).
class HostInbox {
  public:
    virtual ~HostInbox() = default;
    virtual void ProcessServerData(int16_t Index, const std::string& ComType,
                                   const std::string& TheCommand) = 0;
};

// Applies what a seat sends straight to the table, the way the host handler
// does after its checks: admission by "[USERNAME]", laid cards, draws and
// ends of turn. Serves wherever the full handler is not wanted (the
// simulator, tests). Other messages are ignored.
class DirectHostInbox final : public HostInbox {
  public:
    explicit DirectHostInbox(Table& table) : table_(table) {}
    void ProcessServerData(int16_t Index, const std::string& ComType, const std::string& TheCommand) override;

    // Moves the table turned down (wrong seat or turn, a slot without that card...).
    int Refused() const { return refused_; }
    // The name a newcomer gets: admissible characters only, then "[1]", "[2]"...
    // until no seat holds it.
    static std::string MakeUniqueName(const Table& table, std::string_view wanted);

  private:
    void Admit(int16_t seat, std::string_view wanted);

    Table& table_;
    int refused_ = 0;
};

// The bot mind's window on the table: a bot's hand is its seat's hand.
class TableBotView final : public BotTableView {
  public:
    explicit TableBotView(const Table& table) : table_(table) {}
    CardIndex GetRemoteCard(int16_t seat, int16_t position) const override {
        return table_.HandOf(seat).At(position);
    }
    CardIndex GetGameCard() const override { return table_.GetGameCard(); }
    int16_t GetCardMode() const override { return table_.GetCardMode() ? -1 : 0; }
    int16_t GetCTT() const override { return table_.GetCTT(); }

  private:
    const Table& table_;
};

inline constexpr std::array<std::string_view, 8> kWinningTaunts = {
    "You suck!",           "You're really bad at this game",
    "Haha! What a loser!", "I think Solitaire is your game!",
    "Piece a cake!",       "And I thought I'm bad at this game...",
    "I win - you LOSE!",   "oh, come on! just quit!",
};
inline constexpr std::array<std::string_view, 8> kLosingTaunts = {
    "crap",
    "%!@#$",
    "I let you win",
    "Lucky round!",
    "Cheater!!!",
    "OK, OK! It's time to play seriously!",
    "I'm just warming up!",
    ":(",
};

// The host's bots: seats them, plans each bot's turn when the table hands it
// the turn, and replays the plan one entry per BotTimer tick through the
// host's inbox. Attaches itself to the table (bot driver and BotTimer) for its
// lifetime; it must be destroyed before the table.
class BotPlayers final : public BotDriver {
  public:
    BotPlayers(Table& table, TableLink& link, HostInbox& inbox, RandomSource& random);
    ~BotPlayers() override;
    BotPlayers(const BotPlayers&) = delete;
    BotPlayers& operator=(const BotPlayers&) = delete;

    // Plugs in another handler (the real host handler once it exists).
    void SetInbox(HostInbox& inbox) { inbox_ = &inbox; }
    // The owner of the seats' lifecycle: a bot's seat is taken from and given
    // back to it. Unset: the bots change the table alone (the simulator).
    void SetSeatKeeper(SeatKeeper* keeper) { keeper_ = keeper; }

    // AddBotCMD: seats a bot in the lowest free seat 1..7 while the table is
    // below MaxPlayers, admitted like a client by its seat's bot name, with
    // the "Click" sound; a connection still joining in that seat is ended
    // first. A published game is updated either way. Returns the seat, or -1
    // when none was free.
    int16_t AddBot();
    // Kicks a bot; false when the seat holds none.
    bool RemoveBot(int16_t seat);

    // BotDriver
    void BotPlay(int16_t seat, std::string_view pileColor) override;
    void WinningTaunt(int16_t seat) override;
    void LosingTaunt() override;
    void ForgetPlan() override;

    // The level each bot added from now on plays at ("Bot Level").
    void SetLevel(BotLevel level) { level_ = level; }
    BotLevel Level() const { return level_; }
    BotLevel LevelOf(int16_t seat) const;
    // Changes the level of a bot already seated (the simulator's rotation).
    void SetSeatLevel(int16_t seat, BotLevel level);
    // A seat whose plans come from elsewhere (the simulator's random
    // player); an empty function gives the seat back to its level.
    using SeatPlanner = std::function<BotPlan(const BotSituation&)>;
    void SetSeatPlanner(int16_t seat, SeatPlanner planner);

    // Hard decisions: how much each may spend, the clock it is timed by, and
    // whether it runs here and now (simulations and tests, where the timer is
    // stepped by hand) or on a worker thread whose plan the first BotTimer
    // tick picks up; one not ready by then leaves the Normal plan in place.
    void SetHardBudget(const search::HardBudget& budget) { hardBudget_ = budget; }
    void SetHardClock(search::MsClock clock) { hardClock_ = std::move(clock); }
    void SetHardInline(bool inlineSearch) { hardInline_ = inlineSearch; }
    void SetHardSeed(uint64_t seed) { hardSeed_ = seed; }
    // A Hard decision is still on the worker thread.
    bool HardPending() const;
    // The last Hard decision's account (for logs and benchmarks).
    const search::HardOutcome& LastHard() const { return lastHard_; }

    // Every message the host sends, as it passes: to `seat` alone, or to
    // every seat but `except`. What reaches a Hard bot's seat is all it ever
    // learns of the others.
    void Overhear(const std::string& text, int16_t seat);
    void OverhearAll(const std::string& text, int16_t except);

    bool HasPlan() const { return planSeat_ >= 0; }
    int16_t PlanSeat() const { return planSeat_; }
    std::span<const BotMove> Plan() const { return mind_.Plan(); }
    BotMind& Mind() { return mind_; }

    // One BotTimer tick: the next plan entry.
    void Tick();

  private:
    void Say(int16_t seat, std::string_view text);
    void Send(int16_t seat, const std::string& message);
    BotSituation OwnSituation(int16_t seat) const;
    void Heard(int16_t seat, const proto::Message& m);
    void StartHard(int16_t seat);
    void CollectHard();
    search::GameShape Shape() const;

    // A Hard decision on its way from the worker.
    struct HardWork;

    Table& table_;
    TableLink& link_;
    HostInbox* inbox_;
    RandomSource& random_;
    TableBotView view_;
    BotMind mind_;
    int16_t planSeat_ = -1;
    SeatKeeper* keeper_ = nullptr;

    BotLevel level_ = BotLevel::Normal;
    std::array<BotLevel, kSeats> levels_{BotLevel::Normal, BotLevel::Normal, BotLevel::Normal, BotLevel::Normal,
                                         BotLevel::Normal, BotLevel::Normal, BotLevel::Normal, BotLevel::Normal};
    std::array<SeatPlanner, kSeats> planners_;
    std::array<search::SeatMemory, kSeats> memories_;
    search::FastRandom easyLuck_{0x5eed};
    search::HardBudget hardBudget_;
    search::MsClock hardClock_ = search::SteadyMsClock();
    bool hardInline_ = false;
    uint64_t hardSeed_ = 0x4a7d;
    uint64_t hardDecisions_ = 0;
    std::shared_ptr<HardWork> hardWork_;
    search::HardOutcome lastHard_;
};

} // namespace zolu
