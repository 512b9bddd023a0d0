#include "game/dedicated/DedicatedHost.h"

#include "game/BotPlayers.h"

#include "cards/CardCatalogue.h"
#include "common/Numbers.h"
#include "common/Text1255.h"
#include "game/QtTimers.h"
#include "game/net/GameSession.h"
#include "game/protocol/Names.h"
#include "net/DefaultKey.h"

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
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(std::nullopt); }
    void ShowMessage(BoxKind, std::string_view text) override { Line("message " + Printable(text)); }
    void ResetConnection() override {}
};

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
                if (!r.ConName.empty()) scores += " " + Printable(r.ConName) + "=" + std::to_string(r.Score);
            }
            Line(scores);
        }
    }
    void PlaySound(std::string_view name) override {
        if (name == "TimedOut") Line("time-out " + Who(table_.CurrentSeat()));
    }

  private:
    std::string Who(int16_t seat) const {
        return std::to_string(seat) + " " + Printable(table_.Seat(seat).ConName);
    }
    const Table& table_;
};

} // namespace

std::optional<DedicatedOptions> ParseDedicatedArguments(const std::vector<std::string>& args,
                                                        std::string& error) {
    DedicatedOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dedicated") continue;
        if (a == "--open-port") {
            o.openPort = true;
            continue;
        }
        const bool takesValue =
            a == "--port" || a == "--bots" || a == "--password" || a == "--name" || a == "--autodeal";
        if (!takesValue) {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--port") {
            const auto p = ParseInteger(v, 0, 65535);
            if (!p) {
                error = "--port takes 0 to 65535";
                return std::nullopt;
            }
            o.port = static_cast<uint16_t>(*p);
        } else if (a == "--bots") {
            const auto b = ParseInteger(v, 0, kSeats - 1);
            if (!b) {
                error = "--bots takes 0 to 7";
                return std::nullopt;
            }
            o.bots = static_cast<int>(*b);
        } else if (a == "--autodeal") {
            const auto d = ParseInteger(v, 3, 600);
            if (!d) {
                error = "--autodeal takes 3 to 600 seconds";
                return std::nullopt;
            }
            o.autoDeal = static_cast<int16_t>(*d);
        } else if (a == "--password") {
            o.password = v;
        } else {
            // The host's name obeys the rules of every player's name.
            o.name = proto::CleanName(v);
        }
    }
    return o;
}

int SeatBots(BotPlayers& bots, int count) {
    int seated = 0;
    for (; seated < count; ++seated)
        if (bots.AddBot() < 0) break;
    if (count > 0) Line("bots " + std::to_string(seated) + " of " + std::to_string(count) + " seated");
    return seated;
}

int RunDedicatedHost(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseDedicatedArguments(args, error);
    if (!options) {
        std::fprintf(stderr,
                     "ZOLUv2: %s\nusage: ZOLUv2 --dedicated [--port N] [--bots N] [--password P] "
                     "[--name NAME] [--autodeal SECONDS] [--open-port]\n",
                     error.c_str());
        return 2;
    }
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
    if (pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) return 1;
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0) return 1;

    QCoreApplication app(argc, argv);
    GameSettings settings;
    settings.AutoDeal = options->autoDeal;
    OptionsModel hostOptions;
    hostOptions.GameName = options->name;
    QtTimers timers;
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
        if (!session.HostGame(options->port, options->name)) {
            std::fprintf(stderr, "ZOLUv2: cannot listen on port %u\n", unsigned(options->port));
            exitCode = 1;
        } else {
            // The host's own seat only watches; the players are the others.
            session.GetTable().MakeSpectator(0);
            Line("hosting " + Printable(session.GetTable().GetConName(0)) + " port " +
                 std::to_string(session.ListeningPort()));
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
                if (read(signalFd, &info, sizeof info) == sizeof info)
                    Line("stopping on signal " + std::to_string(info.ssi_signo));
                app.quit();
            });
            app.exec();
            // The players are told, so that none waits to come back.
            session.SayGoodbye();
            session.Con().ResetAll();
            if (router) {
                router->SetListener(nullptr);
                router->Close();
                router->WaitWorker(); // within the router's time limit
                Line("router port closed");
            }
        }
        session.GetTable().SetObserver(nullptr);
        session.SetEvents(nullptr);
    }
    close(signalFd);
    Line("stopped");
    return exitCode;
}

} // namespace zolu
