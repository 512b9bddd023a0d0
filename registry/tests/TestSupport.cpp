/*
 * Provides support for the registry tests: a lazily created Qt application, waits that keep the
 * event loop running, a scripted local HTTP server, and three ways to run the registry server code
 * in a temporary folder. PhpRegistry copies the server tree and runs it under php's built-in web
 * server, using SQLite unless a DSN is given. DeployedRegistry fills in the shipped packaging
 * examples and runs nginx with PHP-FPM instead. PostgresCluster keeps one shared throwaway
 * PostgreSQL server, and each test gets a fresh database from it through NewPostgresDatabase. Raw
 * socket helpers send hand-written requests from chosen loopback source addresses, and
 * ListedAddresses parses the list file the servers write.
 */
#include "TestSupport.h"

#include "common/Text1255.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zolu::test {

// Creates a QCoreApplication only when none exists yet. argc and argv are static because
// QCoreApplication keeps references to them for its whole life. The application is a
// function-local static, so it is built once and lives until the program exits.
void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "registry_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Polls done, letting the event loop run for up to 20 ms and then sleeping 1 ms on each round, so
// queued signals such as socket reads and new connections are handled on this thread while it
// waits. done is checked before the clock, so a condition that is already true returns true even
// with a zero limit. Once more than limit has passed, it returns false.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void Settle(std::chrono::milliseconds time) {
    // The predicate never succeeds, so this processes events for the whole time and ignores the
    // false result.
    WaitFor([] { return false; }, time);
}

std::string Wire(const char* utf8) {
    return ToWire(QString::fromUtf8(utf8));
}

// Keeps only the characters isalnum accepts, so "IPv4 list/all" becomes "IPv4listall". The cast to
// unsigned char keeps bytes above 127 out of isalnum's undefined negative range.
std::string CaseName(const char* what) {
    std::string name(what);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// ---------------------------------------------------------------------------

FakeWebServer::FakeWebServer() {
    EnsureApp();
    // Port 0 lets the system pick a free loopback port.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Each connection gets its own buffer. It is shared with the readyRead handler, which
            // outlives this loop.
            auto head = std::make_shared<std::string>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                // complete records whether the end of the head had already arrived before this
                // chunk. Later bytes, such as a body or a second request, are appended but never
                // trigger another answer, so each connection is answered at most once.
                const bool complete = head->find("\r\n\r\n") != std::string::npos;
                head->append(socket->readAll().toStdString());
                if (complete || head->find("\r\n\r\n") == std::string::npos) return;
                // Every finished request head is recorded, even while replies are being held.
                requests_.push_back(*head);
                if (hold_)
                    held_.emplace_back(socket, *head);
                else
                    Answer(socket, *head);
            });
        }
    });
}

void FakeWebServer::HoldReplies(bool hold) {
    // While holding, finished requests wait in held_. Turning holding off answers them at once, in
    // the order they arrived.
    hold_ = hold;
    if (!hold) ReleaseHeld();
}

void FakeWebServer::ReleaseHeld() {
    // The queue is moved out before answering, so held_ is empty while the loop runs.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& [socket, head] : held)
        Answer(socket, head);
}

void FakeWebServer::Answer(QTcpSocket* socket, const std::string& head) {
    // The request line ends at the first CRLF. std::min turns a missing CRLF (npos) into the whole
    // head.
    const std::string_view line(head.data(), std::min(head.find("\r\n"), head.size()));
    // Requests whose request line contains forPart_ draw from partReplies_ with their own counter,
    // and all others draw from replies_. Each counter picks the next reply, and past the end the
    // last reply repeats: with three replies, the fourth and every later request get replies[2].
    const bool part = !forPart_.empty() && !partReplies_.empty() && line.find(forPart_) != std::string_view::npos;
    std::size_t& count = part ? partAnsweredCount_ : answeredCount_;
    const std::vector<Reply>& replies = part ? partReplies_ : replies_;
    const Reply& reply = replies[std::min(count, replies.size() - 1)];
    ++count;
    socket->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
    // disconnectFromHost lets pending written data go out before the socket closes.
    if (reply.close) socket->disconnectFromHost();
}

// Returns the request target of each recorded request in arrival order, taken as the text between
// the first and second space: "GET /a?b HTTP/1.1" gives "/a?b".
std::vector<std::string> FakeWebServer::Targets() const {
    std::vector<std::string> targets;
    for (const auto& request : requests_) {
        const auto first = request.find(' ');
        const auto second = request.find(' ', first + 1);
        targets.push_back(request.substr(first + 1, second - first - 1));
    }
    return targets;
}

// ---------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns true when a TCP connection to the loopback port succeeds within 200 ms.
bool Accepts(uint16_t port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(200);
}

} // namespace

