/*
 * Builds whole-turn plans for a seat on the compact game. TurnOnly makes a one-turn game that
 * holds only the seat's hand; EasyPlan and RandomPlan step through it, one by policy and one at
 * random; PlanOf replays the chosen steps and maps each laid kind back to a hand slot, which gives
 * the BotPlan the table expects. TurnCandidates walks every distinct full turn depth-first on
 * copies of the game. It merges lay orders that reach the same state by hashing that state, and it
 * keeps those that lay the most cards.
 */
#include "bots/LevelPlans.h"

#include "bots/BotLevel.h"
#include "bots/Policies.h"
#include "rules/Rules.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace zolu {

// The word is compared without regard to case, so "HARD" and "Hard" both give BotLevel::Hard; any
// other word gives no level.
std::optional<BotLevel> ReadBotLevel(std::string_view word) {
    std::string lower;
    for (char c : word)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "easy") return BotLevel::Easy;
    if (lower == "normal") return BotLevel::Normal;
    if (lower == "hard") return BotLevel::Hard;
    return std::nullopt;
}

} // namespace zolu

namespace zolu::search {
namespace {

// What the turn draws never matters to the plan: a draw ends it.
CardIndex NoMatter() {
    // Passed to Apply as the draw source, so every draw in these one-turn games yields kind 1.
    return 1;
}

// Nothing is laid at the very start of a turn, so this already holds there; the callers add
// steps.empty() or plan.empty() so that at least one step is taken.
bool TurnEnded(const CompactGame& g, int seat) {
    return g.Over() || !g.LaidAny() || g.Current() != seat;
}

// Folds v into the running hash h, so the same values in a different order give a different key.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// Hashes what decides the rest of the turn: the current seat's kinds and counts, the pile, and the
// turn flags with the run colour placed above them. Two lay orders that leave the same hand, pile
// and flags get one key, and that is how TurnCandidates counts them once.
uint64_t StateKey(const CompactGame& g) {
    const int s = g.Current();
    uint64_t h = g.Kinds(s);
    // Each pass of m &= m - 1 clears the lowest set bit, so every held kind is visited once in
    // rising order; for example, kinds 0b1010 visit kind 1 and then kind 3.
    for (KindMask m = g.Kinds(s); m; m &= m - 1)
        h = Mix(h, static_cast<uint64_t>(g.Count(s, static_cast<CardIndex>(std::countr_zero(m)))));
    h = Mix(h, static_cast<uint64_t>(g.Pile()));
    const uint64_t flags = (g.LaidAny() ? 1u : 0u) | (g.OwesCard() ? 2u : 0u) | (g.OwesColor() ? 4u : 0u) |
                           (g.MayEnd() ? 8u : 0u) | (g.RunOpen() ? 16u : 0u) | (g.SuperRun() ? 32u : 0u) |
                           (static_cast<uint64_t>(g.RunColor()) << 8);
    return Mix(h, flags);
}

// Depth-first walk of one seat's turn. nodesLeft caps the actions applied across the whole walk,
// found collects every path that ends the turn, seen holds the keys of states already expanded,
// and path is the step stack of the current branch.
struct Search {
    int seat;
    int nodesLeft;
    std::vector<Steps> found;
    std::unordered_set<uint64_t> seen;
    Steps path;

    void From(const CompactGame& g) {
        Action acts[64];
        const int n = g.Actions(acts);
        for (int i = 0; i < n && nodesLeft > 0; ++i) {
            const Action a = acts[i];
            // A draw after laying only where a card is owed; elsewhere it
            // just throws the laid cards' effect away.
            if (a.act == Act::Draw && g.LaidAny() && !g.OwesCard()) continue;
            // Each applied action costs one node, so the walk stops mid-branch once the budget set
            // by TurnCandidates is spent.
            --nodesLeft;
            // Each sibling action starts from the same parent state, so the step is applied to a
            // copy.
            CompactGame next = g;
            next.Apply(a, NoMatter);
            path.push_back(a);
            // A path that ends the turn is recorded and its state is not added to seen, so
            // distinct endings are all kept; an unfinished state already in seen is not expanded
            // again.
            if (TurnEnded(next, seat))
                found.push_back(path);
            else if (seen.insert(StateKey(next)).second)
                From(next);
            // Removing the step restores the path for the next sibling.
            path.pop_back();
        }
    }
};

int CardsLaid(const Steps& steps) {
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const Action& a) { return a.act == Act::Lay; }));
}

} // namespace

