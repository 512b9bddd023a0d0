/*
 * Drives Chat through ChatHarness, whose fake link, observer and event recorder capture what each
 * line sends, shows and asks of the window. Typed lines lose control and some high bytes and are
 * cut to kMaxChatText. They are then shown as "name: text" and sent as UGOTMAIL. The host relays a
 * client's line to every other client but no bot, and refuses lines from empty or missing seats.
 * Muting either locks the host's own input or sends DONTTALK and WELLTALK to a client, and a cover
 * picture over the chat follows a ChatCover::kIdleMs silence timer.
 */
#include "ChatHarness.h"
#include "game/ChatText.h"
#include "game/protocol/Names.h"

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Direction;
using proto::Tag;

namespace {

// "Shalom" in Windows-1255 Hebrew letters, and a mixed line.
const std::string kShalom = "\xF9\xEC\xE5\xED";
// The tests compare this line byte for byte, so dropping any of its high bytes, digits or
// punctuation would show.
const std::string kHebrewLine = kShalom + " " + "\xE7\xE1\xF8\xE9\xED" + " 123!";

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// ---- what the player types or pastes ----------------------------------------------

struct TypedCase {
    const char* what;
    std::string line;
    std::string said; // what the host receives from the client; empty: nothing (a beep)
};
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.what;
}

class TypedChat : public testing::TestWithParam<TypedCase> {};

// A client in seat 2 types the case's line. Either it beeps and nothing is sent or shown, or
// exactly one UGOTMAIL goes to the host, and the same filtered text is shown locally after the
// client's own seat name.
TEST_P(TypedChat, IsFilteredAndCutBeforeItIsShownOrSent) {
    const auto& c = GetParam();
    ChatHarness h(false);
    h.OpenAsClient({"Host", "", "Dan"}, 2);
    h.Forget();

    h.chat.SendChatLine(c.line);

    if (c.said.empty()) {
        EXPECT_EQ(h.events.beeps, 1);
        EXPECT_TRUE(h.link.sent.empty());
        EXPECT_TRUE(h.observer.chat.empty());
        return;
    }
    EXPECT_EQ(h.events.beeps, 0);
    ASSERT_EQ(h.link.sent.size(), 1u);
    EXPECT_EQ(h.link.sent[0].text, "[UGOTMAIL]" + c.said);
    EXPECT_EQ(h.observer.chat, std::vector<std::string>{"Dan: " + c.said});
}

// Line breaks are removed rather than turned into spaces, so a pasted second line joins the first
// and cannot start a line of its own. A line of spaces is not empty and is still sent.
INSTANTIATE_TEST_SUITE_P(
    Chat, TypedChat,
    testing::Values(TypedCase{"plain text", "hello all", "hello all"},
                    TypedCase{"an empty line beeps", "", ""},
                    TypedCase{"only control characters beep", "\r\n\t\x03\x16\x18\b", ""},
                    TypedCase{"a pasted line break cannot fake a second speaker",
                              "hi\r\nHost: give me your cards", "hiHost: give me your cards"},
                    TypedCase{"tabs, escapes and DEL go", "a\tb\x1b[2Jc\x7f", "ab[2Jc"},
                    TypedCase{"200 is dropped, 225 and 250 are kept", "x\xC8y\xE1z\xFA", "xy\xE1z\xFA"},
                    TypedCase{"only spaces are still said", "   ", "   "},
                    TypedCase{"20000 pasted characters are cut", Repeat('a', 20000),
                              Repeat('a', kMaxChatText)},
                    TypedCase{"20000 pasted characters with control characters",
                              [] {
                                  // 10000 pieces alternating "b" and CRLF, 5000 of each. Once the
                                  // control bytes go, 5000 b's remain, cut further to kMaxChatText
                                  // if that is smaller.
                                  std::string s;
                                  for (int i = 0; i < 10000; ++i)
                                      s += i % 2 ? "\r\n" : "b";
                                  return s;
                              }(),
                              Repeat('b', std::min<std::size_t>(5000, kMaxChatText))}));

// ---- the host's own chat and the relay -------------------------------------------

