// A client's handling of the host's messages, without sockets.
#include "game/ClientHandler.h"

#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/protocol/ServerInfo.h"
#include "game/tests/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace zolu {
namespace {

using testing_support::FakeLink;
using testing_support::RecordingObserver;

// Records each UI call as a short log line, with boxes marked "warn" or "info" by kind, so a test
// can compare the whole sequence. AskPassword answers at once with password, unless answerLater
// keeps the answer for the test to call.
class FakeUi : public ClientUi {
  public:
    std::vector<std::string> log;
    std::optional<std::string> password;
    bool answerLater = false;
    PasswordAnswer pending;

    void YouAreConnected() override { log.push_back("connected"); }
    void ReturnHere() override { log.push_back("return"); }
    void ShowError(const std::string& t) override { log.push_back("error " + t); }
    std::string PlayerName() const override { return "Dan"; }
    void AskPassword(std::string_view prompt, PasswordAnswer answer) override {
        log.push_back("ask " + std::string(prompt));
        if (answerLater)
            pending = std::move(answer);
        else
            answer(password);
    }
    void ShowMessage(BoxKind kind, std::string_view text) override {
        log.push_back(std::string(kind == BoxKind::Refusal ? "warn " : "info ") + std::string(text));
    }
    void ResetConnection() override { log.push_back("reset"); }

    // With `hold`, the sound's end and the box's OK wait for the test.
    bool hold = false;
    std::function<void()> soundEnds;
    std::function<void()> okPressed;
    void AfterSound(std::function<void()> then) override {
        if (hold)
            soundEnds = std::move(then);
        else
            then();
    }
    void ShowMessageThen(BoxKind kind, std::string_view text, std::function<void()> dismissed) override {
        ShowMessage(kind, text);
        if (hold)
            okPressed = std::move(dismissed);
        else
            dismissed();
    }
};

// CloseLink writes into the UI's log, so a test can check when the link closes relative to the
// boxes. The fixed host address lets the server info text be searched for it.
class FakeTransport : public ClientTransport {
  public:
    std::vector<std::string>* log = nullptr;
    void CloseLink() override { log->push_back("close"); }
    std::string HostAddress() const override { return "192.168.1.5"; }
};

// A client-side table: the link is marked as not hosting before any message arrives. The handler
// is held by unique_ptr so a test can destroy it while a callback is still pending.
struct ClientTable : ::testing::Test {
    GameSettings settings;
    ManualTimers clock;
    SeededRandom random{3};
    FakeLink link;
    FakeUi ui;
    FakeTransport transport;
    RecordingObserver observer;
    Table table{settings, link, clock, random};
    std::unique_ptr<ClientHandler> handler = std::make_unique<ClientHandler>(table, link, ui, transport);

