/*
 * Drives the lobby window through its widgets as a player would: the name and address fields,
 * hosting, joining a host and the news buttons. Each test builds its own LobbyCopy and feeds it
 * keys, clipboard text, focus events or emitted signals. It then checks field text, button
 * enablement, status text and colour, open message boxes and the session's connection and table.
 * Network tests use real loopback sockets on system-chosen or probed ports, and use WaitFor where
 * the outcome only arrives through the event loop. Name texts are Windows-1255 bytes that enter
 * the widgets through FromWire and are compared back through ToWire.
 */
#include "game/protocol/Names.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "registry/ui/SearchPanel.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_lobby;

namespace {

// Listening on port 0 lets the system pick a port. The probe closes when it leaves scope, so the
// port it returns is unbound again by the time the caller uses it.
uint16_t FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress(QString::fromLatin1(kLoopback)), 0);
    return probe.serverPort();
}

// Key by key, as a keyboard would give them (any letter, Hebrew ones too).
void Type(QWidget* field, const QString& text) {
    for (const QChar ch : text) {
        // Qt's key codes for Latin letters are the upper-case ASCII codes, so 'd' is sent as key
        // 68 with text "d". A character outside ASCII gets key 0 and reaches the field through the
        // event's text alone.
        const int key = ch == u' ' ? Qt::Key_Space : (ch.unicode() < 128 ? ch.toUpper().unicode() : 0);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

// The listen succeeds only if nothing else holds the port, and the probe releases it again on
// return.
bool PortIsFree(uint16_t port) {
    QTcpServer probe;
    return probe.listen(QHostAddress(QString::fromLatin1(kLoopback)), port);
}

// ---- the player name, however it arrives -------------------------------------------------------

enum class Arrival { Typed, Pasted, FromConfigs };

// One row of the NameArrival table. The two flags give the expected state of the Host and Connect
// buttons after the name has been handled.
struct NameCase {
    const char* name;
    Arrival how;
    const char* text;    // Windows-1255
    const char* address; // already in the address field
    const char* kept;    // what the field holds once the name is checked
    bool host;
    bool connect;
};

// Google Test prints a parameter through this overload, so a failing case shows its name instead
// of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class NameArrival : public testing::TestWithParam<NameCase> {};

TEST_P(NameArrival, PassesTheFilterAndTheCheck) {
    const NameCase& c = GetParam();
    LobbyCopy copy;
    PreGame& lobby = *copy.lobby;
    lobby.IPText()->setText(QString::fromLatin1(c.address));
    lobby.UserNameTXT()->clear();

    switch (c.how) {
    case Arrival::Typed:
        Type(lobby.UserNameTXT(), FromWire(c.text));
        break;
    case Arrival::Pasted:
        QApplication::clipboard()->setText(FromWire(c.text));
        lobby.UserNameTXT()->paste();
        break;
    // Only this path hands the text over as a std::string. UserNameLoaded may rewrite that string
    // in place, and the next line checks that it ends up equal to the kept text.
    case Arrival::FromConfigs: {
        std::string name = c.text;
        lobby.UserNameLoaded(name);
        EXPECT_EQ(name, c.kept) << "the file's record takes what the field holds";
        break;
    }
    }
    // Typed and pasted names get the focus-out that leaving the field sends. A name from the
    // configs never sat in an edited field, so it gets none.
    if (c.how != Arrival::FromConfigs) {
        // The player moves on to another control.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(lobby.UserNameTXT(), &leave);
    }

    EXPECT_EQ(ToWire(lobby.UserNameTXT()->text()), c.kept);
    EXPECT_EQ(copy.config.Lobby.UserName, c.kept) << "Configs.ini would store what the field shows";
    // Host depends on the name alone and Connect on the name and the address. So
    // "TypedSpaceDoesNothing", with an empty address, keeps "DanaCohen" and expects Host on and
    // Connect off, while "PastedOnlySpaces" keeps "" and expects both off.
    EXPECT_EQ(lobby.HostCMD()->Enabled(), c.host);
    EXPECT_EQ(lobby.ConnectCMD()->Enabled(), c.connect);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, NameArrival,
    testing::Values(
        NameCase{"TypedPlain", Arrival::Typed, "Dana", "10.0.0.5", "Dana", true, true},
        NameCase{"TypedSpaceDoesNothing", Arrival::Typed, "Dana Cohen", "", "DanaCohen", true, false},
        NameCase{"TypedReserved", Arrival::Typed, "xRyyNz8W", "10.0.0.5", "kaka", true, true},
        NameCase{"TypedWrongOrderKept", Arrival::Typed, "wn8r", "", "wn8r", true, false},
        NameCase{"TypedHebrew", Arrival::Typed, "\xE3\xF0\xE4", "10.0.0.5", "\xE3\xF0\xE4", true, true},
        NameCase{"PastedWithSpacesAndTab", Arrival::Pasted, " Dana Cohen\t", "10.0.0.5", "DanaCohen", true,
                 true},
        NameCase{"PastedReserved", Arrival::Pasted, "r-n-8-w", "", "kaka", true, false},
        NameCase{"PastedOnlySpaces", Arrival::Pasted, "   ", "10.0.0.5", "", false, false},
        NameCase{"ConfigsWithSpaces", Arrival::FromConfigs, "Avi Ron", "10.0.0.5", "AviRon", true, true},
        NameCase{"ConfigsReservedAfterFiltering", Arrival::FromConfigs, "r n 8 w", "", "kaka", true, false},
        NameCase{"ConfigsEmpty", Arrival::FromConfigs, "", "10.0.0.5", "", false, false}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The name field takes what a host keeps of a name, no more, and says so when
// it leaves something out.
TEST(NameField, KeepsWhatTheHostKeepsAndSaysWhenItRefuses) {
    // Twenty distinct single-byte characters, so a substr of 19 and an appended byte of 21 sit on
    // both sides of the limit.
    const std::string hebrew20 =
        "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3";
    struct Case {
        const char* name;
        std::string text; // Windows-1255
        bool refused;
    };
    const Case cases[] = {
        {"Latin19", std::string(19, 'a'), false},
        {"Latin20", std::string(20, 'b'), false},
        {"Latin21", std::string(21, 'c'), true},
        {"Hebrew19", hebrew20.substr(0, 19), false},
        {"Hebrew20", hebrew20, false},
        {"Hebrew21", hebrew20 + "\xF4", true},
        {"MixedWithSpaceUnder20", "Dana \xE3\xF0\xE4", true},
        {"SpacesPastTheLimit", "Dana Cohen Levi Mizrahi", true},
    };
    // The cases are built around twenty as the limit, and this assert stops the test if
    // proto::kMaxNameLength differs.
    ASSERT_EQ(hebrew20.size(), proto::kMaxNameLength);
    for (const Case& c : cases) {
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (typed ? " typed" : " pasted"));
            LobbyCopy copy;
            FilteredLineEdit* field = copy.lobby->UserNameTXT();
            field->clear();
            int refusals = 0;
            // Refused may fire several times for one text, so the test counts the calls and checks
            // only whether the count is above zero.
            QObject::connect(field, &FilteredLineEdit::Refused, [&] { ++refusals; });
            if (typed) {
                Type(field, FromWire(c.text));
            } else {
                QApplication::clipboard()->setText(FromWire(c.text));
                field->paste();
            }
            // What the host would make of the same text, before any suffix.
            EXPECT_EQ(ToWire(field->text()), proto::CleanName(c.text));
            // For example, Latin21 must leave 20 'c' in the field and raise Refused, while Latin20
            // keeps all 20 without a refusal. A dropped space counts as a refusal as well, as in
            // the mixed case.
            EXPECT_LE(field->text().size(), static_cast<qsizetype>(proto::kMaxNameLength));
            EXPECT_EQ(refusals > 0, c.refused);
        }
    }
}

TEST(AddressField, SpaceKeyDoesNothingAndConnectFollowsBothFields) {
    LobbyCopy copy;
    PreGame& lobby = *copy.lobby;
    lobby.UserNameTXT()->clear();
    Type(lobby.IPText(), QStringLiteral("10.0 .0.9"));
    EXPECT_EQ(lobby.IPText()->text(), QStringLiteral("10.0.0.9"));
    EXPECT_FALSE(lobby.ConnectCMD()->Enabled()) << "no name, no connect";
    copy.SetName("Dana");
    // Connect needs both fields. Clearing the address below turns it off again while Host, which
    // needs only the name, stays on.
    EXPECT_TRUE(lobby.ConnectCMD()->Enabled());
    lobby.IPText()->clear();
    EXPECT_FALSE(lobby.ConnectCMD()->Enabled());
    EXPECT_TRUE(lobby.HostCMD()->Enabled());
}

TEST(AddressList, DoubleClickCopiesExactlyThatEntry) {
    LobbyCopy copy;
    copy.lobby->AddToIPList("192.168.1.20");
    copy.lobby->AddToIPList("10.0.0.3");
    // A clipboard filled beforehand shows that the copy really took place and chose item 1 rather
    // than item 0.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    QListWidget* list = copy.lobby->IPList();
    // Emitting the signal stands for the double click without moving a mouse over the list.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10.0.0.3"));
}

// ---- hosting, and the way back ------------------------------------------------------------------

TEST(Hosting, OpensTheTableAndReturningClosesItWhole) {
    LobbyCopy copy;
    PreGame& lobby = *copy.lobby;
    // MaxPlayers is set below the seats filled below (6 and 7), so the reset is checked across all
    // kSeats and not just the seats allowed today.
    copy.settings.MaxPlayers = 3; // fewer seats than a game may have left filled
    copy.session->Con().ChangePort(0);
    copy.SetName("Dana");

    lobby.HostCMDClick();
    ConnectionManager& con = copy.session->Con();
    ASSERT_TRUE(con.AmIHosting());
    // Port 0 was configured, so ListeningPort is the port the system actually gave, and it is
    // nonzero while hosting.
    const uint16_t port = con.ListeningPort();
    EXPECT_NE(port, 0);
    EXPECT_EQ(copy.Status(), "Listening...");
    EXPECT_EQ(lobby.StatusColor(), QColor(255, 255, 0));
    EXPECT_TRUE(copy.DisconnectShowsCancel());
    EXPECT_TRUE(copy.FieldsLocked());
    EXPECT_TRUE(copy.tableWindow.shown);
    EXPECT_FALSE(lobby.isVisible());
    Table& table = copy.session->GetTable();
    EXPECT_EQ(table.GetConName(0), "Dana");

    // What a game leaves behind, also in seats beyond today's MaxPlayers.
    table.SetConName("Vizeri", 1);
    table.SetBot(1, true);
    table.SetScore(1, 4);
    table.SetConName("Guest", 6);
    table.SetWaitingToPlay(6, true);
    table.SetConName("Watcher", 7);
    table.MakeSpectator(7);
    table.SetRoundInProgress(true);
    table.AutoDealTimer().SetInterval(3000);
    Timer* timers[] = {&table.AutoDealTimer(), &table.TimeOutTimer(), &table.BotTimer()};
    for (Timer* timer : timers) {
        // A timer with interval 0 gets 1000 so that Start leaves it active. The auto-deal timer
        // keeps its 3000 and must come back at 0.
        if (timer->Interval() == 0) timer->SetInterval(1000);
        timer->Start();
    }

    // Everything checked from here on must be undone by this single call.
    lobby.ReturnHere(); // the table's close button

    for (int seat = 0; seat < kSeats; ++seat) {
        const SeatRecord& s = table.Seat(seat);
        EXPECT_EQ(s.ConName, "") << "seat " << seat;
        EXPECT_FALSE(s.IsBot || s.Spec || s.Playing || s.WaitingToPlay) << "seat " << seat;
        EXPECT_EQ(s.Score, 0) << "seat " << seat;
    }
    for (Timer* timer : timers)
        EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(table.AutoDealTimer().Interval(), 0);
    EXPECT_FALSE(table.RoundInProgress());
    // A minute of fake time passes. Any timer that survived the return would fire here.
    copy.timers.Advance(60000); // nothing left to fire

    EXPECT_FALSE(copy.session->Con().AmIHosting());
    // The configured port stays 0 while the listener on the system-chosen port is closed, which
    // lets a second probe bind it.
    EXPECT_TRUE(PortIsFree(port)) << "the listener is closed";
    EXPECT_EQ(copy.session->Con().GetPort(), 0) << "the fresh transport keeps the port";
    EXPECT_EQ(copy.Status(), "Disconnected");
    EXPECT_EQ(lobby.StatusColor(), QColor(255, 0, 0));
    EXPECT_TRUE(copy.DisconnectShowsDisconnect());
    EXPECT_FALSE(lobby.DisconnectCMD()->Enabled());
    EXPECT_FALSE(copy.FieldsLocked());
    EXPECT_TRUE(lobby.HostCMD()->Enabled());
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_FALSE(copy.tableWindow.shown);
    EXPECT_EQ(copy.sounds.back(), "Exit Game");

    // The old transport goes once the event loop is back, and hosting works again.
    EXPECT_GE(copy.session->RetiredManagers(), 1u);
    // The retired manager goes away only after control returns to the event loop, so the test
    // waits before hosting again. Hosting again must then put the name back into seat 0.
    ASSERT_TRUE(WaitFor([&] { return copy.session->RetiredManagers() == 0; }));
    lobby.HostCMDClick();
    EXPECT_TRUE(copy.session->Con().AmIHosting());
    EXPECT_EQ(table.GetConName(0), "Dana");
}

struct HostFailure {
    const char* name;
    // The only row instantiated sets this, with a 4-character name.
    bool portTaken;       // the first call fails
    std::size_t nameSize; // a name this long fits one game key but not the second
};

void PrintTo(const HostFailure& c, std::ostream* os) {
    *os << c.name;
}

class HostingFails : public testing::TestWithParam<HostFailure> {};

TEST_P(HostingFails, PlayerIsToldAndStaysInTheIdleLobby) {
    const HostFailure& c = GetParam();
    LobbyCopy copy;
    PreGame& lobby = *copy.lobby;
    // While it listens the squatter holds the port, so hosting on that port must fail. It stays
    // open until the test ends.
    QTcpServer squatter;
    uint16_t port = 0;
    if (c.portTaken) {
        ASSERT_TRUE(squatter.listen(QHostAddress(QString::fromLatin1(kLoopback)), 0));
        port = squatter.serverPort();
    } else {
        // A port that is free when chosen. After the failed attempt it must be free again.
        port = FreeLoopbackPort();
    }
    copy.session->Con().ChangePort(port);
    copy.SetName(std::string(c.nameSize, 'n').c_str());
    ASSERT_TRUE(lobby.HostCMD()->Enabled());

    lobby.HostCMDClick();

    EXPECT_EQ(
        OpenMessages(lobby),
        std::vector<std::string>{"Can not host. try hosting using another port (check Connection Options)"});
    EXPECT_FALSE(copy.session->Con().AmIHosting());
    EXPECT_EQ(copy.session->Con().ListeningPort(), 0);
    if (!c.portTaken) {
        EXPECT_TRUE(PortIsFree(port));
    }
    // A failed host keeps the configured port for the next try, and the message points the player
    // to the connection options.
    EXPECT_EQ(copy.session->Con().GetPort(), port);
    EXPECT_FALSE(copy.tableWindow.shown);
    EXPECT_EQ(copy.session->GetTable().GetConName(0), "");
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_EQ(copy.Status(), "Disconnected");
    EXPECT_FALSE(copy.FieldsLocked());
    EXPECT_TRUE(copy.DisconnectShowsDisconnect());
    EXPECT_TRUE(lobby.HostCMD()->Enabled());
    CloseMessages(lobby);
}

INSTANTIATE_TEST_SUITE_P(Failures, HostingFails,
                         // A game key too long for a frame can no longer come from the lobby: its
                         // name field stops at the length a host keeps (the transport's own tests
                         // refuse such a key).
                         testing::Values(HostFailure{"PortTaken", true, 4}),
                         [](const testing::TestParamInfo<HostFailure>& info) {
                             return std::string(info.param.name);
                         });

// ---- joining a host ---------------------------------------------------------------------------

TEST(Joining, ConnectsToAHostOnLoopbackAndDisconnectKeepsThePort) {
    LobbyCopy host;
    // Port 0 lets the host's listener take any free port. The guest is then given the actual
    // ListeningPort.
    host.session->Con().ChangePort(0);
    host.SetName("Host");
    host.lobby->HostCMDClick();
    const uint16_t port = host.session->Con().ListeningPort();
    ASSERT_NE(port, 0);

    LobbyCopy guest;
    guest.session->Con().ChangePort(port); // the options dialog's port
    guest.SetName("Guest");
    guest.lobby->IPText()->setText(QString::fromLatin1(kLoopback));
    ASSERT_TRUE(guest.lobby->ConnectCMD()->Enabled());
    // The player was still in the name field: locking it takes the focus away.
    guest.lobby->activateWindow();
    guest.lobby->UserNameTXT()->setFocus();
    // The focus must be confirmed in the name field first, so that the lock caused by connecting
    // has something to take away.
    ASSERT_TRUE(WaitFor([&] { return guest.lobby->UserNameTXT()->hasFocus(); }));

    guest.lobby->ConnectCMDClick();
    EXPECT_EQ(guest.Status(), "Connecting...");
    EXPECT_EQ(guest.lobby->StatusColor(), QColor(255, 255, 0));
    EXPECT_TRUE(guest.FieldsLocked());
    EXPECT_TRUE(guest.lobby->DisconnectCMD()->Enabled());
    EXPECT_FALSE(guest.lobby->HostCMD()->Enabled());

    // "Connecting..." (yellow) appears at once. "Please Wait..." (green), together with the single
    // "Connected" sound, comes only once the socket is up.
    ASSERT_TRUE(WaitFor([&] { return guest.Status() == "Please Wait..."; }));
    EXPECT_EQ(guest.lobby->StatusColor(), QColor(0, 255, 0));
    EXPECT_EQ(guest.sounds, std::vector<std::string>{"Connected"});
    // The host's side sees the guest only after its own accept runs, hence the separate wait.
    ASSERT_TRUE(WaitFor([&] { return host.session->Con().GetConnectionCount() >= 1; }));

    // Disconnecting must leave no message box behind, must keep the port and must reopen the
    // fields.
    guest.lobby->DisconnectCMDClick();
    EXPECT_EQ(guest.Status(), "Disconnected");
    EXPECT_EQ(guest.session->Con().GetPort(), port);
    EXPECT_FALSE(guest.FieldsLocked());
    EXPECT_TRUE(guest.lobby->ConnectCMD()->Enabled());
    EXPECT_TRUE(OpenMessages(*guest.lobby).empty());
}

// A double click on a listed game: without a player name the player is told
// so and nothing connects; with one, the listed game is joined.
TEST(Joining, ADoubleClickedGameNeedsAPlayerName) {
    LobbyCopy guest;
    auto* panel = new SearchPanel(RegistryEndpoint{});
    guest.lobby->PlaceSearchPanel(panel);
    // A listing with exactly one game. The test relies only on the count and the double click, not
    // on the contents of the entry.
    panel->ShowGames(GamesListing{{"Dana's game"},
                                  {"127.0.0.1:21000"},
                                  {"1.09a\xA9"
                                   "1\xA9"
                                   "8\xA9"
                                   "Dana\xBF\xA9"
                                   "0\xAE"}});
    QListWidget* games = panel->GamesList();
    ASSERT_EQ(games->count(), 1);
    guest.lobby->activateWindow();
    // The focus starts in the address field, so the later wait proves the missing-name warning
    // moved it to the name field.
    guest.lobby->IPText()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return guest.lobby->IPText()->hasFocus(); }));

    emit games->itemDoubleClicked(games->item(0));
    EXPECT_EQ(OpenMessages(*guest.lobby), std::vector<std::string>{PreGame::kNameMissing});
    for (QMessageBox* box : guest.lobby->findChildren<QMessageBox*>())
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(guest.Status(), "Disconnected");
    EXPECT_FALSE(guest.FieldsLocked());
    EXPECT_TRUE(WaitFor([&] { return guest.lobby->UserNameTXT()->hasFocus(); }))
        << "the name field takes the keys";
    CloseMessages(*guest.lobby);

    guest.SetName("Guest");
    emit games->itemDoubleClicked(games->item(0));
    EXPECT_TRUE(OpenMessages(*guest.lobby).empty());
    EXPECT_EQ(guest.Status(), "Connecting...");
    // The connection attempt is stopped before the copy is torn down.
    guest.lobby->DisconnectCMDClick();
}

