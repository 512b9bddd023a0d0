// Whole rounds on a host-local table: the host plays its own seat through the
// local operations, every other seat is a client whose moves arrive through the
// host's operations for remote seats. After every single move the test checks,
// from its own bookkeeping, that no card appeared or vanished except by a draw,
// that each client's view of its hand and of the pile (built only from the
// messages it was sent) matches the host, that the shown counts are true, and
// at every end of a turn that the next seat, the direction and the plus-two
// count are right. At the end of each round it checks the scores.

#include "Harness.h"

#include "cards/CardCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Tag;
namespace ct = card_text;

namespace {

using Multiset = std::map<CardIndex, int>;

// Adds `sign` copies of each card to the counts; with -1 it takes them away. A count can drop
// below zero, and Act uses that to catch a card laid that no hand held.
void Add(Multiset& m, const std::vector<CardIndex>& cards, int sign = 1) {
    for (auto c : cards)
        m[c] += sign;
}

// Steps from `from` in direction d (+1 or -1) to the first seat that plays, wrapping over the
// eight seats. The double modulo keeps negative steps in 0..7: from 0 with d = -1 gives
// ((-1)%8+8)%8 = 7. With i running to 8, `from` itself is reached last, so it is returned when it
// is the only playing seat.
int NextPlaying(int from, int d, const std::array<bool, 8>& playing) {
    for (int i = 1; i <= 8; ++i) {
        const int c = ((from + d * i) % 8 + 8) % 8;
        if (playing[c]) return c;
    }
    // Reached only when no seat plays.
    return 0;
}

// One parameter set: the number of seats, the win mode and game mode written into the settings,
// and the seed shared by the harness and the move choice.
struct Setup {
    int players, winMode, gameMode;
    uint64_t seed;
};
// gtest uses this to print a failing parameter in readable form.
void PrintTo(const Setup& s, std::ostream* os) {
    *os << s.players << " seats, win mode " << s.winMode << ", game mode " << s.gameMode << ", seed "
        << s.seed;
}

// The name has to be unique per parameter set; for example {8, 1, 0, 2} gives
// "8seats_OneLoser_Normal_seed2".
std::string Name(const testing::TestParamInfo<Setup>& i) {
    const auto& s = i.param;
    return std::to_string(s.players) + "seats_" + (s.winMode ? "OneLoser_" : "OneWinner_") +
           (s.gameMode ? "Special_" : "Normal_") + "seed" + std::to_string(s.seed);
}

// Plays rounds with random legal moves while keeping its own bookkeeping. It holds each client's
// hand and pile as rebuilt only from its messages, the counts last shown to it, and the direction
// and plus-two count the rules should produce.
class Round {
  public:
    // The move generator gets its own seed taken from the setup seed, so every parameter set
    // replays the same moves.
    explicit Round(const Setup& s) : setup_(s), h_(s.seed), rng_(static_cast<uint32_t>(s.seed * 7919)) {}

    void Play(int rounds) {
        // The settings have to be in place before OpenWith seats the players.
        h_.settings.WinMode = static_cast<int16_t>(setup_.winMode);
        h_.settings.GameMode = static_cast<int16_t>(setup_.gameMode);
        h_.settings.StartCards = setup_.gameMode ? 6 : 8;
        h_.OpenWith(setup_.players);
        // After a fatal failure no more rounds are played, because they would build on a broken
        // table.
        for (int r = 0; r < rounds && !::testing::Test::HasFatalFailure(); ++r)
            PlayOneRound(r);
    }

    // Counts the moves made through Act over all rounds.
    long moves = 0;

  private:
    Table& T() { return h_.table; }

    std::array<bool, 8> Playing() {
        std::array<bool, 8> p{};
        for (int s = 0; s < 8; ++s)
            p[s] = T().Seat(s).Playing;
        return p;
    }