    ClientTable() {
        link.hosting = false;
        transport.log = &ui.log;
        table.SetObserver(&observer);
    }
    // Splits the text as the transport does, the first ten characters as the tag and the rest as
    // payload, and hands both to the handler.
    void Got(const std::string& text) {
        const auto split = proto::SplitMessage(text);
        handler->ProcessClientData(split.comType, split.theCommand);
    }
    std::vector<std::string> ToHost() const {
        std::vector<std::string> out;
        for (const auto& d : link.sent)
            out.push_back(d.text);
        return out;
    }
};

struct Ending {
    std::string message;
    std::vector<std::string> log;
    std::string sound;
};

// The whole UI log must match for each message. A kick or ban closes the link, then shows its box,
// then returns to the lobby. A wrong password resets the connection without closing it, and
// STAY-OUT and WRONGVER log nothing.
TEST_F(ClientTable, MessagesThatEndTheStay) {
    const std::vector<Ending> cases = {
        {"[GET--OUT]", {"close", "info You Were Kicked", "return"}, "ASS KICK!"},
        {"[GET--OUT]Bye now", {"close", "info Bye now", "return"}, "ASS KICK!"},
        {"[URBANNED]", {"close", "warn You are banned from this game!", "return"}, "Banned!"},
        {"[WRNGPASS]", {"reset", "warn Wrong Passowrd"}, ""},
        {"[STAY-OUT]You Were Kicked by RN8W! Creator's Power!", {}, ""}, // clients do not act on it
        {"[WRONGVER]1.09a", {}, ""},
    };
    for (const auto& c : cases) {
        ui.log.clear();
        observer.sounds.clear();
        Got(c.message);
        EXPECT_EQ(ui.log, c.log) << c.message;
        if (!c.sound.empty()) EXPECT_TRUE(observer.Heard(c.sound)) << c.message;
    }
}

// A kick or a ban: the sound is heard whole, then the box is read, and only
// its OK leads back to the lobby (whose "Exit Game" would cut the sound).
TEST_F(ClientTable, LeavingWaitsForTheSoundThenForTheBox) {
    for (const char* message : {"[GET--OUT]", "[URBANNED]"}) {
        ui.log.clear();
        ui.hold = true;
        Got(message);
        EXPECT_EQ(ui.log, std::vector<std::string>{"close"}) << message;
        ASSERT_TRUE(ui.soundEnds) << message;
        // std::exchange empties the stored callback before running it, so each step runs once and
        // the next pending callback can be seen on its own.
        std::exchange(ui.soundEnds, nullptr)();
        ASSERT_EQ(ui.log.size(), 2u) << message;
        EXPECT_EQ(ui.log.back().substr(0, 4), message[1] == 'G' ? "info" : "warn");
        ASSERT_TRUE(ui.okPressed) << message;
        std::exchange(ui.okPressed, nullptr)();
        EXPECT_EQ(ui.log.back(), "return") << message;
    }
    // The program going away while the sound still plays: nothing is left to run.
    ui.log.clear();
    // Once the handler is destroyed, the sound's pending callback must do nothing, so the log
    // keeps only the close.
    Got("[GET--OUT]");
    handler.reset();
    std::exchange(ui.soundEnds, nullptr)();
    EXPECT_EQ(ui.log, std::vector<std::string>{"close"});
}

// A typed password is sent with its spaces trimmed. A blank or cancelled answer sends nothing and
// resets the connection instead.
TEST_F(ClientTable, PasswordQuestionIsAnsweredTrimmedOrGivenUp) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"  Secret  ", "[PASSWORD]Secret"}, {"   ", ""}, {std::nullopt, ""}};
    for (const auto& [typed, sent] : cases) {
        ui.log.clear();
        link.sent.clear();
        ui.password = typed;
        Got("[PASSWORD]");
        ASSERT_FALSE(ui.log.empty());
        EXPECT_EQ(ui.log.front(), "ask " + std::string(ClientHandler::kPasswordPrompt));
        if (sent.empty()) {
            EXPECT_TRUE(link.sent.empty());
            EXPECT_EQ(ui.log.back(), "reset");
        } else {
            EXPECT_EQ(ToHost(), std::vector<std::string>{sent});
        }
    }
    // A box answered after the handler is gone changes nothing.
    ui.answerLater = true;
    Got("[PASSWORD]");
    handler.reset();
    link.sent.clear();
    // Answering after the handler is gone must send nothing to the host.
    ui.pending(std::string("late"));
    EXPECT_TRUE(link.sent.empty());
}

// The join replies in order. REQ-USER answers with the player name, SPCLLIST places this client in
// seat 3 and fills the names, and SCORLIST fills the scores. The JOINGAME server info must not
// undo any of them, and its IP address line is filled from the transport's host address.
TEST_F(ClientTable, JoinSequenceFillsTheTableBeforeItOpens) {
    Got("[REQ-USER]1");
    EXPECT_EQ(ToHost(), std::vector<std::string>{"[USERNAME]Dan"});
    EXPECT_TRUE(table.RoundInProgress());
    Got("[SPCLLIST]3 Host  Ann Dan     ");
    EXPECT_EQ(table.MySeat(), 3);
    EXPECT_EQ(table.GetConName(3), "Dan");
    EXPECT_EQ(table.GetConName(2), "Ann");
    Got("[SCORLIST]4  2 0     ");
    EXPECT_EQ(table.Seat(0).Score, 4);
    EXPECT_EQ(table.Seat(2).Score, 2);
    Got("[GAMESTRT]1");
    Got("[SPECUSER]2");
    Got("[UNSPCUSR]2");
    settings.AutoDeal = 0;
    GameSettings host;
    proto::ServerInfoInput in{"Room", 20000};
    Got("[JOINGAME]" + proto::MakeServerInfoText(host, in));
    EXPECT_EQ(table.GetConName(3), "Dan");
    EXPECT_EQ(table.Seat(0).Score, 4);
    EXPECT_TRUE(table.Seat(2).WaitingToPlay);
    const std::string& info = handler->ServerInfoText();
    EXPECT_NE(info.find("Server IP Address: 192.168.1.5\r\n"), std::string::npos);
}

