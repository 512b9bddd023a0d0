// The shipped registry server (PHP) and the game's registry client together,
// end to end over loopback, on each database the server supports.
#include "TestSupport.h"

#include "game/ManualTimers.h"
#include "registry/FindGames.h"
#include "registry/Publisher.h"
#include "registry/RegistryCodec.h"
#include "registry/RegistryRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zolu {
namespace {

using namespace std::chrono_literals;
using test::RawGet;
using test::Wire;

// Separator bytes of the registry's list format: field end, record end and name end, in that
// order.
const std::string F = "\xA9", R = "\xAE", N = "\xBF";

// A second copy of the game looking at the registry.
struct Searcher {
    // The finder reports each search to view. That is why view is declared before finder: it is
    // constructed first and already exists when finder is given a reference to it.
    explicit Searcher(const RegistryEndpoint& endpoint) : finder(endpoint, view) {}
    GamesListing Search() {
        // Counting from the current number of ended searches lets one Searcher search many times.
        // Each call waits for exactly one more ended search, not for the first one ever.
        const int before = view.searchesEnded;
        finder.SearchGames();
        EXPECT_TRUE(test::WaitFor([&] { return view.searchesEnded == before + 1; }));
        // A search that ends with any other last status fails here. Its listing is still returned,
        // so the caller's own checks also run.
        EXPECT_EQ(view.statuses.back(), "Finished Updating the server successfully");
        return finder.Listing();
    }
    test::RecordingView view;
    FindGames finder;
};

enum class Database { SQLite, PostgreSQL };

const char* NameOf(Database database) {
    return database == Database::SQLite ? "SQLite" : "PostgreSQL";
}
// gtest calls this to print the parameter, so failure messages show the database's name instead of
// raw bytes.
void PrintTo(Database database, std::ostream* os) {
    *os << NameOf(database);
}

class RegistryServer : public testing::TestWithParam<Database> {
  protected:
    // Runs once after every test of the suite, so all PostgreSQL cases share one cluster instead
    // of starting one each.
    static void TearDownTestSuite() { test::PostgresCluster::StopShared(); }

    // Each test gets a fresh PHP registry. PostgreSQL cases also get a database of their own, so
    // no case sees another's games.
    void SetUp() override {
        test::EnsureApp();
        if (GetParam() == Database::PostgreSQL) {
            std::string dsn;
            test::NewPostgresDatabase(dsn);
            if (dsn.empty()) return;
            php_ = std::make_unique<test::PhpRegistry>(dsn, test::PostgresCluster::kUser);
        } else {
            php_ = std::make_unique<test::PhpRegistry>();
        }
        ASSERT_TRUE(php_->Running()) << php_->Failure();
        // FromEnvironment reads the registry address from ZOLU_REGISTRY as "host:port". The
        // variable is removed at once so it does not reach other tests in the same process.
        qputenv("ZOLU_REGISTRY", QByteArray("127.0.0.1:") + QByteArray::number(php_->Port()));
        endpoint_ = RegistryEndpoint::FromEnvironment();
        qunsetenv("ZOLU_REGISTRY");
    }

    // A publish request as the game would make it, with some values replaced.
    std::string WriteTarget(std::map<std::string, std::string> replaced = {}, const std::string& drop = "") {
        const std::string code = "23456";
        std::map<std::string, std::string> values = {
            {"port", "20000"},   {"gamename", "Game"}, {"gamever", "1.09a"}, {"players", "1"},
            {"maxplayers", "8"}, {"plist", "Joe" + N}, {"special", ""}};
        std::map<std::string, std::string> query;
        for (const auto& [key, value] : values)
            query[key] = EncodeValue(value, code);
        query["bots"] = code;
        query["id"] = "12345678";
        for (const auto& [key, value] : replaced)
            query[key] = value;
        query.erase(drop);
        std::string target = "/zoluforum/zolu/write.php?";
        for (const auto& [key, value] : query)
            target += key + "=" + value + "&";
        // Removes the trailing '&'. The query is never empty because bots and id are always set.
        target.pop_back();
        return target;
    }
    // Uses the same code that WriteTarget puts in bots, so the server can decode values built with
    // it.
    static std::string E(const std::string& value) { return EncodeValue(value, "23456"); }

