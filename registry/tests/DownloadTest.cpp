// Downloads and registry requests against small loopback servers that answer
// the way real web servers sometimes do.
#include "TestSupport.h"

#include "game/ManualTimers.h"
#include "registry/FindGames.h"
#include "registry/Publisher.h"
#include "registry/RegistryRequests.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace zolu {
namespace {

using namespace std::chrono_literals;
using test::FakeWebServer;
using test::RecordingView;
using test::WaitFor;

// The list's field, record and player-name separators, as RegistryCodec.h defines them.
const std::string F = "\xA9", R = "\xAE", N = "\xBF";

// The fake server's port on the loopback address; tests that rely on a server never finishing
// shorten the time out.
RegistryEndpoint Loopback(uint16_t port, std::chrono::milliseconds timeOut = 10s) {
    RegistryEndpoint endpoint;
    endpoint.ServerHost = "127.0.0.1";
    endpoint.Port = port;
    endpoint.TimeOut = timeOut;
    return endpoint;
}

// A 200 reply with no Content-Length and no chunking, so its body ends only when the server closes
// the connection.
std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// One game record: address, port, name, version, players now, seats, the names each ended by the
// name separator, then a last field that kDetailsA shows as its fourth line.
const std::string kGameA = "10.0.0.1" + F + "20000" + F + "Alpha" + F + "1.09a" + F + "2" + F + "8" + F +
                           "Joe" + N + "Ann" + N + F + "a" + R;
// A game with an empty name, listed as "Game 1", whose last field "None" the details show as "-".
const std::string kGameB =
    "10.0.0.2" + F + "20001" + F + "" + F + "1.09a" + F + "1" + F + "4" + F + "Bob" + N + F + "None" + R;

class Downloads : public testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
};

TEST_F(Downloads, SearchSendsAPlainRequestAndListsTheGames) {
    FakeWebServer server;
    // Records follow "ZOLU" directly and are separated here by a space; both must be read.
    server.SetReplies({{Ok("ZOLU" + kGameA + " " + kGameB)}});
    RecordingView view;
    FindGames finder(Loopback(server.Port()), view);

    finder.SearchGames();
    ASSERT_TRUE(WaitFor([&] { return view.searchesEnded == 1; }));

    ASSERT_EQ(server.Requests().size(), 1u);
    // The exact bytes of the request: a plain GET of the list with a Host header, Accept and
    // Connection: Close, nothing else.
    EXPECT_EQ(server.Requests()[0], "GET /zoluforum/zolu/zoludata.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Accept: */*\r\nConnection: Close\r\n\r\n");
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Connecting to server...",
                                                       "Finished Updating the server successfully"}));
    ASSERT_EQ(view.listings.size(), 1u);
    EXPECT_EQ(view.listings[0].GamesList, (std::vector<std::string>{"Alpha", "Game 1"}));
    EXPECT_EQ(view.listings[0].GameIPList, (std::vector<std::string>{"10.0.0.1:20000", "10.0.0.2:20001"}));
    // Index 1 is the second listed game, Bob's; the players follow a "Players: " line, one "* "
    // line each.
    EXPECT_EQ(finder.ProcessSelectedGame(1),
              (std::vector<std::string>{"Version: 1.09a", "Now Playing: 1", "Max Players: 4", "-",
                                        "Players: ", "* Bob"}));
    // An index past the end or a negative one gives no details.
    EXPECT_TRUE(finder.ProcessSelectedGame(2).empty());
    EXPECT_TRUE(finder.ProcessSelectedGame(-1).empty());
}

// One unusual server reply and what the search must make of it.
struct OddReply {
    const char* what;
    std::string reply;
    bool close; // false: the server keeps the connection open
    // Short only where nothing but the time out can end the download.
    std::chrono::milliseconds timeOut;
    bool listed; // false: the failure path
    // Expected GamesList of the single listing; empty on the failure path.
    std::vector<std::string> games;
    std::vector<std::string> firstGameDetails;
};

