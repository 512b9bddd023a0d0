// The table's side of bots: seating them, replaying their plans at the pace of
// BotTimer, their taunts and their removal.
#include "game/BotPlayers.h"

#include "bots/BotPlan.h"
#include "bots/LevelPlans.h"
#include "game/Seat.h"
#include "game/protocol/Messages.h"
#include "game/protocol/Names.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace zolu {

using proto::Tag;

// ---- the stand-in inbox -------------------------------------------------------------

std::string DirectHostInbox::MakeUniqueName(const Table& table, std::string_view wanted) {
    // The wanted name is cleaned before any clash is checked. Every seat is checked, seat 0
    // included, so "Bob" already held by some seat becomes "Bob[1]".
    std::string name = proto::CleanName(wanted);
    const auto taken = [&](const std::string& n) {
        for (int s = 0; s < kSeats; ++s)
            if (table.GetConName(s) == n) return true;
        return false;
    };
    for (int j = 1; taken(name); ++j) {
        name += '[';
        name += std::to_string(j);
        name += ']';
    }
    return name;
}

void DirectHostInbox::Admit(int16_t seat, std::string_view wanted) {
    // A seat that already has a name has joined; a second name is not taken.
    if (!IsRemoteSeat(seat) || !table_.GetConName(seat).empty()) {
        ++refused_;
        return;
    }
    // Both flags are cleared before the name is set, so nothing is left over from the seat's last
    // occupant. Between rounds the seat then plays at once.
    table_.SetPlaying(seat, false);
    table_.SetWaitingToPlay(seat, false);
    table_.SetConName(MakeUniqueName(table_, wanted), seat);
    if (table_.RoundInProgress()) {
        // Waits, shown yellow, until the next deal.
        table_.MakeSpectator(seat);
        table_.MakeWaiting(seat);
    } else {
        table_.SetPlaying(seat, true);
    }
    table_.WriteTheChart();
}

void DirectHostInbox::ProcessServerData(int16_t Index, const std::string& ComType,
                                        const std::string& TheCommand) {
    // Text that does not parse as a message to the host is counted as refused and does nothing.
    const proto::Parsed p = proto::Parse(proto::Direction::ToHost, ComType, TheCommand);
    if (p.status != proto::ParseStatus::Ok) {
        ++refused_;
        return;
    }
    const proto::Message& m = p.message;
    bool done = true;
    switch (m.tag) {
    // Returns straight away because Admit counts its own refusals.
    case Tag::UserName:
        Admit(Index, m.text);
        return;
    case Tag::GotCard:
        if (m.number == 0) return; // the handler ignores card 0 too
        done = table_.PlaySeatCard(Index, m.number, m.slot);
        break;
    case Tag::GiveCard:
    // Both draw requests go to DrawForSeat alike.
    case Tag::CardsReq:
        done = table_.DrawForSeat(Index);
        break;
    case Tag::EndTurn:
        done = table_.EndSeatTurn(Index, m.number);
        break;
    // Any other tag is dropped without being counted as refused.
    default:
        return;
    }
    if (!done) ++refused_;
}

// ---- bots ------------------------------------------------------------------------------

BotPlayers::BotPlayers(Table& table, TableLink& link, HostInbox& inbox, RandomSource& random)
    : table_(table), link_(link), inbox_(&inbox), random_(random), view_(table), mind_(view_) {
    // Both hooks point at this object, which is why the destructor undoes them and why the table
    // must outlive it.
    table_.SetBotDriver(this);
    table_.BotTimer().SetHandler([this] { Tick(); });
}

BotPlayers::~BotPlayers() {
    // The timer is stopped and its handler cleared before the driver is unset, so no tick can
    // reach this object once it is gone.
    table_.BotTimer().Stop();
    table_.BotTimer().SetHandler({});
    table_.SetBotDriver(nullptr);
}

void BotPlayers::Send(int16_t seat, const std::string& message) {
    // Splits the message into the two strings ProcessServerData takes, with the bot's seat as the
    // sender.
    const proto::SplitText split = proto::SplitMessage(message);
    inbox_->ProcessServerData(seat, std::string(split.comType), std::string(split.theCommand));
}