// On any failure this sets failure_ and returns with port_ still 0, so tests can report why
// instead of crashing.
PhpRegistry::PhpRegistry(std::string dsn, std::string dbUser, Reach reach)
    : dsn_(std::move(dsn)), dbUser_(std::move(dbUser)), reach_(reach) {
    EnsureApp();
    const QString php = QStandardPaths::findExecutable("php");
    if (php.isEmpty()) {
        failure_ = "php is not on PATH (Debian: php-cli php-sqlite3)";
        return;
    }
    // The run works on a copy of lib, bin and www inside dir_, so anything the server writes stays
    // in the temporary folder.
    const fs::path source = ZOLU_REGISTRY_SERVER_DIR;
    const fs::path copy = fs::path(dir_.path().toStdString()) / "server";
    std::error_code error;
    fs::create_directories(copy, error);
    for (const char* part : {"lib", "bin", "www"}) {
        fs::copy(source / part, copy / part, fs::copy_options::recursive, error);
        if (error) {
            failure_ = "cannot copy " + (source / part).string() + ": " + error.message();
            return;
        }
    }
    // A developer may have run the server in place; start from nothing.
    for (const auto& entry : fs::directory_iterator(copy / "www/zoluforum/zolu", error))
        if (entry.path().filename().string().starts_with(".zoludata") ||
            entry.path().filename() == "zoludata.txt")
            fs::remove(entry.path(), error);

    // The schema is created and the list is written once before the server starts, using the same
    // environment the server will get.
    if (RunPhp("require getenv('ZOLU_LIB'); zolu_schema(zolu_connect());") != 0 || RefreshList({}) != 0) {
        failure_ = "the schema or the list refresher failed";
        return;
    }

    // A free port is found by briefly listening on port 0 and then closing. Another process could
    // take the port in between, so a failed start retries with a new port, up to five times.
    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const uint16_t port = probe.serverPort();
        probe.close();

        // Each attempt gets a new process. A failed earlier one has already been killed below.
        php_ = std::make_unique<QProcess>();
        php_->setProcessEnvironment(Environment());
        // Its request log goes to a file: an unread pipe would fill up and stall it.
        php_->setStandardOutputFile(QProcess::nullDevice());
        php_->setStandardErrorFile(dir_.path() + "/php.log");
        php_->start(php, {"-S", QString("127.0.0.1:%1").arg(port), "-t",
                          QString::fromStdString((copy / "www").string())});
        // When php cannot even be launched, the next attempt picks a new port.
        if (!php_->waitForStarted(5000)) continue;
        // php says "started" only once it holds the port; a bare connect could
        // reach whoever else grabbed the port in the meantime.
        const auto started = [this] {
            return ReadFile(fs::path(dir_.path().toStdString()) / "php.log").find(") started") !=
                   std::string::npos;
        };
        // Waits up to 5 s, checking every 20 ms for the startup line in the log, and stops early
        // if php exits.
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && php_->state() == QProcess::Running && !started())
            QThread::msleep(20);
        // The port is kept only if php is still running, has logged that it started, and the port
        // accepts a connection.
        if (php_->state() == QProcess::Running && started() && Accepts(port)) {
            port_ = port;
        } else {
            php_->kill();
            php_->waitForFinished(3000);
        }
    }
    // After five failed attempts, the php log goes into the failure message.
    if (port_ == 0)
        failure_ = "php -S did not start: " + ReadFile(fs::path(dir_.path().toStdString()) / "php.log");
}

PhpRegistry::~PhpRegistry() {
    // No process means construction stopped before php was started. Otherwise php gets 3 s to exit
    // on a terminate request, then it is killed.
    if (!php_) return;
    php_->terminate();
    if (!php_->waitForFinished(3000)) {
        php_->kill();
        php_->waitForFinished(3000);
    }
}

// Every php run for this registry gets the same settings. An empty dsn_ means an SQLite file at
// db/registry.sqlite inside the temporary folder.
QProcessEnvironment PhpRegistry::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZOLU_REGISTRY_DSN", dsn_.empty() ? "sqlite:" + dir_.path() + "/db/registry.sqlite"
                                                         : QString::fromStdString(dsn_));
    if (!dbUser_.empty()) environment.insert("ZOLU_REGISTRY_DB_USER", QString::fromStdString(dbUser_));
    environment.insert("ZOLU_LIB", dir_.path() + "/server/lib/registry.php");
    // php -S answers only after the list is rewritten; tests here read the
    // list right after each change (the deployed registry's own tests wait).
    environment.insert("ZOLU_REGISTRY_LIST_INTERVAL", "0");
    // Reach::ListAll maps to "1"; any other reach maps to "0".
    environment.insert("ZOLU_REGISTRY_LIST_ALL", reach_ == Reach::ListAll ? "1" : "0");
    return environment;
}

