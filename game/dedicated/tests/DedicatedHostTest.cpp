// The real program started as a dedicated host: a client joins over loopback,
// the events appear as lines, and SIGTERM stops it cleanly.
#include "game/dedicated/DedicatedHost.h"

#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/net/GameSession.h"
#include "net/DefaultKey.h"
#include "net/FrameReader.h"
#include "net/Framing.h"

#include "net/router/tests/FakeRouters.h"
#include "net/tests/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace zolu {
namespace {

// Waits up to 8 seconds unless told otherwise.
bool WaitFor(const std::function<bool()>& done, int ms = 8000) {
    return test_support::WaitFor(done, ms);
}

// Answers any password request with "pw", the password the event test starts its host with, and
// records whether ReturnHere was called.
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

// A client with its own manual clock, so its timers fire only when the test advances them, and a
// fixed seed. net is declared last because its constructor takes references to the members above
// it.
struct Player {
    GameSettings settings;
    OptionsModel options;
    ManualTimers clock;
    SeededRandom random{1};
    QuietUi ui;
    GameSession net;
    explicit Player(const std::string& name, std::string defaultKey = std::string(kBuiltInDefaultKey))
        : net(settings, options,
              GameSession::Parts{.timers = clock,
                                 .random = random,
                                 .transport = TransportConfig{.defaultKey = std::move(defaultKey)},
                                 .ui = &ui}) {
        ui.name = name;
    }
};

// Starts the dedicated host with the environment given; its port, or 0 when it
// did not come up (what it printed is in `out`).
int StartHost(QProcess& host, const QProcessEnvironment& env, const QStringList& args, std::string& out) {
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(ZOLU_PROGRAM), QStringList{"--dedicated", "--port", "0"} + args);
    if (!host.waitForStarted(5000)) return 0;
    WaitFor([&] {
        out += host.readAllStandardOutput().toStdString();
        return out.find(" port ") != std::string::npos || host.state() == QProcess::NotRunning;
    });
    const auto at = out.find(" port ");
    return at == std::string::npos ? 0 : std::stoi(out.substr(at + 6));
}

// Each case's text must appear in the answer or the refusal; an empty text always matches. err
// must be empty exactly when the exit code is 0.
TEST(DedicatedArguments, AreCheckedAndRefusedClearly) {
    struct Case {
        std::vector<std::string> args;
        int exitCode; // with no options: 0 answered, 2 refused
        bool runs;
        const char* said; // in the answer or the refusal
    };
    const std::vector<Case> cases = {
        {{"--dedicated"}, 0, true, ""},
        {{"--dedicated", "--port", "0", "--bots", "3", "--password", "pw", "--name", "Big Room"},
         0,
         true,
         ""},
        {{"--dedicated", "--port=7000", "--autodeal", "600"}, 0, true, ""},
        {{"--dedicated", "--open-port"}, 0, true, ""},
        {{"--dedicated", "--help"}, 0, false, "--autodeal <SECONDS>"},
        {{"--dedicated", "-h"}, 0, false, "--password <P>"},
        {{"--dedicated", "--version"}, 0, false, "ZOLUv2 2.0 (game version 1.09a)"},
        {{"--dedicated", "--port", "70000"}, 2, false, "--port takes 0 to 65535, not '70000'"},
        {{"--dedicated", "--bots", "8"}, 2, false, "--bots takes 0 to 7, not '8'"},
        {{"--dedicated", "--bots", "-1"}, 2, false, "--bots takes 0 to 7"},
        {{"--dedicated", "--autodeal", "1"}, 2, false, "--autodeal takes 3 to 600"},
        {{"--dedicated", "--name"}, 2, false, "--name"},
        {{"--dedicated", "--frobnicate"}, 2, false, "frobnicate"},
        {{"--dedicated", "stray"}, 2, false, "'stray'"},
        {{"--dedicated", "--bots", "1", "--bots", "2"}, 2, false, "--bots given more than once"},
        {{"--dedicated", "--bots", "2", "--bot-level", "Hard"}, 0, true, ""},
        {{"--dedicated", "--bot-level", "expert"}, 2, false, "--bot-level takes easy, normal or hard, not 'expert'"},
        {{"--dedicated", "--bot-level", "easy", "--bot-level", "hard"}, 2, false, "--bot-level given more than once"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const DedicatedCommandLine r = ReadDedicatedCommandLine(c.args);
        EXPECT_EQ(r.options.has_value(), c.runs);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
        // Answers go to standard output, refusals to standard error.
        EXPECT_EQ(r.err.empty(), c.exitCode == 0) << r.err;
    }
    // Checks the parsed values of the second case, in which port 0 is kept rather than the
    // default.
    const auto r = ReadDedicatedCommandLine(cases[1].args);
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->port, 0);
    EXPECT_EQ(r.options->bots, 3);
    EXPECT_EQ(r.options->password, "pw");
    EXPECT_EQ(r.options->name, "BigRoom"); // the name filter drops the space
    EXPECT_EQ(ReadDedicatedCommandLine(cases[2].args).options->port, 7000);
    EXPECT_EQ(r.options->botLevel, BotLevel::Normal);
    // Level words are read without regard to case, as "NORMAL" here and "Hard" above show.
    for (const auto& [word, level] : {std::pair{"easy", BotLevel::Easy}, std::pair{"NORMAL", BotLevel::Normal},
                                      std::pair{"hard", BotLevel::Hard}})
        EXPECT_EQ(ReadDedicatedCommandLine({"--dedicated", "--bot-level", word}).options->botLevel, level) << word;
}