int16_t BotPlayers::AddBot() {
    int16_t seat = -1;
    // A MaxPlayers of 0 or 1 becomes 2, and any value above kSeats becomes kSeats.
    const int limit = std::clamp<int>(table_.Settings().MaxPlayers, 2, kSeats);
    // Seat 0 is never picked. The loop stops at the first seat with no bot, no connection and no
    // Away holder, or as soon as the table reaches the limit, in which case seat stays -1.
    for (int16_t s = 1; s < kSeats && seat < 0 && table_.NumberOfPlayers() < limit; ++s)
        if (!table_.GetBot(s) && !link_.GetConnected(s) &&
            !(keeper_ && keeper_->Holder(s) == SeatHolder::Away))
            seat = s;
    TableObserver* observer = table_.Observer();
    if (seat >= 0) {
        // A half-open connection must neither keep the seat nor speak for the bot.
        if (keeper_) keeper_->FreeSeat(seat);
        if (observer) observer->PlaySound("Click");
        table_.SetBot(seat, true);
        // A bot keeps the level it was seated with, so a later SetLevel changes only bots added
        // after it.
        levels_[seat] = level_;
        memories_[seat] = search::SeatMemory(seat);
        table_.SetBotLevelName(seat, BotLevelName(level_));
        // The bot is admitted through the inbox with its seat's name, so the handler's naming
        // rules apply to it.
        Send(seat, proto::WithText(Tag::UserName, BotNames[seat]));
    }
    // Runs even when no seat was found.
    if (table_.Options().PublishOnline && observer) observer->UpdateOnlineGame();
    return seat;
}

bool BotPlayers::RemoveBot(int16_t seat) {
    if (!table_.GetBot(seat)) return false;
    // With a keeper, the keeper takes the seat back; without one, the table removes the player
    // itself.
    if (keeper_)
        keeper_->FreeSeat(seat);
    else
        table_.RemovePlayer(seat);
    return true;
}

// Shared by the host thread and the detached worker through a shared_ptr, so it lives as long as
// either side holds it. The lock guards done and outcome, and seat lets a result for another seat
// be dropped.
struct BotPlayers::HardWork {
    int16_t seat = -1;
    std::mutex lock;
    bool done = false;
    search::HardOutcome outcome;
};

BotLevel BotPlayers::LevelOf(int16_t seat) const {
    // Seats out of range read as Normal.
    return IsSeatIndex(seat) ? levels_[seat] : BotLevel::Normal;
}

search::GameShape BotPlayers::Shape() const {
    search::GameShape shape;
    shape.startCards = table_.Settings().StartCards;
    shape.winMode = table_.Settings().WinMode;
    shape.gameMode = table_.Settings().GameMode;
    shape.disablePlusThree = table_.Options().DisablePlusThree;
    shape.disableCardsChanger = table_.Options().DisableCardsChanger;
    return shape;
}

// The bot's own hand, the pile and the chain: what its seat was dealt and
// shown, read through the same view the Normal mind reads.
BotSituation BotPlayers::OwnSituation(int16_t seat) const {
    BotSituation s;
    // Reads positions from 1 upward until the first card 0. A hand of 3 cards reads positions 1 to
    // 3, stops at 4, and fills hand[0..2].
    for (int16_t p = 1; p <= 99; ++p) {
        const CardIndex c = view_.GetRemoteCard(seat, p);
        if (c == 0) break;
        s.hand[static_cast<std::size_t>(p - 1)] = c;
    }
    s.gameCard = view_.GetGameCard();
    // The view reports a pending chain as card mode -1.
    s.chainPending = view_.GetCardMode() == -1;
    s.cardsToTake = view_.GetCTT();
    return s;
}

void BotPlayers::SetSeatLevel(int16_t seat, BotLevel level) {
    if (!IsRemoteSeat(seat)) return;
    // Memory is cleared only when the level really changes; setting the same level keeps what the
    // bot has heard.
    if (levels_[seat] != level) memories_[seat] = search::SeatMemory(seat);
    levels_[seat] = level;
    if (table_.GetBot(seat)) table_.SetBotLevelName(seat, BotLevelName(level));
}

void BotPlayers::SetSeatPlanner(int16_t seat, SeatPlanner planner) {
    if (IsRemoteSeat(seat)) planners_[seat] = std::move(planner);
}

