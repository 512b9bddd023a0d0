/*
 * Runs one table without windows. ReadDedicatedCommandLine checks the arguments and turns them
 * into DedicatedOptions. RunDedicatedHost then refuses a bad default key, builds a GameSession
 * with real timers and a UI that only prints, hosts on the port with seat 0 watching, seats the
 * bots and can ask the router to forward the port. EventPrinter receives both the session's host
 * events and the table's observer calls, and turns each one into a single line through Line.
 * SIGINT and SIGTERM are read from a signalfd by the event loop. When the loop ends, the players
 * are told, the connections are reset, the router mapping is closed and the printer is unhooked
 * before the session goes.
 */
#include "game/dedicated/DedicatedHost.h"

#include "game/BotPlayers.h"

#include "cards/CardCatalogue.h"
#include "common/CommandLine.h"
#include "common/Numbers.h"
#include "common/Text1255.h"
#include "game/QtTimers.h"
#include "game/net/GameSession.h"
#include "game/protocol/Names.h"
#include "net/DefaultKey.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "net/router/PortOpener.h"

#include <csignal>
#include <cstdio>
#include <random>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zolu {

namespace {

// Names and chat are Windows-1255 bytes; the terminal reads UTF-8.
std::string Printable(std::string_view wire) {
    return FromWire(wire).toUtf8().toStdString();
}

// Flushes after every line so that a process reading the pipe sees each event as soon as it
// happens; the tests depend on this.
void Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Nobody sits at this copy's windows: there are no boxes to show and no
// connection of our own to give up.
class HeadlessUi final : public ClientUi {
  public:
    void YouAreConnected() override {}
    void ReturnHere() override {}
    void ShowError(const std::string& text) override { Line("error " + text); }
    std::string PlayerName() const override { return {}; }
    // Any password question is answered at once with no password, since nobody is there to type
    // one.
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(std::nullopt); }
    void ShowMessage(BoxKind, std::string_view text) override { Line("message " + Printable(text)); }
    void ResetConnection() override {}
};

// Holds a reference to the table, so it must be unhooked from the session and the table before
// they are destroyed, as RunDedicatedHost does.
class EventPrinter final : public HostEvents, public TableObserver {
  public:
    explicit EventPrinter(const Table& table) : table_(table) {}

    void Joined(int16_t seat, std::string_view name, std::string_view address) override {
        Line("join " + std::to_string(seat) + " " + Printable(name) + " " + std::string(address));
    }
    void Refused(int16_t seat, std::string_view address, std::string_view reason) override {
        Line("refused " + std::to_string(seat) + " " + std::string(address) + " " + std::string(reason));
    }
    void CardLaid(int16_t seat, CardIndex card) override {
        Line("card " + Who(seat) + " " + std::to_string(card) + " " + std::string(CardColorOf(card)) + " " +
             std::string(CardNameOf(card)));
    }
    void Drew(int16_t seat, int count) override { Line("draw " + Who(seat) + " " + std::to_string(count)); }
    void TurnEnded(int16_t seat, int code) override {
        Line("end-turn " + Who(seat) + " " + std::to_string(code));
    }
    void Watching(int16_t seat, bool watching) override {
        Line(std::string(watching ? "watch " : "unwatch ") + Who(seat));
    }
    void Removed(int16_t seat, std::string_view name) override {
        Line("removed " + std::to_string(seat) + " " + Printable(name));
    }
    void Abuse(int16_t seat, std::string_view name, std::string_view address) override {
        Line("abuse " + std::to_string(seat) + " " + Printable(name) + " " + std::string(address));
    }
    // The rejoin token is a secret: no line ever carries it.
    void Held(int16_t seat, std::string_view name) override {
        Line("away " + std::to_string(seat) + " " + Printable(name) + " held " +
             std::to_string(HostHandler::kHoldMs / 1000) + " s");
    }
    void Returned(int16_t seat, std::string_view name, std::string_view address) override {
        Line("back " + std::to_string(seat) + " " + Printable(name) + " " + std::string(address));
    }
    void HoldExpired(int16_t seat, std::string_view name) override {
        Line("expired " + std::to_string(seat) + " " + Printable(name));
    }

    // Only these two history texts print a line; all others are dropped. The deal line counts the
    // players playing when the event arrives.
    void HistoryStart(int16_t value, std::string_view text) override {
        if (text == "Starting Card") {
            Line("deal " + std::to_string(table_.NumberOfPlayingPlayers()) + " players, starting card " +
                 std::to_string(value) + " " + std::string(CardColorOf(value)) + " " +
                 std::string(CardNameOf(value)));
        } else if (text == "Game Over") {
            Line("round-over");
            std::string scores = "scores";
            for (int s = 0; s < kSeats; ++s) {
                const SeatRecord& r = table_.Seat(s);
                // Seats with an empty name are left out of the scores line.
                if (!r.ConName.empty()) scores += " " + Printable(r.ConName) + "=" + std::to_string(r.Score);
            }
            Line(scores);
        }
    }
    void PlaySound(std::string_view name) override {
        // Only the TimedOut sound prints. It names whichever seat is current when the sound is
        // played.
        if (name == "TimedOut") Line("time-out " + Who(table_.CurrentSeat()));
    }

