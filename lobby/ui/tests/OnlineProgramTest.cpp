// Whole programs on loopback with the registry server we ship: a hosted game
// published, found, joined and withdrawn; the shutdown window's wait; and the
// options dialog's OK reaching the game that runs.
#include "TestSupport.h"

#include "game/ManualTimers.h"
#include "game/ui/MainGame.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "lobby/ui/tests/ProgramRun.h"
#include "net/router/tests/FakeRouters.h"
#include "options/ui/Options.h"
#include "registry/ui/Closer.h"
#include "registry/ui/NewsBox.h"
#include "registry/ui/SearchPanel.h"
#include "ui/ImageButton.h"

#include <QFile>
#include <QInputDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace zolu;
using namespace std::chrono_literals;
using testing_lobby::kLoopback;
using testing_lobby::WaitFor;

namespace {

RegistryEndpoint LoopbackRegistry(uint16_t port) {
    RegistryEndpoint endpoint;
    endpoint.ServerHost = kLoopback;
    endpoint.Port = port;
    return endpoint;
}

// Game ports travel as signed 16-bit numbers, and the system's own choice
// (port 0) lies above 32767 on Linux: a free one below it, found by trying.
uint16_t FreeGamePort() {
    static uint16_t next = static_cast<uint16_t>(21000 + QCoreApplication::applicationPid() % 4000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        QTcpServer probe;
        const uint16_t port = next++;
        if (probe.listen(QHostAddress(QString::fromLatin1(kLoopback)), port)) return port;
    }
    return 0;
}

// One copy of the program in a folder of its own that talks to the loopback
// registry, started up to its lobby.
struct Copy : testing_lobby::ProgramRun {
    Copy(const char* name, uint16_t registryPort, const char* configs = nullptr,
         const std::function<void(ProgramSetup&)>& adjust = {})
        : ProgramRun(configs, 7, [registryPort, adjust](ProgramSetup& setup) {
              setup.online.registry = LoopbackRegistry(registryPort);
              setup.online.search = SearchPanelIntervals{10ms, 3000ms};
              if (adjust) adjust(setup);
          }) {
        program->Begin();
        clock.Advance(1000); // the lobby behind the splash, then the news and the splash gone
        EXPECT_TRUE(program->Lobby() && program->Lobby()->isVisible());
        Lobby().UserNameTXT()->setText(QString::fromLatin1(name));
    }
    PreGame& Lobby() const { return *program->Lobby(); }
    SearchPanel& Search() const { return *Lobby().GameSearch(); }
    ConnectionManager& Con() const { return program->Session().Con(); }
    Table& GetTable() const { return program->Session().GetTable(); }

    void Host() {
        Con().ChangePort(FreeGamePort());
        Lobby().HostCMDClick();
        ASSERT_TRUE(Con().AmIHosting());
    }
    void Join(const Copy& host) {
        Con().ChangePort(host.Con().ListeningPort());
        Lobby().IPText()->setText(QString::fromLatin1(kLoopback));
        Lobby().ConnectCMDClick();
    }
    bool AtTable() const { return program->TableWindow()->isVisible(); }
    QString TableChat() const {
        auto* chat = program->TableWindow()->findChild<QPlainTextEdit*>(QStringLiteral("ChatTXT"));
        return chat ? chat->toPlainText() : QString();
    }
    QString Status() const { return Lobby().ConnectionStatus()->text(); }
    bool RequestsSent() const { return program->Online().RequestsWaiting() == 0; }

    // One press of the search button once the pause allows it; the games listed.
    QStringList Searched() {
        EXPECT_TRUE(WaitFor([&] { return Search().SearchAllowed(); }));
        QTest::mouseClick(Search().SearchGamesCMD(), Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return !Search().Searching(); }, 10000));
        EXPECT_EQ(Search().StatusText(), "Finished Updating the server successfully");
        return Lines(*Search().GamesList());
    }
    static QStringList Lines(const QListWidget& list) {
        QStringList lines;
        for (int i = 0; i < list.count(); ++i)
            lines << list.item(i)->text();
        return lines;
    }
};

