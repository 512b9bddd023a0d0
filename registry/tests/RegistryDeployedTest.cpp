// The registry as a community runs it: nginx and PHP-FPM from the shipped
// examples, on SQLite and on PostgreSQL, with the game's registry client, the
// zolu-registry command, and misbehaving clients beside honest ones.
#include "TestSupport.h"

#include "registry/FindGames.h"
#include "registry/RegistryCodec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zolu {
namespace {

using namespace std::chrono_literals;
using test::RawGet;

const std::string F = "\xA9", R = "\xAE", N = "\xBF";

enum class Database { SQLite, PostgreSQL };

const char* NameOf(Database database) {
    return database == Database::SQLite ? "SQLite" : "PostgreSQL";
}
void PrintTo(Database database, std::ostream* os) {
    *os << NameOf(database);
}

std::string E(const std::string& value) {
    return EncodeValue(value, "23456");
}

// A publish request as the game makes it, named `name`.
std::string WriteTarget(const std::string& name, int port = 20000) {
    return "/zoluforum/zolu/write.php?port=" + E(std::to_string(port)) + "&gamename=" + E(name) +
           "&gamever=" + E("1.09a") + "&bots=23456&players=" + E("1") + "&maxplayers=" + E("8") +
           "&plist=" + E("Joe" + N) + "&id=12345678&special=" + E("");
}

// A game's listening socket on a loopback address of its own, counting the
// connections made to it. The registry makes its one connection before it
// answers the publish, so a count read after the answer is complete.
class GameListener {
  public:
    explicit GameListener(const char* address) { server_.listen(QHostAddress(QString::fromLatin1(address)), 0); }
    bool Listening() const { return server_.isListening(); }
    uint16_t Port() const { return port_ ? port_ : server_.serverPort(); }
    int Connections() {
        while (server_.hasPendingConnections() || server_.waitForNewConnection(0)) {
            QTcpSocket* socket = server_.nextPendingConnection();
            if (!socket) break;
            ++connections_;
            delete socket;
        }
        return connections_;
    }
    // The game stops listening; its port stays known.
    void Close() {
        Connections();
        port_ = server_.serverPort();
        server_.close();
    }

  private:
    QTcpServer server_;
    uint16_t port_ = 0;
    int connections_ = 0;
};

// A port nothing listens on at `address` (it did a moment ago).
uint16_t ClosedPort(const char* address) {
    GameListener gone(address);
    gone.Close();
    return gone.Port();
}

std::string ReachReply(const char* state, const std::string& from, uint16_t port) {
    return "OK\nZOLU " + std::string(state) + " " + from + " " + std::to_string(port) + "\n";
}

class Deployed : public testing::TestWithParam<Database> {
  protected:
    static void TearDownTestSuite() { test::PostgresCluster::StopShared(); }

    void SetUp() override {
        test::EnsureApp();
        if (GetParam() == Database::PostgreSQL) {
            std::string dsn;
            test::NewPostgresDatabase(dsn);
            if (dsn.empty()) return;
            registry_ = std::make_unique<test::DeployedRegistry>(dsn, test::PostgresCluster::kUser, reach_);
        } else {
            registry_ = std::make_unique<test::DeployedRegistry>(std::string(), std::string(), reach_);
        }
        ASSERT_TRUE(registry_->Running()) << registry_->Failure();
        endpoint_.ServerHost = "127.0.0.1";
        endpoint_.Port = registry_->Port();
    }

    void TearDown() override {
        if (HasFailure() && registry_) std::cerr << registry_->Logs() << "\n";
    }

    // The list as the game downloads it, once it satisfies `wanted`. The
    // rewrite follows a change within about a second on a quiet machine; the
    // limit only bounds how long a failing run takes, so it is generous enough
    // for a test machine that is building at the same time.
    bool ListBecomes(const std::function<bool(const std::string&)>& wanted) {
        return test::WaitFor(
            [&] {
                const auto reply = RawGet(registry_->Port(), "/zoluforum/zolu/zoludata.txt");
                return reply.status == 200 && wanted(reply.body);
            },
            20s);
    }
    bool Lists(const std::string& name) {
        return ListBecomes([&](const std::string& list) { return list.find(F + name + F) != std::string::npos; });
    }

