/*
 * Tests how laying and drawing pass turns: stops, course changers, twos and plus-threes, pending
 * counts, runs of several cards, colour choice, hand exchange, refused remote plays, a client's
 * outgoing messages and time-outs. Rig sets the top card, each seat's hand and the current seat.
 * The host then acts through PlayCardFromHand, DrawFromPile, EndRun and ChooseColor, while other
 * seats act through PlaySeatCard, EndSeatTurn and DrawForSeat. Results are read from the table,
 * its View and the messages recorded for each client.
 */
#include "Harness.h"

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Tag;

namespace {
// Card numbers named by colour and kind for the rigged hands; Filler gives every other seat three
// cards that play no part.
constexpr CardIndex BlueTwo = 5, GreenTwo = 6, RedTwo = 7, BlueFive = 17, BlueSeven = 25, GreenSeven = 26,
                    RedSeven = 27, BlueChanger = 37, RedChanger = 38, BlueCourse = 40, BluePlus = 45,
                    BlueStop = 49, GreenStop = 50, BlueMerv = 53, BlueBlank = 58, RedBlank = 60,
                    BluePlusThree = 62, GreenPlusThree = 63;
const std::vector<CardIndex> Filler{1, 2, 3};

// The seat that the last "[YOURTURN]" to `client` named.
int LastTurnSeen(const Harness& h, int client) {
    const auto turns = h.link.To(client, Tag::YourTurn);
    // -1 when the client has had no turn message.
    return turns.empty() ? -1 : turns.back().number;
}
} // namespace

struct EffectCase {
    const char* what;
    // Table size and the seat whose turn it is; seat 0 plays through the host's hand, any other
    // seat plays remotely.
    int players, current;
    // held goes in slot 1 of the current seat; laid is what must end on the pile, which differs
    // for a plus-three that takes the pile's colour.
    CardIndex held, laid;
    // Expected next seat, direction and count to take.
    int next, direction, ctt;
    int stopped; // seat told it was skipped, -1 none
    // True when the host is the seat skipped, since the host hears a sound instead of a message.
    bool hostHearsStop;
};
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.what;
}

class CardEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(CardEffect, EndsTheTurnAndPassesItOn) {
    const auto& c = GetParam();
    Harness h;
    h.OpenWith(c.players);
    std::vector<std::vector<CardIndex>> hands(c.players, Filler);
    hands[c.current] = {c.held, 9, 10};
    // The top card is the blue seven.
    h.Rig(BlueSeven, hands, c.current);

    if (c.current == 0) {
        h.table.PlayCardFromHand(1);
    } else {
        ASSERT_TRUE(h.table.PlaySeatCard(c.current, c.laid, 1));
        ASSERT_TRUE(h.table.EndSeatTurn(c.current, c.laid));
    }

    EXPECT_EQ(h.table.GetGameCard(), c.laid) << c.what;
    EXPECT_EQ(h.table.CurrentSeat(), c.next) << c.what;
    EXPECT_EQ(h.table.Direction(), c.direction) << c.what;
    EXPECT_EQ(h.table.GetCTT(), c.ctt) << c.what;
    // Card mode is on exactly while a count above one is pending.
    EXPECT_EQ(h.table.GetCardMode(), c.ctt > 1) << c.what;
    EXPECT_EQ(h.table.View().takeCardCaption,
              c.ctt == 1 ? std::string("Take 1 Card") : "Take " + std::to_string(c.ctt) + " Cards");
    for (int s = 1; s < c.players; ++s) {
        EXPECT_EQ(LastTurnSeen(h, s), c.next) << c.what << ", client " << s;
        // Only the skipped client gets a StopHomo message.
        EXPECT_EQ(h.link.To(s, Tag::StopHomo).size(), s == c.stopped ? 1u : 0u) << c.what << ", client " << s;
        const auto twos = h.link.To(s, Tag::PlusTwo);
        if (c.ctt > 1) {
            ASSERT_EQ(twos.size(), 1u) << c.what;
            EXPECT_EQ(twos[0].number, c.ctt);
        } else {
            EXPECT_TRUE(twos.empty()) << c.what;
        }
    }
    EXPECT_EQ(h.observer.Heard("Stop!"), c.hostHearsStop) << c.what;
    EXPECT_EQ(h.table.MyTurn(), c.next == 0) << c.what;
}

