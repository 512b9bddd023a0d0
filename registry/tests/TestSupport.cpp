#include "TestSupport.h"

#include "common/Text1255.h"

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
#include <QFileInfo>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zolu::test {

void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "registry_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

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
    WaitFor([] { return false; }, time);
}

std::string Wire(const char* utf8) {
    return ToWire(QString::fromUtf8(utf8));
}

std::string CaseName(const char* what) {
    std::string name(what);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// ---------------------------------------------------------------------------

FakeWebServer::FakeWebServer() {
    EnsureApp();
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto head = std::make_shared<std::string>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                const bool complete = head->find("\r\n\r\n") != std::string::npos;
                head->append(socket->readAll().toStdString());
                if (complete || head->find("\r\n\r\n") == std::string::npos) return;
                requests_.push_back(*head);
                if (hold_)
                    held_.push_back(socket);
                else
                    Answer(socket);
            });
        }
    });
}

void FakeWebServer::HoldReplies(bool hold) {
    hold_ = hold;
    if (!hold) ReleaseHeld();
}

void FakeWebServer::ReleaseHeld() {
    auto held = std::move(held_);
    held_.clear();
    for (QTcpSocket* socket : held)
        Answer(socket);
}

void FakeWebServer::Answer(QTcpSocket* socket) {
    const std::size_t index = std::min(answeredCount_, replies_.size() - 1);
    ++answeredCount_;
    const Reply& reply = replies_[index];
    socket->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
    if (reply.close) socket->disconnectFromHost();
}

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

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Accepts(uint16_t port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(200);
}

} // namespace

PhpRegistry::PhpRegistry(std::string dsn, std::string dbUser)
    : dsn_(std::move(dsn)), dbUser_(std::move(dbUser)) {
    EnsureApp();
    const QString php = QStandardPaths::findExecutable("php");
    if (php.isEmpty()) {
        failure_ = "php is not on PATH (Debian: php-cli php-sqlite3)";
        return;
    }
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

    if (RefreshList({}) != 0) {
        failure_ = "the list refresher failed";
        return;
    }

    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const uint16_t port = probe.serverPort();
        probe.close();

        php_ = std::make_unique<QProcess>();
        php_->setProcessEnvironment(Environment());
        // Its request log goes to a file: an unread pipe would fill up and stall it.
        php_->setStandardOutputFile(QProcess::nullDevice());
        php_->setStandardErrorFile(dir_.path() + "/php.log");
        php_->start(php, {"-S", QString("127.0.0.1:%1").arg(port), "-t",
                          QString::fromStdString((copy / "www").string())});
        if (!php_->waitForStarted(5000)) continue;
        // php says "started" only once it holds the port; a bare connect could
        // reach whoever else grabbed the port in the meantime.
        const auto started = [this] {
            return ReadFile(fs::path(dir_.path().toStdString()) / "php.log").find(") started") !=
                   std::string::npos;
        };
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && php_->state() == QProcess::Running && !started())
            QThread::msleep(20);
        if (php_->state() == QProcess::Running && started() && Accepts(port)) {
            port_ = port;
        } else {
            php_->kill();
            php_->waitForFinished(3000);
        }
    }
    if (port_ == 0)
        failure_ = "php -S did not start: " + ReadFile(fs::path(dir_.path().toStdString()) / "php.log");
}

PhpRegistry::~PhpRegistry() {
    if (!php_) return;
    php_->terminate();
    if (!php_->waitForFinished(3000)) {
        php_->kill();
        php_->waitForFinished(3000);
    }
}

QProcessEnvironment PhpRegistry::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZOLU_REGISTRY_DSN", dsn_.empty() ? "sqlite:" + dir_.path() + "/db/registry.sqlite"
                                                         : QString::fromStdString(dsn_));
    if (!dbUser_.empty()) environment.insert("ZOLU_REGISTRY_DB_USER", QString::fromStdString(dbUser_));
    environment.insert("ZOLU_LIB", dir_.path() + "/server/lib/registry.php");
    return environment;
}