    std::unique_ptr<test::DeployedRegistry> registry_;
    RegistryEndpoint endpoint_;
    test::Reach reach_ = test::Reach::ListAll;
};

TEST_P(Deployed, PublishListWithdrawNewsAndExpiry) {
    // Publish: the reply comes first, the list follows within about a second.
    ASSERT_EQ(RawGet(registry_->Port(), WriteTarget("First")).status, 200);
    ASSERT_TRUE(Lists("First")) << registry_->ListFile();
    test::RecordingView view;
    FindGames finder(endpoint_, view);
    finder.SearchGames();
    ASSERT_TRUE(test::WaitFor([&] { return view.searchesEnded == 1; }));
    EXPECT_EQ(finder.Listing().GamesList, std::vector<std::string>{"First"});
    EXPECT_EQ(finder.Listing().GameIPList, std::vector<std::string>{"127.0.0.1:20000"});

    // HEAD answers and changes nothing; POST is refused.
    const std::string head = "HEAD " + WriteTarget("Head") + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(test::RawRequest(registry_->Port(), head, "127.0.0.3").status, 200);
    const std::string post = "POST " + WriteTarget("Post") +
                             " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(test::RawRequest(registry_->Port(), post, "127.0.0.4").status, 405);
    ASSERT_EQ(RawGet(registry_->Port(), WriteTarget("Second", 20001), "127.0.0.2").status, 200);
    ASSERT_TRUE(Lists("Second"));
    EXPECT_EQ(test::ListedAddresses(registry_->ListFile()),
              (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));

    // Withdraw.
    ASSERT_EQ(RawGet(registry_->Port(), "/zoluforum/zolu/clear.php?id=87654321").status, 200);
    ASSERT_TRUE(ListBecomes([](const std::string& list) { return list.find("First") == std::string::npos; }));
    EXPECT_EQ(test::ListedAddresses(registry_->ListFile()), std::vector<std::string>{"127.0.0.2"});

    // Expiry by the timer's command: nothing has reached its time to live yet.
    std::string output;
    ASSERT_EQ(registry_->Command({"expire"}, {}, &output), 0) << output;
    EXPECT_TRUE(Lists("Second"));
    ASSERT_EQ(registry_->Command({"expire"}, {"ZOLU_REGISTRY_TTL=0"}, &output), 0) << output;
    EXPECT_NE(output.find("1 expired"), std::string::npos) << output;
    EXPECT_EQ(RawGet(registry_->Port(), "/zoluforum/zolu/zoludata.txt").body, "ZOLU");

    // News, set and cleared by the command, read by the game through nginx.
    QTemporaryDir dir;
    {
        QFile text(dir.filePath("news"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Tournament tonight\nשלום\n");
    }
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    ASSERT_EQ(registry_->Command({"news", "set", "--home=https://zolu.example.org/", dir.filePath("news")}, {},
                                 &output),
              0)
        << output;
    finder.LoadNews();
    ASSERT_TRUE(test::WaitFor([&] { return view.news.size() + view.newsErrors > 0; }));
    ASSERT_EQ(view.news.size(), 1u);
    EXPECT_EQ(view.news[0].PageAddress, "https://zolu.example.org/");
    EXPECT_EQ(view.news[0].ForumAddress, "http://localhost/zoluforum/"); // kept from before
    EXPECT_EQ(view.news[0].Text, "Tournament tonight\r\n" + test::Wire("שלום") + "\r\n");
    ASSERT_EQ(registry_->Command({"news", "clear"}, {}, &output), 0) << output;
    EXPECT_EQ(registry_->NewsFile(), "ZOLUv2\r\nhttps://zolu.example.org/\r\nhttp://localhost/zoluforum/\r\n");
    EXPECT_EQ(registry_->Command({"news", "set", "--home=javascript:alert(1)", dir.filePath("news")}, {}, &output),
              1);
    EXPECT_EQ(registry_->NewsFile(), "ZOLUv2\r\nhttps://zolu.example.org/\r\nhttp://localhost/zoluforum/\r\n");
}

// The registry's own record of its list rewrites, read without racing them.
// Each rewrite runs under the lock file beside the list: it notes its start
// (the registry's clock) in the stamp file there, then renames the new list
// into place. While the test holds that lock nothing is rewritten; taking it
// after a rewrite, the test reads a stamp and a count of renames that belong
// together however late it gets to run, as inotify queues every rename.
class ListRewrites {
  public:
    explicit ListRewrites(const std::string& listPath)
        : folder_(listPath.substr(0, listPath.rfind('/'))),
          name_(listPath.substr(listPath.rfind('/') + 1)),
          lock_(::open((folder_ + "/.zoludata.lock").c_str(), O_RDONLY | O_CLOEXEC)),
          events_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (events_ >= 0 && ::inotify_add_watch(events_, folder_.c_str(), IN_MOVED_TO) < 0) {
            ::close(events_);
            events_ = -1;
        }
    }
    ~ListRewrites() {
        Release();
        if (lock_ >= 0) ::close(lock_);
        if (events_ >= 0) ::close(events_);
    }
    bool Valid() const { return lock_ >= 0 && events_ >= 0; }

    // Waits out a rewrite under way, then keeps the next from starting.
    bool Hold() {
        held_ = test::WaitFor([&] { return ::flock(lock_, LOCK_EX | LOCK_NB) == 0; });
        return held_;
    }
    void Release() {
        if (held_) ::flock(lock_, LOCK_UN);
        held_ = false;
    }
    // Lists renamed into place since the last TakeRenames().
    int Renames() {
        alignas(inotify_event) char buffer[4096];
        ssize_t size;
        while ((size = ::read(events_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) ++renames_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return renames_;
    }
    int TakeRenames() {
        const int renames = Renames();
        renames_ = 0;
        return renames;
    }
    // When the last rewrite began, by the registry's clock; read while held.
    double LastStart() const {
        std::ifstream stamp(folder_ + "/.zoludata.stamp");
        double seconds = 0;
        stamp >> seconds;
        return seconds;
    }

  private:
    std::string folder_, name_;
    int lock_, events_;
    bool held_ = false;
    int renames_ = 0;
};

// Many publishes at once: each answered without waiting for the list, all of
// them carried by the next rewrite, and rewrites at least a second apart
// however many publishes come; a change after that is in the rewrite after.
TEST_P(Deployed, ABurstOfPublishesIsGatheredIntoFewRewrites) {
    constexpr double interval = 1.0; // the shipped list_interval
    ListRewrites rewrites(registry_->ListPath());
    ASSERT_TRUE(rewrites.Valid()) << std::strerror(errno);
    ASSERT_TRUE(rewrites.Hold());
    rewrites.TakeRenames(); // the set-up's own
    double began = rewrites.LastStart();
    ASSERT_GT(began, 0);

    // Lets the held-back rewrites run until one has ended; expects `games`
    // addresses listed and no two rewrites begun within the interval.
    const auto rewriteAndExpect = [&](std::size_t games) {
        rewrites.Release();
        ASSERT_TRUE(test::WaitFor([&] { return rewrites.Renames() > 0; })) << "the list was not rewritten";
        ASSERT_TRUE(rewrites.Hold());
        const int count = rewrites.TakeRenames();
        const double last = rewrites.LastStart();
        // Each stamp is written to the microsecond.
        EXPECT_GE(last - began, count * interval - 1e-5)
            << count << " rewrites begun within " << last - began << " s";
        began = last;
        const auto listed = test::ListedAddresses(registry_->ListFile());
        ASSERT_TRUE(listed) << registry_->ListFile();
        EXPECT_EQ(listed->size(), games);
    };

    std::vector<std::pair<std::string, std::string>> requests;
    for (int i = 1; i <= 40; ++i)
        requests.emplace_back("127.0.1." + std::to_string(i), WriteTarget("Game" + std::to_string(i)));
    const auto statuses = test::ManyGets(registry_->Port(), requests, 16);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 40);
    ASSERT_NO_FATAL_FAILURE(rewriteAndExpect(40));

    // Right after a rewrite: the next waits out the interval, and carries the change.
    ASSERT_EQ(RawGet(registry_->Port(), WriteTarget("Late"), "127.0.1.41").status, 200);
    ASSERT_NO_FATAL_FAILURE(rewriteAndExpect(41));
    EXPECT_TRUE(Lists("Late"));
}

// What nginx and PHP send back to a refused request: a short plain line.
void ExpectShortPlainReply(const test::HttpResult& reply, const std::string& what) {
    EXPECT_LT(reply.body.size(), 80u) << what << ": " << reply.body;
    EXPECT_EQ(reply.body.find('<'), std::string::npos) << what << ": " << reply.body;
    for (const char* leak : {"nginx", "PHP", "php", "/share", "/data", "Fatal", "Warning"})
        EXPECT_EQ(reply.body.find(leak), std::string::npos) << what << ": " << reply.body;
}

TEST_P(Deployed, AbuseAtTheFrontIsRefusedShortlyAndTheListStaysWellFormed) {
    const uint16_t port = registry_->Port();
    ASSERT_EQ(RawGet(port, WriteTarget("Honest"), "127.0.2.1").status, 200);

    // Past the request line's cap: nginx refuses it before PHP.
    const auto big = RawGet(port, WriteTarget("Big") + "&pad=" + std::string(5000, '1'), "127.0.2.2");
    EXPECT_EQ(big.status, 414);
    ExpectShortPlainReply(big, "oversize query");

    // Digits that are not plain digits, each from an address of its own.
    const std::string good = WriteTarget("Odd");
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string target = good;
        target.replace(target.find(from), from.size(), to);
        return target;
    };
    struct Case {
        const char* what;
        std::string target;
    } const cases[] = {
        {"code ending in a newline", with("bots=23456", "bots=23456%0A")},
        {"code ending in a NUL", with("bots=23456", "bots=23456%00")},
        {"code as an array", with("bots=23456", "bots[]=23456")},
        {"fullwidth digit in the port", with("port=", "port=%EF%BC%96")},
        {"sign before the players", with("players=", "players=+")},
        {"spaces in the name", with("gamename=", "gamename=%20")},
        {"id with letters", with("id=12345678", "id=1234abcd")},
    };
    int from = 1;
    for (const auto& c : cases) {
        const std::string address = "127.0.3." + std::to_string(from++);
        const auto reply = RawGet(port, c.target, address.c_str());
        EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body;
        ExpectShortPlainReply(reply, c.what);
    }

    // One address publishing over and over: a burst goes through, then short refusals.
    int accepted = 0, limited = 0;
    for (int i = 0; i < 30; ++i) {
        const auto reply = RawGet(port, WriteTarget("Flood" + std::to_string(i)), "127.0.4.1");
        if (reply.status == 200) ++accepted;
        if (reply.status == 429) {
            ++limited;
            EXPECT_EQ(reply.body, "Too many requests, try again later\n");
        }
    }
    EXPECT_GE(accepted, 1);
    EXPECT_LE(accepted, 10);
    EXPECT_EQ(accepted + limited, 30);

    // A thousand requests, 32 at a time, one in four malformed.
    std::vector<std::pair<std::string, std::string>> requests;
    for (int i = 0; i < 1000; ++i)
        requests.emplace_back("127.5." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1),
                              i % 4 == 3 ? with("bots=23456", "bots=2345%0A") : WriteTarget("G" + std::to_string(i)));
    const auto statuses = test::ManyGets(port, requests, 32);
    int ok = 0, refused = 0;
    for (int status : statuses) {
        if (status == 200) ++ok;
        if (status == 400) ++refused;
    }
    EXPECT_EQ(ok, 750);
    EXPECT_EQ(refused, 250);

    // Still serving, and the list well formed with every address once.
    ASSERT_TRUE(ListBecomes([](const std::string& list) {
        const auto listed = test::ListedAddresses(list);
        return listed && listed->size() == 752;
    })) << registry_->ListFile().size();
    const auto listed = *test::ListedAddresses(RawGet(port, "/zoluforum/zolu/zoludata.txt").body);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "127.0.4.1"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "127.0.2.1"), 1);
}