// With three seats, seat 1's stop skips seat 2, which is told, and gives the turn to the host;
// from seat 2 the stop skips the host, so the turn lands on seat 1. With two seats, a stop from
// seat 1 returns to seat 1, and a course changer passes to the host with direction -1.
INSTANTIATE_TEST_SUITE_P(
    Turns, CardEffect,
    testing::Values(
        EffectCase{"a plain card", 3, 1, GreenSeven, GreenSeven, 2, 1, 1, -1, false},
        EffectCase{"a stop skips one", 3, 1, BlueStop, BlueStop, 0, 1, 1, 2, false},
        EffectCase{"a stop from the last seat skips the host", 3, 2, BlueStop, BlueStop, 1, 1, 1, -1, true},
        EffectCase{"a stop of two players gives the turn back", 2, 1, BlueStop, BlueStop, 1, 1, 1, -1, true},
        EffectCase{"the host's stop against one player", 2, 0, BlueStop, BlueStop, 0, 1, 1, 1, false},
        EffectCase{"a course changer reverses", 3, 1, BlueCourse, BlueCourse, 0, -1, 1, -1, false},
        EffectCase{"a course changer of two players", 2, 1, BlueCourse, BlueCourse, 0, -1, 1, -1, false},
        EffectCase{"a two starts a count", 3, 1, BlueTwo, BlueTwo, 2, 1, 2, -1, false},
        EffectCase{"a plus-three takes the pile's colour", 3, 1, rules::kUltiPlusThree, BluePlusThree, 2, 1,
                   3, -1, false},
        EffectCase{"the host's plus-three", 3, 0, rules::kUltiPlusThree, BluePlusThree, 1, 1, 3, -1, false}));

TEST(Chains, GrowByTwoAndThreeAndAreTakenAllAtOnce) {
    Harness h;
    h.OpenWith(3);
    // Every seat holds a two, so the count goes round the table: the host makes 2, seat 1 makes 4
    // and seat 2 makes 6.
    h.Rig(BlueSeven, {{BlueTwo, 9, 10, BlueFive}, {GreenTwo, 11}, {RedTwo, 12}}, 0);

    h.table.PlayCardFromHand(1);
    ASSERT_TRUE(h.table.PlaySeatCard(1, GreenTwo, 1));
    ASSERT_TRUE(h.table.EndSeatTurn(1, GreenTwo));
    EXPECT_EQ(h.table.View().takeCardCaption, "Take 4 Cards");
    ASSERT_TRUE(h.table.PlaySeatCard(2, RedTwo, 1));
    ASSERT_TRUE(h.table.EndSeatTurn(2, RedTwo));
    ASSERT_EQ(h.table.CurrentSeat(), 0);
    EXPECT_EQ(h.table.GetCTT(), 6);
    EXPECT_TRUE(h.observer.Heard("PlusTwo"));

    // Only the answers of a count can be picked: the blue five stays put.
    const auto& pics = h.table.View().cardPicEnabled;
    EXPECT_FALSE(pics[0] || pics[1] || pics[2]);
    h.table.PlayCardFromHand(3);
    EXPECT_EQ(h.table.GetGameCard(), RedTwo);

    h.Forget();
    // Drawing takes the whole count of six at once, so the hand grows from 3 to 9, the count
    // resets to 1 and both clients are told NorMode.
    h.table.DrawFromPile();
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 3 + 6);
    EXPECT_EQ(h.table.GetCTT(), 1);
    EXPECT_FALSE(h.table.GetCardMode());
    EXPECT_EQ(h.table.View().takeCardCaption, "Take 1 Card");
    for (int s : {1, 2})
        EXPECT_EQ(h.link.To(s, Tag::NorMode).size(), 1u);
    EXPECT_EQ(h.table.CurrentSeat(), 1);
}