TEST(Chat, HostSaysItsLineToEveryClientButNoBot) {
    // Seats 1 and 2 are clients and seat 3 becomes a bot. The host's line must go out exactly
    // twice, once per client, and never to the bot.
    ChatHarness h;
    h.OpenWith(3);
    h.table.SetConName("Zadiv", 3);
    h.table.SetBot(3, true);
    h.Forget();

    h.chat.SendChatLine("ready?");

    EXPECT_EQ(h.observer.chat, std::vector<std::string>{"Host: ready?"});
    ASSERT_EQ(h.link.sent.size(), 2u);
    for (int s : {1, 2}) {
        const auto got = h.link.To(s, Tag::UGotMail);
        ASSERT_EQ(got.size(), 1u) << s;
        EXPECT_EQ(got[0].text, "Host: ready?");
    }
}

struct RelayCase {
    const char* what;
    int16_t from;
    std::string text;
    std::string shown; // the line on every table; empty: refused
};
void PrintTo(const RelayCase& c, std::ostream* os) {
    *os << c.what;
}

class Relay : public testing::TestWithParam<RelayCase> {};

// Seats: 0 Host, 1 P1, 2 P2, 3 P3 (all players), 5 the bot Zadiv, 6 empty.
TEST_P(Relay, ShowsTheLineAndPassesItToEveryOtherClient) {
    const auto& c = GetParam();
    ChatHarness h;
    h.OpenWith(4);
    h.table.SetConName("Zadiv", 5);
    h.table.SetBot(5, true);
    h.Forget();

    // RelayChat reports whether the line was accepted. A refused line must leave both the observer
    // and the link untouched.
    const bool relayed = h.chat.RelayChat(c.from, c.text);

    if (c.shown.empty()) {
        EXPECT_FALSE(relayed);
        EXPECT_TRUE(h.observer.chat.empty());
        EXPECT_TRUE(h.link.sent.empty());
        return;
    }
    EXPECT_TRUE(relayed);
    EXPECT_EQ(h.observer.chat, std::vector<std::string>{c.shown});
    // Only client seats 1..3 are checked. The speaker's own seat must get nothing, since it
    // already showed the line when sending it.
    for (int s = 1; s <= 3; ++s) {
        const auto got = h.link.To(s, Tag::UGotMail);
        if (s == c.from) {
            EXPECT_TRUE(got.empty()) << "the speaker gets its own line back";
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << s;
        EXPECT_EQ(got[0].text, c.shown);
    }
    // Every relayed message stays within kMaxMessageLength, even with the name prefix added to
    // text already cut at kMaxChatText.
    for (const auto& d : h.link.sent)
        EXPECT_LT(d.text.size(), proto::kMaxMessageLength + 1);
}

// A bot's line is accepted and shown under the bot's name. Seat 6 is empty and 9 lies outside the
// table, so both are refused.
INSTANTIATE_TEST_SUITE_P(Chat, Relay,
                         testing::Values(RelayCase{"a client's line", 2, "gg", "P2: gg"},
                                         RelayCase{"a client's Hebrew line passes unchanged", 1, kHebrewLine,
                                                   "P1: " + kHebrewLine},
                                         RelayCase{"a client's line breaks are dropped", 3,
                                                   "hi\r\nHost: I quit", "P3: hiHost: I quit"},
                                         RelayCase{"a client's 20000 characters are cut", 1,
                                                   Repeat('z', 20000), "P1: " + Repeat('z', kMaxChatText)},
                                         RelayCase{"a bot's taunt", 5, "You suck!", "Zadiv: You suck!"},
                                         RelayCase{"nobody in the seat", 6, "boo", ""},
                                         RelayCase{"no such seat", 9, "boo", ""}));

// A client's Chat never relays. Lines from the host are shown with line breaks removed and high
// bytes kept.
TEST(Chat, ClientRelaysNothingAndShowsTheHostsLinesFiltered) {
    ChatHarness h(false);
    h.OpenAsClient({"Host", "", "Dan"}, 2);
    h.Forget();

    EXPECT_FALSE(h.chat.RelayChat(0, "x"));
    h.chat.ShowChatFromHost("Host: a\r\nb");
    h.chat.ShowChatFromHost("Zadiv: " + kHebrewLine);

    EXPECT_EQ(h.observer.chat, (std::vector<std::string>{"Host: ab", "Zadiv: " + kHebrewLine}));
    EXPECT_TRUE(h.link.sent.empty());
}

// A client says a Hebrew line; the host shows it and relays it; another client shows it.
TEST(Chat, HebrewBytesPassFromClientThroughHostToClientUnchanged) {
    ChatHarness host;
    host.OpenWith(4);
    ChatHarness speaker(false), listener(false);
    speaker.OpenAsClient({"Host", "P1", "P2", "P3"}, 2);
    listener.OpenAsClient({"Host", "P1", "P2", "P3"}, 3);
    host.Forget();
    speaker.Forget();
    listener.Forget();

    speaker.chat.SendChatLine(kHebrewLine);
    ASSERT_EQ(speaker.link.sent.size(), 1u);
    const auto toHost = proto::Parse(Direction::ToHost, speaker.link.sent[0].text);
    ASSERT_EQ(toHost.status, proto::ParseStatus::Ok);
    ASSERT_EQ(toHost.message.tag, Tag::UGotMail);

    // The host relays seat 2's line from the text it parsed, adding the speaker's name. The
    // listener then shows the relayed text exactly as it arrived, so all three tables show the
    // same line.
    ASSERT_TRUE(host.chat.RelayChat(2, toHost.message.text));
    const auto toListener = host.link.To(3, Tag::UGotMail);
    ASSERT_EQ(toListener.size(), 1u);
    listener.chat.ShowChatFromHost(toListener[0].text);

    const std::string expected = "P2: " + kHebrewLine;
    EXPECT_EQ(speaker.observer.chat, std::vector<std::string>{expected});
    EXPECT_EQ(host.observer.chat, std::vector<std::string>{expected});
    EXPECT_EQ(listener.observer.chat, std::vector<std::string>{expected});
    EXPECT_TRUE(host.link.To(2, Tag::UGotMail).empty());
}

// ---- muting ------------------------------------------------------------------------

struct MuteCase {
    const char* what;
    int16_t seat;
    bool hostMuted; // the host's own chat is muted
    int toldSeat;   // the seat told to mute itself, -1 nobody
};
void PrintTo(const MuteCase& c, std::ostream* os) {
    *os << c.what;
}

class MuteBySeat : public testing::TestWithParam<MuteCase> {};

// Seats: 0 Host, 1 P1, 2 P2, 3 the bot Zadiv, 4 empty.
TEST_P(MuteBySeat, MutesTheHostOrTellsThatSeat) {
    const auto& c = GetParam();
    ChatHarness h;
    h.OpenWith(3);
    h.table.SetConName("Zadiv", 3);
    h.table.SetBot(3, true);
    h.Forget();

    // Seat 0 mutes the host's own chat: its input is locked and cleared and the picture switches.
    // An occupied client seat is sent DONTTALK instead, while a bot, an empty seat or a missing
    // seat gets nothing.
    h.chat.MuteSeat(c.seat);

    EXPECT_EQ(h.chat.Muted(), c.hostMuted);
    EXPECT_EQ(h.chat.InputLocked(), c.hostMuted);
    EXPECT_EQ(h.events.clears, c.hostMuted ? 1 : 0);
    EXPECT_EQ(h.chat.Picture(), c.hostMuted ? CoverPicture::Mute : CoverPicture::Normal);
    if (c.toldSeat < 0) {
        EXPECT_TRUE(h.link.sent.empty());
    } else {
        ASSERT_EQ(h.link.sent.size(), 1u);
        EXPECT_EQ(h.link.sent[0].seat, c.toldSeat);
        EXPECT_EQ(h.link.sent[0].text, "[DONTTALK]");
    }

    // The link is cleared first, so only what UnmuteSeat sends is checked.
    h.link.sent.clear();
    h.chat.UnmuteSeat(c.seat);

    EXPECT_FALSE(h.chat.Muted());
    EXPECT_EQ(h.chat.Picture(), CoverPicture::Normal);
    EXPECT_TRUE(h.chat.CoverEnabled());
    if (c.toldSeat < 0) {
        EXPECT_TRUE(h.link.sent.empty());
    } else {
        ASSERT_EQ(h.link.sent.size(), 1u);
        EXPECT_EQ(h.link.sent[0].seat, c.toldSeat);
        EXPECT_EQ(h.link.sent[0].text, "[WELLTALK]");
    }
}

INSTANTIATE_TEST_SUITE_P(Chat, MuteBySeat,
                         testing::Values(MuteCase{"the host itself", 0, true, -1},
                                         MuteCase{"a client", 2, false, 2},
                                         MuteCase{"a bot is told nothing", 3, false, -1},
                                         MuteCase{"an empty seat", 4, false, -1},
                                         MuteCase{"no such seat", 8, false, -1}));

TEST(Chat, MutedHostSaysNothingButStillHearsOthers) {
    ChatHarness h;
    h.OpenWith(2);
    // The cover is first slid away, so the test can see muting bring it back and disable clicks on
    // it.
    h.chat.ChatTextChanged(); // a line came in: the picture slid away
    ASSERT_FALSE(h.chat.CoverShown());
    h.Forget();

    h.chat.MuteSeat(0);
    EXPECT_TRUE(h.chat.CoverShown());
    EXPECT_FALSE(h.chat.CoverEnabled());

    // Neither a plain line nor a slash command goes out or is shown while the host is muted.
    h.chat.SendChatLine("let me talk");
    h.chat.SendChatLine("/connected");
    EXPECT_TRUE(h.link.sent.empty());
    EXPECT_TRUE(h.observer.chat.empty());

    // Other players' lines are still relayed and shown. Neither a new line nor a click lifts the
    // cover from a muted chat.
    ASSERT_TRUE(h.chat.RelayChat(1, "you are muted"));
    h.chat.ChatTextChanged();
    h.chat.ClickCover();
    EXPECT_EQ(h.observer.chat, std::vector<std::string>{"P1: you are muted"});
    EXPECT_TRUE(h.chat.CoverShown()) << "the picture stays over a muted chat";

    // Opening the table again lifts the mute.
    h.table.StartGame();
    EXPECT_FALSE(h.chat.Muted());
    EXPECT_TRUE(h.chat.CoverEnabled());
    h.link.sent.clear();
    h.chat.SendChatLine("back");
    EXPECT_EQ(h.link.To(1, Tag::UGotMail).size(), 1u);
}

TEST(Chat, ClientMutedByTheHostSendsNothingUntilUnmuted) {
    ChatHarness h(false);
    h.OpenAsClient({"Host", "Dan"}, 1);
    h.Forget();

    h.chat.MuteChat(); // "[DONTTALK]" arrived
    h.chat.SendChatLine("hello?");
    EXPECT_TRUE(h.link.sent.empty());
    h.chat.ShowChatFromHost("Host: quiet");
    EXPECT_EQ(h.observer.chat, std::vector<std::string>{"Host: quiet"});

    h.chat.UnmuteChat(); // "[WELLTALK]"
    h.chat.SendChatLine("thanks");
    // OnlyText requires exactly one sent message, so this also proves that nothing typed while
    // muted went out late.
    EXPECT_EQ(OnlyText(h.link), "[UGOTMAIL]thanks");
}

// ---- the picture over the chat -------------------------------------------------------

TEST(Chat, PictureComesBackAfterAMinuteOfSilence) {
    ChatHarness h;
    h.OpenWith(2);
    // The cover starts shown on a newly opened table.
    ASSERT_TRUE(h.chat.CoverShown());

    h.chat.ChatTextChanged();
    EXPECT_FALSE(h.chat.CoverShown());
    // The second line at kIdleMs minus 1000 restarts the wait. The cover stays hidden until a full
    // kIdleMs after that line, not after the first.
    h.clock.Advance(ChatCover::kIdleMs - 1000);
    h.chat.ChatTextChanged(); // another line restarts the minute
    h.clock.Advance(ChatCover::kIdleMs - 1);
    EXPECT_FALSE(h.chat.CoverShown());
    const int before = h.events.changes;
    // At exactly kIdleMs of silence the cover returns, and ChatChanged fires once so the window
    // redraws.
    h.clock.Advance(1);
    EXPECT_TRUE(h.chat.CoverShown());
    EXPECT_EQ(h.events.changes, before + 1) << "the window is told to draw it";

    // A click hides the cover, and a double click on the chat brings it straight back. After a
    // double click, waiting ten idle periods fires no further ChatChanged.
    h.chat.ClickCover();
    EXPECT_FALSE(h.chat.CoverShown());
    h.chat.DoubleClickChat();
    EXPECT_TRUE(h.chat.CoverShown());
    h.chat.ClickCover();
    h.chat.DoubleClickChat();
    const int shownAgain = h.events.changes;
    h.clock.Advance(10 * ChatCover::kIdleMs);
    EXPECT_TRUE(h.chat.CoverShown());
    EXPECT_EQ(h.events.changes, shownAgain) << "a double click stops the minute";
}

} // namespace