    std::unique_ptr<test::PhpRegistry> php_;
    RegistryEndpoint endpoint_;
};

TEST_P(RegistryServer, HostPublishesAnotherPlayerFindsItThenItFollowsAndGoes) {
    RegistryRequests requests(endpoint_);
    GameSettings settings;
    settings.MaxPlayers = 6;
    PublishSnapshot host;
    host.Hosting = host.PublishGame = true;
    host.Port = 20000;
    host.GameName = "Fir" + R + "st"; // the separator byte is dropped on the way
    host.HasPassword = host.LockGame = true;
    // Slots 0, 1 and 3 are connected, so three players are counted. The name in slot 2 is left out
    // because that slot is not connected.
    host.Connected = {true, true, false, true, false, false, false, false};
    // The name-end byte inside "Bob" is cleaned away, so the details list "Bob".
    host.Names = {Wire("דני"), "Bo" + N + "b", "Gone", Wire("שרה"), "", "", "", ""};
    ManualTimers timers;
    Publisher publisher(
        requests, settings, [&] { return host; }, 2024, timers);

    publisher.UpdateOnlineGame();
    // Waiting until no request is pending keeps the search from running before the publish has
    // reached the server.
    ASSERT_TRUE(test::WaitFor([&] { return requests.Waiting() == 0; }));
    Searcher other(endpoint_);
    GamesListing listing = other.Search();
    EXPECT_EQ(listing.GamesList, std::vector<std::string>{"First"});
    EXPECT_EQ(listing.GameIPList, std::vector<std::string>{"127.0.0.1:20000"});
    // "ab" comes from both the password and the lock being set. Max Players 6 comes from the
    // settings, not from the eight name slots.
    EXPECT_EQ(other.finder.ProcessSelectedGame(0),
              (std::vector<std::string>{"Version: 1.09a", "Now Playing: 3", "Max Players: 6", "ab",
                                        "Players: ", "* " + Wire("דני"), "* Bob", "* " + Wire("שרה")}));

    // The options change and a player leaves: the one entry follows.
    host.GameName = "Second";
    host.Port = 20002;
    host.LockGame = false;
    // Player slot 3 leaves, so two players remain. Unlocking leaves only the password flag "a".
    host.Connected[3] = false;
    settings.MaxPlayers = 4;
    // The same host publishes from the same address on a new port. The listing must show one
    // replaced entry, not two.
    publisher.OptionsConfirmed();
    ASSERT_TRUE(test::WaitFor([&] { return requests.Waiting() == 0; }));
    listing = other.Search();
    EXPECT_EQ(listing.GamesList, std::vector<std::string>{"Second"});
    EXPECT_EQ(listing.GameIPList, std::vector<std::string>{"127.0.0.1:20002"});
    EXPECT_EQ(other.finder.ProcessSelectedGame(0),
              (std::vector<std::string>{"Version: 1.09a", "Now Playing: 2", "Max Players: 4", "a",
                                        "Players: ", "* " + Wire("דני"), "* Bob"}));

    publisher.UnPostMe();
    // Withdrawing is asynchronous: right after the call it is not done yet.
    EXPECT_FALSE(publisher.UnpublishDone());
    ASSERT_TRUE(test::WaitFor([&] { return publisher.UnpublishDone(); }));
    listing = other.Search();
    EXPECT_EQ(listing.GamesList, std::vector<std::string>{"No games were found"});
    EXPECT_TRUE(listing.GameIPList.empty());
    // After the withdrawal the list file holds only the magic with no records.
    EXPECT_EQ(php_->ListFile(), "ZOLU");
}

// The news file involves no database.
TEST(RegistryServerNews, ShippedNewsIsRead) {
    test::PhpRegistry php;
    ASSERT_TRUE(php.Running()) << php.Failure();
    // The endpoint is set by hand here because this test has no fixture to read ZOLU_REGISTRY.
    RegistryEndpoint endpoint;
    endpoint.ServerHost = "127.0.0.1";
    endpoint.Port = php.Port();
    test::RecordingView view;
    FindGames finder(endpoint, view);
    finder.LoadNews();
    // The wait also ends when a news error is counted, so a failed load stops the wait instead of
    // running to the time limit.
    ASSERT_TRUE(test::WaitFor([&] { return view.news.size() + view.newsErrors > 0; }));
    ASSERT_EQ(view.news.size(), 1u);
    EXPECT_EQ(view.news[0].PageAddress, "http://localhost/");
    EXPECT_EQ(view.news[0].ForumAddress, "http://localhost/zoluforum/");
    EXPECT_TRUE(view.news[0].Text.starts_with("Welcome to ZOLU!\r\n")) << view.news[0].Text;
}

TEST_P(RegistryServer, RefusesBadValuesAndChangesNothing) {
    // The baseline publish. Its record shows the list layout: address, port, name, version,
    // players, most players, names each ended by N, and empty flags stored as "None".
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget()).status, 200);
    const std::string before = php_->ListFile();
    ASSERT_EQ(before, "ZOLU127.0.0.1" + F + "20000" + F + "Game" + F + "1.09a" + F + "1" + F + "8" + F +
                          "Joe" + N + F + "None" + R);

    // Nine player names, one more than the eight the server accepts.
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += "p" + N;
    const std::string nameAB = E("ab");
    struct Case {
        const char* what;
        std::map<std::string, std::string> replaced;
        std::string drop;
    } const cases[] = {
        {"length digit odd", {{"gamename", "3123"}}, ""},
        {"value cut short", {{"gamename", nameAB.substr(0, nameAB.size() - 1)}}, ""},
        {"value not a multiple of its digit", {{"gamename", "6208"}}, ""},
        {"value past a byte", {{"gamename", "6525"}}, ""},
        {"leading zero", {{"gamename", "6043"}}, ""},
        {"not digits", {{"gamename", "61x3"}}, ""},
        {"code with a zero", {{"bots", "20345"}}, ""},
        {"code not digits", {{"bots", "2a"}}, ""},
        {"missing player list", {}, "plist"},
        {"record end in the name", {{"gamename", E("a" + R + "b")}}, ""},
        {"field end in the version", {{"gamever", E("1" + F)}}, ""},
        {"name end in the flags", {{"special", E(N)}}, ""},
        {"control character in a name", {{"plist", E("a\nb" + N)}}, ""},
        {"player list not ended", {{"plist", E("a" + N + "b")}}, ""},
        {"nine players", {{"plist", E(nine)}}, ""},
        {"most players as text", {{"maxplayers", E("Eight")}}, ""},
        {"most players past eight", {{"maxplayers", E("9")}}, ""},
        {"port zero", {{"port", E("0")}}, ""},
        {"port too big", {{"port", E("65536")}}, ""},
        {"flags unknown", {{"special", E("c")}}, ""},
        {"game name too long", {{"gamename", E(std::string(65, 'x'))}}, ""},
    };
    // Every refused case must answer 400 and leave the list byte for byte as it was.
    for (const auto& c : cases) {
        const auto result = RawGet(php_->Port(), WriteTarget(c.replaced, c.drop));
        EXPECT_EQ(result.status, 400) << c.what << ": " << result.body;
        EXPECT_EQ(php_->ListFile(), before) << c.what;
    }

    // Values are data, never SQL.
    const std::string sly = "x'); DROP TABLE zolu_games;--";
    // The SQL-like name is accepted and stored verbatim between field ends. A later publish still
    // succeeding shows the games table is still there.
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E(sly)}})).status, 200);
    EXPECT_NE(php_->ListFile().find(F + sly + F), std::string::npos);
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("Still here")}})).status, 200);
    EXPECT_NE(php_->ListFile().find(F + "Still here" + F), std::string::npos);
}