CompactGame TurnOnly(const BotSituation& s, int seat) {
    CompactGame g;
    // The hand is read slot by slot and stops at the first slot without a hand card, after 99
    // slots at most.
    for (int i = 0; i < 99 && rules::IsHandCard(s.hand[static_cast<std::size_t>(i)]); ++i)
        g.AddCard(seat, s.hand[static_cast<std::size_t>(i)]);
    // Only the seat and one other seat are set as playing: seat 1 when the seat is 0, otherwise
    // seat 0.
    const int other = seat == 0 ? 1 : 0;
    g.SetTable(static_cast<uint8_t>((1u << seat) | (1u << other)), seat, 1, s.gameCard, s.cardsToTake,
               s.chainPending);
    // Someone else must hold a card, or the round could look over already.
    g.AddCard(other, 1);
    return g;
}

BotPlan PlanOf(const BotSituation& s, std::span<const Action> steps) {
    constexpr int seat = 1;
    // Seat 1 matches the default seat of TurnOnly, which the table's situation uses.
    CompactGame g = TurnOnly(s, seat);
    // used marks hand slots 1..99 already laid, so two cards of one kind come from two different
    // slots.
    std::array<bool, 100> used{};
    BotPlan plan;
    for (const Action& a : steps) {
        // Steps after the turn has ended are dropped, but the first step is always taken because
        // TurnEnded holds at the start of the turn.
        if (TurnEnded(g, seat) && !plan.empty()) break;
        switch (a.act) {
        case Act::Lay: {
            int slot = 0;
            // Takes the first unused slot whose card equals the laid kind; for example, with hand
            // {5, 9, 5}, laying 5 twice gives slot 1 and then slot 3.
            for (int i = 1; i <= 99 && slot == 0; ++i)
                if (!used[static_cast<std::size_t>(i)] && s.hand[static_cast<std::size_t>(i - 1)] == a.card) slot = i;
            if (slot == 0) return plan; // not in hand: the table ends the turn with a draw
            used[static_cast<std::size_t>(slot)] = true;
            // Laid is given the pile from before this card is applied, so the entry records the
            // card as it lands on that pile.
            plan.push_back({static_cast<int16_t>(slot), Laid(a.card, g.Pile())});
            break;
        }
        case Act::Color:
            // A colour entry has its position equal to its index, which is how the plan checks
            // recognise a colour choice.
            plan.push_back({a.card, a.card});
            break;
        case Act::Draw:
            plan.push_back(TakeMove(g.CardsToTake()));
            return plan;
        case Act::End:
            break;
        }
        // A step the game refuses stays in the plan, and the plan stops there.
        if (!g.Allows(a)) return plan;
        g.Apply(a, NoMatter);
        if (TurnEnded(g, seat)) {
            // An entry for whatever ended the turn with a card is appended, so the table ends the
            // turn there.
            plan.push_back({bot_code::EndTurn, bot_code::EndTurn});
            return plan;
        }
    }
    return plan;
}

BotPlan EasyPlan(const BotSituation& s, FastRandom& r) {
    constexpr int seat = 1;
    CompactGame g = TurnOnly(s, seat);
    Steps steps;
    // The loop runs until the turn ends, always taking at least one step, and a draw stops it at
    // once.
    while (!TurnEnded(g, seat) || steps.empty()) {
        const Action a = EasyStep(g, r);
        steps.push_back(a);
        g.Apply(a, NoMatter);
        if (a.act == Act::Draw) break;
    }
    return PlanOf(s, steps);
}

BotPlan RandomPlan(const BotSituation& s, FastRandom& r) {
    constexpr int seat = 1;
    CompactGame g = TurnOnly(s, seat);
    Steps steps;
    while (!TurnEnded(g, seat) || steps.empty()) {
        Action all[64];
        const int n = g.Actions(all);
        // Below(n) picks each of the n allowed actions with equal odds, draws and ends included.
        const Action a = all[r.Below(static_cast<uint32_t>(n))];
        steps.push_back(a);
        g.Apply(a, NoMatter);
        if (a.act == Act::Draw) break;
    }
    return PlanOf(s, steps);
}

std::vector<Steps> TurnCandidates(const CompactGame& g, int cap) {
    Search search{g.Current(), 4000, {}, {}, {}};
    // The starting state goes into seen first, so a path that returns to it is not expanded again.
    search.seen.insert(StateKey(g));
    search.From(g);
    std::vector<Steps> all = std::move(search.found);
    if (static_cast<int>(all.size()) > cap) {
        // Too many to weigh: keep those that shed the most.
        std::stable_sort(all.begin(), all.end(),
                         [](const Steps& a, const Steps& b) { return CardsLaid(a) > CardsLaid(b); });
        all.resize(static_cast<std::size_t>(cap));
    }
    return all;
}

} // namespace zolu::search