    void PlayOneRound(int round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Scores and seats dealt in are taken before the deal, so the score changes and the check
        // of who may score belong to this round.
        std::array<int16_t, 8> scoresBefore{};
        for (int s = 0; s < 8; ++s)
            scoresBefore[s] = T().Seat(s).Score;
        const auto dealtIn = Playing();

        // Cleared so that Deliver applies only the deal's messages.
        h_.link.sent.clear();
        ASSERT_TRUE(T().Deal());
        // The expected direction and plus-two count start again at 1 every round, and
        // CheckTurnPassed moves them on from there.
        direction_ = 1;
        ctt_ = 1;
        // Client pictures are emptied here, and the CardDeal each client gets fills them again in
        // Deliver.
        for (int s = 1; s < setup_.players; ++s) {
            mirror_[s].clear();
            pile_[s] = 0;
        }
        Deliver();
        CheckTable();
        if (::testing::Test::HasFatalFailure()) return;

        int lastActor = -1;
        while (T().RoundInProgress()) {
            // moves adds up over all rounds, so this bound covers every round played so far.
            ASSERT_LT(moves, 60000) << "a round that never ends";
            lastActor = T().CurrentSeat();
            PlayTurn(lastActor);
            if (::testing::Test::HasFatalFailure()) return;
        }

        // Scores: one point per finisher; the round's last finisher starts the next.
        int gained = 0, kept = -1;
        // Each seat gains 0 or 1, and only a seat dealt in may gain. kept ends as the highest
        // dealt-in seat that did not score.
        for (int s = 0; s < 8; ++s) {
            const int delta = T().Seat(s).Score - scoresBefore[s];
            ASSERT_TRUE(delta == 0 || delta == 1) << "seat " << s;
            ASSERT_TRUE(dealtIn[s] || delta == 0) << "seat " << s;
            gained += delta;
            if (dealtIn[s] && delta == 0) kept = s;
        }
        const int inRound = static_cast<int>(std::count(dealtIn.begin(), dealtIn.end(), true));
        // With win mode 0, exactly one point goes to the seat whose turn ended the round.
        // Otherwise every dealt-in seat but one scores, and that one still holds cards: with 8
        // seats, 7 points.
        if (setup_.winMode == 0) {
            EXPECT_EQ(gained, 1);
            EXPECT_EQ(T().Seat(lastActor).Score - scoresBefore[lastActor], 1)
                << "the winner laid the last card";
        } else {
            EXPECT_EQ(gained, inRound - 1);
            ASSERT_GE(kept, 0);
            EXPECT_GT(T().HandOf(kept).Occupied(), 0) << "the loser still holds cards";
        }
        EXPECT_EQ(T().NextStarter(), lastActor);
        // sent is cleared before every move, so this counts the GameOver messages of the round's
        // last move.
        for (int s = 1; s < setup_.players; ++s)
            EXPECT_EQ(h_.link.To(s, Tag::GameOver).size(), 1u);
    }