void BotPlayers::BotPlay(int16_t seat, std::string_view pileColor) {
    // Any earlier worker result is let go. That worker still finishes, but nothing collects what
    // it writes.
    hardWork_.reset();
    // The Normal plan is made for every level: Hard falls back on it.
    mind_.BotPlay(seat, pileColor);
    planSeat_ = seat;
    // A planner set for the seat takes precedence over the seat's level.
    if (IsRemoteSeat(seat) && planners_[seat]) {
        mind_.TakePlan(planners_[seat](OwnSituation(seat)));
        return;
    }
    switch (LevelOf(seat)) {
    case BotLevel::Easy:
        mind_.TakePlan(search::EasyPlan(OwnSituation(seat), easyLuck_));
        break;
    case BotLevel::Hard:
        StartHard(seat);
        break;
    case BotLevel::Normal:
        break;
    }
}

void BotPlayers::StartHard(int16_t seat) {
    const search::SeatView view = memories_[seat].View(OwnSituation(seat));
    // The Normal plan is copied so that the worker holds its own version, apart from the mind's
    // plan.
    const BotPlan normal(mind_.Plan().begin(), mind_.Plan().end());
    // The counter is bumped before use, so each decision gets a different seed even with the same
    // hardSeed_. The first decision uses the constant times 1.
    const uint64_t seed = hardSeed_ ^ (++hardDecisions_ * 0x9e3779b97f4a7c15ULL);
    if (hardInline_) {
        lastHard_ = search::DecideHard(view, normal, seed, hardBudget_, hardClock_);
        mind_.TakePlan(lastHard_.plan);
        return;
    }
    // The search must never hold up the thread that serves the sockets: it
    // runs beside it on copies, and its plan is picked up at the first tick.
    auto work = std::make_shared<HardWork>();
    work->seat = seat;
    hardWork_ = work;
    // Everything is captured by value, so later SetHardBudget or SetHardClock calls do not touch a
    // search already running.
    std::thread([work, view, normal, seed, budget = hardBudget_, clock = hardClock_] {
        search::HardOutcome outcome = search::DecideHard(view, normal, seed, budget, clock);
        const std::lock_guard<std::mutex> hold(work->lock);
        work->outcome = std::move(outcome);
        work->done = true;
    }).detach();
}

bool BotPlayers::HardPending() const {
    // Without work in hand, nothing counts as pending.
    if (!hardWork_) return false;
    const std::lock_guard<std::mutex> hold(hardWork_->lock);
    return !hardWork_->done;
}

void BotPlayers::CollectHard() {
    if (!hardWork_) return;
    // Moving the pointer out means a result is looked at only once, on the first tick. Later ticks
    // find no work, even if the worker has finished by then.
    const std::shared_ptr<HardWork> work = std::move(hardWork_);
    const std::lock_guard<std::mutex> hold(work->lock);
    // Not ready by the first tick: past the cap, so the Normal plan stays.
    if (!work->done || work->seat != planSeat_) return;
    lastHard_ = work->outcome;
    // An outcome marked fellBack leaves the Normal plan in place, though it is still kept as the
    // last Hard account.
    if (!lastHard_.fellBack) mind_.TakePlan(lastHard_.plan);
}

void BotPlayers::ForgetPlan() {
    planSeat_ = -1;
    // Dropping the work makes any late worker result unreachable.
    hardWork_.reset();
    mind_.ResetBot();
}

void BotPlayers::Overhear(const std::string& text, int16_t seat) {
    // Only Hard bots keep a memory, so messages for any other seat are not even parsed.
    if (!IsRemoteSeat(seat) || !table_.GetBot(seat) || levels_[seat] != BotLevel::Hard) return;
    // These are the host's messages to clients, so they are parsed in that direction.
    const proto::Parsed p = proto::Parse(proto::Direction::ToClient, text);
    if (p.status == proto::ParseStatus::Ok) Heard(seat, p.message);
}

void BotPlayers::OverhearAll(const std::string& text, int16_t except) {
    // Checks first whether any Hard bot would hear, so the text is parsed at most once and only
    // when needed. Seat 0 is never a listener.
    bool anyHard = false;
    for (int s = 1; s < kSeats; ++s)
        anyHard = anyHard || (s != except && table_.GetBot(s) && levels_[s] == BotLevel::Hard);
    if (!anyHard) return;
    const proto::Parsed p = proto::Parse(proto::Direction::ToClient, text);
    if (p.status != proto::ParseStatus::Ok) return;
    for (int16_t s = 1; s < kSeats; ++s)
        if (s != except && table_.GetBot(s) && levels_[s] == BotLevel::Hard) Heard(s, p.message);
}

