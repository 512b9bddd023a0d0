// The search panel against a loopback web server that answers when told to:
// the search button's states, the pause between searches, the status line,
// and which double clicks join what.
#include "TestSupport.h"

#include "game/ManualTimers.h"
#include "registry/ui/SearchPanel.h"
#include "ui/ImageButton.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zolu {
namespace {

using namespace std::chrono_literals;

// Single-byte markers placed between the fields of a game's details string in the listings built
// below.
const std::string F = "\xA9", R = "\xAE", N = "\xBF";

RegistryEndpoint Loopback(uint16_t port) {
    RegistryEndpoint endpoint;
    endpoint.ServerHost = "127.0.0.1";
    endpoint.Port = port;
    return endpoint;
}

// A bare HTTP 200 response with a plain-text body, as the fake server replays it to a search.
std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

bool ShowsCancelPictures(SearchPanel& panel) {
    // Equal cache keys mean the main button shows the cancel button's own pixmaps in all three
    // states.
    return panel.SearchGamesCMD()->PicUp().cacheKey() == panel.CancelSearchButton()->PicUp().cacheKey() &&
           panel.SearchGamesCMD()->PicDown().cacheKey() == panel.CancelSearchButton()->PicDown().cacheKey() &&
           panel.SearchGamesCMD()->PicDis().cacheKey() == panel.CancelSearchButton()->PicDis().cacheKey();
}
bool ShowsSearchPictures(SearchPanel& panel) {
    // Only the up and disabled pictures are compared for the search state.
    return panel.SearchGamesCMD()->PicUp().cacheKey() == panel.SearchGameButton()->PicUp().cacheKey() &&
           panel.SearchGamesCMD()->PicDis().cacheKey() == panel.SearchGameButton()->PicDis().cacheKey();
}

// Drives a SearchPanel against FakeWebServer, with the hosting answer and the timers under the
// test's control.
class SearchPanelTest : public testing::Test {
  public:
    // The panel's timers on the hand-driven clock, or (given intervals) real ones.
    void Make(uint16_t port, std::optional<SearchPanel::Intervals> realTimers = std::nullopt) {
        // Without intervals the timers run on the hand-driven clock and move only when a test
        // ticks or advances them; with intervals they are real timers and no clock is passed.
        panel = std::make_unique<SearchPanel>(Loopback(port), nullptr,
                                              realTimers.value_or(SearchPanel::Intervals{}),
                                              MakeQtRegistrySocket, realTimers ? nullptr : &clock);
        // The check reads the fixture's hosting flag on every call, so a test may flip it after
        // the panel exists.
        panel->SetHostingCheck([this] { return hosting; });
        panel->resize(480, 260);
        panel->show();
        // Waits until the window is exposed so the simulated clicks land on shown widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // Clicks the main button, which starts or cancels a search depending on the panel's state.
    void Press() { QTest::mouseClick(panel->SearchGamesCMD(), Qt::LeftButton); }
    std::string Status() const { return panel->StatusText().toStdString(); }
    // Waits for an exact total of requests, not a minimum, for up to five seconds.
    bool WaitForRequests(std::size_t count) {
        return test::WaitFor([&] { return server.Requests().size() == count; }, 5s);
    }

    test::FakeWebServer server;
    bool hosting = false;
    ManualTimers clock; // outlives the panel
    std::unique_ptr<SearchPanel> panel;
};

TEST_F(SearchPanelTest, SearchCancelThenThePauseThenAFoundNothingSearch) {
    Make(server.Port());
    // Replies are held, so the search stays open until ReleaseHeld.
    server.HoldReplies(true);
    server.SetReplies({{Ok("ZOLU")}});
    EXPECT_EQ(Status(), "Click the button below to search for games");

    Press();
    EXPECT_TRUE(panel->Searching());
    EXPECT_FALSE(panel->SearchAllowed());
    // The five-second pause starts with the press itself, before any reply.
    EXPECT_EQ(panel->SearchWait(), 5);
    EXPECT_EQ(Status(), "Connecting to server...");
    EXPECT_TRUE(ShowsCancelPictures(*panel));
    EXPECT_TRUE(panel->SearchTimer().IsActive());
    ASSERT_TRUE(WaitForRequests(1));
    // Each search asks the registry host for this one file.
    EXPECT_TRUE(server.Targets()[0] == "/zoluforum/zolu/zoludata.txt");

    // The second press cancels.
    Press();
    EXPECT_FALSE(panel->Searching());
    EXPECT_EQ(Status(), "Connection Cancelled");
    EXPECT_TRUE(ShowsSearchPictures(*panel));
    // The message timer will later put the idle prompt back in place of the cancellation notice.
    EXPECT_TRUE(panel->ShowMessageTimer().IsActive());
    EXPECT_TRUE(panel->SearchTimer().IsActive()); // the pause runs on
    EXPECT_EQ(panel->SearchWait(), 5);

    // Two seconds later a third press is told how long to wait, and nothing is asked.
    panel->SearchTimerTick();
    panel->SearchTimerTick();
    Press();
    EXPECT_EQ(Status(), "5 seconds delay between searches is required (3)");
    EXPECT_FALSE(panel->Searching());
    panel->ShowMessageTimerTick();
    EXPECT_EQ(Status(), "Click the button below to search for games");
    EXPECT_FALSE(panel->ShowMessageTimer().IsActive());

    // Ticks three and four leave the pause running; the fifth ends it and stops the timer.
    for (int second = 0; second < 2; ++second) {
        panel->SearchTimerTick();
        EXPECT_FALSE(panel->SearchAllowed()) << second;
    }
    panel->SearchTimerTick();
    EXPECT_TRUE(panel->SearchAllowed());
    EXPECT_FALSE(panel->SearchTimer().IsActive());
    // The refused press sent nothing: only the cancelled search's request reached the server.
    test::Settle(50ms);
    EXPECT_EQ(server.Requests().size(), 1u);

    // Now a search runs to its end: an empty registry.
    Press();
    ASSERT_TRUE(WaitForRequests(2));
    // Releases the held "ZOLU" reply to the second request, which the panel shows as the
    // placeholder row.
    server.ReleaseHeld();
    ASSERT_TRUE(test::WaitFor([&] { return !panel->Searching(); }, 5s));
    EXPECT_EQ(Status(), "Finished Updating the server successfully");
    EXPECT_TRUE(ShowsSearchPictures(*panel));
    // An answered search still leaves its own five-second pause running.
    EXPECT_FALSE(panel->SearchAllowed()); // cooling down
    ASSERT_EQ(panel->GamesList()->count(), 1);
    EXPECT_EQ(panel->GamesList()->item(0)->text(), "No games were found");
    // Selecting the placeholder shows no details.
    panel->GamesList()->setCurrentRow(0);
    EXPECT_EQ(panel->PlayersList()->count(), 0);
}

TEST_F(SearchPanelTest, HowSearchesEnd) {
    // A port nobody listens on: the connection is refused.
    uint16_t closedPort = 0;
    {
        // Listening on port 0 takes a free port; the server closes when the block ends, leaving
        // that port with no listener.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    struct Case {
        const char* what;
        bool unreachable;
        std::string reply;                          // empty: held back
        std::function<void(SearchPanelTest&)> then; // after the search started (and was answered)
        bool searching, allowed;
        std::string status;
        int ticksBefore = 0; // timer ticks before the first press
    } const cases[] = {
        {"the registry cannot be reached: the panel stays searching",
         true,
         "",
         {},
         true,
         false,
         "Connection Error"},
        {"an answer that is no games list",
         false,
         Ok("<html>gone</html>"),
         {},
         false,
         false,
         "Connection Error"},
        {"no HTTP at all", false, "garbage", {}, false, false, "Connection Error"},
        {"returning from a game cancels the search", false, "",
         [](SearchPanelTest& t) { t.panel->ReturnHere(); }, false, false,
         "Click the button below to search for games"},
        {"a search running past the pause is still cancelled by the button", false, "",
         [](SearchPanelTest& t) {
             // Five ticks end the pause while the held search is still open, so the press that
             // follows must cancel rather than start a new search.
             for (int i = 0; i < 5; ++i)
                 t.panel->SearchTimerTick();
             EXPECT_TRUE(t.panel->SearchAllowed());
             EXPECT_TRUE(t.panel->Searching());
             t.Press();
         },
         false, true, "Connection Cancelled"},
        {"the lobby's reset allows a search at once", false, "",
         [](SearchPanelTest& t) {
             // After a cancel, ResetSearch allows a search at once, and the status keeps the text
             // shown when the search began.
             t.panel->CancelSearchGames();
             t.panel->ResetSearch();
         },
         false, true, "Connecting to server..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A held case still has a reply queued, so the later ReleaseHeld can deliver it after the
        // search has ended.
        server.SetReplies({{c.reply.empty() ? Ok("ZOLU") : c.reply}});
        server.HoldReplies(c.reply.empty());
        const std::size_t before = server.Requests().size();
        // Each case gets its own panel and timers.
        Make(c.unreachable ? closedPort : server.Port());
        Press();
        if (c.unreachable) {
            // A refused connection makes no request, so the status is what is waited for.
            ASSERT_TRUE(test::WaitFor([&] { return Status() == "Connection Error"; }, 5s));
            // Gives any further status change time to show before the checks.
            test::Settle(50ms);
        } else {
            ASSERT_TRUE(WaitForRequests(before + 1));
            if (!c.reply.empty()) {
                ASSERT_TRUE(test::WaitFor([&] { return !panel->Searching(); }, 5s));
            }
        }
        if (c.then) c.then(*this);
        EXPECT_EQ(panel->Searching(), c.searching);
        EXPECT_EQ(panel->SearchAllowed(), c.allowed);
        EXPECT_EQ(Status(), c.status);
        // The cancel pictures are shown exactly while the panel still counts as searching.
        EXPECT_EQ(ShowsCancelPictures(*panel), c.searching);
        if (!c.searching) {
            // Whatever was held back arrives too late to show anything.
            server.ReleaseHeld();
            test::Settle(80ms);
            EXPECT_EQ(Status(), c.status);
        }
        // Nothing stays held into the next case, and the panel is destroyed before the next Make.
        server.ReleaseHeld();
        panel.reset();
    }
}

// However a search ends, the pause still ends five seconds after it began:
// the countdown is neither shortened nor started over.
TEST_F(SearchPanelTest, ThePauseCountsFromTheStartOfTheSearch) {
    struct Case {
        const char* what;
        std::function<void(SearchPanelTest&)> end;
    } const cases[] = {
        {"cancelled with the button", [](SearchPanelTest& t) { t.Press(); }},
        {"answered",
         [](SearchPanelTest& t) {
             t.server.ReleaseHeld();
             ASSERT_TRUE(test::WaitFor([&] { return !t.panel->Searching(); }, 5s));
         }},
        {"the game left", [](SearchPanelTest& t) { t.panel->ReturnHere(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetReplies({{Ok("ZOLU")}});
        server.HoldReplies(true);
        const std::size_t before = server.Requests().size();
        Make(server.Port());
        // The clock reading at the press; the pause is measured from here.
        const int64_t start = clock.Now();
        Press();
        ASSERT_TRUE(WaitForRequests(before + 1));
        // After 1.5 s, 3.5 s remain and SearchWait is expected to read 4.
        clock.Advance(1500);
        EXPECT_EQ(panel->SearchWait(), 4);
        c.end(*this);
        EXPECT_FALSE(panel->Searching());
        // Advances to exactly two seconds after the press, however long the ending took; 3 s then
        // remain.
        clock.Advance(start + 2000 - clock.Now());
        EXPECT_EQ(panel->SearchWait(), 3);
        // At 4999 ms the pause still holds and one more millisecond ends it, so the pause is 5000
        // ms from the press, not from the ending.
        clock.Advance(start + 4999 - clock.Now());
        EXPECT_FALSE(panel->SearchAllowed());
        clock.Advance(1);
        EXPECT_TRUE(panel->SearchAllowed());
        EXPECT_FALSE(panel->SearchTimer().IsActive());
        server.ReleaseHeld();
        panel.reset();
    }
}

TEST_F(SearchPanelTest, WhileHostingTheButtonDoesNothing) {
    Make(server.Port());
    // Set after Make; the check is consulted on the press, which then sends no request, starts no
    // pause and changes no status.
    hosting = true;
    Press();
    test::Settle(50ms);
    EXPECT_FALSE(panel->Searching());
    EXPECT_TRUE(panel->SearchAllowed());
    EXPECT_FALSE(panel->SearchTimer().IsActive());
    EXPECT_EQ(Status(), "Click the button below to search for games");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SearchPanelTest, TheTimersRunThePauseAndTheMessageByThemselves) {
    server.HoldReplies(true);
    // Real timers: 20 ms per countdown tick and 150 ms for the message.
    Make(server.Port(), SearchPanel::Intervals{20ms, 150ms});
    QElapsedTimer clock;
    clock.start();
    Press();
    // The second press cancels at once and starts the message timer.
    Press();
    ASSERT_EQ(Status(), "Connection Cancelled");
    ASSERT_TRUE(test::WaitFor([&] { return Status() == "Click the button below to search for games"; }, 3s));
    // The 150 ms message time, less slack for timer precision.
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_TRUE(test::WaitFor([&] { return panel->SearchAllowed(); }, 3s));
    // Five ticks of 20 ms, less 5 ms of slack.
    EXPECT_GE(clock.elapsed(), 5 * 20 - 5);
    EXPECT_FALSE(panel->SearchTimer().IsActive());
}

// ---------------------------------------------------------------------------

// Several games, each reachable or not; a double click on each.
TEST_F(SearchPanelTest, ADoubleClickJoinsOnlyAGameWithAUsableAddress) {
    Make(server.Port());
    // One player, Ann; these details fill six rows of the players list.
    const std::string details = "1.09a" + F + "1" + F + "8" + F + "Ann" + N + F + "None" + R;
    struct Case {
        const char* what;
        std::string ipEntry;
        // The address and port a double-click should emit, or nullopt where the entry must join
        // nothing.
        std::optional<std::pair<QString, qint16>> joins;
    } const cases[] = {
        {"address and port", "10.1.2.3:20001", std::pair{QString("10.1.2.3"), qint16(20001)}},
        {"no port text means 20000", "10.1.2.3:", std::pair{QString("10.1.2.3"), qint16(20000)}},
        {"highest port", "10.1.2.3:32767", std::pair{QString("10.1.2.3"), qint16(32767)}},
        {"leading zeros", "10.1.2.3:00080", std::pair{QString("10.1.2.3"), qint16(80)}},
        {"port with letters", "10.1.2.3:20a0", std::nullopt},
        {"port zero", "10.1.2.3:0", std::nullopt},
        {"port past 16 bits", "10.1.2.3:32768", std::nullopt},
        {"port far too big", "10.1.2.3:99999999999999999999", std::nullopt},
        {"negative port", "10.1.2.3:-5", std::nullopt},
        {"port with a space", "10.1.2.3: 2000", std::nullopt},
        {"second colon", "10.1.2.3:20:00", std::nullopt},
        {"no address", ":20000", std::nullopt},
    };
    // One row per case, in order, so a row's index is its case's index.
    GamesListing listing;
    for (const auto& c : cases) {
        listing.GamesList.push_back(c.what);
        listing.GameIPList.push_back(c.ipEntry);
        listing.GamesDataList.push_back(details);
    }
    // Tall enough that every row is visible, which the check below needs before clicking.
    panel->resize(480, 1200); // every game in sight
    panel->ShowGames(listing);
    QListWidget* list = panel->GamesList();
    QSignalSpy joins(panel.get(), &SearchPanel::JoinGame);

    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        joins.clear();
        const QRect item = list->visualItemRect(list->item(row));
        ASSERT_TRUE(list->viewport()->rect().contains(item));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_EQ(joins.count(), 0); // one click only selects
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(panel->PlayersList()->count(), 6); // the click showed the details
        // An empty port gives 20000 and the port must fit a qint16, so 32767 joins and 32768 does
        // not; every other malformed entry joins nothing.
        if (c.joins) {
            ASSERT_EQ(joins.count(), 1);
            EXPECT_EQ(joins[0][0].toString(), c.joins->first);
            EXPECT_EQ(joins[0][1].value<qint16>(), c.joins->second);
        } else {
            EXPECT_EQ(joins.count(), 0);
        }
    }

    // Hosting: not even a good address is joined.
    hosting = true;
    // The hosting check also applies to a double-click on the first row, whose address was joined
    // above.
    joins.clear();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(joins.count(), 0);
}

TEST_F(SearchPanelTest, NothingToJoinWhenNothingIsListedOrSelected) {
    Make(server.Port());
    QSignalSpy joins(panel.get(), &SearchPanel::JoinGame);
    QListWidget* list = panel->GamesList();

    // "No games were found" has no address behind it.
    GamesListing none;
    // Names only: the placeholder row has no address entry.
    none.GamesList = {"No games were found"};
    panel->ShowGames(none);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // The row was selected, so the missing join is not from missing the row.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(joins.count(), 0);

    // A real game listed but not selected: a double click beside it, or the
    // join asked for directly, joins nothing.
    GamesListing one;
    one.GamesList = {"Game 1"};
    one.GameIPList = {"10.1.2.3:20000"};
    one.GamesDataList = {"1.09a" + F + "1" + F + "8" + F + "Ann" + N + F + "None" + R};
    panel->ShowGames(one);
    // Showing a new listing leaves no row selected.
    ASSERT_EQ(list->currentRow(), -1);
    // A point inside the viewport but below the only row.
    const QPoint below = list->visualItemRect(list->item(0)).bottomLeft() + QPoint(10, 40);
    ASSERT_TRUE(list->viewport()->rect().contains(below));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    panel->JoinSelectedGame();
    EXPECT_EQ(joins.count(), 0);

    // The same list with the game selected does join: the cases above fail for
    // the right reason.
    list->setCurrentRow(0);
    panel->JoinSelectedGame();
    EXPECT_EQ(joins.count(), 1);
}

} // namespace
} // namespace zolu