class OnlineProgram : public testing::Test {
  protected:
    void SetUp() override {
        php_ = std::make_unique<test::PhpRegistry>();
        ASSERT_TRUE(php_->Running()) << php_->Failure();
    }
    std::unique_ptr<test::PhpRegistry> php_;
};

TEST_F(OnlineProgram, APublishedGameIsFoundJoinedByDoubleClickAndGoneOnceTheHostLeaves) {
    Copy host("Dana", php_->Port());
    Copy guest("Guest", php_->Port());
    // Both copies publish from the same loopback address, where the registry
    // keeps one game: the guest's own withdrawals must not touch the host's.
    guest.program->Config().Options.PublishGame = false;

    // The news arrived at start-up, with both web buttons.
    NewsBox& news = *guest.Lobby().News();
    ASSERT_TRUE(WaitFor([&] { return news.NewsTXT()->toPlainText().startsWith("Welcome to ZOLU!"); }));
    EXPECT_TRUE(news.ZOLUPAGECMD()->Enabled());
    EXPECT_EQ(news.PageAddress(), "http://localhost/");

    host.program->Config().Options.GameName = "Dana's Table";
    host.program->Settings().MaxPlayers = 6;
    host.Host();
    ASSERT_GE(host.program->Bots().AddBot(), 1); // the bot's admission refreshes the entry
    // It came within a second of hosting's publish: gathered, sent at the end of that second.
    ASSERT_FALSE(host.RequestsSent());
    host.tableClock->Advance(Publisher::kGatherMs);
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent(); }));

    ASSERT_EQ(guest.Searched(), QStringList{"Dana's Table"});
    QListWidget& games = *guest.Search().GamesList();
    QTest::mouseClick(games.viewport(), Qt::LeftButton, {}, games.visualItemRect(games.item(0)).center());
    const QString bot = QString::fromLatin1(host.GetTable().GetConName(1).c_str());
    EXPECT_EQ(Copy::Lines(*guest.Search().PlayersList()),
              (QStringList{"Version: 1.09a", "Now Playing: 2", "Max Players: 6", "-", "Players: ", "* Dana",
                           "* " + bot}));

    QTest::mouseDClick(games.viewport(), Qt::LeftButton, {}, games.visualItemRect(games.item(0)).center());
    ASSERT_TRUE(WaitFor([&] { return guest.AtTable(); }))
        << "the double click joined the listed game: "
        << guest.Lobby().ConnectionStatus()->text().toStdString() << " / "
        << guest.Search().StatusText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return host.GetTable().GetConName(2) == "Guest"; }));
    EXPECT_EQ(guest.Con().GetPort(), ConnectionManager::kStandardPort)
        << "a join from the list keeps the options' port";

    // The host goes back to its lobby: the game is withdrawn, the guest sent home.
    host.program->TableWindow()->close();
    // The guest reads why, on the table it was looking at, before its lobby comes back.
    QWidget& guestTable = *guest.program->TableWindow();
    ASSERT_TRUE(WaitFor([&] {
        const auto open = testing_lobby::OpenMessages(guestTable);
        return std::find(open.begin(), open.end(), "The host closed the game.") != open.end();
    }));
    testing_lobby::CloseMessages(guestTable);
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && guest.Lobby().isVisible(); }));
    EXPECT_EQ(php_->ListFile(), "ZOLU");
    EXPECT_EQ(guest.Searched(), QStringList{"No games were found"});
    // "No games were found" is nothing to join.
    QTest::mouseDClick(games.viewport(), Qt::LeftButton, {}, games.visualItemRect(games.item(0)).center());
    EXPECT_EQ(guest.Lobby().ConnectionStatus()->text(), "Disconnected");
    testing_lobby::CloseMessages(guest.Lobby());
}

