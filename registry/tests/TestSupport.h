#pragma once

#include "registry/FindGames.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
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
    void HoldReplies(bool hold);
    // Answers the requests held so far and keeps holding the next ones.
    void ReleaseHeld();
    // Request heads received so far, in order of arrival.
    const std::vector<std::string>& Requests() const { return requests_; }
    // The request line's target of each request, e.g. "/zoluforum/zolu/write.php?...".
    std::vector<std::string> Targets() const;

  private:
    void Answer(QTcpSocket* socket);

    QTcpServer server_;
    std::vector<Reply> replies_{{"HTTP/1.1 200 OK\r\n\r\nOK", true}};
    std::vector<std::string> requests_;
    std::vector<QTcpSocket*> held_;
    std::size_t answeredCount_ = 0;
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
    void Start();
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

// The registry server we ship, run by PHP's built-in web server on a free
// loopback port, on a private copy of its folder and its own database: a
// SQLite file, or the PDO data source given (with its user).
class PhpRegistry {
  public:
    explicit PhpRegistry(std::string dsn = {}, std::string dbUser = {});
    ~PhpRegistry();
    bool Running() const { return port_ != 0; }
    uint16_t Port() const { return port_; }
    std::string Failure() const { return failure_; }
    // The published list file as it is on disk.
    std::string ListFile() const;
    // Runs the list refresher (expiry) with extra environment settings.
    int RefreshList(const QStringList& extraEnvironment) const;
    // Runs PHP code with the server's settings; `ZOLU_LIB` names its library.
    int RunPhp(const QString& code) const;
    QProcessEnvironment Environment() const;

  private:
    std::string dsn_, dbUser_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> php_;
    uint16_t port_ = 0;
    std::string failure_;
};

struct HttpResult {
    int status = 0;
    std::string body;
};
// A blocking GET straight to a loopback server, from the given source address.
HttpResult RawGet(uint16_t port, const std::string& target, const char* sourceAddress = "127.0.0.1");

std::string Wire(const char* utf8); // UTF-8 literal -> Windows-1255 bytes

// A test name made of a case's description.
std::string CaseName(const char* what);

} // namespace zolu::test