// Runs code with php -r, sending its output to the test's own console. Returns php's exit code, or
// -1 if php runs longer than 60 s or does not exit normally.
int PhpRegistry::RunPhp(const QString& code) const {
    QProcess php;
    php.setProcessEnvironment(Environment());
    php.setProcessChannelMode(QProcess::ForwardedChannels);
    php.start(QStandardPaths::findExecutable("php"), {"-r", code});
    if (!php.waitForFinished(60000)) return -1;
    return php.exitStatus() == QProcess::NormalExit ? php.exitCode() : -1;
}

// Reads the list the server writes into its web folder. The result is empty while no list exists.
std::string PhpRegistry::ListFile() const {
    return ReadFile(fs::path(dir_.path().toStdString()) / "server/www/zoluforum/zolu/zoludata.txt");
}

// Runs the bin script's expire command with 10 s allowed. Each extra setting is split at its first
// '=', so "A=b=c" sets A to "b=c".
int PhpRegistry::RefreshList(const QStringList& extraEnvironment) const {
    QProcessEnvironment environment = Environment();
    for (const QString& setting : extraEnvironment)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess refresher;
    refresher.setProcessEnvironment(environment);
    refresher.setProcessChannelMode(QProcess::ForwardedChannels);
    refresher.start(QStandardPaths::findExecutable("php"), {dir_.path() + "/server/bin/zolu-registry.php", "expire"});
    if (!refresher.waitForFinished(10000)) return -1;
    return refresher.exitStatus() == QProcess::NormalExit ? refresher.exitCode() : -1;
}

// ---------------------------------------------------------------------------

namespace {
// Holds the one cluster for the whole test program. Shared creates it, and StopShared or program
// exit destroys it.
std::unique_ptr<PostgresCluster> sharedCluster;
}

// The cluster is built on the first call only. If Init failed, the same failed object is returned
// on every later call and nothing is retried.
PostgresCluster& PostgresCluster::Shared() {
    if (!sharedCluster) sharedCluster.reset(new PostgresCluster());
    return *sharedCluster;
}

void PostgresCluster::StopShared() {
    // Runs the destructor, which stops a running server.
    sharedCluster.reset();
}

PostgresCluster::PostgresCluster() {
    EnsureApp();
    Init();
}