TEST_P(Deployed, TheSchemaCommandCreatesOnceAndUpgradesAnOlderSchema) {
    std::string output;
    ASSERT_EQ(registry_->Command({"schema"}, {}, &output), 0) << output;
    EXPECT_NE(output.find("already in place"), std::string::npos) << output;

    // The schema as the registry first made it, with a game in it.
    ASSERT_EQ(registry_->RunPhp(R"php(
        require getenv('ZOLU_LIB');
        $pdo = zolu_connect();
        $pdo->exec('DROP TABLE zolu_meta');
        $pdo->exec('DROP TABLE zolu_checks');
        $pdo->exec('DROP TABLE zolu_games');
        $pdo->exec('CREATE TABLE zolu_games (address VARCHAR(15) PRIMARY KEY, port INTEGER NOT NULL,
            name_hex TEXT NOT NULL, version_hex TEXT NOT NULL, players INTEGER NOT NULL,
            max_players INTEGER NOT NULL, names_hex TEXT NOT NULL, flags VARCHAR(2) NOT NULL,
            created DOUBLE PRECISION NOT NULL, updated DOUBLE PRECISION NOT NULL)');
        $pdo->prepare("INSERT INTO zolu_games VALUES ('192.0.2.7', 20000, :n, :v, 1, 8, :p, '', :t, :t2)")
            ->execute([':n' => bin2hex('Old'), ':v' => bin2hex('1.09a'), ':p' => bin2hex("Ann\xBF"),
                ':t' => microtime(true), ':t2' => microtime(true)]);)php"),
              0);
    EXPECT_EQ(registry_->Command({"expire"}, {}, &output), 1) << "an old schema is not served: " << output;
    ASSERT_EQ(registry_->Command({"schema"}, {}, &output), 0) << output;
    EXPECT_NE(output.find("schema 1 brought to 3"), std::string::npos) << output;
    ASSERT_EQ(registry_->Command({"schema"}, {}, &output), 0) << output;
    EXPECT_NE(output.find("already in place"), std::string::npos) << output;
    ASSERT_EQ(registry_->Command({"expire"}, {}, &output), 0) << output;
    EXPECT_TRUE(Lists("Old"));
    ASSERT_EQ(RawGet(registry_->Port(), WriteTarget("New")).status, 200);
    EXPECT_TRUE(Lists("New"));
    EXPECT_EQ(test::ListedAddresses(registry_->ListFile()),
              (std::vector<std::string>{"192.0.2.7", "127.0.0.1"}));

    // The schema before the table of reachability checks: its games stay.
    ASSERT_EQ(registry_->RunPhp(R"php(
        require getenv('ZOLU_LIB');
        $pdo = zolu_connect();
        $pdo->exec('DROP TABLE zolu_checks');
        $pdo->exec("UPDATE zolu_meta SET value = '2' WHERE name = 'schema'");)php"),
              0);
    ASSERT_EQ(registry_->Command({"schema"}, {}, &output), 0) << output;
    EXPECT_NE(output.find("schema 2 brought to 3"), std::string::npos) << output;
    ASSERT_EQ(registry_->Command({"expire"}, {}, &output), 0) << output;
    EXPECT_EQ(test::ListedAddresses(registry_->ListFile()),
              (std::vector<std::string>{"192.0.2.7", "127.0.0.1"}));
    // Checks are kept again: nothing listens where this game says it does.
    ASSERT_TRUE(registry_->AddSetting("list_all", "0"));
    const uint16_t closed = ClosedPort("127.0.0.9");
    const auto reply = RawGet(registry_->Port(), WriteTarget("Checked", closed), "127.0.0.9");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, ReachReply("unreachable", "127.0.0.9", closed));
}