    // One player's whole turn, as that player's own copy would play it.
    void PlayTurn(int s) {
        // run carries the rules' state across the cards laid in this turn, and endRun tells
        // whether the last card laid lets the player end the run.
        rules::RunState run;
        bool endRun = false;
        for (;;) {
            const Hand& hand = T().HandOf(s);
            const CardIndex pile = T().GetGameCard();
            const bool chain = T().GetCardMode();
            std::vector<int> slots;
            // The playable slots are those holding a card that is legal on the pile and, during a
            // chain, answers it.
            for (int slot = 1; slot <= Hand::kSlots; ++slot) {
                const CardIndex c = hand.At(slot);
                if (c && (!chain || rules::AnswersChain(c)) && rules::IsLegalPlay(c, pile, chain))
                    slots.push_back(slot);
            }
            // A player whose run emptied the hand ends the run and so finishes.
            if (endRun && (slots.empty() || rng_() % 4 == 0)) {
                // The player ends when nothing can be laid, or one time in four by choice. The
                // pile card serves as the end code, so CheckTurnPassed applies its effect.
                Act(
                    s,
                    [&] {
                        if (s == 0)
                            T().EndRun();
                        else
                            ASSERT_TRUE(T().EndSeatTurn(s, pile));
                    },
                    0, 0, pile);
                return;
            }
            // The player draws when no card fits, or one time in ten anyway. The end code -1 means
            // a plain draw and -2 a draw while a count above one is owed, which makes
            // CheckTurnPassed reset the count to 1.
            if (slots.empty() || rng_() % 10 == 0) {
                Act(
                    s,
                    [&] {
                        if (s == 0)
                            T().DrawFromPile();
                        else
                            ASSERT_TRUE(T().DrawForSeat(s));
                    },
                    0, 0, T().GetCTT() == 1 ? -1 : -2);
                return;
            }
            const int slot = slots[rng_() % slots.size()];
            const CardIndex held = hand.At(slot);
            // The card that leaves the hand and the card put on the pile may differ, so both are
            // passed on: held leaves the client picture and laid becomes its pile.
            const CardIndex laid = rules::AsLaid(held, pile);
            const auto out = rules::AfterLaying(run, laid);
            endRun = out.endRunEnabled;
            // For the host, laying a card that ends the turn is itself the end of the action. A
            // client ends it with a separate EndSeatTurn below.
            const bool endsHere = out.endsTurn && s == 0;
            Act(
                s,
                [&] {
                    if (s == 0)
                        T().PlayCardFromHand(slot);
                    else
                        ASSERT_TRUE(T().PlaySeatCard(s, laid, slot));
                },
                held, laid, endsHere ? laid : 0);
            if (::testing::Test::HasFatalFailure() || !T().RoundInProgress()) return;
            if (out.choosesColor) {
                // blank is one of the card indices 58 to 61. The host passes its offset 0..3 to
                // ChooseColor, while a client lays the blank from slot 0 and then ends its turn on
                // it.
                const auto blank = static_cast<CardIndex>(58 + rng_() % 4);
                if (s == 0) {
                    Act(
                        s, [&] { T().ChooseColor(blank - 58); }, 0, blank, blank);
                } else {
                    Act(
                        s, [&] { ASSERT_TRUE(T().PlaySeatCard(s, blank, 0)); }, 0, blank, 0);
                    Act(
                        s, [&] { ASSERT_TRUE(T().EndSeatTurn(s, blank)); }, 0, 0, blank);
                }
                return;
            }
            if (out.endsTurn) {
                if (s != 0)
                    Act(
                        s, [&] { ASSERT_TRUE(T().EndSeatTurn(s, laid)); }, 0, 0, laid);
                return;
            }
        }
    }