// Nobody comes or goes for a long time: the program refreshes its entry on
// its own, and stops once the game is withdrawn.
TEST_F(OnlineProgram, AHostedGameWithASteadyTableStaysListed) {
    Copy host("Dana", php_->Port());
    host.program->Config().Options.GameName = "First";
    host.Host();
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent(); }));
    // The registry saw the game last 14 minutes ago.
    ASSERT_EQ(
        php_->RunPhp("require getenv('ZOLU_LIB');"
                     "zolu_connect()->exec('UPDATE zolu_games SET updated = ' . (microtime(true) - 840));"),
        0);

    host.tableClock->Advance(5 * 60 * 1000);
    EXPECT_FALSE(host.RequestsSent()); // the refresh is on its way
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent(); }));
    ASSERT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=120"}), 0);
    EXPECT_NE(php_->ListFile().find("\xA9"
                                    "First"
                                    "\xA9"),
              std::string::npos)
        << php_->ListFile();

    host.program->TableWindow()->close();
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && host.Lobby().isVisible(); }));
    EXPECT_EQ(php_->ListFile(), "ZOLU");
    host.tableClock->Advance(15 * 60 * 1000);
    EXPECT_TRUE(host.RequestsSent()); // nothing more to refresh
    EXPECT_EQ(php_->ListFile(), "ZOLU");
}

TEST_F(OnlineProgram, ClosingRightAfterLeavingAPublishedGameWaitsForTheWithdrawal) {
    Copy host("Dana", php_->Port());
    host.Host();
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent(); }));
    ASSERT_NE(php_->ListFile(), "ZOLU");

    host.program->TableWindow()->close();
    ASSERT_FALSE(host.program->Online().UnpublishDone());
    host.Lobby().XButtonClick();
    Closer* closer = host.program->Online().CloserWindow();
    ASSERT_NE(closer, nullptr);
    EXPECT_TRUE(closer->isVisible());
    EXPECT_TRUE(closer->Label2()->isVisible()) << "the player is told why the program waits";
    EXPECT_EQ(host.quits, 0);

    ASSERT_TRUE(WaitFor([&] { return host.quits > 0; }, 6000));
    EXPECT_EQ(host.closerTimedOut, false) << "the withdrawal ended the wait, not the time limit";
    EXPECT_EQ(php_->ListFile(), "ZOLU");
    test::Settle(100ms);
    EXPECT_EQ(host.quits, 1);
}

// A stop signal while hosting a published game: the program leaves the table
// as the player would, and the shutdown window waits for the withdrawal.
TEST_F(OnlineProgram, AStopWhileHostingWithdrawsTheGameBeforeTheProgramEnds) {
    Copy host("Dana", php_->Port());
    host.Host();
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent(); }));
    ASSERT_NE(php_->ListFile(), "ZOLU");

    host.program->Stop();
    EXPECT_FALSE(host.Con().AmIHosting());
    Closer* closer = host.program->Online().CloserWindow();
    ASSERT_NE(closer, nullptr);
    EXPECT_TRUE(closer->Label2()->isVisible()) << "the program waits for the withdrawal";
    host.program->Stop(); // the signal again, while the window waits
    ASSERT_TRUE(WaitFor([&] { return host.quits > 0; }, 6000));
    EXPECT_EQ(host.closerTimedOut, false) << "the withdrawal ended the wait, not the time limit";
    EXPECT_EQ(php_->ListFile(), "ZOLU");
    test::Settle(100ms);
    EXPECT_EQ(host.quits, 1);
}

// A registry that takes the connection and never answers.
TEST(OnlineProgramSilentRegistry, ClosingWaitsFourSecondsAtMost) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QString::fromLatin1(kLoopback)), 0));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held.emplace_back(socket);
    });

    Copy host("Dana", silent.serverPort());
    host.Host();
    host.program->TableWindow()->close(); // back in the lobby: the withdrawal waits behind the publish
    host.Lobby().XButtonClick();
    Closer* closer = host.program->Online().CloserWindow();
    ASSERT_TRUE(closer->Label2()->isVisible());
    // The wait is bounded by the window's own single-shot limit of four seconds.
    EXPECT_TRUE(closer->Timer2().isActive());
    EXPECT_TRUE(closer->Timer2().isSingleShot());
    EXPECT_EQ(closer->Timer2().interval(), 4000);
    ASSERT_TRUE(WaitFor([&] { return host.quits > 0; }, 8000));
    EXPECT_EQ(host.closerTimedOut, true) << "the limit, not a withdrawal, ended the wait";
}

// ---- what the registry found when it tried to reach the hosted game -------------------------------