TEST(Chains, APlusThreeAnsweredByATwoMakesFive) {
    Harness h;
    h.OpenWith(2);
    h.Rig(GreenSeven, {{BlueTwo, 9}, {rules::kUltiPlusThree, 11}}, 1);
    // Seat 1 lays its plus-three as green, the pile's colour, which starts a count of 3.
    ASSERT_TRUE(h.table.PlaySeatCard(1, GreenPlusThree, 1));
    ASSERT_TRUE(h.table.EndSeatTurn(1, GreenPlusThree));
    // A blue Two lies on a green PlusThree only because a count is pending.
    h.table.PlayCardFromHand(1);
    EXPECT_EQ(h.table.GetGameCard(), BlueTwo);
    EXPECT_EQ(h.table.GetCTT(), 5);
    // The client is sent the new total of 5 as a PlusTwo message.
    EXPECT_EQ(h.link.To(1, Tag::PlusTwo).back().number, 5);
}

TEST(Chains, ARemoteSeatTakesWhatTheHostsStateSays) {
    Harness h;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{BlueTwo, 9}, {11, 12}, {13}}, 0);
    h.table.PlayCardFromHand(1);
    ASSERT_EQ(h.table.CurrentSeat(), 1);
    h.Forget();
    // Seat 1 draws under the host's pending count of 2: the reply carries two cards, and seat 2 is
    // told the count is over.
    ASSERT_TRUE(h.table.DrawForSeat(1));
    const auto reply = h.link.To(1, Tag::CardsReq);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].cards.size(), 2u);
    EXPECT_EQ(h.table.HandOf(1).Occupied(), 4);
    EXPECT_EQ(h.table.GetCTT(), 1);
    EXPECT_EQ(h.link.To(2, Tag::NorMode).size(), 1u);
    EXPECT_EQ(h.table.CurrentSeat(), 2);

    h.Forget();
    // Seat 2 draws with no count pending, so it gets a single card as GiveCard and no NorMode goes
    // out.
    ASSERT_TRUE(h.table.DrawForSeat(2));
    ASSERT_EQ(h.link.To(2, Tag::GiveCard).size(), 1u);
    EXPECT_EQ(h.link.To(2, Tag::GiveCard)[0].cards.size(), 1u);
    EXPECT_EQ(h.link.Count(Tag::NorMode), 0);
}

TEST(LocalTurn, IllegalOrEmptyPicksDoNothing) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{GreenTwo, RedSeven}, {11}}, 0);
    h.table.PlayCardFromHand(1); // green Two on a blue Seven
    h.table.PlayCardFromHand(3); // empty
    // Slot 0 and slot 120 lie outside the hand.
    h.table.PlayCardFromHand(0);
    h.table.PlayCardFromHand(120);
    EXPECT_EQ(h.table.GetGameCard(), BlueSeven);
    // None of the failed picks sent a message or played a sound.
    EXPECT_TRUE(h.link.sent.empty());
    EXPECT_TRUE(h.observer.sounds.empty());
    EXPECT_TRUE(h.table.MyTurn());
    h.table.PlayCardFromHand(2); // red Seven by name
    EXPECT_EQ(h.table.GetGameCard(), RedSeven);
    EXPECT_EQ(h.link.To(1, Tag::GotCard).back().number, RedSeven);
    EXPECT_EQ(h.table.CurrentSeat(), 1);
}