// Every field of a publish, each spoiled the ways a pattern anchored with "$"
// or a bare number check would let through.
TEST_P(RegistryServer, RefusesTrailingNewlinesNulBytesAndOverlongDigitsInEveryField) {
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget()).status, 200);
    const std::string before = php_->ListFile();
    // Returns the default target together with the encoded value that key carries in it, so each
    // spoiled value starts from a value the server would accept.
    const auto plain = [&](const std::string& key) {
        std::string target = WriteTarget();
        const auto at = target.find(key + "=") + key.size() + 1;
        return std::make_pair(target, target.substr(at, target.find('&', at) - at));
    };
    const std::string longDigits(9000, '6');
    for (const char* key : {"port", "gamename", "gamever", "bots", "players", "maxplayers", "plist", "special", "id"}) {
        const auto [unused, value] = plain(key);
        (void)unused;
        // The code and the id use a different digit alphabet than the encoded values. Their
        // over-long forms repeat a digit each one allows, so only the length is wrong.
        const std::string overlong = std::string(key) == "bots" ? std::string(17, '2')
                                     : std::string(key) == "id" ? std::string(17, '1')
                                                                : longDigits;
        for (const auto& [how, spoiled] : std::vector<std::pair<const char*, std::string>>{
                 {"trailing newline", value + "%0A"},
                 {"trailing CR LF", value + "%0D%0A"},
                 {"NUL byte", value + "%00"},
                 {"NUL byte inside", "%00" + value},
                 {"over-long digits", overlong}}) {
            // Sent from another sender address than the baseline. Any accepted write would then
            // add a record and change the list.
            const auto result = RawGet(php_->Port(), WriteTarget({{key, spoiled}}), "127.0.0.9");
            EXPECT_EQ(result.status, 400) << key << ", " << how << ": " << result.body;
            // The body must carry the server's refusal text, not just any 400.
            EXPECT_TRUE(result.body.starts_with("Bad request: ")) << key << ", " << how << ": " << result.body;
            EXPECT_EQ(php_->ListFile(), before) << key << ", " << how;
        }
    }

    // HEAD is answered and publishes nothing.
    const auto head = test::RawRequest(
        php_->Port(), "HEAD " + WriteTarget() + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.9");
    // A HEAD request is answered with 200, but the list must not change.
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(php_->ListFile(), before);
}

