// The shutdown window: how long it waits for a withdrawal, and that the
// program comes down once, in order.
#include "TestSupport.h"

#include "game/ManualTimers.h"
#include "registry/Publisher.h"
#include "registry/RegistryRequests.h"
#include "registry/ui/Closer.h"
#include "ui/ImageButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zolu {
namespace {

using namespace std::chrono_literals;

// Every window's unload step, recording the order.
WindowUnloads RecordingUnloads(std::vector<std::string>& order) {
    const auto step = [&order](const char* name) { return [&order, name] { order.push_back(name); }; };
    WindowUnloads u;
    u.History = step("History");
    u.FindGames = step("FindGames");
    u.Options = step("Options");
    u.ConnectionManager = step("ConnectionManager");
    u.MainGame = step("MainGame");
    u.PreGame = step("PreGame");
    u.Closer = step("Closer");
    return u;
}
const std::vector<std::string> kUnloadOrder = {"History",  "FindGames", "Options", "ConnectionManager",
                                               "MainGame", "PreGame",   "Closer"};

TEST(CloserTest, WaitsForTheWithdrawalAtMostTheLongestWaitAndUnloadsOnce) {
    constexpr Closer::Intervals kShort{5ms, 400ms};
    struct Case {
        const char* what;
        int doneAfterMs; // -1: never
        bool clickClose; // the player presses "CLOSE ZOLU" at once
        bool explained;  // the explanation and the button are shown at first
        bool timedOut;   // the longest wait, not the withdrawal or the button, ended it
    } const cases[] = {
        {"nothing pending ends at once, unexplained", 0, false, false, false},
        {"a withdrawal that completes ends the wait", 120, false, true, false},
        {"a withdrawal that never completes ends at the longest wait", -1, false, true, true},
        {"CLOSE ZOLU ends the wait at once", -1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        const auto done = [&] { return c.doneAfterMs >= 0 && clock.elapsed() >= c.doneAfterMs; };
        std::vector<std::string> order;
        int unloads = 0;
        const WindowUnloads steps = RecordingUnloads(order);
        auto closer = std::make_unique<Closer>(
            done,
            [&] {
                ++unloads;
                UnloadAllWindows(steps);
            },
            nullptr, kShort);
        closer->show();
        EXPECT_EQ(closer->windowTitle(), "Closing ZOLU...");
        EXPECT_EQ(closer->Label1()->text(), "Closing ZOLU...");
        EXPECT_EQ(closer->Label2()->isVisibleTo(closer.get()), c.explained);
        EXPECT_EQ(closer->Command1()->isVisibleTo(closer.get()), c.explained);
        if (c.clickClose) QTest::mouseClick(closer->Command1(), Qt::LeftButton);

        ASSERT_TRUE(test::WaitFor([&] { return unloads > 0; }, 3s));
        // How the wait ended, rather than how long it took: a loaded machine
        // stretches every wall-clock figure.
        EXPECT_EQ(closer->TimedOut(), c.timedOut);
        if (c.doneAfterMs >= 0) {
            EXPECT_TRUE(done());
        }
        EXPECT_FALSE(closer->Timer1().isActive());
        EXPECT_FALSE(closer->Timer2().isActive());
        // The other ways out come due as well, and change nothing.
        if (c.clickClose) QTest::mouseClick(closer->Command1(), Qt::LeftButton);
        test::Settle(kShort.Timer2 + 100ms);
        EXPECT_EQ(unloads, 1);
        EXPECT_EQ(order, kUnloadOrder);
    }
}

// The callback may take the window away with it, as the program's last step does.
TEST(CloserTest, TheUnloadMayDeleteTheWindow) {
    QPointer<Closer> closer;
    bool unloaded = false;
    closer = new Closer([] { return true; },
                        [&] {
                            unloaded = true;
                            closer->deleteLater();
                        });
    closer->show();
    ASSERT_TRUE(test::WaitFor([&] { return closer.isNull(); }, 2s));
    EXPECT_TRUE(unloaded);
}

// A registry that takes the connection and never says a word: the withdrawal
// stays pending for as long as the client is willing to wait (30 s), yet the
// program ends after four seconds.
TEST(CloserTest, ARegistryThatNeverAnswersHoldsTheProgramForFourSecondsAtMost) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QTcpSocket>> accepted;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            accepted.emplace_back(socket);
    });
    RegistryEndpoint endpoint;
    endpoint.ServerHost = "127.0.0.1";
    endpoint.Port = silent.serverPort();
    RegistryRequests requests(endpoint);
    GameSettings settings;
    PublishSnapshot left; // a client that just left a game, publishing on
    left.PublishGame = true;
    ManualTimers timers;
    Publisher publisher(
        requests, settings, [&] { return left; }, 7, timers);

    publisher.UnPostMe();
    ASSERT_FALSE(publisher.UnpublishDone());
    int unloads = 0;
    Closer closer([&] { return publisher.UnpublishDone(); }, [&] { ++unloads; });
    closer.show();
    EXPECT_TRUE(closer.Label2()->isVisibleTo(&closer));
    EXPECT_TRUE(closer.Command1()->isVisibleTo(&closer));
    EXPECT_TRUE(test::WaitFor([&] { return !accepted.empty(); }, 2s)); // the request did go out

    EXPECT_EQ(closer.Timer2().interval(), 4000);
    ASSERT_TRUE(test::WaitFor([&] { return unloads > 0; }, 8s));
    EXPECT_TRUE(closer.TimedOut());
    EXPECT_FALSE(publisher.UnpublishDone()); // still pending: it was the wait that ended
    test::Settle(100ms);
    EXPECT_EQ(unloads, 1);
}

} // namespace
} // namespace zolu