TEST(LocalTurn, OutOfTurnTheHandAndPileAreShut) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{BlueFive, 9}, {11}}, 1);
    // Seat 1 has the turn, so each host action is ignored: no card leaves the hand and nothing is
    // sent.
    h.table.PlayCardFromHand(1);
    h.table.DrawFromPile();
    h.table.EndRun();
    h.table.ChooseColor(0);
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 2);
    EXPECT_TRUE(h.link.sent.empty());
    EXPECT_FALSE(h.table.View().takeCardEnabled);
}

TEST(LocalTurn, ARunEndedByHandTakesTheEffectOfItsLastCard) {
    Harness h;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{BlueMerv, BlueFive, BlueStop, 9}, {11}, {12}}, 0);
    // The host lays three cards in one run; after the first, ending the run becomes possible.
    h.table.PlayCardFromHand(1);
    EXPECT_TRUE(h.table.View().endTurnEnabled);
    h.table.PlayCardFromHand(2);
    h.table.PlayCardFromHand(3);
    EXPECT_EQ(h.table.CurrentSeat(), 0); // still laying
    EXPECT_EQ(h.link.To(1, Tag::GotCard).size(), 3u);
    EXPECT_EQ(h.table.Seat(0).CardsLeft, 1);
    // Only the last card, the stop, takes effect when the run ends: seat 1 is skipped and told.
    h.table.EndRun();
    EXPECT_EQ(h.table.CurrentSeat(), 2); // seat 1 skipped
    EXPECT_EQ(h.link.To(1, Tag::StopHomo).size(), 1u);
    EXPECT_EQ(h.table.HandOf(0).Cards(), std::vector<CardIndex>{9});
}

TEST(LocalTurn, APlusWantsAnotherCardOrADraw) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{BluePlus, 30}, {11}}, 0);
    h.table.PlayCardFromHand(1);
    EXPECT_TRUE(h.table.MyTurn());
    // After a plus the turn goes on: ending it is off and drawing stays on.
    EXPECT_FALSE(h.table.View().endTurnEnabled);
    EXPECT_TRUE(h.table.View().takeCardEnabled);
    h.table.PlayCardFromHand(2); // green Eight on a blue Plus: not legal
    EXPECT_EQ(h.table.GetGameCard(), BluePlus);
    // Drawing ends the turn, so the hand keeps two cards, the old one and the one drawn.
    h.table.DrawFromPile();
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 2);
    EXPECT_EQ(h.table.CurrentSeat(), 1);
}

TEST(LocalTurn, AColourChangerWaitsForTheColour) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{rules::kColorChanger, 9}, {11}}, 0);
    h.table.PlayCardFromHand(1);
    const auto& v = h.table.View();
    // While the colour is pending, only the colour buttons work; drawing and laying are ignored.
    EXPECT_TRUE(v.colorButtonsEnabled);
    EXPECT_FALSE(v.takeCardEnabled);
    EXPECT_FALSE(v.endTurnEnabled);
    EXPECT_FALSE(v.cardPicEnabled[1]);
    h.table.DrawFromPile();
    h.table.PlayCardFromHand(2);
    EXPECT_EQ(h.table.CurrentSeat(), 0);
    h.table.ChooseColor(7); // no such button
    EXPECT_TRUE(v.colorButtonsEnabled);
    // Button 2 gives the red blank, which is sent after the changer itself.
    h.table.ChooseColor(2);
    EXPECT_EQ(h.table.GetGameCard(), RedBlank);
    EXPECT_FALSE(v.colorButtonsEnabled);
    const auto got = h.link.To(1, Tag::GotCard);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].number, rules::kColorChanger);
    EXPECT_EQ(got[1].number, RedBlank);
    EXPECT_EQ(h.table.CurrentSeat(), 1);
    EXPECT_EQ(h.table.Seat(0).CardsLeft, 1); // the blank is not a card from the hand
}

struct ExchangeCase {
    CardIndex changer;
    // seat whose old hand each seat 0..3 ends up with
    std::array<int, 4> from;
};
void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << "changer " << c.changer;
}