TEST_P(RegistryServer, KeepsOneGamePerAddressAndWithdrawsOnlyTheSendersGame) {
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("First")}}), "127.0.0.1").status, 200);
    ASSERT_EQ(
        RawGet(php_->Port(), WriteTarget({{"gamename", E("Second")}, {"port", E("20001")}}), "127.0.0.2")
            .status,
        200);
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("Third")}}), "127.0.0.1").status, 200);

    Searcher other(endpoint_);
    GamesListing listing = other.Search();
    EXPECT_EQ(listing.GamesList, (std::vector<std::string>{"Third", "Second"})); // a refresh keeps its place
    EXPECT_EQ(listing.GameIPList, (std::vector<std::string>{"127.0.0.1:20000", "127.0.0.2:20001"}));

    ASSERT_EQ(RawGet(php_->Port(), "/zoluforum/zolu/clear.php?id=87654321", "127.0.0.2").status, 200);
    EXPECT_EQ(other.Search().GamesList, std::vector<std::string>{"Third"});
}

TEST_P(RegistryServer, GamesThatAreNoLongerRefreshedExpire) {
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget()).status, 200);
    // RefreshList returns the PHP run's exit status. A TTL of an hour keeps a game just published.
    EXPECT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=3600"}), 0);
    EXPECT_NE(php_->ListFile(), "ZOLU");
    EXPECT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=soon"}), 1); // refused, nothing lost
    EXPECT_NE(php_->ListFile(), "ZOLU");
    // A TTL of zero expires every game, leaving only the magic.
    EXPECT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=0"}), 0);
    EXPECT_EQ(php_->ListFile(), "ZOLU");

    // By default a game lives a quarter of an hour past its last refresh
    // (the game refreshes every five minutes).
    const auto lastRefreshedAgo = [&](int seconds) {
        return php_->RunPhp(
            QString("require getenv('ZOLU_LIB');"
                    "zolu_connect()->exec('UPDATE zolu_games SET updated = ' . (microtime(true) - %1));")
                .arg(seconds));
    };
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget()).status, 200);
    // 890 s and 901 s lie on either side of the 900 s default lifetime, so the first run keeps the
    // game and the second drops it.
    ASSERT_EQ(lastRefreshedAgo(14 * 60 + 50), 0);
    EXPECT_EQ(php_->RefreshList({}), 0);
    EXPECT_NE(php_->ListFile(), "ZOLU");
    ASSERT_EQ(lastRefreshedAgo(15 * 60 + 1), 0);
    EXPECT_EQ(php_->RefreshList({}), 0);
    EXPECT_EQ(php_->ListFile(), "ZOLU");
}