// Runs the real program, so the exit codes and the split between the two streams are checked end
// to end.
TEST(DedicatedHostProgram, AnswersHelpAndRefusesUnknownOptionsWithExitCodes) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{"--dedicated", "--help"}, 0, "--bots <N>", ""},
        {{"--help"}, 0, "--dedicated", ""},
        {{"--version"}, 0, "ZOLUv2 2.0", ""},
        {{"--dedicated", "--wat"}, 2, "", "Unknown option 'wat'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess program;
        program.start(QStringLiteral(ZOLU_PROGRAM), c.args);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        const std::string out = program.readAllStandardOutput().toStdString();
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        EXPECT_EQ(err.empty(), c.exitCode == 0) << err;
    }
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
    // The port is read from the hosting line, which comes after listening starts.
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
    // Whichever client got the first turn draws, and the host must print a draw line for that
    // client's seat.
    ASSERT_TRUE(WaitFor([&] { return ann.net.GetTable().MyTurn() || ben.net.GetTable().MyTurn(); })) << out;
    Player& first = ann.net.GetTable().MyTurn() ? ann : ben;
    first.net.GetTable().DrawFromPile();
    ASSERT_TRUE(WaitFor([&] { return Has("draw " + std::to_string(first.net.GetTable().MySeat())); })) << out;

    // Ann's link drops; her seat is held and she comes back by herself.
    ann.net.Con().AbortLink();
    ASSERT_TRUE(WaitFor([&] { return Has("away 1 Ann held 60 s"); })) << out;
    // Advancing Ann's own clock by kRetryMs fires her retry, and she rejoins the held seat;
    // ReturnHere must not have been called.
    ann.clock.Advance(GameSession::kRetryMs);
    ASSERT_TRUE(WaitFor([&] { return Has("back 1 Ann 127.0.0.1"); })) << out;
    EXPECT_TRUE(WaitFor([&] { return !ann.net.Reconnecting(); }));
    EXPECT_FALSE(ann.ui.returned);
    // The token is never printed: no long run of hexadecimal digits in any line.
    EXPECT_FALSE(
        QRegularExpression(QStringLiteral("[0-9a-f]{16}")).match(QString::fromStdString(out)).hasMatch())
        << out;

    // Ben's removal leaves a single playing seat, which ends the round, and the scores line
    // follows.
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

