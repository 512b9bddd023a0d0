// The real program started as a dedicated host: a client joins over loopback,
// the events appear as lines, and SIGTERM stops it cleanly.
#include "game/dedicated/DedicatedHost.h"

#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/net/NetworkTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace zolu {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 8000) {
    QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.start(5);
    for (;;) {
        if (done()) return true;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

class QuietUi : public ClientUi {
  public:
    std::string name;
    void YouAreConnected() override {}
    void ReturnHere() override { returned = true; }
    void ShowError(const std::string&) override {}
    std::string PlayerName() const override { return name; }
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(std::string("pw")); }
    void ShowMessage(BoxKind, std::string_view) override {}
    void ResetConnection() override {}
    bool returned = false;
};

struct Player {
    GameSettings settings;
    ManualTimers clock;
    SeededRandom random{1};
    QuietUi ui;
    BanList bans;
    NetworkTable net;
    explicit Player(const std::string& name) : net(settings, clock, random, ui, bans) { ui.name = name; }
};

TEST(DedicatedArguments, AreCheckedAndRefusedClearly) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{"--dedicated"}, true},
        {{"--dedicated", "--port", "0", "--bots", "3", "--password", "pw", "--name", "Big Room"}, true},
        {{"--dedicated", "--port", "70000"}, false},
        {{"--dedicated", "--bots", "8"}, false},
        {{"--dedicated", "--autodeal", "1"}, false},
        {{"--dedicated", "--name"}, false},
        {{"--dedicated", "--frobnicate"}, false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto o = ParseDedicatedArguments(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok);
    }
    std::string error;
    const auto o = ParseDedicatedArguments(cases[1].args, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->port, 0);
    EXPECT_EQ(o->bots, 3);
    EXPECT_EQ(o->name, "BigRoom"); // the name filter drops the space
}

TEST(DedicatedHost, PrintsEveryEventAndStopsOnSigterm) {
    QProcess host;
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(ZOLU_PROGRAM),
               {"--dedicated", "--port", "0", "--password", "pw", "--name", "Room", "--autodeal", "3"});
    ASSERT_TRUE(host.waitForStarted(5000));
    std::string out;
    const auto Has = [&](const std::string& s) {
        out += host.readAllStandardOutput().toStdString();
        return out.find(s) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor([&] { return Has(" port "); })) << out;
    const auto at = out.find(" port ");
    const int port = std::stoi(out.substr(at + 6));
    ASSERT_GT(port, 0);

    Player ann("Ann"), ben("Ben");
    ann.net.Connect("127.0.0.1", static_cast<uint16_t>(port));
    ASSERT_TRUE(WaitFor([&] { return Has("join 1 Ann 127.0.0.1"); })) << out;
    ben.net.Connect("127.0.0.1", static_cast<uint16_t>(port));
    ASSERT_TRUE(WaitFor([&] { return Has("join 2 Ben 127.0.0.1"); })) << out;
    // Two players and a watching host: the host deals by itself.
    ASSERT_TRUE(WaitFor([&] { return Has("deal 2 players"); }, 10000)) << out;
    ASSERT_TRUE(WaitFor([&] { return ann.net.table().MyTurn() || ben.net.table().MyTurn(); })) << out;
    Player& first = ann.net.table().MyTurn() ? ann : ben;
    first.net.table().DrawFromPile();
    ASSERT_TRUE(WaitFor([&] { return Has("draw " + std::to_string(first.net.table().MySeat())); })) << out;

    ben.net.ResetTransport();
    ASSERT_TRUE(WaitFor([&] { return Has("removed 2 Ben"); })) << out;
    ASSERT_TRUE(WaitFor([&] { return Has("round-over") && Has("scores Room=0 Ann=1"); })) << out;

    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(5000));
    out += host.readAllStandardOutput().toStdString();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_NE(out.find("stopping on signal 15\nstopped\n"), std::string::npos) << out;
    // The client sees its host go.
    EXPECT_TRUE(WaitFor([&] { return ann.ui.returned; }));
}

TEST(DedicatedHostProgram, SeatedBotsPlayThroughTheHostsOwnHandling) {
    QProcess host;
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(ZOLU_PROGRAM),
               {"--dedicated", "--port", "0", "--bots", "3", "--autodeal", "3"});
    ASSERT_TRUE(host.waitForStarted(5000));
    std::string out;
    const auto Count = [&](const std::string& s) {
        out += host.readAllStandardOutput().toStdString();
        std::size_t n = 0;
        for (auto at = out.find(s); at != std::string::npos; at = out.find(s, at + 1))
            ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return Count("bots 3 of 3 seated") == 1; })) << out;
    EXPECT_EQ(Count("\njoin "), 3u) << out;
    ASSERT_TRUE(WaitFor([&] { return Count("deal 3 players") == 1; }, 10000)) << out;
    // Every bot move goes through the same checks as a client's; none is abuse.
    ASSERT_TRUE(WaitFor([&] { return Count("\nend-turn ") >= 4; }, 30000)) << out;
    EXPECT_EQ(Count("abuse"), 0u) << out;

    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(5000));
    EXPECT_EQ(host.exitCode(), 0);
}

} // namespace
} // namespace zolu