// Far more games of the largest kind than the game can read: the list leaves
// out the games refreshed longest ago and every search still succeeds.
TEST_P(RegistryServer, AListPastWhatTheGameReadsLeavesOutTheOldestRefreshes) {
    const int games = 2000;
    // Stored straight into the registry, each refreshed a tenth of a second after the one before.
    ASSERT_EQ(php_->RunPhp(QString(R"(
        require getenv('ZOLU_LIB');
        $game = ['port' => 65535, 'name' => str_repeat('G', ZOLU_MAX_TEXT),
                 'version' => str_repeat('v', ZOLU_MAX_VERSION), 'players' => 8, 'max_players' => 8,
                 'names' => array_fill(0, ZOLU_MAX_NAMES, str_repeat('p', ZOLU_MAX_TEXT)), 'flags' => 'ab'];
        zolu_change(function (PDO $pdo, float $now) use ($game) {
            for ($i = 0; $i < %1; ++$i) {
                zolu_publish($pdo, '10.200.' . intdiv($i, 250) . '.' . ($i % 250 + 1), $game, $now - (%1 - $i) / 10);
            }
        });
        zolu_rewrite_list();)")
                               .arg(games)),
              0);
    const std::string file = php_->ListFile();
    // The list must fit the game's reply limit with 4096 bytes to spare, yet be large enough that
    // it had to leave games out.
    EXPECT_LE(file.size(), endpoint_.MaxReplyBytes - 4096); // room for the reply's head
    EXPECT_GT(file.size(), endpoint_.MaxReplyBytes / 2);

    Searcher other(endpoint_);
    GamesListing listing = other.Search();
    const std::size_t listed = listing.GameIPList.size();
    ASSERT_GT(listed, 100u);
    ASSERT_LT(listed, static_cast<std::size_t>(games));
    // The newest ones, in the order they were published.
    const auto address = [](int i) {
        return "10.200." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    };
    for (std::size_t k = 0; k < listed; ++k) {
        // The kept games run oldest first up to the newest. With 1500 listed, k=0 is game 500 and
        // the last is game 1999.
        const int i = games - static_cast<int>(listed) + static_cast<int>(k);
        ASSERT_EQ(listing.GameIPList[k], address(i) + ":65535") << k;
    }

    // Games a reachability check could reach are kept before the rest,
    // however long ago they were refreshed; one that moves port loses it.
    ASSERT_EQ(php_->RunPhp(QString(R"(
        require getenv('ZOLU_LIB');
        zolu_change(function (PDO $pdo, float $now) {
            foreach ([0, 1, 2] as $i) { zolu_mark_reachable($pdo, '10.200.0.' . ($i + 1), 65535, true); }
            zolu_mark_reachable($pdo, '10.200.0.4', 1, true);
            zolu_mark_reachable($pdo, '10.200.7.250', 65535, false);
        });
        zolu_rewrite_list();)")),
              0);
    listing = other.Search();
    // Addresses differ in length, so the count may move by one.
    ASSERT_NEAR(static_cast<double>(listing.GameIPList.size()), static_cast<double>(listed), 1.0);
    EXPECT_EQ(std::vector<std::string>(listing.GameIPList.begin(), listing.GameIPList.begin() + 3),
              (std::vector<std::string>{"10.200.0.1:65535", "10.200.0.2:65535", "10.200.0.3:65535"}));
    // Then the newest of the unchecked: all but the unreachable newest one.
    EXPECT_EQ(listing.GameIPList[3], address(games + 2 - static_cast<int>(listing.GameIPList.size())) + ":65535");
    const auto last = std::find(listing.GameIPList.begin(), listing.GameIPList.end(), "10.200.7.250:65535");
    EXPECT_EQ(last, listing.GameIPList.end()) << "an unreachable game goes before unchecked ones";
    EXPECT_EQ(std::find(listing.GameIPList.begin(), listing.GameIPList.end(), "10.200.0.4:65535"),
              listing.GameIPList.end()) << "found reachable on another port";
    // Clears every reachability mark so the last part orders only by refresh time.
    ASSERT_EQ(php_->RunPhp("require getenv('ZOLU_LIB'); zolu_change(fn (PDO $pdo) => $pdo->exec("
                           "'UPDATE zolu_games SET reachable = NULL')); zolu_rewrite_list();"),
              0);

    // A host that refreshes now is listed, after the newest of the others.
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("Second")}})).status, 200);
    listing = other.Search();
    ASSERT_GE(listing.GameIPList.size(), listed);
    EXPECT_LE(listing.GameIPList.size(), listed + 1);
    // The host that publishes now is the newest, so it is listed last.
    EXPECT_EQ(listing.GameIPList.back(), "127.0.0.1:20000");
    EXPECT_EQ(listing.GamesList.back(), "Second");
    const std::size_t others = listing.GameIPList.size() - 1;
    for (std::size_t k = 0; k < others; ++k) {
        const int i = games - static_cast<int>(others) + static_cast<int>(k);
        ASSERT_EQ(listing.GameIPList[k], address(i) + ":65535") << k;
    }
    // Adding a record must still keep the file within the reply limit.
    EXPECT_LE(php_->ListFile().size(), endpoint_.MaxReplyBytes - 4096);
}

// Names each instance by its database, so the cases read as SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Databases, RegistryServer, testing::Values(Database::SQLite, Database::PostgreSQL),
                         [](const testing::TestParamInfo<Database>& info) { return NameOf(info.param); });

} // namespace
} // namespace zolu
