#pragma once

// One whole run of the program for the tests: its own folder, loopback, a
// fixed address list, a hand-moved start-up clock and hand-driven table timers.

#include "game/ManualTimers.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/FakeClock.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "registry/ui/Closer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace zolu::testing_lobby {

class FixedAddresses final : public AddressSource {
  public:
    std::optional<std::string> HostName() override { return "zolu-box"; }
    std::optional<std::vector<InterfaceAddress>> Interfaces() override {
        return std::vector<InterfaceAddress>{{"lo", {127, 0, 0, 1}, true, true},
                                             {"eth0", {192, 168, 1, 20}, true, false},
                                             {"wlan0", {10, 0, 0, 3}, true, false}};
    }
};

// One run of the program in a folder of its own.
struct ProgramRun {
    // `adjust` may change the setup before the program is made.
    explicit ProgramRun(const char* configs, uint64_t seed = 5,
                        const std::function<void(ProgramSetup&)>& adjust = {}) {
        if (configs) {
            QFile file(ConfigsPath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(configs);
        }
        ProgramSetup setup;
        setup.appPath = dir.path() + QLatin1Char('/');
        setup.configPath = ConfigsPath();
        setup.skinsBase = dir.path() + QLatin1Char('/');
        setup.transport.localAddress = QHostAddress(QString::fromLatin1(kLoopback));
        setup.addresses = std::make_unique<FixedAddresses>();
        auto timers = std::make_unique<ManualTimers>();
        tableClock = timers.get();
        setup.timers = std::move(timers);
        setup.seed = seed;
        // No test looks for a real router; one that wants a router names its fake.
        setup.router = RouterSetup{};
        setup.router.discoverIgd = []() -> std::vector<std::string> {
            ADD_FAILURE() << "SSDP discovery reached";
            return {};
        };
        setup.router.findGateway = []() -> std::string {
            ADD_FAILURE() << "default gateway lookup reached";
            return {};
        };
        setup.schedule = clock.Schedule();
        setup.quit = [this] {
            ++quits;
            // How the shutdown window's wait ended, while it is still there.
            if (Closer* closer = program->Online().CloserWindow()) closerTimedOut = closer->TimedOut();
        };
        if (adjust) adjust(setup);
        program = std::make_unique<ZoluProgram>(std::move(setup));
    }
    ~ProgramRun() {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString ConfigsPath() const { return dir.filePath(QStringLiteral("Configs.ini")); }
    QByteArray Configs() const {
        QFile file(ConfigsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FakeClock clock;
    ManualTimers* tableClock = nullptr; // owned by the program
    int quits = 0;
    std::optional<bool> closerTimedOut; // unset: no shutdown window was shown
    std::unique_ptr<ZoluProgram> program;
};

// The host hosts as "Dana" on a port of the system's choice; the guest, as
// "Guest", connects to it over loopback. Answers the port (0: hosting failed).
inline uint16_t HostAndConnect(ZoluProgram& host, ZoluProgram& guest) {
    host.Session().Con().ChangePort(0);
    host.Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    host.Lobby()->HostCMDClick();
    const uint16_t port = host.Session().Con().ListeningPort();
    if (port == 0) return 0;
    PreGame& lobby = *guest.Lobby();
    guest.Session().Con().ChangePort(port);
    lobby.UserNameTXT()->setText(QStringLiteral("Guest"));
    lobby.IPText()->setText(QString::fromLatin1(kLoopback));
    lobby.ConnectCMDClick();
    return port;
}

} // namespace zolu::testing_lobby