class HandsMoveOn : public testing::TestWithParam<ExchangeCase> {};

TEST_P(HandsMoveOn, ByOneSeatInTheCardsDirection) {
    Harness h;
    h.OpenWith(4);
    const std::vector<std::vector<CardIndex>> hands{
        {11, 12, 13}, {GetParam().changer, 21}, {31, 32, 33, 34}, {41}};
    h.Rig(BlueSeven, hands, 1);
    ASSERT_TRUE(h.table.PlaySeatCard(1, GetParam().changer, 1));
    ASSERT_TRUE(h.table.EndSeatTurn(1, GetParam().changer));
    std::vector<std::vector<CardIndex>> before = hands;
    // Seat 1's hand loses the changer before hands move, so its old hand is just {21}.
    before[1] = {21};
    for (int s = 0; s < 4; ++s) {
        // Each seat's hand, count and NewCards message must match the old hand that `from` names.
        EXPECT_EQ(h.table.HandOf(s).Cards(), before[GetParam().from[s]]) << "seat " << s;
        EXPECT_EQ(h.table.Seat(s).CardsLeft, static_cast<int>(before[GetParam().from[s]].size()));
        if (s > 0) {
            const auto told = h.link.To(s, Tag::NewCards);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].cards, before[GetParam().from[s]]);
        }
    }
    EXPECT_EQ(h.table.CurrentSeat(), 2);
}

// The blue changer passes each seat's cards to the next seat up, so seat 0 gets seat 3's; the red
// one passes them down, so seat 0 gets seat 1's.
INSTANTIATE_TEST_SUITE_P(Turns, HandsMoveOn,
                         testing::Values(ExchangeCase{BlueChanger, {3, 0, 1, 2}},
                                         ExchangeCase{RedChanger, {1, 2, 3, 0}}));

struct Refusal {
    const char* what;
    int seat;
    CardIndex card;
    // Slot the card is claimed to come from.
    int slot;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.what;
}

class RemoteCardRefused : public testing::TestWithParam<Refusal> {};

TEST_P(RemoteCardRefused, LeavesEverythingAsItWas) {
    const auto& c = GetParam();
    Harness h;
    h.OpenWith(3);
    // On a blue seven, seat 1 holds the blue five, an unplayed plus-three and card 13; each case
    // breaks one condition.
    h.Rig(BlueSeven, {{9}, {BlueFive, rules::kUltiPlusThree, 13}, {14}}, 1);
    ASSERT_FALSE(h.table.PlaySeatCard(c.seat, c.card, c.slot)) << c.what;
    EXPECT_EQ(h.table.GetGameCard(), BlueSeven) << c.what;
    EXPECT_EQ(h.table.HandOf(1).Occupied(), 3);
    EXPECT_EQ(h.table.Seat(1).CardsLeft, 3);
    EXPECT_TRUE(h.link.sent.empty());
}

// The cases cover a wrong or outside seat; an empty, out-of-range or mismatched slot; a back or
// unknown card; a blank that only a colour choice gives; and a plus-three claimed from slot 1,
// which holds the blue five.
INSTANTIATE_TEST_SUITE_P(
    Turns, RemoteCardRefused,
    testing::Values(Refusal{"not the seat's turn", 2, 14, 1}, Refusal{"the host's own seat", 0, 9, 1},
                    Refusal{"a seat outside the table", 9, BlueFive, 1},
                    Refusal{"a slot that holds another card", 1, GreenSeven, 1},
                    Refusal{"an empty slot", 1, 13, 4}, Refusal{"a slot past the hand", 1, BlueFive, 100},
                    Refusal{"slot zero for a card", 1, BlueFive, 0}, Refusal{"the back of a card", 1, 0, 1},
                    Refusal{"no such card", 1, 66, 1},
                    Refusal{"a colour choice from a slot", 1, BlueBlank, 1},
                    Refusal{"a plus-three coloured from a number card", 1, BluePlusThree, 1}));

