/*
 * Checks that each slash command typed into chat is handled on this copy alone. Each case is a
 * typed line, a Setup and an expected outcome. Prepare turns the Setup into a table state and then
 * clears the harness's records. The line is first given to RunSlashCommand to compare its outcome,
 * then sent through the whole chat path. After that, the only effect allowed is the expected
 * notice, vuzar or appended chat line: nothing may reach the link and nothing may beep.
 */
#include "game/SlashCommands.h"
#include "ChatHarness.h"

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_support;

namespace {

// Table states the cases run in; Prepare builds each one, and PrintTo prints the enum's integer
// value to identify it.
enum class Setup {
    HostBotInOneClientInThree, // bot in seat 1, a player in seat 3
    HostAlone,
    Client,
    SpecialRound,        // special game mode, a round running
    NormalRound,         // normal game mode, a round running
    SpecialBetweenRounds // special game mode, no round
};

// Ends with h.Forget(), so the joins, names and deals made while preparing do not count against
// the checks that follow the command.
void Prepare(ChatHarness& h, Setup setup) {
    switch (setup) {
    case Setup::HostBotInOneClientInThree:
        h.table.StartGame();
        h.table.SetConName("Vizeri", 1);
        h.table.SetBot(1, true);
        h.table.SetPlaying(1, true);
        h.Join(3, "Dan");
        break;
    case Setup::HostAlone:
        h.table.StartGame();
        break;
    case Setup::Client:
        // The client sits in seat 3 of a four-name list whose seat 2 is empty; the cases expect
        // /connected to answer Unknown here.
        h.OpenAsClient({"Host", "Vizeri", "", "Dan"}, 3);
        break;
    case Setup::SpecialRound:
    case Setup::NormalRound:
    case Setup::SpecialBetweenRounds:
        // As the Setup comments say, 1 is the special mode that /status needs and 0 is the normal
        // mode.
        h.settings.GameMode = setup == Setup::NormalRound ? 0 : 1;
        h.OpenWith(3);
        if (setup != Setup::SpecialBetweenRounds) {
            // ASSERT_TRUE inside a void helper only returns from Prepare when it fails; the test
            // body then still runs against a table with no deal.
            ASSERT_TRUE(h.table.Deal());
        }
        break;
    }
    h.Forget();
}

// One row of the table; text is also the single notice or chat line expected when the action is
// Notice or AppendChat.
struct SlashCase {
    const char* line;
    Setup setup;
    SlashAction action;
    const char* text;
};
// Lets gtest name a failing case by its typed line and setup number.
void PrintTo(const SlashCase& c, std::ostream* os) {
    *os << '"' << c.line << "\" setup " << static_cast<int>(c.setup);
}

// Expected /status answer for three seats holding seven cards each, as one chat line whose rows
// are joined by CRLF.
const char* const kStatusOfThree = "***********\r\n"
                                   "Status List (Cards to get next round): \r\n"
                                   "Host: 7\r\n"
                                   "P1: 7\r\n"
                                   "P2: 7\r\n"
                                   "***********";

class SlashCommand : public testing::TestWithParam<SlashCase> {};

// Every command is shown on this copy only: nothing travels, nothing is echoed as chat.
TEST_P(SlashCommand, ShowsItsOutputLocallyAndSendsNothing) {
    const auto& c = GetParam();
    ChatHarness h(c.setup != Setup::Client);
    Prepare(h, c.setup);

    // The parser alone is checked first, and then the same line goes through SendChatLine to check
    // its visible effects.
    EXPECT_EQ(RunSlashCommand(c.line, h.table, h.link), (SlashOutcome{c.action, c.text}));

    h.chat.SendChatLine(c.line);
    EXPECT_TRUE(h.link.sent.empty());
    EXPECT_EQ(h.events.beeps, 0);
    // /vuzar must raise exactly one vuzar event, and any other command none; notices and appended
    // chat follow the same one-or-nothing rule below.
    EXPECT_EQ(h.events.vuzars, c.action == SlashAction::ShowVuzar ? 1 : 0);
    if (c.action == SlashAction::Notice)
        EXPECT_EQ(h.events.notices, std::vector<std::string>{c.text});
    else
        EXPECT_TRUE(h.events.notices.empty());
    if (c.action == SlashAction::AppendChat)
        EXPECT_EQ(h.observer.chat, std::vector<std::string>{c.text});
    else
        EXPECT_TRUE(h.observer.chat.empty());
}

// The rows show that matching is case-sensitive, that a trailing space or an argument gives
// Nothing, that bots are marked (B), and that /status answers only while a round of the special
// mode is running.
INSTANTIATE_TEST_SUITE_P(
    Chat, SlashCommand,
    testing::Values(
        SlashCase{"/rn8w", Setup::HostAlone, SlashAction::Notice, "RN8W ownz your ass"},
        SlashCase{"/rn8w", Setup::Client, SlashAction::Notice, "RN8W ownz your ass"},
        SlashCase{"/RN8W", Setup::HostAlone, SlashAction::Nothing, ""},
        SlashCase{"/connected", Setup::HostBotInOneClientInThree, SlashAction::AppendChat, "Slots: 1(B), 3"},
        SlashCase{"/connected", Setup::SpecialBetweenRounds, SlashAction::AppendChat, "Slots: 1, 2"},
        SlashCase{"/connected", Setup::HostAlone, SlashAction::AppendChat, "Slots: Unknown"},
        SlashCase{"/connected", Setup::Client, SlashAction::AppendChat, "Slots: Unknown"},
        SlashCase{"/connected ", Setup::HostBotInOneClientInThree, SlashAction::Nothing, ""},
        SlashCase{"/vuzar", Setup::HostAlone, SlashAction::ShowVuzar, ""},
        SlashCase{"/vuzar", Setup::Client, SlashAction::ShowVuzar, ""},
        SlashCase{"/status", Setup::SpecialRound, SlashAction::AppendChat, kStatusOfThree},
        SlashCase{"/status", Setup::NormalRound, SlashAction::Nothing, ""},
        SlashCase{"/status", Setup::SpecialBetweenRounds, SlashAction::Nothing, ""},
        SlashCase{"/hello", Setup::HostBotInOneClientInThree, SlashAction::Nothing, ""},
        SlashCase{"/", Setup::Client, SlashAction::Nothing, ""},
        SlashCase{"/kick Dan", Setup::HostBotInOneClientInThree, SlashAction::Nothing, ""}));

} // namespace