// Lets gtest print a case by its description.
void PrintTo(const OddReply& c, std::ostream* out) {
    *out << c.what;
}

class OddListReplies : public testing::TestWithParam<OddReply> {
  protected:
    void SetUp() override { test::EnsureApp(); }
};

TEST_P(OddListReplies, EndTheSearchAsReadOrFailed) {
    const OddReply& c = GetParam();
    FakeWebServer server;
    server.SetReplies({{c.reply, c.close}});
    RecordingView view;
    FindGames finder(Loopback(server.Port(), c.timeOut), view);

    QElapsedTimer clock;
    clock.start();
    finder.SearchGames();
    // Waits longer than the ten-second limit below, so a case that hangs fails on elapsed time
    // rather than here.
    ASSERT_TRUE(WaitFor([&] { return view.searchesEnded == 1; }, 15s));
    EXPECT_LT(clock.elapsed(), 10'000); // never waits for a server that keeps going

    EXPECT_EQ(view.statuses.back(),
              c.listed ? "Finished Updating the server successfully" : "Connection Error");
    ASSERT_EQ(view.listings.size(), 1u);
    EXPECT_EQ(view.listings[0].GamesList, c.games);
    // The address and data lists stay the same length, dropped records included.
    EXPECT_EQ(view.listings[0].GameIPList.size(), view.listings[0].GamesDataList.size());
    // Index 0 gives the first listed game's details, or none when the search failed or found
    // nothing.
    EXPECT_EQ(finder.ProcessSelectedGame(0), c.firstGameDetails);
}

// Nine names in a game of eight seats; the case expects details for P1..P8 only.
std::string NineNames() {
    std::string names;
    for (int i = 1; i <= 9; ++i) {
        names += 'P';
        names += std::to_string(i) + N;
    }
    return "10.0.0.9" + F + "20000" + F + "Nine" + F + "1.09a" + F + "9" + F + "8" + F + names + F + "b" + R;
}

// Sends the body in 7-byte chunks with hex sizes and a closing zero chunk: a 12-byte body becomes
// "7", seven bytes, "5", five bytes, then "0".
std::string Chunked(const std::string& body) {
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += 7) {
        const std::string piece = body.substr(at, 7);
        char size[16];
        // The chunk size in lowercase hexadecimal, as chunked transfer coding writes it.
        std::snprintf(size, sizeof size, "%zx", piece.size());
        out += std::string(size) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

const std::vector<std::string> kDetailsA = {"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "a",
                                            "Players: ",      "* Joe",          "* Ann"};

const std::vector<OddReply>& OddReplies() {
    // A server that keeps the connection open ends only at the 300 ms time out and fails; a 404
    // fails even with a good list in it; an HTML page fails. The mebibyte case keeps the
    // connection open with a 20 s time out, so only the reply size cap can end it within ten
    // seconds. A record end inside a field drops that record and the next is still read; "ZOLU"
    // alone gives one placeholder line.
    static const std::vector<OddReply> cases = {
        OddReply{"server never closes", Ok("ZOLU" + kGameA), false, 300ms, false, {}, {}},
        OddReply{"not found page",
                 "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\nZOLU" + kGameA,
                 true,
                 10s,
                 false,
                 {},
                 {}},
        OddReply{"html error page",
                 "HTTP/1.1 200 OK\r\n\r\n<html><body>Oops</body></html>",
                 true,
                 10s,
                 false,
                 {},
                 {}},
        OddReply{"chunked reply", Chunked("ZOLU" + kGameA), true, 10s, true, {"Alpha"}, kDetailsA},
        OddReply{"trailing newline", Ok("ZOLU" + kGameA + "\r\n"), true, 10s, true, {"Alpha"}, kDetailsA},
        OddReply{"nine names",
                 Ok("ZOLU" + NineNames()),
                 true,
                 10s,
                 true,
                 {"Nine"},
                 {"Version: 1.09a", "Now Playing: 9", "Max Players: 8", "b", "Players: ", "* P1", "* P2",
                  "* P3", "* P4", "* P5", "* P6", "* P7", "* P8"}},
        OddReply{"record end inside a field",
                 Ok("ZOLU10.0.0.3" + F + "20000" + F + "Broken" + F + "1.0" + R + "9a" + F + "2" + F + "8" +
                    F + F + "None" + R + kGameA),
                 true,
                 10s,
                 true,
                 {"Alpha"},
                 kDetailsA},
        OddReply{"empty list", Ok("ZOLU"), true, 10s, true, {"No games were found"}, {}},
        OddReply{
            "more than a mebibyte", Ok("ZOLU" + std::string(1024 * 1024, ' ')), false, 20s, false, {}, {}},
    };
    return cases;
}

// Names each instance after its case description.
INSTANTIATE_TEST_SUITE_P(Cases, OddListReplies, testing::ValuesIn(OddReplies()),
                         [](const auto& info) { return test::CaseName(info.param.what); });

TEST_F(Downloads, UnreachableServerOnlySetsTheStatus) {
    uint16_t port;
    {
        // The server listens only inside this block, so by the time of the connect the port is
        // closed again.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        port = closed.serverPort();
    }
    RecordingView view;
    FindGames finder(Loopback(port), view);
    finder.SearchGames();
    ASSERT_TRUE(WaitFor([&] { return view.statuses.size() == 2; }));
    EXPECT_EQ(view.statuses[1], "Connection Error");
    test::Settle(200ms);
    EXPECT_EQ(view.searchesEnded, 0); // the lobby keeps searching until the player cancels
    EXPECT_TRUE(view.listings.empty());
}

TEST_F(Downloads, CancelledSearchReportsNothing) {
    FakeWebServer server;
    server.SetReplies({{Ok("ZOLU" + kGameA)}});
    // Held replies let the cancel come while the request is under way.
    server.HoldReplies(true);
    RecordingView view;
    FindGames finder(Loopback(server.Port()), view);
    finder.SearchGames();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    // Cancelled after the server has the request, before any reply.
    finder.CancelSearch();
    server.HoldReplies(false);
    test::Settle(300ms);
    // Only the first status: the reply released after the cancel changes nothing.
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Connecting to server..."});
    EXPECT_EQ(view.searchesEnded, 0);
    EXPECT_TRUE(view.listings.empty());
}

TEST_F(Downloads, NewsIsReadOrReportedAsAnError) {
    // Magic line, page address, forum address, then text; the test expects the non-web second
    // address to come out empty and kept out of the text.
    const std::string news = "ZOLUv2\r\nhttp://zolu.example.org/\r\njavascript:alert(1)\r\n<b>Hi</b>\r\n";
    struct Case {
        const char* what;
        FakeWebServer::Reply reply;
        std::chrono::milliseconds timeOut;
        bool read;
    } const cases[] = {
        {"plain", {Ok(news)}, 10s, true},
        {"chunked", {Chunked(news)}, 10s, true},
        {"not found", {"HTTP/1.1 404 Not Found\r\n\r\n" + news}, 10s, false},
        {"never closes", {Ok(news), false}, 300ms, false},
        {"no magic", {Ok("<html>" + news)}, 10s, false},
    };
    for (const auto& c : cases) {
        FakeWebServer server;
        server.SetReplies({c.reply});
        RecordingView view;
        FindGames finder(Loopback(server.Port(), c.timeOut), view);
        finder.LoadNews();
        // Waits for either outcome, so a case that reports the wrong one still ends and fails
        // below.
        ASSERT_TRUE(WaitFor([&] { return view.newsErrors + view.news.size() > 0; })) << c.what;
        EXPECT_EQ(server.Targets(), std::vector<std::string>{"/zoluforum/zolu/newsx.txt"}) << c.what;
        EXPECT_EQ(view.newsErrors, c.read ? 0 : 1) << c.what;
        ASSERT_EQ(view.news.size(), c.read ? 1u : 0u) << c.what;
        if (!c.read) continue;
        EXPECT_EQ(view.news[0].PageAddress, "http://zolu.example.org/");
        EXPECT_EQ(view.news[0].ForumAddress, "");
        // Everything after the two address lines is the text, line ends kept.
        EXPECT_EQ(view.news[0].Text, "<b>Hi</b>\r\n");
        // Loading news sets no lobby status.
        EXPECT_TRUE(view.statuses.empty());
    }
}

TEST_F(Downloads, NewsReloadStartsOverWithAnEmptyBuffer) {
    FakeWebServer server;
    // The first reply never closes, so its half stays buffered until the second load starts over.
    server.SetReplies({{Ok("ZOLUv2\r\nhttp://old.example.org/\r\n"), false},
                       {Ok("ZOLUv2\r\n\r\nhttp://new.example.org/\r\nFresh")}});
    RecordingView view;
    FindGames finder(Loopback(server.Port()), view);
    finder.LoadNews();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    // Gives the first half time to arrive before the reload.
    test::Settle(100ms); // the first half arrives and waits in the buffer
    finder.LoadNews();
    ASSERT_TRUE(WaitFor([&] { return view.news.size() == 1; }));
    test::Settle(200ms);
    EXPECT_EQ(view.newsErrors, 0);
    ASSERT_EQ(view.news.size(), 1u);
    // The second reply's empty address line gives an empty page address; nothing of the old reply
    // survives.
    EXPECT_EQ(view.news[0].PageAddress, "");
    EXPECT_EQ(view.news[0].ForumAddress, "http://new.example.org/");
    EXPECT_EQ(view.news[0].Text, "Fresh");
}

// --- publish and withdraw requests --------------------------------------------

TEST_F(Downloads, RequestsGoOutOneAtATimeAndAWithdrawalIsDoneWhenItFinished) {
    using Kind = RegistryRequests::Kind;
    FakeWebServer server;
    // Held replies keep each request under way until ReleaseHeld.
    server.HoldReplies(true);
    std::vector<Kind> finished;
    std::vector<uint64_t> ids;
    RegistryRequests requests(Loopback(server.Port()), [&](const RegistryRequests::Outcome& outcome) {
        finished.push_back(outcome.kind);
        ids.push_back(outcome.id);
        EXPECT_TRUE(outcome.answered);
        EXPECT_EQ(outcome.body, "OK"); // what the server said
    });

    // Ids rise per call; the test counts from whatever the next one is.
    const uint64_t first = requests.NextId();
    EXPECT_EQ(requests.Send(Kind::Publish, "write.php?v=1"), first);
    requests.Send(Kind::Withdraw, "clear.php?id=2");
    requests.Send(Kind::Publish, "write.php?v=3");
    // Replaces v=3, which has not gone out yet, and goes under its own id.
    EXPECT_EQ(requests.Send(Kind::Publish, "write.php?v=4"), first + 3);
    // The withdrawal still waits behind the first publish.
    EXPECT_FALSE(requests.UnpublishDone());
    // The first publish under way, plus the withdrawal and the v=4 publish waiting.
    EXPECT_EQ(requests.Waiting(), 3u);

    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    test::Settle(200ms);
    EXPECT_EQ(server.Requests().size(), 1u); // nothing overtakes the publish under way

    server.ReleaseHeld();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
    EXPECT_EQ(server.Targets()[1], "/zoluforum/zolu/clear.php?id=2");
    EXPECT_FALSE(requests.UnpublishDone()); // sent, not finished

    server.ReleaseHeld();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 3; }));
    // The withdrawal finished and only a publish is left, so UnpublishDone turns true.
    EXPECT_TRUE(requests.UnpublishDone());

    server.ReleaseHeld();
    ASSERT_TRUE(WaitFor([&] { return requests.Waiting() == 0; }));
    EXPECT_EQ(server.Targets(),
              (std::vector<std::string>{"/zoluforum/zolu/write.php?v=1", "/zoluforum/zolu/clear.php?id=2",
                                        "/zoluforum/zolu/write.php?v=4"}));
    EXPECT_EQ(finished, (std::vector<Kind>{Kind::Publish, Kind::Withdraw, Kind::Publish}));
    // first + 2 belonged to v=3, which never went out, so no outcome carries it.
    EXPECT_EQ(ids, (std::vector<uint64_t>{first, first + 1, first + 3}));
}

