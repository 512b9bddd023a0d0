// The shipped registry server, a hosting game that publishes, and another
// copy's search panel that finds, shows and joins it; then the withdrawal,
// and the shutdown window waiting for it.
#include "TestSupport.h"

#include "game/ManualTimers.h"
#include "registry/Publisher.h"
#include "registry/RegistryRequests.h"
#include "registry/ui/Closer.h"
#include "registry/ui/SearchPanel.h"
#include "ui/ImageButton.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zolu {
namespace {

using namespace std::chrono_literals;
using test::Wire;

// Collects every row's text, top to bottom, so a whole list can be checked against one
// QStringList.
QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

// Each test starts a loopback registry, a Publisher for a hosting game and a second program's
// SearchPanel, all on one endpoint.
class OnlineEndToEnd : public testing::Test {
  protected:
    void SetUp() override {
        php_ = std::make_unique<test::PhpRegistry>();
        ASSERT_TRUE(php_->Running()) << php_->Failure();
        // The variable is set only for the FromEnvironment call and then removed, so later tests
        // read an environment without it.
        qputenv("ZOLU_REGISTRY", QByteArray("127.0.0.1:") + QByteArray::number(php_->Port()));
        endpoint_ = RegistryEndpoint::FromEnvironment();
        qunsetenv("ZOLU_REGISTRY");
        // Confirms the endpoint took its port from the variable.
        ASSERT_EQ(endpoint_.Port, php_->Port());

        requests_ = std::make_unique<RegistryRequests>(endpoint_);
        settings_.MaxPlayers = 6;
        host_.Hosting = host_.PublishGame = true;
        host_.Port = 20002;
        host_.GameName = "First";
        host_.HasPassword = true;
        // Seats 0, 1 and 3 are connected, so the panel is expected to show "Now Playing: 3" and to
        // list only those three names.
        host_.Connected = {true, true, false, true, false, false, false, false};
        host_.Names = {Wire("דני"), "Bob", "", Wire("שרה"), "", "", "", ""};
        // The lambda returns host_ by value on each call, so later edits to host_, such as
        // clearing Hosting, reach the Publisher.
        publisher_ = std::make_unique<Publisher>(
            *requests_, settings_, [this] { return host_; }, 99, timers_);

        // The second copy of the game: its panel, with a quick pause between searches.
        panel_ = std::make_unique<SearchPanel>(endpoint_, nullptr, SearchPanel::Intervals{10ms, 3000ms});
        panel_->resize(480, 260);
        panel_->show();
    }

    // Blocks until RegistryRequests reports nothing waiting, so the publish or withdrawal is
    // through before the panel searches.
    void Sent() {
        ASSERT_TRUE(test::WaitFor([&] { return requests_->Waiting() == 0; }));
    }

    // One press of the search button, as soon as the pause allows it.
    QStringList Search() {
        EXPECT_TRUE(test::WaitFor([&] { return panel_->SearchAllowed(); }));
        QTest::mouseClick(panel_->SearchGamesCMD(), Qt::LeftButton);
        EXPECT_TRUE(panel_->Searching());
        EXPECT_TRUE(test::WaitFor([&] { return !panel_->Searching(); }));
        EXPECT_EQ(panel_->StatusText(), "Finished Updating the server successfully");
        return Lines(*panel_->GamesList());
    }

    void DoubleClick(int row) {
        QListWidget* list = panel_->GamesList();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(row)).center());
    }

    // Members are destroyed in reverse order: panel_ and publisher_ go before the requests_,
    // settings_ and timers_ that publisher_ was built on, and php_ goes last.
    std::unique_ptr<test::PhpRegistry> php_;
    RegistryEndpoint endpoint_;
    std::unique_ptr<RegistryRequests> requests_;
    GameSettings settings_;
    PublishSnapshot host_;
    ManualTimers timers_;
    std::unique_ptr<Publisher> publisher_;
    std::unique_ptr<SearchPanel> panel_;
};

TEST_F(OnlineEndToEnd, APublishedGameIsFoundShownJoinedAndGoneOnceWithdrawn) {
    QSignalSpy joins(panel_.get(), &SearchPanel::JoinGame);
    publisher_->UpdateOnlineGame();
    Sent();

    ASSERT_EQ(Search(), QStringList{"First"});
    QListWidget* list = panel_->GamesList();
    // One click selects the row and fills the players list; "Max Players: 6" comes from settings_.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Lines(*panel_->PlayersList()),
              (QStringList{"Version: 1.09a", "Now Playing: 3", "Max Players: 6", "a",
                           "Players: ", QString::fromUtf8("* דני"), "* Bob", QString::fromUtf8("* שרה")}));
    DoubleClick(0);
    ASSERT_EQ(joins.count(), 1);
    // The join carries the address the registry recorded for the publisher, the loopback one here,
    // and host_'s port.
    EXPECT_EQ(joins[0][0].toString(), "127.0.0.1");
    EXPECT_EQ(joins[0][1].value<qint16>(), 20002);

    // The host returns to the lobby.
    host_.Hosting = false;
    publisher_->UnPostMe();
    ASSERT_TRUE(test::WaitFor([&] { return publisher_->UnpublishDone(); }));
    // The placeholder row has no address, so the double-click on it below must leave the join
    // count at one.
    EXPECT_EQ(Search(), QStringList{"No games were found"});
    EXPECT_EQ(panel_->PlayersList()->count(), 0);
    DoubleClick(0);
    EXPECT_EQ(joins.count(), 1);
}