// The registry as shipped, which tries to reach what it lists.
class DeployedReach : public Deployed {
  protected:
    DeployedReach() { reach_ = test::Reach::Check; }

    // The list as the expiry command writes it now, from what the database holds.
    std::optional<std::vector<std::string>> ListedNow() {
        std::string output;
        EXPECT_EQ(registry_->Command({"expire"}, {}, &output), 0) << output;
        return test::ListedAddresses(registry_->ListFile());
    }
    // The last check of every address made `seconds` earlier than it was.
    void ChecksAgo(int seconds) {
        ASSERT_EQ(registry_->RunPhp(QString("require getenv('ZOLU_LIB');"
                                            "zolu_connect()->exec('UPDATE zolu_checks SET checked = checked - %1');")
                                        .arg(seconds)),
                  0);
    }
    test::HttpResult Publish(const std::string& from, uint16_t gamePort) {
        return RawGet(registry_->Port(), WriteTarget("Game at " + from, gamePort), from.c_str());
    }
};

TEST_P(DeployedReach, OnlyGamesTheRegistryReachesAreListedAndEachHostIsTold) {
    GameListener game("127.0.0.2");
    ASSERT_TRUE(game.Listening());
    const uint16_t closed = ClosedPort("127.0.0.3");

    auto reply = Publish("127.0.0.2", game.Port());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, ReachReply("listed", "127.0.0.2", game.Port()));
    EXPECT_EQ(game.Connections(), 1);
    reply = Publish("127.0.0.3", closed);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, ReachReply("unreachable", "127.0.0.3", closed));
    EXPECT_EQ(ListedNow(), std::vector<std::string>{"127.0.0.2"});

    // Within the minute the finding is reused and nothing is tried: not while
    // the game listens, nor once it has stopped.
    reply = Publish("127.0.0.2", game.Port());
    EXPECT_EQ(reply.body, ReachReply("listed", "127.0.0.2", game.Port()));
    EXPECT_EQ(game.Connections(), 1);
    game.Close();
    reply = Publish("127.0.0.2", game.Port());
    EXPECT_EQ(reply.body, ReachReply("listed", "127.0.0.2", game.Port()));

    // A minute on, the next publish tries again and the game leaves the list.
    ChecksAgo(61);
    reply = Publish("127.0.0.2", game.Port());
    EXPECT_EQ(reply.body, ReachReply("unreachable", "127.0.0.2", game.Port()));
    EXPECT_EQ(ListedNow(), std::vector<std::string>{});

    // A registry on a LAN lists every game and tries nothing.
    ASSERT_TRUE(registry_->AddSetting("list_all", "1"));
    ChecksAgo(61);
    GameListener again("127.0.0.2");
    reply = Publish("127.0.0.2", again.Port());
    EXPECT_EQ(reply.body, ReachReply("listed", "127.0.0.2", again.Port()));
    reply = Publish("127.0.0.3", closed);
    EXPECT_EQ(reply.body, ReachReply("listed", "127.0.0.3", closed));
    EXPECT_EQ(again.Connections(), 0);
    EXPECT_EQ(ListedNow(), (std::vector<std::string>{"127.0.0.2", "127.0.0.3"}));
}