    // One move. `held` is the card that leaves the hand (0 for none), `laid`
    // the card that goes on the pile (0 for none), `endCode` the code that ends
    // the action with this move (0 when the action goes on).
    template <typename F> void Act(int s, F&& move, CardIndex held, CardIndex laid, int endCode) {
        ++moves;
        // A snapshot of every card held, of the host's own count, of the plus count and of the
        // host's CardsToGet, taken before the move. After the move it shows which new cards the
        // host made for itself.
        Multiset before;
        for (int seat = 0; seat < 8; ++seat)
            Add(before, T().HandOf(seat).Cards());
        const int ownBefore = T().HandOf(0).Occupied();
        const int cttBefore = T().GetCTT();
        const int16_t toGetBefore = T().Seat(0).CardsToGet;
        const bool hostDraws = s == 0 && endCode < 0;

        // Cleared so that Deliver and CheckTurnPassed see only the messages of this move.
        h_.link.sent.clear();
        move();
        if (::testing::Test::HasFatalFailure()) return;

        // The test applies a client's own move to its picture as the client's copy would. Messages
        // sent back in Deliver then overwrite that picture.
        if (s != 0) {
            if (held) {
                auto& m = mirror_[s];
                m.erase(std::find(m.begin(), m.end(), held));
            }
            if (laid) pile_[s] = laid;
        }
        const std::vector<CardIndex> toClients = Deliver();

        // No card is made or lost except by draws: what the hands hold now is
        // what they held, less the laid card, plus what the clients were sent
        // and what the host drew for itself.
        Multiset expect = before;
        // Expected holdings are those from before, less the held card, plus what the clients were
        // sent. Anything beyond that counts as cards the host made for itself and goes into
        // hostNew.
        if (held) expect[held] -= 1;
        Add(expect, toClients);
        Multiset after;
        for (int seat = 0; seat < 8; ++seat)
            Add(after, T().HandOf(seat).Cards());
        for (const auto& [card, n] : after)
            ASSERT_TRUE(card >= 1 && card <= 57) << "card " << card << " in a hand";
        int hostNew = 0;
        // Every index up to kLastCard is checked, and a card missing from either map counts as 0.
        for (int card = 0; card <= kLastCard; ++card) {
            const int want = expect.count(card) ? expect.at(card) : 0;
            const int have = after.count(card) ? after.at(card) : 0;
            ASSERT_GE(want, 0) << "card " << card << " was laid without being held";
            ASSERT_GE(have, want) << "card " << card << " vanished";
            hostNew += have - want;
        }
        int hostDrawn = 0;
        // A host draw takes the plus count, but only as many as its free slots allow: a count of 4
        // with two slots free gives 2 cards.
        if (hostDraws) hostDrawn += std::min(cttBefore, Hand::kSlots - ownBefore);
        const int16_t toGetAfter = T().Seat(0).CardsToGet;
        // When the host's CardsToGet fell by exactly one and is still positive while it plays, the
        // test expects toGetAfter new host cards.
        if (toGetAfter == toGetBefore - 1 && toGetAfter > 0 && T().Seat(0).Playing) hostDrawn += toGetAfter;
        ASSERT_EQ(hostNew, hostDrawn) << "cards the host made for its own hand";

        CheckTable();
        // The turn checks run only for moves that end an action, and only while the round goes on.
        if (endCode != 0 && T().RoundInProgress()) CheckTurnPassed(s, endCode);
    }

    // What every client was sent, applied to the test's picture of that client.
    // Returns the cards that were drawn for clients.
    std::vector<CardIndex> Deliver() {
        // Only GiveCard, CardsReq and AddCards fill this list, so the cards of CardDeal and
        // NewCards are not counted as drawn.
        std::vector<CardIndex> drawn;
        for (const auto& d : h_.link.sent) {
            const auto p = proto::Parse(proto::Direction::ToClient, d.text);
            // A parse failure is not fatal here, so the messages after it are still applied.
            EXPECT_EQ(p.status, proto::ParseStatus::Ok) << d.text;
            const auto& m = p.message;
            auto& mine = mirror_[d.seat];
            switch (m.tag) {
            case Tag::CardDeal:
                mine = m.cards;
                pile_[d.seat] = m.number;
                break;
            case Tag::NewCards:
                mine = m.cards;
                break;
            case Tag::GiveCard:
            case Tag::CardsReq:
            case Tag::AddCards:
                mine.insert(mine.end(), m.cards.begin(), m.cards.end());
                drawn.insert(drawn.end(), m.cards.begin(), m.cards.end());
                break;
            case Tag::GotCard:
                pile_[d.seat] = m.number;
                break;
            case Tag::CardLeft:
                lastCounts_[d.seat] = m.numbers;
                break;
            default:
                break;
            }
        }
        return drawn;
    }

