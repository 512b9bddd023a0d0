/*
 * Tests the spectate and un-spectate buttons on the host and on a client. When the host presses
 * Spec partway through its turn, the turn ends exactly once and passes to seat 1, and seat 0
 * becomes a spectator with an empty hand while the round continues. A client first sends what its
 * own turn still needs and then its spectate request, and it sends nothing more until the host
 * answers. Coming back gives Waiting while a round runs and Playing at once between rounds, and a
 * waiting seat is dealt in at the next deal. The host suite and the client suite share one table
 * of mid-turn cases.
 */
#include "game/Spectating.h"
#include "ChatHarness.h"

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Tag;

namespace {

// kMyCards holds the Merv in hand slot 1, the Plus in slot 2 and the Two in slot 3; laidSlots
// refers to these 1-based slots, so {1} lays card 53 and {2} lays card 45.
constexpr CardIndex BlueTwo = 5, BlueSeven = 25, BluePlus = 45, BlueMerv = 53;
const std::vector<CardIndex> kMyCards{BlueMerv, BluePlus, BlueTwo, 10};

// One mid-turn situation: the slots laid before Spec is pressed, the pile card and the count
// expected afterwards, and every message a client sends, in order.
struct MidTurnCase {
    const char* what;
    std::vector<int> laidSlots;
    CardIndex pile;
    int16_t ctt;                          // the count the next player faces
    std::vector<std::string> clientSends; // what a client sends from its first card on
};
void PrintTo(const MidTurnCase& c, std::ostream* os) {
    *os << c.what;
}

// Worked case: with laid slots {1, 3} the client sends [GOT-CARD]53 1 and [GOT-CARD]5 3, ends the
// turn on card 5, and only then sends [SPECT-ME]2. With a Plus laid there is no [END-TURN], and in
// every case the request names seat 2.
const auto kMidTurnCases = testing::Values(
    MidTurnCase{"nothing laid yet", {}, BlueSeven, 1, {"[SPECT-ME]2"}},
    MidTurnCase{"a run open", {1}, BlueMerv, 1, {"[GOT-CARD]53 1", "[END-TURN]53", "[SPECT-ME]2"}},
    MidTurnCase{"a run ending in a Two: the count passes on",
                {1, 3},
                BlueTwo,
                2,
                {"[GOT-CARD]53 1", "[GOT-CARD]5 3", "[END-TURN]5", "[SPECT-ME]2"}},
    MidTurnCase{"a Plus laid: the turn cannot be ended by hand",
                {2},
                BluePlus,
                1,
                {"[GOT-CARD]45 2", "[SPECT-ME]2"}});

class HostWatchesMidTurn : public testing::TestWithParam<MidTurnCase> {};

TEST_P(HostWatchesMidTurn, EndsTheTurnOnceAndLeavesTheRound) {
    const auto& c = GetParam();
    Harness h;
    h.OpenWith(3);
    // The last argument gives seat 0 the move, which the MyTurn assertion below relies on.
    h.Rig(BlueSeven, {kMyCards, {1, 2, 3}, {1, 2, 3}}, 0);
    SpectateButtons buttons(h.table, h.link);
    for (int slot : c.laidSlots)
        h.table.PlayCardFromHand(slot);
    // Laying cards must leave the turn open, or Spec would have no turn to end.
    ASSERT_TRUE(h.table.MyTurn());

    buttons.PressSpec();

    EXPECT_FALSE(h.table.MyTurn());
    EXPECT_EQ(h.table.GetGameCard(), c.pile);
    EXPECT_EQ(h.table.GetCTT(), c.ctt);
    EXPECT_EQ(h.table.CurrentSeat(), 1);
    EXPECT_TRUE(h.table.RoundInProgress());
    EXPECT_EQ(StateOf(h.table.Seat(0)), SeatState::Spectator);
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 0);
    EXPECT_FALSE(buttons.SpecShown());
    EXPECT_TRUE(buttons.UnSpecShown());
    // Each remote seat gets one YourTurn naming seat 1 and one SpecUser naming seat 0; a second
    // YourTurn would mean the turn had been passed twice.
    for (int s : {1, 2}) {
        const auto turns = h.link.To(s, Tag::YourTurn);
        ASSERT_EQ(turns.size(), 1u) << "the turn passes exactly once";
        EXPECT_EQ(turns[0].number, 1);
        const auto spec = h.link.To(s, Tag::SpecUser);
        ASSERT_EQ(spec.size(), 1u);
        EXPECT_EQ(spec[0].number, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Spectating, HostWatchesMidTurn, kMidTurnCases);

class ClientWatchesMidTurn : public testing::TestWithParam<MidTurnCase> {};

TEST_P(ClientWatchesMidTurn, EndsTheTurnBeforeAskingAndCanPlayNothingAfter) {
    const auto& c = GetParam();
    // A client copy that sits in seat 2 of three.
    ChatHarness h(false);
    h.OpenAsClient({"Host", "P1", "Me"}, 2);
    for (int s = 0; s < 3; ++s)
        h.table.SetPlaying(s, true);
    // These calls build, on the client alone, a round in which it is to move, as the host's
    // messages would. Forget then drops whatever this setup sent.
    h.table.PrepareRound();
    h.table.ReceiveDeal(proto::MakeDealText(BlueSeven, kMyCards));
    h.table.ShowTurn(2);
    h.table.SetMyTurn(true);
    h.Forget();
    SpectateButtons buttons(h.table, h.link);

    for (int slot : c.laidSlots)
        h.table.PlayCardFromHand(slot);
    buttons.PressSpec();
    EXPECT_FALSE(buttons.SpecEnabled()) << "one request until the host answers";
    // The second press must not add a second [SPECT-ME]; clientSends lists it once.
    buttons.PressSpec();
    // Whatever the player clicks until the answer arrives sends nothing.
    for (int slot = 1; slot <= 4; ++slot)
        h.table.PlayCardFromHand(slot);
    h.table.EndRun();
    h.table.DrawFromPile();

    std::vector<std::string> sent;
    for (const auto& d : h.link.sent)
        sent.push_back(d.text);
    EXPECT_EQ(sent, c.clientSends);

    // The host's "[SPECUSER]" with our seat, then we come back.
    h.table.MakeSpectator(2);
    EXPECT_TRUE(buttons.UnSpecShown());
    EXPECT_TRUE(buttons.UnSpecEnabled());
    // The log is cleared so that OnlyText sees only the un-spectate request; two presses must
    // still send one [UN-SPECT]2 and then disable the button.
    h.link.sent.clear();
    buttons.PressUnSpec();
    buttons.PressUnSpec();
    EXPECT_EQ(OnlyText(h.link), "[UN-SPECT]2");
    EXPECT_FALSE(buttons.UnSpecEnabled());
    h.table.MakeWaiting(2); // "[UNSPCUSR]"
    EXPECT_TRUE(buttons.SpecShown());
    EXPECT_TRUE(buttons.SpecEnabled());
    EXPECT_EQ(StateOf(h.table.Seat(2)), SeatState::Waiting);
}

INSTANTIATE_TEST_SUITE_P(Spectating, ClientWatchesMidTurn, kMidTurnCases);

// The host watches while seat 1 plays, comes back during the round, waits,
// and is dealt in at the next deal.
TEST(Spectating, HostComingBackDuringARoundPlaysFromTheNextDeal) {
    Harness h;
    h.OpenWith(3);
    // Here seat 1 has the move, so the host spectates outside its own turn and no turn has to be
    // ended.
    h.Rig(BlueSeven, {kMyCards, {1, 2, 3}, {1, 2, 3}}, 1);
    SpectateButtons buttons(h.table, h.link);

    buttons.PressSpec();
    ASSERT_EQ(StateOf(h.table.Seat(0)), SeatState::Spectator);
    h.link.sent.clear();
    buttons.PressUnSpec();

    EXPECT_EQ(StateOf(h.table.Seat(0)), SeatState::Waiting);
    // A waiting seat is drawn with a yellow back in the chart.
    EXPECT_EQ(h.table.View().chart[0].look.back, seat_colors::Yellow);
    EXPECT_FALSE(h.table.Seat(0).Playing);
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 0);
    for (int s : {1, 2}) {
        const auto back = h.link.To(s, Tag::UnSpcUsr);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].number, 0);
    }

    // Seat 2 leaves the round too: seat 1 alone finishes it.
    h.table.MakeSpectator(2);
    // With no round in progress, the Deal below is able to start a new one.
    ASSERT_FALSE(h.table.RoundInProgress());

    ASSERT_TRUE(h.table.Deal());
    EXPECT_EQ(StateOf(h.table.Seat(0)), SeatState::Playing);
    // The seat gets a full StartCards hand, not only a Playing mark.
    EXPECT_EQ(h.table.HandOf(0).Occupied(), h.settings.StartCards);
    EXPECT_TRUE(buttons.SpecShown());
}

TEST(Spectating, HostComingBackBetweenRoundsPlaysAtOnce) {
    Harness h;
    // Two seats and no deal, so no round is in progress when Spec is pressed.
    h.OpenWith(2);
    SpectateButtons buttons(h.table, h.link);

    buttons.PressSpec();
    EXPECT_EQ(StateOf(h.table.Seat(0)), SeatState::Spectator);
    EXPECT_EQ(h.link.To(1, Tag::SpecUser).size(), 1u);
    buttons.PressUnSpec();

    // Without a round the host returns straight to Playing instead of Waiting, and seat 1 still
    // hears exactly one UnSpcUsr.
    EXPECT_EQ(StateOf(h.table.Seat(0)), SeatState::Playing);
    EXPECT_EQ(h.link.To(1, Tag::UnSpcUsr).size(), 1u);
}

} // namespace