const char* const kListed = "Your game is listed.";
const char* const kCannotReach21001 =
    "Players on the internet cannot reach port 21001. Turn on 'Open the port on my router' in the options, "
    "or forward TCP port 21001 on your router to this computer.";

test::FakeWebServer::Reply Answer(const std::string& body) {
    return {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body, true};
}

// Requests the registry got whose target holds `part`.
std::size_t Count(const test::FakeWebServer& registry, const char* part) {
    const auto targets = registry.Targets();
    return static_cast<std::size_t>(std::count_if(targets.begin(), targets.end(), [part](const std::string& target) {
        return target.find(part) != std::string::npos;
    }));
}

struct ReachCase {
    const char* what;
    const char* body; // of the reply to every publish
    const char* told; // null: nothing
};

TEST(RegistryReach, TheHostIsToldWhatTheRegistryFoundOncePerHosting) {
    const ReachCase cases[] = {
        {"listed", "OK\nZOLU listed 203.0.113.9 21000\n", kListed},
        {"not reachable, with the port tried", "OK\r\nZOLU unreachable 203.0.113.9 21001\r\n", kCannotReach21001},
        {"an older registry", "OK\n", nullptr},
        {"a line that does not read", "OK\nZOLU unreachable 203.0.113.9 port\n", nullptr},
        {"somebody else's page", "<html><body>ZOLU listed</body></html>", nullptr},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeWebServer registry;
        registry.SetRepliesFor("write.php", {Answer(c.body)});
        Copy host("Dana", registry.Port());
        host.Host();
        ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && Count(registry, "write.php") == 1; }));
        ASSERT_TRUE(host.AtTable());
        if (!c.told) {
            EXPECT_EQ(host.Status(), QString::fromLatin1(PreGame::kListening));
            EXPECT_FALSE(host.TableChat().contains(QStringLiteral("listed")));
            EXPECT_FALSE(host.TableChat().contains(QStringLiteral("reach")));
            continue;
        }
        EXPECT_EQ(host.Status(), QString::fromLatin1(c.told));
        EXPECT_EQ(host.TableChat().count(QString::fromLatin1(c.told)), 1) << host.TableChat().toStdString();

        // The five-minute refresh gets the same answer: nothing more is said.
        host.tableClock->Advance(Publisher::kRefreshMs);
        ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && Count(registry, "write.php") == 2; }));
        EXPECT_EQ(host.TableChat().count(QString::fromLatin1(c.told)), 1);

        // The next hosting is told again.
        host.program->TableWindow()->close();
        ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && host.Lobby().isVisible(); }));
        EXPECT_EQ(host.Status(), QStringLiteral("Disconnected"));
        host.Host();
        ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && Count(registry, "write.php") == 3; }));
        EXPECT_EQ(host.Status(), QString::fromLatin1(c.told));
    }
}

// The answer to a publish of the hosting before says nothing about this one.
TEST(RegistryReach, AnAnswerAboutAnEarlierHostingIsNotShown) {
    test::FakeWebServer registry;
    registry.SetRepliesFor("write.php", {Answer("OK\nZOLU unreachable 203.0.113.9 21001\n"),
                                         Answer("OK\nZOLU listed 203.0.113.9 21002\n")});
    registry.HoldReplies(true);
    Copy host("Dana", registry.Port());
    host.Host();
    ASSERT_TRUE(WaitFor([&] { return Count(registry, "write.php") == 1; }));
    host.program->TableWindow()->close(); // the withdrawal waits behind the publish
    host.Host();
    registry.HoldReplies(false);
    ASSERT_TRUE(WaitFor([&] { return host.RequestsSent() && Count(registry, "write.php") == 2; }));
    EXPECT_EQ(Count(registry, "clear.php"), 1u);
    EXPECT_EQ(host.Status(), QString::fromLatin1(kListed));
    EXPECT_FALSE(host.TableChat().contains(QStringLiteral("cannot reach"))) << host.TableChat().toStdString();
}