void BotPlayers::Heard(int16_t seat, const proto::Message& m) {
    search::SeatMemory& memory = memories_[seat];
    switch (m.tag) {
    case Tag::CardDeal:
        // A deal starts a fresh memory for the round, with the table's current settings and the
        // dealt number.
        memory.NewRound(Shape(), m.number);
        break;
    case Tag::CardLeft: {
        std::array<int16_t, kSeats> counts{};
        for (int s = 0; s < kSeats; ++s)
            counts[s] = m.numbers[s].value_or(-3);
        memory.Counts(counts);
        break;
    }
    case Tag::YourTurn:
        memory.TurnOf(m.number);
        break;
    case Tag::GotCard:
        memory.Laid(m.number);
        break;
    case Tag::PlusTwo:
        memory.Chain(m.number);
        break;
    case Tag::NorMode:
        memory.ChainTaken();
        break;
    default:
        break;
    }
}

void BotPlayers::Tick() {
    Timer& timer = table_.BotTimer();
    const int16_t s = table_.CurrentSeat();
    // Only the bot the plan was made for, still seated and in a running round.
    if (planSeat_ < 0 || s != planSeat_ || !table_.RoundInProgress() || !table_.GetBot(s) ||
        !table_.Seat(s).Playing) {
        // A stale plan is dropped and the timer stopped before anything is sent.
        timer.Stop();
        ForgetPlan();
        return;
    }
    // Collected before the next entry is popped, so a Hard plan that is ready replaces the Normal
    // one from its very first move.
    CollectHard();
    // A plan used up without its end hands out the draw that ends the turn.
    const BotMove move = mind_.PopNextMove(table_.GetCTT());
    // The pile is read before this tick's message is sent; an end of turn carries it.
    const CardIndex pile = table_.GetGameCard();
    if (EndsTurn(move.index)) {
        // The turn passes with this entry; the next bot may plan and restart
        // the timer from inside the handler.
        timer.Stop();
        ForgetPlan();
    }
    // A seat is not sent its own cards; a Hard bot remembers what it laid.
    if (levels_[s] == BotLevel::Hard && !IsTake(move.index) && move.index != bot_code::EndTurn)
        memories_[s].Laid(move.index);
    // A colour choice is sent as a laid card in slot 0. The inbox ignores only card 0, so the
    // choice goes through.
    if (IsColorChoice(move.index))
        Send(s, proto::GotCardToHost(move.index, 0));
    else if (move.index == bot_code::TakeOne)
        Send(s, proto::Bare(Tag::GiveCard));
    else if (move.index == bot_code::TakeMany)
        Send(s, proto::Bare(Tag::CardsReq));
    else if (move.index == bot_code::EndTurn)
        Send(s, proto::EndTurn(pile));
    else
        Send(s, proto::GotCardToHost(move.index, move.position));
}

// ---- taunts ----------------------------------------------------------------------------

void BotPlayers::Say(int16_t seat, std::string_view text) {
    // The line carries the bot's seat name and is said as that seat.
    table_.SayAtTable(proto::ChatLine(table_.GetConName(seat), text), seat);
}

void BotPlayers::WinningTaunt(int16_t seat) {
    if (!table_.Options().EnableTaunts || !table_.GetBot(seat)) return;
    // Uniform(1, 8) - 1 indexes one of the eight taunts, from 0 to 7.
    Say(seat, kWinningTaunts[random_.Uniform(1, 8) - 1]);
}

void BotPlayers::LosingTaunt() {
    if (!table_.Options().EnableTaunts) return;
    int count = 0;
    // Counts the bots in seats 1 and up. With none, no taunt is said and nothing is drawn from the
    // random source.
    for (int s = 1; s < kSeats; ++s)
        count += table_.GetBot(s);
    if (count == 0) return;
    // Picks the pick-th bot in seat order. With bots in seats 2, 4 and 6 and a pick of 2, seat 4
    // speaks.
    int pick = random_.Uniform(1, count);
    for (int16_t s = 1; s < kSeats; ++s)
        if (table_.GetBot(s) && --pick == 0) {
            Say(s, kLosingTaunts[random_.Uniform(1, 8) - 1]);
            return;
        }
}

} // namespace zolu