// The newest server installed (Debian keeps each version apart), else one on PATH.
static QString FindPostgresBin() {
    // Picks the highest all-digit folder under /usr/lib/postgresql that holds bin/initdb, so "15"
    // wins over "13". Non-numeric names are skipped before stoi sees them. Otherwise it uses the
    // folder of an initdb on PATH, or returns empty.
    QString best;
    int bestVersion = -1;
    std::error_code error;
    // increment(error) makes an unreadable or missing folder end the loop instead of throwing.
    for (fs::directory_iterator it("/usr/lib/postgresql", error), end; !error && it != end;
         it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::string version = entry.path().filename().string();
        if (!fs::exists(entry.path() / "bin/initdb") || version.empty() ||
            !std::all_of(version.begin(), version.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        if (std::stoi(version) > bestVersion) {
            bestVersion = std::stoi(version);
            best = QString::fromStdString((entry.path() / "bin").string());
        }
    }
    if (!best.isEmpty()) return best;
    const QString initdb = QStandardPaths::findExecutable("initdb");
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
}

// Checks that this machine cannot meet set unavailable_, which lets NewPostgresDatabase skip the
// cases. Later failures leave unavailable_ false, so the tests fail and show failure_.
void PostgresCluster::Init() {
    bin_ = FindPostgresBin();
    if (bin_.isEmpty()) {
        unavailable_ = true;
        failure_ = "no PostgreSQL server binaries (Debian: postgresql)";
        return;
    }
    const QString php = QStandardPaths::findExecutable("php");
    if (php.isEmpty() ||
        Run(php, {"-r", "exit(in_array('pgsql', PDO::getAvailableDrivers()) ? 0 : 1);"}, false) != 0) {
        unavailable_ = true;
        failure_ = "PHP has no PDO driver for PostgreSQL (Debian: php-pgsql)";
        return;
    }
    if (!dir_.isValid()) {
        failure_ = "no temporary folder";
        return;
    }
    // PostgreSQL refuses to run as root: hand the folder to a user that exists anyway.
    if (::geteuid() == 0) {
        // Prefers the postgres account, else nobody. runuser is searched for in system folders
        // too, since sbin may not be on PATH. The folder is handed to that user so initdb can
        // create the data folder under it.
        const passwd* user = ::getpwnam("postgres");
        if (!user) user = ::getpwnam("nobody");
        const QString runuser =
            QStandardPaths::findExecutable("runuser", {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
        if (!user || runuser.isEmpty() ||
            ::chown(dir_.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0) {
            failure_ = "running as root, but no unprivileged user or runuser to start PostgreSQL with";
            return;
        }
        // Run puts this prefix before commands that it runs as the server user.
        runAs_ = {runuser, "-u", QString::fromLocal8Bit(user->pw_name), "--"};
    }
    // PHP-FPM's workers (another user) reach the socket in this folder.
    ::chmod(dir_.path().toLocal8Bit().constData(), 0711);
    const QString data = dir_.path() + "/data";
    std::string output;
    // Trust authentication for kUser, no locale and no sync keep setup fast. The output is kept
    // for the failure message.
    if (Run(bin_ + "/initdb",
            {"-D", data, "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-locale", "--no-sync"}, true,
            &output) != 0) {
        failure_ = "initdb failed: " + output;
        return;
    }
    {
        // These lines are appended to the generated file; PostgreSQL takes the last setting it
        // reads. An empty listen_addresses turns TCP off, so clients connect only through the Unix
        // socket in dir_, where the port only names the socket file. Durability is turned off for
        // speed.
        std::ofstream conf((data + "/postgresql.conf").toStdString(), std::ios::app);
        conf << "listen_addresses = ''\n"
             << "unix_socket_directories = '" << dir_.path().toStdString() << "'\n"
             << "port = 5432\nfsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
             << "shared_buffers = 16MB\nmax_connections = 40\n";
    }
    // -w makes pg_ctl wait, for up to 60 s, until the server accepts connections.
    if (Run(bin_ + "/pg_ctl", {"-D", data, "-l", dir_.path() + "/server.log", "-w", "-t", "60", "start"},
            true, &output) != 0) {
        failure_ = "pg_ctl start failed: " + output + ReadFile((dir_.path() + "/server.log").toStdString());
        return;
    }
    // running_ becomes true only once the server has started.
    running_ = true;
}

// Uses a fast shutdown. If pg_ctl fails, running_ stays true and false is returned. It also
// returns false when nothing was running.
bool PostgresCluster::Stop() {
    if (!running_) return false;
    running_ = Run(bin_ + "/pg_ctl", {"-D", dir_.path() + "/data", "-m", "fast", "-w", "stop"}, true) != 0;
    return !running_;
}

// Restarts on the same data folder, so databases created before Stop are still there. Returns true
// at once if the server is already running.
bool PostgresCluster::Start() {
    if (running_) return true;
    std::string output;
    running_ = Run(bin_ + "/pg_ctl",
                   {"-D", dir_.path() + "/data", "-l", dir_.path() + "/server.log", "-w", "-t", "60", "start"},
                   true, &output) == 0;
    if (!running_) failure_ = "pg_ctl start failed: " + output;
    return running_;
}

PostgresCluster::~PostgresCluster() {
    // Immediate mode skips the shutdown checkpoint, since the data is thrown away.
    if (running_) Run(bin_ + "/pg_ctl", {"-D", dir_.path() + "/data", "-m", "immediate", "-w", "stop"}, true);
}

// Names databases registry1, registry2 and so on from a per-cluster counter. The counter advances
// even when createdb fails, so no name is tried twice. The DSN uses the socket folder as host, for
// example "pgsql:host=/tmp/x;port=5432;dbname=registry3". Returns empty when the server is stopped
// or createdb fails.
std::string PostgresCluster::NewDatabase() {
    if (!running_) return {};
    const std::string name = "registry" + std::to_string(++databases_);
    std::string output;
    if (Run(bin_ + "/createdb", {"-h", dir_.path(), "-p", "5432", "-U", kUser, QString::fromStdString(name)},
            false, &output) != 0) {
        failure_ = "createdb failed: " + output;
        return {};
    }
    return "pgsql:host=" + dir_.path().toStdString() + ";port=5432;dbname=" + name;
}

// This returns void because the gtest SKIP and ASSERT macros return from the function they are in,
// so the caller must check for a skip or fatal failure. dsn is cleared first, so any early return
// leaves it empty. Setting ZOLU_REQUIRE_POSTGRESQL turns a missing PostgreSQL into a failure
// instead of a skip.
void NewPostgresDatabase(std::string& dsn) {
    dsn.clear();
    PostgresCluster& cluster = PostgresCluster::Shared();
    if (cluster.Unavailable() && qEnvironmentVariableIsEmpty("ZOLU_REQUIRE_POSTGRESQL"))
        GTEST_SKIP() << "PostgreSQL cases skipped: " << cluster.Failure();
    ASSERT_TRUE(cluster.Running()) << cluster.Failure();
    dsn = cluster.NewDatabase();
    ASSERT_FALSE(dsn.empty()) << cluster.Failure();
}

// Stdout and stderr are merged. The output is read before any kill, so a hung command still
// reports what it printed. Returns -1 after 90 s, or when the command does not exit normally.
int PostgresCluster::Run(const QString& program, const QStringList& arguments, bool asServerUser,
                         std::string* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir_.isValid() ? dir_.path() : QDir::tempPath());
    if (asServerUser && !runAs_.isEmpty())
        process.start(runAs_.front(), runAs_.mid(1) + QStringList{program} + arguments);
    else
        process.start(program, arguments);
    const bool finished = process.waitForFinished(90000);
    if (output) *output = process.readAll().toStdString();
    if (!finished) {
        process.kill();
        process.waitForFinished(3000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// ---------------------------------------------------------------------------

HttpResult RawRequest(uint16_t port, const std::string& request, const char* sourceAddress) {
    // Binding to sourceAddress with port 0 before connecting makes the server see that address as
    // the client. The result stays default when the connection does not succeed within 5 s.
    QTcpSocket socket;
    socket.bind(QHostAddress(QString::fromLatin1(sourceAddress)), 0);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request.data(), static_cast<qint64>(request.size()));
    std::string reply;
    QDeadlineTimer deadline(10000);
    // Reads until the server closes the connection or 10 s pass.
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(100);
        reply += socket.readAll().toStdString();
    }
    // Collects bytes that arrived together with the close.
    reply += socket.readAll().toStdString();

    HttpResult result;
    // The status is the three characters after "HTTP/1.x ", so "HTTP/1.1 404 Not Found" gives 404.
    // The head excludes the blank line, and the body is everything after it.
    if (reply.starts_with("HTTP/1.") && reply.size() > 12) result.status = std::stoi(reply.substr(9, 3));
    const auto head = reply.find("\r\n\r\n");
    if (head != std::string::npos) {
        result.head = reply.substr(0, head);
        result.body = reply.substr(head + 4);
    }
    return result;
}

HttpResult RawGet(uint16_t port, const std::string& target, const char* sourceAddress) {
    // Connection: close makes the server close after replying, which ends RawRequest's read loop.
    return RawRequest(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                      sourceAddress);
}

// Keeps at most concurrency requests open at once, each from its own source address, all run by
// the event loop inside WaitFor. statuses follows the order of the input. A request whose reply
// has no status line, or that did not finish in time, keeps 0.
std::vector<int> ManyGets(uint16_t port, const std::vector<std::pair<std::string, std::string>>& sourceAndTarget,
                          int concurrency) {
    EnsureApp();
    std::vector<int> statuses(sourceAndTarget.size(), 0);
    std::size_t next = 0;
    int inFlight = 0;
    // Destroying this parent at return deletes every socket that is still open.
    QObject sockets; // whatever is still open at the end goes with it
    const auto startMore = [&] {
        while (inFlight < concurrency && next < sourceAndTarget.size()) {
            const std::size_t index = next++;
            auto* socket = new QTcpSocket(&sockets);
            auto reply = std::make_shared<std::string>();
            auto done = std::make_shared<bool>(false);
            ++inFlight;
            // finish parses the status and frees the slot at most once per socket, even if both
            // disconnected and errorOccurred fire. Lowering inFlight lets startMore open another
            // request.
            const auto finish = [&statuses, &inFlight, socket, reply, done, index] {
                if (*done) return;
                *done = true;
                if (reply->starts_with("HTTP/1.") && reply->size() > 12)
                    statuses[index] = std::stoi(reply->substr(9, 3));
                socket->deleteLater();
                --inFlight;
            };
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, reply] { reply->append(socket->readAll().toStdString()); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, finish);
            // RemoteHostClosedError is left alone because disconnected follows it and finishes the
            // socket then.
            QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                             [finish](QAbstractSocket::SocketError error) {
                                 if (error != QAbstractSocket::RemoteHostClosedError) finish();
                             });
            // The request is written only once the connection is made.
            QObject::connect(socket, &QTcpSocket::connected, socket, [socket, index, &sourceAndTarget] {
                const std::string request = "GET " + sourceAndTarget[index].second +
                                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
                socket->write(request.data(), static_cast<qint64>(request.size()));
            });
            socket->bind(QHostAddress(QString::fromStdString(sourceAndTarget[index].first)), 0);
            socket->connectToHost(QHostAddress::LocalHost, port);
        }
    };
    // Each poll opens requests up to the limit, then ends when all have started and finished. The
    // time limit is 10 s plus 1 s for every ten requests, so 250 requests get 35 s.
    WaitFor(
        [&] {
            startMore();
            return inFlight == 0 && next == sourceAndTarget.size();
        },
        std::chrono::seconds(10 + static_cast<int>(sourceAndTarget.size()) / 10));
    return statuses;
}

// The list must begin with "ZOLU". After that, every record ends with one separator byte and
// splits into fields at another. Any record without exactly eight fields, any record whose first
// field is not an IPv4 address, or trailing bytes with no end marker make the whole result
// nullopt. A list of just "ZOLU" yields an empty vector.
std::optional<std::vector<std::string>> ListedAddresses(const std::string& list) {
    if (!list.starts_with("ZOLU")) return std::nullopt;
    std::vector<std::string> addresses;
    std::size_t at = 4;
    while (at < list.size()) {
        const std::size_t end = list.find('\xAE', at);
        if (end == std::string::npos) return std::nullopt;
        const std::string record = list.substr(at, end - at);
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t sep; (sep = record.find('\xA9', from)) != std::string::npos; from = sep + 1)
            fields.push_back(record.substr(from, sep - from));
        fields.push_back(record.substr(from));
        if (fields.size() != 8 || QHostAddress(QString::fromStdString(fields[0])).protocol() !=
                                      QAbstractSocket::IPv4Protocol)
            return std::nullopt;
        addresses.push_back(fields[0]);
        at = end + 1;
    }
    return addresses;
}

// ---------------------------------------------------------------------------

namespace {

// Returns empty when the file cannot be read, which Configure treats as a missing example.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Truncates the file first. A write result of 0 or more counts as success.
bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Returns the www-data account only when running as root, and null otherwise or when no such user
// exists. getpwnam's result lives in shared static storage until the next lookup.
const passwd* ServingUser() {
    return ::geteuid() == 0 ? ::getpwnam("www-data") : nullptr;
}

} // namespace

// Like PhpRegistry, any failure sets failure_ and leaves port_ at 0.
DeployedRegistry::DeployedRegistry(std::string dsn, std::string dbUser, Reach reach)
    : dsn_(std::move(dsn)), dbUser_(std::move(dbUser)), reach_(reach) {
    EnsureApp();
    const QString nginx = QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/sbin", "/usr/bin"});
    const QString fpm = QStandardPaths::findExecutable("php-fpm8.2", {"/usr/sbin", "/usr/bin"});
    if (nginx.isEmpty() || fpm.isEmpty() || QStandardPaths::findExecutable("php").isEmpty()) {
        failure_ = "nginx, php-fpm8.2 or php is missing (build.sh installs them)";
        return;
    }
    if (::geteuid() == 0 && !ServingUser()) {
        failure_ = "running as root without a www-data user to serve as";
        return;
    }
    const fs::path root = dir_.path().toStdString();
    std::error_code error;
    ::chmod(root.c_str(), 0755);
    fs::create_directories(root / "share", error);
    for (const char* part : {"lib", "bin", "www"}) {
        fs::copy(fs::path(ZOLU_REGISTRY_SERVER_DIR) / part, root / "share" / part, fs::copy_options::recursive,
                 error);
        if (error) {
            failure_ = std::string("cannot copy the registry: ") + error.message();
            return;
        }
    }
    // Removes any list file from the copied web folder, so the only list is the one the registry
    // writes into data.
    fs::remove(root / "share/www/zoluforum/zolu/zoludata.txt", error);
    for (const char* folder : {"data", "etc", "run", "log", "tmp", "sbin"})
        fs::create_directories(root / folder, error);
    fs::copy_file(root / "share/www/zoluforum/zolu/newsx.txt", root / "data/newsx.txt", error);
    if (const passwd* user = ServingUser()) {
        // The serving user must own data, the news file and tmp so that nginx and PHP-FPM can
        // write there.
        for (const char* owned : {"data", "data/newsx.txt", "tmp"})
            if (::chown((root / owned).c_str(), user->pw_uid, user->pw_gid) != 0) {
                failure_ = "cannot hand the data folder to www-data";
                return;
            }
    }

    // Retries ports like PhpRegistry does, rewriting the configuration for each port. The schema
    // and first list run only on the first attempt, since they do not depend on the port.
    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const uint16_t port = probe.serverPort();
        probe.close();
        // Configure has already set failure_.
        if (!Configure(port)) return;
        if (attempt == 0) {
            std::string output;
            if (Command({"schema"}, {}, &output) != 0 || Command({"expire"}, {}, &output) != 0) {
                failure_ = "the zolu-registry command failed: " + output;
                return;
            }
        }
        if (StartServers(port)) port_ = port;
    }
    // An earlier, more specific failure message is kept.
    if (port_ == 0 && failure_.empty()) failure_ = "nginx and PHP-FPM did not start: " + Logs();
}

DeployedRegistry::~DeployedRegistry() {
    StopServers();
}

// The shipped examples with this folder's paths and port.
bool DeployedRegistry::Configure(uint16_t port) {
    // place maps each installed path in the examples to its matching folder inside the temporary
    // folder.
    const QString root = dir_.path();
    const QString examples = ZOLU_REGISTRY_PACKAGING_DIR;
    const auto place = [&](QString text) {
        return text.replace("/usr/share/zolu-registry", root + "/share")
            .replace("/var/lib/zolu-registry", root + "/data")
            .replace("/etc/zolu-registry", root + "/etc")
            .replace("/run/php/zolu-registry.sock", root + "/run/fpm.sock");
    };
    QString ini = place(ReadText(examples + "/registry.ini"));
    // dsn, db_user and list_all are appended only when this registry was given them.
    if (!dsn_.empty()) ini += "dsn = \"" + QString::fromStdString(dsn_) + "\"\n";
    if (!dbUser_.empty()) ini += "db_user = \"" + QString::fromStdString(dbUser_) + "\"\n";
    if (reach_ == Reach::ListAll) ini += "list_all = 1\n";
    QString site = place(ReadText(examples + "/nginx-site.conf"));
    // The example must contain "listen 80;". The check below confirms that the replacement
    // happened.
    site.replace("listen 80;", QString("listen 127.0.0.1:%1;").arg(port));
    QString pool = place(ReadText(examples + "/php-fpm-pool.conf"));
    QString wrapper = place(ReadText(examples + "/zolu-registry"));
    // An empty text means a missing example file, and a site without the new listen line means the
    // example has changed.
    if (ini.isEmpty() || !site.contains(QString("127.0.0.1:%1").arg(port)) || pool.isEmpty() ||
        wrapper.isEmpty()) {
        failure_ = "the shipped examples in " + examples.toStdString() + " are missing or changed";
        return false;
    }
    // True only when running as root and a www-data account exists.
    const bool root_user = ServingUser() != nullptr;
    if (!root_user) {
        // Only root can switch users; anyone else serves as themselves.
        QStringList lines = pool.split('\n');
        // Removes the pool lines that name a user, a group or socket owners, so the workers keep
        // the current user.
        lines.removeIf([](const QString& line) {
            return line.startsWith("user") || line.startsWith("group") || line.startsWith("listen.owner") ||
                   line.startsWith("listen.group");
        });
        pool = lines.join('\n');
    }
    // nginx stays in the foreground (daemon off) so QProcess can track and stop it. Every path
    // points inside the temporary folder. %1 sets the www-data user line only when running as
    // root, and %2 is the folder.
    const QString nginxConf = QString(R"(%1
pid %2/run/nginx.pid;
error_log %2/log/nginx-error.log;
daemon off;
worker_processes 2;
events { worker_connections 512; }
http {
    access_log off;
    types { text/plain txt; }
    client_body_temp_path %2/tmp/body;
    fastcgi_temp_path %2/tmp/fastcgi;
    proxy_temp_path %2/tmp/proxy;
    uwsgi_temp_path %2/tmp/uwsgi;
    scgi_temp_path %2/tmp/scgi;
    include %2/etc/nginx-site.conf;
}
)")
                                  .arg(root_user ? "user www-data;" : "", root);
    // PHP-FPM also stays in the foreground and keeps its pid and log inside the folder.
    const QString fpmConf = QString("[global]\npid = %1/run/fpm.pid\nerror_log = %1/log/fpm.log\n"
                                    "daemonize = no\ninclude = %1/etc/php-fpm-pool.conf\n")
                                .arg(root);
    std::error_code error;
    // fastcgi_params is copied from the system nginx installation into etc.
    fs::copy_file("/etc/nginx/fastcgi_params", (root + "/etc/fastcgi_params").toStdString(),
                  fs::copy_options::overwrite_existing, error);
    if (error || !WriteText(root + "/etc/registry.ini", ini) || !WriteText(root + "/etc/nginx-site.conf", site) ||
        !WriteText(root + "/etc/php-fpm-pool.conf", pool) || !WriteText(root + "/etc/nginx.conf", nginxConf) ||
        !WriteText(root + "/etc/php-fpm.conf", fpmConf) || !WriteText(root + "/sbin/zolu-registry", wrapper)) {
        failure_ = "cannot write the configuration";
        return false;
    }
    return true;
}

bool DeployedRegistry::StartServers(uint16_t port) {
    // Stops any servers from an earlier attempt before starting new ones.
    StopServers();
    const QString root = dir_.path();
    fpm_ = std::make_unique<QProcess>();
    fpm_->setStandardOutputFile(root + "/log/fpm.out");
    fpm_->setStandardErrorFile(root + "/log/fpm.out");
    fpm_->start(QStandardPaths::findExecutable("php-fpm8.2", {"/usr/sbin", "/usr/bin"}),
                {"--nodaemonize", "-y", root + "/etc/php-fpm.conf"});
    nginx_ = std::make_unique<QProcess>();
    nginx_->setStandardOutputFile(root + "/log/nginx.out");
    nginx_->setStandardErrorFile(root + "/log/nginx.out");
    nginx_->start(QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/sbin", "/usr/bin"}),
                  {"-p", root + "/", "-e", root + "/log/nginx-error.log", "-c", root + "/etc/nginx.conf"});
    // Both processes must launch within 5 s.
    if (!fpm_->waitForStarted(5000) || !nginx_->waitForStarted(5000)) return false;
    QDeadlineTimer deadline(10000);
    // Waits up to 10 s, checking every 50 ms, and gives up at once if either server exits. Ready
    // means the socket and pid files exist, the port accepts connections, and a request to
    // clear.php from a fixed loopback source address returns 200, which shows nginx reaches
    // PHP-FPM.
    while (!deadline.hasExpired() && fpm_->state() == QProcess::Running && nginx_->state() == QProcess::Running) {
        if (QFileInfo::exists(root + "/run/fpm.sock") && QFileInfo::exists(root + "/run/nginx.pid") &&
            Accepts(port) &&
            RawGet(port, "/zoluforum/zolu/clear.php?id=1", "127.255.255.254").status == 200)
            return true;
        QThread::msleep(50);
    }
    return false;
}

void DeployedRegistry::StopServers() {
    // nginx is stopped before PHP-FPM. Absent or stopped processes are skipped, and each one gets
    // 5 s after SIGTERM before it is killed.
    for (auto* process : {nginx_.get(), fpm_.get()}) {
        if (!process || process->state() == QProcess::NotRunning) continue;
        process->terminate(); // SIGTERM: both stop their workers and leave
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

// Gives commands the configuration file and the library path. Extra settings are split at their
// first '=', as in PhpRegistry::RefreshList.
QProcessEnvironment DeployedRegistry::Environment(const QStringList& extra) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZOLU_REGISTRY_CONFIG", dir_.path() + "/etc/registry.ini");
    environment.insert("ZOLU_LIB", dir_.path() + "/share/lib/registry.php");
    for (const QString& setting : extra)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    return environment;
}

// Runs the wrapper script through sh with the given arguments, merging its output. The output is
// read even after a timeout. Returns -1 after 30 s, or when the command does not exit normally.
int DeployedRegistry::Command(const QStringList& arguments, const QStringList& extraEnvironment,
                              std::string* output) const {
    QProcess command;
    command.setProcessEnvironment(Environment(extraEnvironment));
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start("sh", QStringList{dir_.path() + "/sbin/zolu-registry"} + arguments);
    const bool finished = command.waitForFinished(30000);
    const std::string text = command.readAll().toStdString();
    if (output) *output = text;
    if (!finished) return -1;
    return command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
}

// Returns php's exit code, or -1 after 60 s or on abnormal exit.
int DeployedRegistry::RunPhp(const QString& code) const {
    QProcess php;
    php.setProcessEnvironment(Environment());
    php.setProcessChannelMode(QProcess::ForwardedChannels);
    // As the serving user, so that files it makes stay theirs.
    if (ServingUser())
        php.start("setpriv", {"--reuid=www-data", "--regid=www-data", "--init-groups", "php", "-r", code});
    else
        php.start(QStandardPaths::findExecutable("php"), {"-r", code});
    if (!php.waitForFinished(60000)) return -1;
    return php.exitStatus() == QProcess::NormalExit ? php.exitCode() : -1;
}

// Appends a "key = value" line to registry.ini. Returns false when the file cannot be opened or
// nothing is written.
bool DeployedRegistry::AddSetting(const QString& key, const QString& value) const {
    QFile file(dir_.path() + "/etc/registry.ini");
    return file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           file.write((key + " = " + value + "\n").toUtf8()) > 0;
}

// Reads the list from the data folder. The result is empty while no list has been written.
std::string DeployedRegistry::ListFile() const {
    return ReadFile(fs::path(dir_.path().toStdString()) / "data/zoludata.txt");
}

std::string DeployedRegistry::ListPath() const {
    return (fs::path(dir_.path().toStdString()) / "data/zoludata.txt").string();
}

std::string DeployedRegistry::NewsFile() const {
    return ReadFile(fs::path(dir_.path().toStdString()) / "data/newsx.txt");
}

// Joins the nginx and PHP-FPM logs for failure messages. Missing files add nothing.
std::string DeployedRegistry::Logs() const {
    const fs::path log = fs::path(dir_.path().toStdString()) / "log";
    return "nginx: " + ReadFile(log / "nginx-error.log") + ReadFile(log / "nginx.out") +
           "\nphp-fpm: " + ReadFile(log / "fpm.log") + ReadFile(log / "fpm.out");
}

} // namespace zolu::test