TEST_F(Downloads, AWithdrawalThatNeverFinishesEndsAtTheTimeOut) {
    FakeWebServer server;
    server.HoldReplies(true);
    std::vector<bool> answers;
    // 300 ms: the held reply can only end at the time out.
    RegistryRequests requests(Loopback(server.Port(), 300ms),
                              [&](const RegistryRequests::Outcome& outcome) { answers.push_back(outcome.answered); });
    requests.Send(RegistryRequests::Kind::Withdraw, "clear.php?id=1");
    EXPECT_FALSE(requests.UnpublishDone());
    // The timed-out withdrawal still finishes, unanswered, so a shutdown waiting on UnpublishDone
    // does not wait forever.
    ASSERT_TRUE(WaitFor([&] { return requests.UnpublishDone(); }, 5s));
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Downloads, PublisherSendsOnlyWhatTheSettingsAllow) {
    struct Case {
        const char* what;
        bool hosting, publish;
        // Acts as the game would, and may change the snapshot between calls.
        std::function<void(Publisher&, PublishSnapshot&)> steps;
        std::vector<std::string> sent; // resources in order
    } const cases[] = {
        {"host with publishing on",
         true,
         true,
         [](Publisher& p, PublishSnapshot&) { p.UpdateOnlineGame(); },
         {"write.php"}},
        {"host with publishing off",
         true,
         false,
         [](Publisher& p, PublishSnapshot&) {
             // With publishing off, neither hosting, the options OK nor leaving the table sends
             // anything.
             p.UpdateOnlineGame();
             p.OptionsConfirmed();
             p.UnPostMe();
         },
         {}},
        {"client leaving with publishing on",
         false,
         true,
         [](Publisher& p, PublishSnapshot&) {
             // A client publishes nothing, but leaving with publishing on still sends a
             // withdrawal.
             p.UpdateOnlineGame();
             p.UnPostMe();
         },
         {"clear.php"}},
        {"options confirmed with publishing on",
         true,
         true,
         [](Publisher& p, PublishSnapshot&) { p.OptionsConfirmed(); },
         {"write.php"}},
        {"publishing switched off withdraws the listed game",
         true,
         true,
         [](Publisher& p, PublishSnapshot& s) {
             p.UpdateOnlineGame();
             // The snapshot changes before OK, so the publisher sees publishing switched off,
             // withdraws, and the later UnPostMe adds nothing.
             s.PublishGame = false;
             p.OptionsConfirmed();
             p.UnPostMe();
         },
         {"write.php", "clear.php"}},
    };
    for (const auto& c : cases) {
        FakeWebServer server;
        RegistryRequests requests(Loopback(server.Port()));
        GameSettings settings;
        PublishSnapshot snapshot;
        snapshot.Hosting = c.hosting;
        snapshot.PublishGame = c.publish;
        snapshot.Connected[0] = true;
        snapshot.Names[0] = "Host";
        ManualTimers timers;
        Publisher publisher(
            requests, settings, [&] { return snapshot; }, 1, timers);
        c.steps(publisher, snapshot);
        ASSERT_TRUE(WaitFor([&] { return requests.Waiting() == 0; })) << c.what;
        test::Settle(50ms);
        std::vector<std::string> sent;
        // Keeps only the script name: "/zoluforum/zolu/write.php?..." becomes "write.php".
        for (const auto& target : server.Targets()) {
            const auto name = target.substr(0, target.find('?'));
            sent.push_back(name.substr(name.rfind('/') + 1));
        }
        EXPECT_EQ(sent, c.sent) << c.what;
        // Every case ends with no withdrawal waiting or under way.
        EXPECT_TRUE(publisher.UnpublishDone()) << c.what;
    }
}