    void CheckTable() {
        for (int s = 0; s < 8; ++s) {
            const auto& seat = T().Seat(s);
            if (T().RoundInProgress() && seat.Playing) {
                // While the round runs, each playing seat's shown count must equal the occupied
                // slots of its hand.
                ASSERT_EQ(seat.CardsLeft, T().HandOf(s).Occupied()) << "shown count of seat " << s;
            }
        }
        for (int s = 1; s < setup_.players; ++s) {
            // A sorted copy is compared, so the order of the picture that Act erases from stays as
            // it is.
            auto mine = mirror_[s];
            std::sort(mine.begin(), mine.end());
            ASSERT_EQ(mine, h_.Sorted(s)) << "client " << s << " and the host disagree on its hand";
            ASSERT_EQ(pile_[s], T().GetGameCard()) << "client " << s << " sees another pile";
        }
    }

    void CheckTurnPassed(int s, int code) {
        // The end code is rebuilt into the expected count and direction. A two raises the count to
        // 2 from 1 and otherwise by 2, a plus-three raises it to 3 from 1 and otherwise by 3, so
        // 1, then a two gives 2, another two 4 and a plus-three 7.
        const auto name = code > 0 ? CardNameOf(code) : std::string_view{};
        if (code == -2) ctt_ = 1;
        if (rules::IsTwo(static_cast<CardIndex>(code))) ctt_ = ctt_ == 1 ? 2 : ctt_ + 2;
        if (name == ct::PlusThree) ctt_ = ctt_ == 1 ? 3 : ctt_ + 3;
        if (name == ct::CourseChanger) direction_ = -direction_;
        // Taken after the move, so a seat that has just finished is passed over.
        const auto playing = Playing();
        int next = NextPlaying(s, direction_, playing);
        // A Stop skips one more playing seat.
        if (name == ct::Stop) next = NextPlaying(next, direction_, playing);

        ASSERT_EQ(T().CurrentSeat(), next) << "after seat " << s << " ended with " << code;
        ASSERT_EQ(T().Direction(), direction_);
        ASSERT_EQ(T().GetCTT(), ctt_);
        ASSERT_EQ(T().MyTurn(), next == 0);
        // Each client must have got exactly one YourTurn naming the next seat, and its last
        // CardLeft counts must match every playing seat.
        for (int c = 1; c < setup_.players; ++c) {
            const auto turns = h_.link.To(c, Tag::YourTurn);
            ASSERT_EQ(turns.size(), 1u) << "client " << c;
            EXPECT_EQ(turns[0].number, next);
            for (int seat = 0; seat < 8; ++seat) {
                if (!playing[seat]) continue;
                EXPECT_EQ(lastCounts_[c][seat], T().Seat(seat).CardsLeft) << c << "/" << seat;
            }
        }
    }

    Setup setup_;
    Harness h_;
    std::mt19937 rng_;
    // Seat 0 is the host and keeps no picture; only seats 1 to players-1 are used.
    std::array<std::vector<CardIndex>, 8> mirror_;
    std::array<CardIndex, 8> pile_{};
    std::array<proto::SeatNumbers, 8> lastCounts_{};
    int direction_ = 1;
    int ctt_ = 1;
};

} // namespace

class WholeRounds : public testing::TestWithParam<Setup> {};

TEST_P(WholeRounds, KeepEveryCardTheTurnOrderAndTheScores) {
    Round r(GetParam());
    // Three rounds per setup, so scores and NextStarter carry from one round into the next.
    r.Play(3);
    EXPECT_GT(r.moves, 0);
}

// 2 × 2 × 2 × 3 = 24 setups: 2 and 8 seats, both win modes, both game modes and seeds 1 to 3.
INSTANTIATE_TEST_SUITE_P(Game, WholeRounds, testing::ValuesIn([] {
                             std::vector<Setup> all;
                             for (int players : {2, 8})
                                 for (int win : {0, 1})
                                     for (int mode : {0, 1})
                                         for (uint64_t seed : {1, 2, 3})
                                             all.push_back({players, win, mode, seed});
                             return all;
                         }()),
                         Name);