TEST(RemoteTurn, APlusThreeMayBeLaidInItsColourAndASecondLayOfTheSlotFails) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{9}, {rules::kUltiPlusThree, 12}}, 1);
    // The plus-three in slot 1 may be laid as the blue plus-three; the slot is then empty, so
    // repeating the play fails.
    EXPECT_TRUE(h.table.PlaySeatCard(1, BluePlusThree, 1));
    EXPECT_FALSE(h.table.PlaySeatCard(1, BluePlusThree, 1));
    EXPECT_EQ(h.table.HandOf(1).Cards(), std::vector<CardIndex>{12});
    EXPECT_EQ(h.table.Seat(1).CardsLeft, 1);
    // Ending the turn needs the seat whose turn it is and the card it laid.
    EXPECT_FALSE(h.table.EndSeatTurn(1, 0));
    EXPECT_FALSE(h.table.EndSeatTurn(0, BluePlusThree));
    EXPECT_TRUE(h.table.EndSeatTurn(1, BluePlusThree));
    EXPECT_EQ(h.table.GetCTT(), 3);
}

TEST(RemoteTurn, AFullHandTakesOnlyWhatFits) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{BlueTwo, 9}, std::vector<CardIndex>(98, 11)}, 0);
    h.table.PlayCardFromHand(1);
    h.Forget();
    // Seat 1 holds 98 cards and must take two, but only one slot is free, so one card is sent.
    ASSERT_TRUE(h.table.DrawForSeat(1));
    EXPECT_EQ(h.table.HandOf(1).Occupied(), 99);
    EXPECT_EQ(h.link.To(1, Tag::CardsReq).at(0).cards.size(), 1u);
}

TEST(ClientTurn, SendsEachCardWithItsSlotAndTheEndOfTheAction) {
    Harness h(5, false);
    h.table.StartGame();
    h.table.SetMySeat(2);
    h.table.PrepareRound();
    // Of the dealt numbers, 17, 49 and 45 land in slots 1 to 3, as the plays below show.
    h.table.ReceiveDeal("25 17 49 45 ");
    h.table.ShowTurn(2);
    h.table.SetMyTurn(true);
    EXPECT_TRUE(h.observer.Heard("You're Up"));

    h.table.PlayCardFromHand(3); // Plus: the action goes on
    h.table.PlayCardFromHand(2); // Stop ends it
    h.table.SetMyTurn(true);
    h.table.DrawFromPile();
    std::vector<std::string> texts;
    // Every message goes to seat 0, the host.
    for (const auto& d : h.link.sent) {
        EXPECT_EQ(d.seat, 0);
        texts.push_back(d.text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"[GOT-CARD]45 3", "[GOT-CARD]49 2", "[END-TURN]49", "[GIVECARD]"}));
    EXPECT_FALSE(h.table.MyTurn());
    EXPECT_EQ(h.table.HandOf(2).Cards(), std::vector<CardIndex>{17});

    // With a count of 4 pending, drawing sends [CARDSREQ] instead of [GIVECARD].
    h.table.EnterPlusTwoMode(4);
    h.table.SetMyTurn(true);
    EXPECT_TRUE(h.observer.Heard("PlusTwo"));
    h.table.DrawFromPile();
    EXPECT_EQ(h.link.sent.back().text, "[CARDSREQ]");
}