TEST_F(OnlineEndToEnd, TurningPublishingOffWithdrawsThePublishedGame) {
    publisher_->UpdateOnlineGame();
    Sent();
    ASSERT_EQ(Search().size(), 1);

    host_.PublishGame = false; // the options dialog's OK, the box cleared, still hosting
    publisher_->OptionsConfirmed();
    Sent();
    EXPECT_EQ(Search(), QStringList{"No games were found"});
    // After the withdrawal the list file holds only "ZOLU", the same reply the search panel tests
    // use for an empty registry.
    EXPECT_EQ(php_->ListFile(), "ZOLU");
}

TEST_F(OnlineEndToEnd, ClosingWaitsForThePendingWithdrawal) {
    publisher_->UpdateOnlineGame();
    Sent();
    ASSERT_EQ(Search().size(), 1);

    host_.Hosting = false;
    publisher_->UnPostMe(); // the return to the lobby, just before the close button
    // The withdrawal runs asynchronously, so right after UnPostMe it is still pending; this is the
    // state the closing window must wait out.
    ASSERT_FALSE(publisher_->UnpublishDone());
    int unloads = 0;
    bool doneAtUnload = false;
    // Closer gets a predicate for "withdrawal done" and an unload callback; the callback counts
    // its runs and records whether the withdrawal had finished by then.
    Closer closer([this] { return publisher_->UnpublishDone(); },
                  [&] {
                      ++unloads;
                      doneAtUnload = publisher_->UnpublishDone();
                  });
    closer.show();
    EXPECT_TRUE(closer.Label2()->isVisibleTo(&closer));
    EXPECT_TRUE(closer.Command1()->isVisibleTo(&closer));

    // The unload is awaited for up to six seconds; whether the withdrawal or the time limit ended
    // the wait is checked next.
    ASSERT_TRUE(test::WaitFor([&] { return unloads > 0; }, 6s));
    EXPECT_FALSE(closer.TimedOut()) << "ended by the withdrawal, not by the longest wait";
    EXPECT_TRUE(doneAtUnload);
    EXPECT_FALSE(closer.Label2()->isVisibleTo(&closer));
    EXPECT_EQ(php_->ListFile(), "ZOLU");
    // Leaves time for a second unload to appear; exactly one is expected.
    test::Settle(100ms);
    EXPECT_EQ(unloads, 1);
}

// The same game and search with the registry deployed as a community runs it:
// nginx sends the list, PHP-FPM takes the publish and rewrites the list after
// replying.
TEST(OnlineEndToEndDeployed, AHostedGameIsFoundByASecondProgramsSearch) {
    test::DeployedRegistry registry;
    ASSERT_TRUE(registry.Running()) << registry.Failure();
    qputenv("ZOLU_REGISTRY", QByteArray("127.0.0.1:") + QByteArray::number(registry.Port()));
    const RegistryEndpoint endpoint = RegistryEndpoint::FromEnvironment();
    qunsetenv("ZOLU_REGISTRY");

    RegistryRequests requests(endpoint);
    GameSettings settings;
    PublishSnapshot host;
    host.Hosting = host.PublishGame = true;
    host.Port = 20002;
    host.GameName = "First";
    // Two connected seats and default GameSettings, which the expected details show as "Now
    // Playing: 2" and "Max Players: 8".
    host.Connected = {true, true, false, false, false, false, false, false};
    host.Names = {Wire("דני"), "Bob", "", "", "", "", "", ""};
    ManualTimers timers;
    Publisher publisher(
        requests, settings, [&] { return host; }, 11, timers);
    SearchPanel panel(endpoint, nullptr, SearchPanel::Intervals{10ms, 3000ms});
    panel.resize(480, 260);
    panel.show();
    const auto search = [&] {
        EXPECT_TRUE(test::WaitFor([&] { return panel.SearchAllowed(); }));
        QTest::mouseClick(panel.SearchGamesCMD(), Qt::LeftButton);
        EXPECT_TRUE(test::WaitFor([&] { return !panel.Searching(); }));
        EXPECT_EQ(panel.StatusText(), "Finished Updating the server successfully");
        return Lines(*panel.GamesList());
    };

    publisher.UpdateOnlineGame();
    ASSERT_TRUE(test::WaitFor([&] { return requests.Waiting() == 0; }));
    // The list is rewritten after the publish is answered, so the search is repeated for up to ten
    // seconds until the game appears, with the registry's logs printed on failure.
    ASSERT_TRUE(test::WaitFor([&] { return search() == QStringList{"First"}; }, 10s)) << registry.Logs();
    QListWidget* list = panel.GamesList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Lines(*panel.PlayersList()),
              (QStringList{"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "-", "Players: ",
                           QString::fromUtf8("* דני"), "* Bob"}));

    publisher.UnPostMe();
    ASSERT_TRUE(test::WaitFor([&] { return publisher.UnpublishDone(); }));
    // The withdrawal also reaches the list only after its reply, so the empty result is polled for
    // the same way.
    EXPECT_TRUE(test::WaitFor([&] { return search() == QStringList{"No games were found"}; }, 10s));
}

} // namespace
} // namespace zolu