int PhpRegistry::RunPhp(const QString& code) const {
    QProcess php;
    php.setProcessEnvironment(Environment());
    php.setProcessChannelMode(QProcess::ForwardedChannels);
    php.start(QStandardPaths::findExecutable("php"), {"-r", code});
    if (!php.waitForFinished(60000)) return -1;
    return php.exitStatus() == QProcess::NormalExit ? php.exitCode() : -1;
}

std::string PhpRegistry::ListFile() const {
    return ReadFile(fs::path(dir_.path().toStdString()) / "server/www/zoluforum/zolu/zoludata.txt");
}

int PhpRegistry::RefreshList(const QStringList& extraEnvironment) const {
    QProcessEnvironment environment = Environment();
    for (const QString& setting : extraEnvironment)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess refresher;
    refresher.setProcessEnvironment(environment);
    refresher.setProcessChannelMode(QProcess::ForwardedChannels);
    refresher.start(QStandardPaths::findExecutable("php"), {dir_.path() + "/server/bin/refresh-list.php"});
    if (!refresher.waitForFinished(10000)) return -1;
    return refresher.exitStatus() == QProcess::NormalExit ? refresher.exitCode() : -1;
}

// ---------------------------------------------------------------------------

namespace {
std::unique_ptr<PostgresCluster> sharedCluster;
}

PostgresCluster& PostgresCluster::Shared() {
    if (!sharedCluster) sharedCluster.reset(new PostgresCluster());
    return *sharedCluster;
}

void PostgresCluster::StopShared() {
    sharedCluster.reset();
}

PostgresCluster::PostgresCluster() {
    EnsureApp();
    Start();
}

// The newest server installed (Debian keeps each version apart), else one on PATH.
static QString FindPostgresBin() {
    QString best;
    int bestVersion = -1;
    std::error_code error;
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

void PostgresCluster::Start() {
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
        const passwd* user = ::getpwnam("postgres");
        if (!user) user = ::getpwnam("nobody");
        const QString runuser =
            QStandardPaths::findExecutable("runuser", {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
        if (!user || runuser.isEmpty() ||
            ::chown(dir_.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0) {
            failure_ = "running as root, but no unprivileged user or runuser to start PostgreSQL with";
            return;
        }
        runAs_ = {runuser, "-u", QString::fromLocal8Bit(user->pw_name), "--"};
    }
    const QString data = dir_.path() + "/data";
    std::string output;
    if (Run(bin_ + "/initdb",
            {"-D", data, "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-locale", "--no-sync"}, true,
            &output) != 0) {
        failure_ = "initdb failed: " + output;
        return;
    }
    {
        std::ofstream conf((data + "/postgresql.conf").toStdString(), std::ios::app);
        conf << "listen_addresses = ''\n"
             << "unix_socket_directories = '" << dir_.path().toStdString() << "'\n"
             << "port = 5432\nfsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
             << "shared_buffers = 16MB\nmax_connections = 40\n";
    }
    if (Run(bin_ + "/pg_ctl", {"-D", data, "-l", dir_.path() + "/server.log", "-w", "-t", "60", "start"},
            true, &output) != 0) {
        failure_ = "pg_ctl start failed: " + output + ReadFile((dir_.path() + "/server.log").toStdString());
        return;
    }
    running_ = true;
}

PostgresCluster::~PostgresCluster() {
    if (running_) Run(bin_ + "/pg_ctl", {"-D", dir_.path() + "/data", "-m", "immediate", "-w", "stop"}, true);
}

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

HttpResult RawGet(uint16_t port, const std::string& target, const char* sourceAddress) {
    QTcpSocket socket;
    socket.bind(QHostAddress(QString::fromLatin1(sourceAddress)), 0);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) return {};
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    socket.write(request.data(), static_cast<qint64>(request.size()));
    std::string reply;
    QDeadlineTimer deadline(10000);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(100);
        reply += socket.readAll().toStdString();
    }
    reply += socket.readAll().toStdString();

    HttpResult result;
    if (reply.starts_with("HTTP/1.") && reply.size() > 12) result.status = std::stoi(reply.substr(9, 3));
    const auto head = reply.find("\r\n\r\n");
    if (head != std::string::npos) result.body = reply.substr(head + 4);
    return result;
}

} // namespace zolu::test
