#pragma once

#include "registry/FindGames.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zolu::test {

// Sockets and timers need an application object and an event loop.
void EnsureApp();

// Runs the event loop until `done` holds or `limit` passes; returns `done()`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Lets the event loop run for a while (to show that something does NOT happen).
void Settle(std::chrono::milliseconds time);

// Everything the lobby would show, in order.
struct RecordingView final : FindGamesView {
    std::vector<std::string> statuses;
    std::vector<GamesListing> listings;
    int searchesEnded = 0;
    int newsErrors = 0;
    std::vector<News> news;

    void SetSearchStatus(std::string_view status) override { statuses.emplace_back(status); }
    void ShowGames(const GamesListing& listing) override { listings.push_back(listing); }
    void CancelSearchGames() override { ++searchesEnded; }
    void NewsError() override { ++newsErrors; }
    void ShowNews(const News& n) override { news.push_back(n); }
};

// A loopback web server that answers each connection with a canned reply once
// the request's head has arrived. Replies can be held back until released.
class FakeWebServer {
  public:
    struct Reply {
        std::string bytes;
        bool close = true; // false: keep the connection open after answering
    };

    FakeWebServer();
    uint16_t Port() const { return server_.serverPort(); }

    // Replies for the coming connections, in order; the last one repeats.
    void SetReplies(std::vector<Reply> replies) { replies_ = std::move(replies); }
    // Replies, in the same way, for the requests whose target holds `part`
    // (e.g. "write.php"); the others take the replies above.
    void SetRepliesFor(std::string part, std::vector<Reply> replies) {
        forPart_ = std::move(part);
        partReplies_ = std::move(replies);
    }
    void HoldReplies(bool hold);
    // Answers the requests held so far and keeps holding the next ones.
    void ReleaseHeld();
    // Request heads received so far, in order of arrival.
    const std::vector<std::string>& Requests() const { return requests_; }
    // The request line's target of each request, e.g. "/zoluforum/zolu/write.php?...".
    std::vector<std::string> Targets() const;

  private:
    void Answer(QTcpSocket* socket, const std::string& head);

    QTcpServer server_;
    std::vector<Reply> replies_{{"HTTP/1.1 200 OK\r\n\r\nOK", true}};
    std::string forPart_;
    std::vector<Reply> partReplies_;
    std::vector<std::string> requests_;
    std::vector<std::pair<QTcpSocket*, std::string>> held_;
    std::size_t answeredCount_ = 0;
    std::size_t partAnsweredCount_ = 0;
    bool hold_ = false;
};

// A throwaway PostgreSQL cluster of its own in a temporary folder, listening
// only on a Unix socket there. Run as root (as CI does), the server runs as
// an existing unprivileged user. Started on first use of Shared(), stopped by
// StopShared().
class PostgresCluster {
  public:
    static PostgresCluster& Shared();
    static void StopShared();

    bool Running() const { return running_; }
    // A brief outage: the server stops, and starts again on the same data.
    bool Stop();
    bool Start();
    // Why it does not run; Unavailable(): nothing here to run it with (no
    // server binaries, no PHP driver), as opposed to a start that failed.
    const std::string& Failure() const { return failure_; }
    bool Unavailable() const { return unavailable_; }

    // A new, empty database: its PDO data source, or empty on failure.
    std::string NewDatabase();
    static constexpr const char* kUser = "zolu";

    ~PostgresCluster();

  private:
    PostgresCluster();
    void Init();
    int Run(const QString& program, const QStringList& arguments, bool asServerUser,
            std::string* output = nullptr);

    QTemporaryDir dir_;
    QString bin_;
    QStringList runAs_; // e.g. runuser -u postgres --
    bool running_ = false;
    bool unavailable_ = false;
    std::string failure_;
    int databases_ = 0;
};

// A new, empty database on the shared cluster for the running test: its PDO
// data source in `dsn`. CI installs PostgreSQL and must run these cases
// (ZOLU_REQUIRE_POSTGRESQL); elsewhere, without it, the test is skipped. A
// cluster that does not run or a database not made fails the test. `dsn`
// stays empty whenever the test cannot go on.
void NewPostgresDatabase(std::string& dsn);