// The registry reaches back only to the connection's own peer: whatever the
// request says about another address, nothing connects there.
TEST_P(DeployedReach, ARequestNamingAnotherAddressCannotSendTheRegistryThere) {
    GameListener elsewhere("127.0.0.4");
    ASSERT_TRUE(elsewhere.Listening());
    const std::string p = std::to_string(elsewhere.Port());
    const std::string target = WriteTarget("Spoof", elsewhere.Port());
    struct Case {
        const char* what;
        std::string request;
    } const cases[] = {
        {"proxy headers",
         "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: 127.0.0.4\r\nX-Real-IP: 127.0.0.4\r\n"
                           "Forwarded: for=127.0.0.4\r\nClient-IP: 127.0.0.4\r\nTrue-Client-IP: 127.0.0.4\r\n"
                           "Connection: close\r\n\r\n"},
        {"the host header", "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.4:" + p + "\r\nConnection: close\r\n\r\n"},
        {"an absolute request line",
         "GET http://127.0.0.4:" + p + target + " HTTP/1.1\r\nHost: 127.0.0.4\r\nConnection: close\r\n\r\n"},
        {"values in the query", "GET " + target + "&address=127.0.0.4&ip=127.0.0.4&host=127.0.0.4:" + p +
                                    "&REMOTE_ADDR=127.0.0.4 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"},
    };
    int from = 1;
    for (const Case& c : cases) {
        const std::string source = "127.0.6." + std::to_string(from++);
        const auto reply = test::RawRequest(registry_->Port(), c.request, source.c_str());
        EXPECT_EQ(reply.status, 200) << c.what;
        EXPECT_EQ(reply.body, ReachReply("unreachable", source, elsewhere.Port())) << c.what;
    }
    EXPECT_EQ(elsewhere.Connections(), 0);
    EXPECT_EQ(ListedNow(), std::vector<std::string>{});
}