TEST(DedicatedHostProgram, UsesTheGroupsDefaultKeyAndMakesItsGameKeyFromItsName) {
    // A key made to pass DefaultKeyProblem, passed to the host through the default-key variable.
    const std::string groupKey = "Our own group key:" + std::string(19, '*');
    ASSERT_TRUE(DefaultKeyProblem(groupKey).empty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDefaultKeyVariable), QString::fromStdString(groupKey));
    QProcess host;
    std::string out;
    const int port = StartHost(host, env, {"--name", "Room"}, out);
    ASSERT_GT(port, 0) << out;

    // The key it hands out is readable only with the group's default key, and
    // is the host's name followed by four digits.
    QTcpSocket raw;
    raw.connectToHost(QStringLiteral("127.0.0.1"), static_cast<uint16_t>(port));
    FrameReader reader;
    std::string first;
    // The first frame is read with the group's key. It must start with the "[FIRSTDOR]" tag
    // followed by an eight-character game key: the four letters of "Room", then four digits.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& p : reader.Feed(raw.readAll().toStdString()))
            if (first.empty()) first = Scramble(groupKey, p);
        return !first.empty();
    }));
    ASSERT_EQ(first.substr(0, 10), "[FIRSTDOR]");
    const std::string gameKey = first.substr(10);
    ASSERT_EQ(gameKey.size(), 8u) << gameKey;
    EXPECT_EQ(gameKey.substr(0, 4), "Room");
    EXPECT_EQ(gameKey.find_first_not_of("0123456789", 4), std::string::npos) << gameKey;

    // A client given the same group key can join; with the built-in key it could not read the
    // host's frames.
    Player ann("Ann", groupKey);
    ann.net.Connect("127.0.0.1", static_cast<uint16_t>(port));
    EXPECT_TRUE(WaitFor([&] {
        out += host.readAllStandardOutput().toStdString();
        return out.find("join 2 Ann 127.0.0.1") != std::string::npos;
    })) << out;
    EXPECT_TRUE(WaitFor([&] { return ann.net.GetTable().MySeat() == 2; }));

    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(5000));
    EXPECT_EQ(host.exitCode(), 0);
}

TEST(DedicatedHostProgram, OpenPortForwardsThePortWhileHostingAndTakesItBackOnSigterm) {
    testing_router::FakeIgd router;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the host at the fake router's description and turns off NAT-PMP and discovery, so
    // only the fake router is asked.
    env.insert(QStringLiteral("ZOLU_IGD_URL"), QString::fromStdString(router.DescriptionUrl()));
    env.remove(QStringLiteral("ZOLU_NATPMP_GATEWAY"));
    env.insert(QStringLiteral("ZOLU_NO_ROUTER_DISCOVERY"), QStringLiteral("1"));
    QProcess host;
    std::string out;
    const int port = StartHost(host, env, {"--open-port"}, out);
    ASSERT_GT(port, 0) << out;
    const std::string opened = "router Port " + std::to_string(port) + " opened on the router\n";
    ASSERT_TRUE(WaitFor([&] {
        out += host.readAllStandardOutput().toStdString();
        return out.find("internet 203.0.113.7\n") != std::string::npos;
    })) << out;
    EXPECT_NE(out.find(opened), std::string::npos) << out;
    // Exactly one mapping is added for the listening port while hosting, and exactly one is
    // deleted after SIGTERM.
    ASSERT_EQ(router.CallsOf("AddPortMapping").size(), 1u);
    EXPECT_EQ(router.CallsOf("AddPortMapping")[0].args.at("NewExternalPort"), std::to_string(port));

    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(10000));
    EXPECT_EQ(host.exitCode(), 0);
    out += host.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("router port closed\n"), std::string::npos) << out;
    const auto deletes = router.CallsOf("DeletePortMapping");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].args.at("NewExternalPort"), std::to_string(port));
    EXPECT_EQ(host.readAllStandardError().toStdString().find("discovery"), std::string::npos);
}

TEST(DedicatedHostProgram, RefusesAMalformedDefaultKeyWithTheLobbysMessage) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDefaultKeyVariable), QStringLiteral("short"));
    QProcess host;
    std::string out;
    // With a malformed key the host never prints a port, exits non-zero and writes exactly the
    // key's problem text to standard error.
    EXPECT_EQ(StartHost(host, env, {}, out), 0);
    ASSERT_TRUE(WaitFor([&] { return host.state() == QProcess::NotRunning; }));
    EXPECT_NE(host.exitCode(), 0);
    const std::string err = host.readAllStandardError().toStdString();
    EXPECT_EQ(err, DefaultKeyProblem("short") + "\n");
    EXPECT_EQ(out.find("hosting"), std::string::npos) << out;
}

TEST(DedicatedHostProgram, SeatedBotsPlayThroughTheHostsOwnHandling) {
    QProcess host;
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(ZOLU_PROGRAM),
               {"--dedicated", "--port", "0", "--bots", "3", "--autodeal", "3"});
    ASSERT_TRUE(host.waitForStarted(5000));
    std::string out;
    // Counts every occurrence in all output read so far, so repeated calls see the whole history.
    const auto Count = [&](const std::string& s) {
        out += host.readAllStandardOutput().toStdString();
        std::size_t n = 0;
        for (auto at = out.find(s); at != std::string::npos; at = out.find(s, at + 1))
            ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return Count("bots 3 of 3 seated") == 1; })) << out;
    // The leading newline matches only lines that begin with the word, so text inside other lines
    // is not counted.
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