// Whether a test registry tries to reach each published game, as shipped, or
// lists every game: tests of everything else publish from addresses where no
// game listens.
enum class Reach { Check, ListAll };

// The registry server we ship, run by PHP's built-in web server on a free
// loopback port, on a private copy of its folder and its own database: a
// SQLite file, or the PDO data source given (with its user).
class PhpRegistry {
  public:
    explicit PhpRegistry(std::string dsn = {}, std::string dbUser = {}, Reach reach = Reach::ListAll);
    ~PhpRegistry();
    bool Running() const { return port_ != 0; }
    uint16_t Port() const { return port_; }
    std::string Failure() const { return failure_; }
    // The published list file as it is on disk.
    std::string ListFile() const;
    // Runs the expiry command with extra environment settings.
    int RefreshList(const QStringList& extraEnvironment) const;
    // Runs PHP code with the server's settings; `ZOLU_LIB` names its library.
    int RunPhp(const QString& code) const;
    QProcessEnvironment Environment() const;

  private:
    std::string dsn_, dbUser_;
    Reach reach_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> php_;
    uint16_t port_ = 0;
    std::string failure_;
};

// The registry as a community installs it: nginx and PHP-FPM as processes of
// their own on a free loopback port, configured from the shipped examples with
// throwaway paths, on a SQLite file of its own or the PDO data source given.
// Run as root, both serve as www-data, the user the package runs them as.
class DeployedRegistry {
  public:
    explicit DeployedRegistry(std::string dsn = {}, std::string dbUser = {}, Reach reach = Reach::ListAll);
    ~DeployedRegistry();
    bool Running() const { return port_ != 0; }
    uint16_t Port() const { return port_; }
    std::string Failure() const { return failure_; }
    std::string ListFile() const;
    std::string ListPath() const;
    std::string NewsFile() const;
    // The shipped zolu-registry command with extra environment settings;
    // returns its exit code, its output in `output`.
    int Command(const QStringList& arguments, const QStringList& extraEnvironment = {},
                std::string* output = nullptr) const;
    // Runs PHP code with the registry's settings; `ZOLU_LIB` names its library.
    int RunPhp(const QString& code) const;
    // nginx's and PHP-FPM's logs, for failure messages.
    std::string Logs() const;
    // One more line `key = value` in the settings file, which every request
    // reads afresh.
    bool AddSetting(const QString& key, const QString& value) const;

  private:
    bool Configure(uint16_t port);
    bool StartServers(uint16_t port);
    void StopServers();
    QProcessEnvironment Environment(const QStringList& extra = {}) const;

    std::string dsn_, dbUser_;
    Reach reach_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> nginx_, fpm_;
    uint16_t port_ = 0;
    std::string failure_;
};

struct HttpResult {
    int status = 0;
    std::string head;
    std::string body;
};
// A request as given (bytes up to the end of its head) straight to a loopback
// server, from the given source address; the reply read until the server closes.
HttpResult RawRequest(uint16_t port, const std::string& request, const char* sourceAddress = "127.0.0.1");
// A blocking GET straight to a loopback server, from the given source address.
HttpResult RawGet(uint16_t port, const std::string& target, const char* sourceAddress = "127.0.0.1");

// Many GETs at once, each from its own source address, at most `concurrency`
// in flight; the status of each (0: no reply within 10 seconds).
std::vector<int> ManyGets(uint16_t port, const std::vector<std::pair<std::string, std::string>>& sourceAndTarget,
                          int concurrency);

// A games list as the game reads it is well formed: "ZOLU", then whole
// records of eight fields; the addresses listed, in order, or nullopt.
std::optional<std::vector<std::string>> ListedAddresses(const std::string& list);

std::string Wire(const char* utf8); // UTF-8 literal -> Windows-1255 bytes

// A test name made of a case's description.
std::string CaseName(const char* what);

} // namespace zolu::test