// The database server goes away for a while: publishing fails cleanly, the
// last good list stays served, and the next refresh after it returns works.
TEST(DeployedRegistryOutage, APublishFailsCleanlyAndTheLastListStaysServed) {
    test::EnsureApp();
    std::string dsn;
    test::NewPostgresDatabase(dsn);
    if (dsn.empty()) return;
    test::PostgresCluster& cluster = test::PostgresCluster::Shared();
    test::DeployedRegistry registry(dsn, test::PostgresCluster::kUser);
    ASSERT_TRUE(registry.Running()) << registry.Failure();
    const uint16_t port = registry.Port();

    ASSERT_EQ(RawGet(port, WriteTarget("Before")).status, 200);
    ASSERT_TRUE(test::WaitFor([&] { return registry.ListFile().find("Before") != std::string::npos; }, 20s));
    const std::string lastGood = registry.ListFile();

    ASSERT_TRUE(cluster.Stop());
    const auto during = RawGet(port, WriteTarget("During", 20001), "127.0.0.2");
    const bool restarted = cluster.Start();
    EXPECT_EQ(during.status, 503);
    EXPECT_EQ(during.body, "The registry is not available\n");
    const auto served = RawGet(port, "/zoluforum/zolu/zoludata.txt");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, lastGood);
    ASSERT_TRUE(restarted) << cluster.Failure();

    // The host's next refresh, on the same worker connections as before.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(RawGet(port, WriteTarget("After", 20001), "127.0.0.2").status, 200) << registry.Logs();
    ASSERT_TRUE(test::WaitFor([&] { return registry.ListFile().find("After") != std::string::npos; }, 20s));
    EXPECT_EQ(test::ListedAddresses(registry.ListFile()), (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, Deployed, testing::Values(Database::SQLite, Database::PostgreSQL),
                         [](const testing::TestParamInfo<Database>& info) { return NameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(Databases, DeployedReach, testing::Values(Database::SQLite, Database::PostgreSQL),
                         [](const testing::TestParamInfo<Database>& info) { return NameOf(info.param); });

} // namespace
} // namespace zolu