// The registry we ship, trying to reach the game: it listens, so it is listed.
TEST(RegistryReach, TheShippedRegistryReachesAHostedGameAndListsIt) {
    test::PhpRegistry php({}, {}, test::Reach::Check);
    ASSERT_TRUE(php.Running()) << php.Failure();
    Copy host("Dana", php.Port());
    host.program->Config().Options.GameName = "Reached";
    host.Host();
    ASSERT_TRUE(WaitFor([&] { return host.Status() == QString::fromLatin1(kListed); }))
        << host.Status().toStdString();
    EXPECT_EQ(host.TableChat().count(QString::fromLatin1(kListed)), 1);
    EXPECT_NE(php.ListFile().find("\xA9Reached\xA9"), std::string::npos) << php.ListFile();
}

// While the router is still asked to open the port, the registry would find
// it closed: the first publish waits for the router's answer.
TEST(RegistryReach, TheFirstPublishWaitsForTheRouter) {
    testing_router::FakeIgd router;
    router.SetMode(testing_router::FakeIgd::Mode::Silent);
    test::FakeWebServer registry;
    Copy host("Dana", registry.Port(), "\"OPENPORT=1\"\r\n", [&router](ProgramSetup& setup) {
        setup.router.igdUrl = router.DescriptionUrl();
        setup.router.timeLimit = 300ms;
    });
    host.Host();
    EXPECT_EQ(host.program->Router().Status().phase, RouterStatus::Phase::Opening);
    bool sentWhileOpening = false;
    ASSERT_TRUE(WaitFor([&] {
        const RouterStatus::Phase phase = host.program->Router().Status().phase;
        if (phase == RouterStatus::Phase::Opening && Count(registry, "write.php") > 0) sentWhileOpening = true;
        return phase == RouterStatus::Phase::Failed;
    }));
    EXPECT_FALSE(sentWhileOpening);
    ASSERT_TRUE(WaitFor([&] { return Count(registry, "write.php") == 1 && host.RequestsSent(); }));
}

// ---- the options dialog over a running game ---------------------------------------------------

// No registry listens on this port: the programs' requests simply fail.
constexpr uint16_t kNoRegistry = 1;