  private:
    std::string Who(int16_t seat) const {
        return std::to_string(seat) + " " + Printable(table_.Seat(seat).ConName);
    }
    const Table& table_;
};

} // namespace

// Help and version are answered before anything else is checked, with exit code 0 and text for
// standard output. Any refusal gives exit code 2 with text for standard error and no options.
DedicatedCommandLine ReadDedicatedCommandLine(const std::vector<std::string>& args) {
    const QCommandLineOption dedicated(
        QStringLiteral("dedicated"),
        QStringLiteral("Host one table without windows (needed for the others)."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Listen on TCP port N, 0 to 65535 (0: any free one; default 20000)."),
        QStringLiteral("N"));
    const QCommandLineOption bots(QStringLiteral("bots"), QStringLiteral("Seat N bots, 0 to 7 (default 0)."),
                                  QStringLiteral("N"));
    const QCommandLineOption botLevel(QStringLiteral("bot-level"),
                                      QStringLiteral("The bots play easy, normal or hard (default normal)."),
                                      QStringLiteral("LEVEL"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Players must give password P to join (default none)."),
                                      QStringLiteral("P"));
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("The host's name, which names the game (default Server)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption autoDeal(
        QStringLiteral("autodeal"),
        QStringLiteral("Deal SECONDS after a round can start, 3 to 600 (default 5)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption openPort(
        QStringLiteral("open-port"),
        QStringLiteral("Open the port on the home router (UPnP / NAT-PMP) while hosting."));
    const HelpAndVersion standard;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "ZOLU: a networked shedding card game. With --dedicated, hosts a table without windows "
        "and prints one line per event until Ctrl-C or SIGTERM."));
    for (const QCommandLineOption* o :
         {&dedicated, &port, &bots, &botLevel, &password, &name, &autoDeal, &openPort, &standard.help,
          &standard.version})
        parser.addOption(*o);

    DedicatedCommandLine result;
    // Returns the result, so each check can stop the parse with a single return.
    const auto refuse = [&](const QString& why) {
        result.exitCode = 2;
        result.err = "ZOLUv2: " + why.toStdString() + "\nTry 'ZOLUv2 --dedicated --help' for the options.\n";
        return result;
    };
    // QCommandLineParser expects the program's name as the first argument, so one is put in front.
    QStringList list{QStringLiteral("ZOLUv2")};
    for (const std::string& a : args)
        list << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
    if (!parser.parse(list)) return refuse(parser.errorText());
    if (parser.isSet(standard.help)) {
        result.out = HelpTextNaming(parser, QStringLiteral("ZOLUv2")).toStdString();
        return result;
    }
    if (parser.isSet(standard.version)) {
        // ZOLU_VERSION is a string literal joined onto the one before it, and the game version is
        // then appended as a std::string.
        result.out = "ZOLUv2 " ZOLU_VERSION " (game version " + GameSettings{}.GameVersion + ")\n";
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    DedicatedOptions o;
    // ParseInteger gives nothing for text that is not a number or lies outside [lo, hi], and each
    // option's refusal names the bad text.
    const auto number = [&](const QCommandLineOption& option, long long lo,
                            long long hi) -> std::optional<long long> {
        const QString text = parser.value(option);
        return ParseInteger(text.toStdString(), lo, hi);
    };
    // Each option once: a second value would be quietly ignored otherwise.
    for (const QCommandLineOption* option : {&port, &bots, &botLevel, &password, &name, &autoDeal})
        if (parser.values(*option).size() > 1)
            return refuse(QStringLiteral("--%1 given more than once.").arg(option->names().first()));
    if (parser.isSet(port)) {
        // Port 0 is allowed and means any free port; the port actually used is printed after
        // hosting starts.
        const auto p = number(port, 0, 65535);
        if (!p) return refuse(QStringLiteral("--port takes 0 to 65535, not '%1'.").arg(parser.value(port)));
        o.port = static_cast<uint16_t>(*p);
    }
    if (parser.isSet(bots)) {
        // At most one fewer than kSeats, because seat 0 belongs to the host, who only watches.
        const auto b = number(bots, 0, kSeats - 1);
        if (!b) return refuse(QStringLiteral("--bots takes 0 to 7, not '%1'.").arg(parser.value(bots)));
        o.bots = static_cast<int>(*b);
    }
    if (parser.isSet(botLevel)) {
        const auto level = ReadBotLevel(parser.value(botLevel).toStdString());
        if (!level)
            return refuse(
                QStringLiteral("--bot-level takes easy, normal or hard, not '%1'.").arg(parser.value(botLevel)));
        o.botLevel = *level;
    }
    if (parser.isSet(autoDeal)) {
        const auto d = number(autoDeal, 3, 600);
        if (!d)
            return refuse(
                QStringLiteral("--autodeal takes 3 to 600 seconds, not '%1'.").arg(parser.value(autoDeal)));
        o.autoDeal = static_cast<int16_t>(*d);
    }
    // Players type theirs in Windows-1255, as names are.
    if (parser.isSet(password)) o.password = ToWire(parser.value(password));
    // The host's name obeys the rules of every player's name.
    if (parser.isSet(name)) o.name = proto::CleanName(ToWire(parser.value(name)));
    o.openPort = parser.isSet(openPort);
    result.options = o;
    return result;
}

// Stops at the first AddBot that answers negative, so fewer than count may be seated. The line is
// printed only when bots were asked for, for example "bots 3 of 3 seated".
int SeatBots(BotPlayers& bots, int count) {
    int seated = 0;
    for (; seated < count; ++seated)
        if (bots.AddBot() < 0) break;
    if (count > 0) Line("bots " + std::to_string(seated) + " of " + std::to_string(count) + " seated");
    return seated;
}

int RunDedicatedHost(int argc, char** argv) {
    const DedicatedCommandLine line =
        ReadDedicatedCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Both texts are written even when empty, so help, version and refusals all pass through here.
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.err.c_str(), stderr);
    if (!line.options) return line.exitCode;
    const auto& options = line.options;
    // Every copy must share one default key, or nobody can join anybody: the
    // same variable and the same refusal as the windowed program.
    const DefaultKeyChoice key = DefaultKeyFromEnvironment();
    if (!key.problem.empty()) {
        std::fprintf(stderr, "%s\n", key.problem.c_str());
        return 1;
    }

    // The stop signals are read from a descriptor by the event loop, so the
    // shutdown runs as ordinary code rather than inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signals are blocked before QCoreApplication and any worker threads start, because new
    // threads inherit the mask. Otherwise SIGINT or SIGTERM could still kill the process instead
    // of reaching the descriptor.
    if (pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) return 1;
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0) return 1;

    QCoreApplication app(argc, argv);
    GameSettings settings;
    settings.AutoDeal = options->autoDeal;
    OptionsModel hostOptions;
    hostOptions.GameName = options->name;
    QtTimers timers;
    // Seeded from std::random_device, so each run deals differently.
    SeededRandom random(std::random_device{}());
    HeadlessUi ui;
    int exitCode = 0;
    {
        TransportConfig transport;
        transport.defaultKey = key.key;
        GameSession session(
            settings, hostOptions,
            GameSession::Parts{.timers = timers, .random = random, .transport = transport, .ui = &ui});
        BotPlayers& bots = session.Bots();
        EventPrinter printer(session.GetTable());
        session.SetEvents(&printer);
        session.GetTable().SetObserver(&printer);
        session.SetPassword(options->password);
        // Even when listening fails, the code still leaves through the unhooking below and exits
        // with 1.
        if (!session.HostGame(options->port, options->name)) {
            std::fprintf(stderr, "ZOLUv2: cannot listen on port %u\n", unsigned(options->port));
            exitCode = 1;
        } else {
            // The host's own seat only watches; the players are the others.
            session.GetTable().MakeSpectator(0);
            Line("hosting " + Printable(session.GetTable().GetConName(0)) + " port " +
                 std::to_string(session.ListeningPort()));
            bots.SetLevel(options->botLevel);
            SeatBots(bots, options->bots);
            // The router is asked on its own thread; what it says is printed here.
            std::unique_ptr<PortOpener> router;
            if (options->openPort) {
                router = std::make_unique<PortOpener>(
                    RouterSetupFromEnvironment(), timers, [&app](std::function<void()> f) {
                        QMetaObject::invokeMethod(&app, std::move(f), Qt::QueuedConnection);
                    });
                router->SetListener([](const RouterStatus& status) {
                    if (status.text.empty()) return;
                    Line("router " + status.text);
                    if (!status.externalAddress.empty()) Line("internet " + status.externalAddress);
                });
                router->Open(session.ListeningPort());
            }

            QSocketNotifier notifier(signalFd, QSocketNotifier::Read);
            QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
                signalfd_siginfo info{};
                // A short read prints no signal line, but the host still stops.
                if (read(signalFd, &info, sizeof info) == sizeof info)
                    Line("stopping on signal " + std::to_string(info.ssi_signo));
                app.quit();
            });
            app.exec();
            // The players are told, so that none waits to come back.
            session.SayGoodbye();
            session.Con().ResetAll();
            if (router) {
                // The listener is cleared first so that no router line is printed after shutdown
                // begins; "router port closed" is printed only after the worker has finished.
                router->SetListener(nullptr);
                router->Close();
                router->WaitWorker(); // within the router's time limit
                Line("router port closed");
            }
        }
        // Unhooks the printer while the session and table still exist, before the end of this
        // scope destroys them.
        session.GetTable().SetObserver(nullptr);
        session.SetEvents(nullptr);
    }
    close(signalFd);
    Line("stopped");
    return exitCode;
}

} // namespace zolu