// Walks one round. YOURTURN 2 is another seat's turn, and GOT-CARD sets the table card and takes
// that seat's count from 8 to 7. PLUS-TWO sets four cards to take until NORMODE resets it to one,
// GIVECARD adds a card to a hand of three, and NEWCARDS replaces the whole hand.
TEST_F(ClientTable, MirrorsThePlay) {
    Got("[SPCLLIST]1 Host Dan Ann      ");
    Got("[JOINGAME]x");
    Got("[CARDDEAL]25 5 9 33 ");
    EXPECT_EQ(table.GetGameCard(), 25);
    EXPECT_EQ(table.MyHand().Cards(), (std::vector<CardIndex>{5, 9, 33}));
    Got("[CARDLEFT]8 3 8      ");
    Got("[YOURTURN]2");
    EXPECT_EQ(table.CurrentSeat(), 2);
    EXPECT_FALSE(table.MyTurn());
    Got("[GOT-CARD]7");
    EXPECT_EQ(table.GetGameCard(), 7);
    EXPECT_EQ(table.Seat(2).CardsLeft, 7);
    Got("[PLUS-TWO]4");
    EXPECT_EQ(table.GetCTT(), 4);
    EXPECT_EQ(table.View().takeCardCaption, "Take 4 Cards");
    Got("[NORMODE]"); // nine characters
    EXPECT_FALSE(table.GetCardMode());
    EXPECT_EQ(table.View().takeCardCaption, "Take 1 Card");
    Got("[YOURTURN]1");
    EXPECT_TRUE(table.MyTurn());
    Got("[GIVECARD]17 ");
    EXPECT_EQ(table.MyHand().Occupied(), 4);
    Got("[NEWCARDS]1 2 ");
    EXPECT_EQ(table.MyHand().Cards(), (std::vector<CardIndex>{1, 2}));
    Got("[UGOTMAIL]Ann: hi");
    EXPECT_EQ(observer.chat.back(), "Ann: hi");
    Got("[USERDISC]0Ann");
    EXPECT_EQ(observer.chat.back(), "Ann has disconnected.");
    EXPECT_TRUE(table.GetConName(2).empty());
    Got("[USERDISC]1Zadiv");
    EXPECT_EQ(observer.chat.back(), "Zadiv has been removed.");
    Got("[PLAYRWON]1");
    EXPECT_EQ(table.Seat(1).Score, 1);
    Got("[GAMEOVER]");
    EXPECT_FALSE(table.RoundInProgress());
    Got("[DONTTALK]");
    EXPECT_TRUE(table.Muted());
    Got("[WELLTALK]");
    EXPECT_FALSE(table.Muted());
}

// Each bad message, including a cut-off tag, an unknown tag and raw bytes, must leave the seat,
// table card, hand and cards to take (1) as they were.
TEST_F(ClientTable, MalformedMessagesChangeNothing) {
    Got("[SPCLLIST]1 Host Dan      ");
    Got("[CARDDEAL]25 5 9 ");
    const auto before = table.MyHand().Cards();
    for (const char* m : {"[SPCLLIST]9 a b ", "[YOURTURN]8", "[YOURTURN]-1", "[GOT-CARD]0", "[GOT-CARD]66",
                          "[PLUS-TWO]0", "[PLUS-TWO]x", "[CARDLEFT]1 2 x ", "[CARDDEAL]", "[SPECUSER]12",
                          "[PLAYRWON]", "[USERDISC]", "[unknown!]", "", "[GOT-CARD", "\xff\xfe"}) {
        Got(m);
        EXPECT_EQ(table.MySeat(), 1) << m;
        EXPECT_EQ(table.GetGameCard(), 25) << m;
        EXPECT_EQ(table.MyHand().Cards(), before) << m;
        EXPECT_EQ(table.GetCTT(), 1) << m;
    }
}

} // namespace
} // namespace zolu
