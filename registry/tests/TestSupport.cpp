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

PhpRegistry::PhpRegistry() {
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
    environment.insert("ZOLU_REGISTRY_DSN", "sqlite:" + dir_.path() + "/db/registry.sqlite");
    return environment;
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