TEST(Joining, NobodyListeningEndsInConnectionErrorAndTheIdleLobby) {
    LobbyCopy guest;
    // Nothing listens on this port, so the connection attempt has to fail.
    const uint16_t port = FreeLoopbackPort();
    guest.session->Con().ChangePort(port);
    guest.SetName("Guest");
    guest.lobby->IPText()->setText(QString::fromLatin1(kLoopback));
    guest.lobby->ConnectCMDClick();

    // The failure arrives asynchronously. The status drops back to "Disconnected" and a single
    // Critical "Connection Error" box is left open.
    ASSERT_TRUE(WaitFor([&] { return guest.Status() == "Disconnected"; }));
    EXPECT_EQ(OpenMessages(*guest.lobby), std::vector<std::string>{"Connection Error"});
    for (QMessageBox* box : guest.lobby->findChildren<QMessageBox*>())
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_FALSE(guest.FieldsLocked());
    EXPECT_EQ(guest.session->Con().GetPort(), port);
    // The manager that failed is gone once its own event is over.
    EXPECT_TRUE(WaitFor([&] { return guest.session->RetiredManagers() == 0; }));
    CloseMessages(*guest.lobby);
}

// ---- pages from the news ---------------------------------------------------------------------

TEST(NewsPages, OnlyWebAddressesReachTheBrowser) {
    std::vector<QUrl> opened;
    LobbyPeers peers;
    // The recorder stands in for the system browser, collecting each address and reporting
    // success.
    peers.openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    LobbyCopy copy(std::move(peers));
    PreGame& lobby = *copy.lobby;
    // The page address is a web address and the forum address uses the file scheme. Only the first
    // may reach openUrl.
    lobby.ShowNews(
        {.PageAddress = "https://zolu.example/", .ForumAddress = "file:///etc/passwd", .Text = "x"});

    emit lobby.ZOLUPAGECMD()->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://zolu.example/")));
    EXPECT_TRUE(OpenMessages(lobby).empty());

    // Besides the disabled button, an emitted Click must also hand nothing on, so the recorder
    // still holds one address.
    EXPECT_FALSE(lobby.ZOLUFORUMCMD()->Enabled()) << "a file address leaves nothing to open";
    emit lobby.ZOLUFORUMCMD()->Click();
    EXPECT_EQ(opened.size(), 1u) << "a file address is never handed on";
}

} // namespace