// The value of `key` in a request target's query.
std::string QueryValue(const std::string& target, const std::string& key) {
    // The key must follow '?' or '&', so "id" does not match inside "bid=".
    auto at = target.find('?' + key + '=');
    if (at == std::string::npos) at = target.find('&' + key + '=');
    if (at == std::string::npos) return {};
    // Skips the separator and the '='.
    const auto begin = at + key.size() + 2;
    // "?id=7&bots=2345" gives "2345" for "bots"; for the last key find answers npos and substr
    // takes the rest.
    return target.substr(begin, target.find('&', begin) - begin);
}

TEST_F(Downloads, APublishedGameIsRefreshedEveryFiveMinutesUntilItIsWithdrawn) {
    FakeWebServer server;
    RegistryRequests requests(Loopback(server.Port()));
    GameSettings settings;
    PublishSnapshot snapshot;
    snapshot.Hosting = snapshot.PublishGame = true;
    snapshot.Port = 20005;
    snapshot.GameName = "First";
    snapshot.Connected[0] = snapshot.Connected[2] = true;
    snapshot.Names[0] = "Host";
    snapshot.Names[2] = "Guest";
    ManualTimers clock;
    Publisher publisher(
        requests, settings, [&] { return snapshot; }, 5, clock);
    // Publisher::kRefreshMs, written out.
    const int64_t fiveMinutes = 5 * 60 * 1000;

    // Each step moves the clock, then tells whether a request went out.
    const auto sentAfter = [&](int64_t ms) {
        EXPECT_TRUE(WaitFor([&] { return requests.Waiting() == 0; }));
        const std::size_t before = server.Requests().size();
        clock.Advance(ms);
        // A request made by a timer that fired during Advance is already counted as waiting here.
        if (requests.Waiting() == 0) return false;
        EXPECT_TRUE(WaitFor([&] { return server.Requests().size() == before + 1; }));
        return true;
    };
    // The request the game makes for these values, with the code and id it drew.
    const auto sameValues = [&](const std::string& target) {
        // The request's own code ("bots") and id are put back, so only the game values are
        // compared.
        const std::string expected =
            "/zoluforum/zolu/" +
            WriteQuery(snapshot, settings, QueryValue(target, "bots"), QueryValue(target, "id"));
        return target == expected;
    };

    EXPECT_FALSE(sentAfter(fiveMinutes)); // nothing listed, nothing refreshed
    publisher.UpdateOnlineGame();
    EXPECT_TRUE(publisher.Refreshing());
    // Not a millisecond early: the refresh comes exactly five minutes after the publish.
    EXPECT_FALSE(sentAfter(fiveMinutes - 1));
    EXPECT_TRUE(sentAfter(1));
    ASSERT_EQ(server.Targets().size(), 2u);
    EXPECT_TRUE(sameValues(server.Targets()[1])) << server.Targets()[1];
    EXPECT_NE(server.Targets()[0], server.Targets()[1]); // a new code and id, the same game

    // A publish on the way (a player admitted) counts from itself.
    EXPECT_FALSE(sentAfter(fiveMinutes - 60'000));
    snapshot.Connected[3] = true;
    snapshot.Names[3] = "Third";
    publisher.UpdateOnlineGame();
    // Five minutes from the new publish, not from the earlier refresh.
    EXPECT_FALSE(sentAfter(fiveMinutes - 1));
    EXPECT_TRUE(sentAfter(1));
    EXPECT_TRUE(sameValues(server.Targets().back())) << server.Targets().back();
    // Then the refresh keeps its five-minute pace.
    EXPECT_TRUE(sentAfter(fiveMinutes));

    // Withdrawn: no more refreshes.
    publisher.UnPostMe();
    EXPECT_FALSE(publisher.Refreshing());
    // Fifteen minutes pass with no request after the withdrawal.
    EXPECT_FALSE(sentAfter(3 * fiveMinutes));

    // Hosting again, then the table is left without a withdrawal (publishing
    // switched off on the way): the refresh asks nothing and stops.
    publisher.UpdateOnlineGame();
    EXPECT_TRUE(sentAfter(fiveMinutes));
    snapshot.Hosting = false;
    // The refresh finds the game no longer hosted: nothing goes out and the timer stops.
    EXPECT_FALSE(sentAfter(fiveMinutes));
    EXPECT_FALSE(publisher.Refreshing());
    snapshot.Hosting = true;
    publisher.UpdateOnlineGame();
    snapshot.PublishGame = false;
    // Publishing switched off likewise makes the refresh send nothing and stop.
    EXPECT_FALSE(sentAfter(fiveMinutes));
    EXPECT_FALSE(publisher.Refreshing());
    // Publishes at four points, four refreshes and one withdrawal.
    EXPECT_EQ(server.Requests().size(), 9u);
}

TEST_F(Downloads, SeatChangesWithinASecondAreGatheredIntoOnePublish) {
    FakeWebServer server;
    RegistryRequests requests(Loopback(server.Port()));
    GameSettings settings;
    PublishSnapshot snapshot;
    snapshot.Hosting = snapshot.PublishGame = true;
    snapshot.Connected[0] = true;
    snapshot.Names[0] = "Host";
    ManualTimers clock;
    Publisher publisher(
        requests, settings, [&] { return snapshot; }, 7, clock);
    // Requests that reached the server since the last call, after moving the clock by `ms`.
    std::size_t counted = 0;
    // The clock moves first, so a gather second ending within `ms` has sent its publish before
    // counting.
    const auto sentAfter = [&](int64_t ms) {
        clock.Advance(ms);
        EXPECT_TRUE(WaitFor([&] { return requests.Waiting() == 0; }));
        test::Settle(20ms);
        const std::size_t sent = server.Requests().size() - counted;
        counted = server.Requests().size();
        return sent;
    };
    const auto seat = [&](int s, const char* name) {
        snapshot.Connected[s] = true;
        snapshot.Names[s] = name;
        publisher.UpdateOnlineGame();
    };

    seat(1, "Bot1"); // the first change goes out at once
    EXPECT_EQ(sentAfter(0), 1u);
    // Within the second after the first publish, so it is held back.
    seat(2, "Bot2");
    EXPECT_EQ(sentAfter(400), 0u);
    seat(3, "Bot3");
    seat(4, "Bot4");
    EXPECT_TRUE(publisher.Gathering());
    // 999 ms after the first publish: still gathering.
    EXPECT_EQ(sentAfter(599), 0u);
    EXPECT_EQ(sentAfter(1), 1u); // one publish for three changes, the table as it is now
    const std::string gathered = server.Targets().back();
    // The gathered request carries the table as it is now, seats 0..4 taken.
    EXPECT_EQ(gathered, "/zoluforum/zolu/" + WriteQuery(snapshot, settings, QueryValue(gathered, "bots"),
                                                        QueryValue(gathered, "id")));
    EXPECT_EQ(sentAfter(5000), 0u); // nothing more was waiting
    seat(5, "Bot5");
    EXPECT_EQ(sentAfter(0), 1u); // a quiet second later: at once again

    // The options dialog's OK goes out at once; a withdrawal drops what was gathered.
    seat(6, "Bot6");
    // OK goes out at once, though Bot6 came within the second.
    publisher.OptionsConfirmed();
    EXPECT_EQ(sentAfter(0), 1u);
    seat(7, "Bot7");
    // Bot7's change is dropped; in the next three seconds only the withdrawal goes out.
    publisher.UnPostMe();
    EXPECT_FALSE(publisher.Gathering());
    EXPECT_EQ(sentAfter(3000), 1u);
    // The withdrawal carries no code.
    EXPECT_EQ(QueryValue(server.Targets().back(), "bots"), "");
    EXPECT_NE(server.Targets().back().find("clear.php"), std::string::npos);
}

} // namespace
} // namespace zolu