TEST(TimeOut, TurnsTheSlowPlayerIntoASpectatorOnTheClock) {
    Harness h;
    h.settings.TimeOut = 10;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{9, 10}, {11}, {12}}, 0);
    h.table.PlayCardFromHand(1); // blue One on a blue Seven; seat 1's turn, timer restarted
    ASSERT_EQ(h.table.CurrentSeat(), 1);
    h.Forget();
    // A TimeOut of 10 runs for 10000 ms, so 9999 ms sends nothing and one more millisecond fires
    // it.
    h.clock.Advance(9999);
    EXPECT_TRUE(h.link.sent.empty());
    h.clock.Advance(1);
    EXPECT_EQ(h.link.To(1, Tag::TimeOut).size(), 1u);
    // Every client hears that seat 1 became a spectator; its hand is emptied and the turn moves
    // on.
    for (int s : {1, 2})
        EXPECT_EQ(h.link.To(s, Tag::SpecUser).at(0).number, 1);
    EXPECT_TRUE(h.table.Seat(1).Spec);
    EXPECT_EQ(h.table.HandOf(1).Occupied(), 0);
    EXPECT_EQ(h.table.CurrentSeat(), 2);
    EXPECT_EQ(h.table.TimeOutTimer().Interval(), 10000);

    // The host's own time-out: it watches, hears it, and its pile is shut.
    ASSERT_TRUE(h.table.DrawForSeat(2));
    ASSERT_EQ(h.table.CurrentSeat(), 0);
    h.Forget();
    h.clock.Advance(10000);
    EXPECT_TRUE(h.observer.Heard("TimedOut"));
    EXPECT_TRUE(h.table.Seat(0).Spec);
    EXPECT_FALSE(h.table.MyTurn());
    EXPECT_FALSE(h.table.View().takeCardEnabled);
    // Two players left the round: the last one in has finished it.
    EXPECT_FALSE(h.table.RoundInProgress());
    EXPECT_EQ(h.table.Seat(2).Score, 1);
    EXPECT_FALSE(h.table.TimeOutTimer().IsActive());
}

TEST(TimeOut, ThreeHundredSecondsAreThreeHundredThousandMilliseconds) {
    Harness h;
    h.settings.TimeOut = 300;
    h.settings.AutoDeal = 600;
    h.OpenWith(2);
    // Settings are given in seconds, while the timers take milliseconds.
    EXPECT_EQ(h.table.TimeOutTimer().Interval(), 300000);
    EXPECT_EQ(h.table.AutoDealTimer().Interval(), 600000);
}

TEST(Turns, SpectatingDuringTheOwnTurnPassesIt) {
    Harness h;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{9}, {11}, {12}}, 1);
    // Seat 1 watching during its own turn hands the turn to seat 2, which is told.
    h.table.MakeSpectator(1);
    EXPECT_EQ(h.table.CurrentSeat(), 2);
    EXPECT_EQ(LastTurnSeen(h, 2), 2);
    h.table.MakeSpectator(0); // not its turn: nothing passes
    EXPECT_EQ(h.table.CurrentSeat(), 2);
    EXPECT_FALSE(h.table.RoundInProgress()); // seat 2 alone: it has finished the round
}

TEST(Turns, TheHostWatchingInItsOwnTurnCanNoLongerAct) {
    Harness h;
    h.settings.TimeOut = 10;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{9, 10}, {11}, {12}}, 0);
    // Three passes with three seats bring the turn back to the host and restart its timer.
    h.table.AdvanceTurn();
    h.table.AdvanceTurn();
    h.table.AdvanceTurn(); // round the table: the host's turn again, timer running
    ASSERT_TRUE(h.table.MyTurn());
    // The host times out and watches, so the turn moves to seat 1 while seats 1 and 2 still play.
    h.clock.Advance(10000);
    ASSERT_EQ(h.table.CurrentSeat(), 1);
    EXPECT_TRUE(h.table.RoundInProgress());
    EXPECT_FALSE(h.table.MyTurn());
    EXPECT_FALSE(h.table.View().yourTurnLit);
    h.Forget();
    h.table.DrawFromPile(); // a watcher drawing would pass seat 1's turn on
    EXPECT_EQ(h.table.CurrentSeat(), 1);
    EXPECT_TRUE(h.link.sent.empty());
}