void PressOK(ZoluProgram& program) {
    Options* window = program.Online().OptionsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    auto* ok = window->findChild<ImageButton*>(QStringLiteral("OKCMD"));
    ASSERT_TRUE(ok && ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST(OptionsOverTheGame, OKSendsTheNewServerInformationToAConnectedPlayer) {
    Copy host("Dana", kNoRegistry), guest("Guest", kNoRegistry);
    host.Host();
    guest.Join(host);
    ASSERT_TRUE(WaitFor([&] { return guest.AtTable(); }));
    const std::string before = guest.program->Client().ServerInfoText();
    EXPECT_NE(before.find("Game Starts With 8 Cards"), std::string::npos) << before;
    // What the lobby's address field says later (stale after a join from the
    // games list) is not where the player is connected.
    guest.Lobby().IPText()->setText(QStringLiteral("10.9.8.7"));

    host.program->OpenOptions(); // the table's options button
    EXPECT_FALSE(host.program->TableWindow()->isEnabled()) << "the table waits for the dialog";
    OptionsController& options = host.program->Online().Controller();
    options.SetText(OptionsField::StartCards, "10");
    options.SetBox(OptionsBox::PlusThree, true);
    PressOK(*host.program);
    EXPECT_TRUE(host.program->TableWindow()->isEnabled());

    ASSERT_TRUE(WaitFor([&] { return guest.program->Client().ServerInfoText() != before; }));
    const std::string after = guest.program->Client().ServerInfoText();
    EXPECT_NE(after.find("Server Name: Dana's Game"), std::string::npos) << after;
    EXPECT_NE(after.find("Server IP Address: 127.0.0.1\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Game Starts With 10 Cards"), std::string::npos) << after;
    EXPECT_NE(after.find("+3 Card: You Can't Get This Card In this Server"), std::string::npos) << after;
}

TEST(OptionsOverTheGame, TheLobbysButtonsOpenTheirPanelAndHoldTheLobbyUntilCancel) {
    Copy copy("Dana", kNoRegistry);
    const struct {
        ImageButton* button;
        const char* title;
        OptionsPanel panel;
    } buttons[] = {{copy.Lobby().OptionsCMD(), "Game Options", OptionsPanel::Game},
                   {copy.Lobby().ConnectionOptionsCMD(), "Connection Options", OptionsPanel::Connection}};
    Options* window = copy.program->Online().OptionsWindow();
    OptionsController& options = copy.program->Online().Controller();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.title);
        QTest::mouseClick(b.button, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle().toStdString(), b.title);
        EXPECT_EQ(options.VisiblePanel(), b.panel);
        EXPECT_FALSE(copy.Lobby().isEnabled());
        QTest::mouseClick(window->findChild<ImageButton*>(QStringLiteral("CancelCMD")), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(copy.Lobby().isEnabled());
    }
}

// What the dialog sets, and whether the next knocking player gets a seat.
struct DoorCase {
    const char* name;
    bool lock;
    const char* password; // the host's; the knocking player answers "sesame"
    bool admitted;
};

void PrintTo(const DoorCase& c, std::ostream* os) {
    *os << c.name;
}

class TheDoor : public testing::TestWithParam<DoorCase> {};

TEST_P(TheDoor, TheNextKnockingPlayer) {
    const DoorCase& c = GetParam();
    Copy host("Dana", kNoRegistry), guest("Guest", kNoRegistry);
    host.Host();
    host.program->OpenOptions();
    OptionsController& options = host.program->Online().Controller();
    options.SetBox(OptionsBox::LockGame, c.lock);
    options.SetText(OptionsField::Password, c.password);
    PressOK(*host.program);
    EXPECT_EQ(host.Con().GetGameClosed(), c.lock);

    // The knocking player's program asks for a password when the host wants one.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QInputDialog* box : guest.Lobby().findChildren<QInputDialog*>())
            if (box->isVisible()) {
                box->setTextValue(QStringLiteral("sesame"));
                box->accept();
            }
    });
    answer.start(5);
    guest.Join(host);
    if (c.admitted) {
        EXPECT_TRUE(WaitFor([&] { return guest.AtTable(); }));
        EXPECT_EQ(host.GetTable().GetConName(1), "Guest");
    } else {
        EXPECT_TRUE(WaitFor([&] { return guest.Lobby().ConnectionStatus()->text() == "Disconnected"; }));
        EXPECT_FALSE(guest.AtTable());
        EXPECT_TRUE(host.GetTable().GetConName(1).empty());
    }
    testing_lobby::CloseMessages(guest.Lobby());
}

INSTANTIATE_TEST_SUITE_P(Options, TheDoor,
                         testing::Values(DoorCase{"Open", false, "", true},
                                         DoorCase{"Locked", true, "", false},
                                         DoorCase{"RightPassword", false, "sesame", true},
                                         DoorCase{"WrongPassword", false, "other", false}),
                         [](const testing::TestParamInfo<DoorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OptionsOverTheGame, ABanSurvivesTheNextRunAndTurnsThePlayerAway) {
    QTemporaryDir keep;
    const QString saved = keep.filePath(QStringLiteral("Configs.ini"));
    {
        Copy host("Dana", kNoRegistry);
        ASSERT_TRUE(host.program->Online().Controller().AddBannedIP(kLoopback));
        host.Lobby().XButtonClick();
        ASSERT_TRUE(WaitFor([&] { return host.quits > 0; }));
        ASSERT_TRUE(QFile::copy(host.ConfigsPath(), saved));
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Copy host("Dana", kNoRegistry, file.readAll().constData()), guest("Guest", kNoRegistry);
    EXPECT_EQ(host.program->Online().Controller().BanEntries(), std::vector<std::string>{kLoopback});
    host.Host();
    guest.Join(host);
    // Told, not just dropped: the box first, then the idle lobby.
    EXPECT_TRUE(WaitFor([&] {
        const auto open = testing_lobby::OpenMessages(guest.Lobby());
        return std::find(open.begin(), open.end(), "You are banned from this game!") != open.end();
    }));
    EXPECT_TRUE(host.GetTable().GetConName(1).empty());
    testing_lobby::CloseMessages(guest.Lobby());
    EXPECT_TRUE(WaitFor([&] { return guest.Lobby().ConnectionStatus()->text() == "Disconnected"; }));
    EXPECT_FALSE(guest.AtTable());
}

} // namespace
