/*
 * Drives a whole program against a fake router to check that hosting asks the router to open the
 * listening port, reports the result in the lobby and in the table chat, and takes the mapping
 * back when the table closes or the program stops. AtRouter builds a setup hook that points the
 * program at the fake's description URL with a time limit. Host starts hosting on a port the
 * system picks, and ListHolds and TableChat read the lobby's address list and the table's chat
 * text. Each test builds a ProgramRun, calls Begin, advances its clock by 1, hosts, and then polls
 * the router status phase with WaitFor, because the router work finishes later than the hosting
 * call.
 */
#include "game/ui/MainGame.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "lobby/ui/tests/ProgramRun.h"
#include "net/router/tests/FakeRouters.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_lobby;
using testing_router::FakeIgd;

namespace {

// Configuration text passed to ProgramRun that turns the port-opening option on; the option-off
// test passes nullptr instead.
const char* const kOptionOn = "\"OPENPORT=1\"\r\n";

// A program whose router is the fake; discovery stays the failing one.
std::function<void(ProgramSetup&)> AtRouter(const FakeIgd& router, int timeLimitMs = 3000) {
    // The URL is copied into the hook, so the hook keeps no reference to the FakeIgd. Each test
    // still declares its router before its ProgramRun, so the run is destroyed first.
    return [url = router.DescriptionUrl(), timeLimitMs](ProgramSetup& setup) {
        setup.router.igdUrl = url;
        // Defaults to 3000 ms; the silent-router test passes 300 so that its Failed phase comes
        // quickly.
        setup.router.timeLimit = std::chrono::milliseconds(timeLimitMs);
    };
}

uint16_t Host(ZoluProgram& program) {
    // Port 0 lets the system pick a free port, so runs do not collide; ListeningPort then reads
    // the port actually chosen, and callers treat 0 as a failed host.
    program.Session().Con().ChangePort(0);
    program.Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    program.Lobby()->HostCMDClick();
    return program.Session().ListeningPort();
}

bool ListHolds(const PreGame& lobby, const QString& entry) {
    // The match is exact, so the whole entry text must equal an item, not just part of one.
    return !lobby.IPList()->findItems(entry, Qt::MatchExactly).isEmpty();
}

QString TableChat(ZoluProgram& program) {
    auto* chat = program.TableWindow()->findChild<QPlainTextEdit*>(QStringLiteral("ChatTXT"));
    // If the window has no ChatTXT child, this returns an empty string, so a contains() check
    // fails instead of dereferencing null.
    return chat ? chat->toPlainText() : QString();
}

TEST(RouterProgram, HostingOpensThePortShowsTheInternetAddressAndLeavingTakesItBack) {
    FakeIgd router;
    ProgramRun run(kOptionOn, 5, AtRouter(router));
    ZoluProgram& program = *run.program;
    program.Begin();
    run.clock.Advance(1);
    const uint16_t port = Host(program);
    ASSERT_NE(port, 0);

    // Opened is reached after the port mapping succeeds, and only then are the call log and the
    // texts below checked.
    ASSERT_TRUE(WaitFor([&] { return program.Router().Status().phase == RouterStatus::Phase::Opened; }));
    const auto adds = router.CallsOf("AddPortMapping");
    // Exactly one AddPortMapping: hosting once must not ask twice.
    ASSERT_EQ(adds.size(), 1u);
    // The external and internal ports both equal the listening port, so a peer on the Internet
    // reaches the same port number.
    EXPECT_EQ(adds[0].args.at("NewExternalPort"), std::to_string(port));
    EXPECT_EQ(adds[0].args.at("NewInternalPort"), std::to_string(port));
    EXPECT_EQ(adds[0].args.at("NewInternalClient"), "127.0.0.1");
    const QString opened = QStringLiteral("Port %1 opened on the router").arg(port);
    PreGame& lobby = *program.Lobby();
    // The lobby's address list gains the Internet address reported by the fake router, beside the
    // local ones.
    EXPECT_TRUE(ListHolds(lobby, QStringLiteral("Internet: 203.0.113.7")));
    EXPECT_EQ(lobby.ConnectionStatus()->text(), opened);
    EXPECT_TRUE(TableChat(program).contains(opened)) << TableChat(program).toStdString();

    // Closing the table returns to the lobby, and that is what starts taking the mapping back.
    program.TableWindow()->close(); // back to the lobby
    // Done() is awaited rather than a phase, so the delete call has finished before the call log
    // is read.
    ASSERT_TRUE(WaitFor([&] { return program.Router().Done(); }));
    ASSERT_EQ(router.CallsOf("DeletePortMapping").size(), 1u);
    EXPECT_EQ(router.CallsOf("DeletePortMapping")[0].args.at("NewExternalPort"), std::to_string(port));
    // Leaving removes the Internet entry and resets the status text to "Disconnected".
    EXPECT_FALSE(ListHolds(lobby, QStringLiteral("Internet: 203.0.113.7")));
    EXPECT_EQ(lobby.ConnectionStatus()->text(), QStringLiteral("Disconnected"));
}

TEST(RouterProgram, WithTheOptionOffTheRouterIsNeverAsked) {
    FakeIgd router;
    ProgramRun run(nullptr, 5, AtRouter(router));
    run.program->Begin();
    run.clock.Advance(1);
    ASSERT_NE(Host(*run.program), 0);
    // The predicate never holds, so this only lets the event loop run for the limit of 50 before
    // the router's call count is checked.
    WaitFor([] { return false; }, 50);
    run.program->TableWindow()->close();
    // Zero connections means discovery and mapping were never tried, not merely that they failed.
    EXPECT_EQ(router.Connections(), 0);
    EXPECT_EQ(run.program->Router().Status().phase, RouterStatus::Phase::Off);
}

// What a stop signal runs: the shutdown window waits for the port to be taken back.
TEST(RouterProgram, StoppingWhileHostingTakesThePortBackBeforeTheProgramEnds) {
    FakeIgd router;
    ProgramRun run(kOptionOn, 5, AtRouter(router));
    run.program->Begin();
    run.clock.Advance(1);
    ASSERT_NE(Host(*run.program), 0);
    ASSERT_TRUE(WaitFor([&] { return run.program->Router().Status().phase == RouterStatus::Phase::Opened; }));
    // Read at the first moment a quit is seen, so the count proves the delete came before the
    // program ended, not after.
    std::size_t deletesAtQuit = 0;
    run.program->Stop();
    ASSERT_TRUE(WaitFor([&] {
        // run.quits counts calls to the program's quit hook; until it rises, the program is still
        // shutting down.
        if (run.quits == 0) return false;
        deletesAtQuit = router.CallsOf("DeletePortMapping").size();
        return true;
    }));
    EXPECT_EQ(deletesAtQuit, 1u);
}

TEST(RouterProgram, ARouterThatNeverAnswersCostsTheGameNothing) {
    FakeIgd router;
    // The silent router never answers, so with the 300 ms limit given below the host's request
    // runs out of time.
    router.SetMode(FakeIgd::Mode::Silent);
    // Only the host has the option on and a router; the guest joins with neither.
    ProgramRun host(kOptionOn, 5, AtRouter(router, 300)), guest(nullptr, 6);
    for (ProgramRun* run : {&host, &guest}) {
        run->program->Begin();
        run->clock.Advance(1);
    }
    ASSERT_NE(HostAndConnect(*host.program, *guest.program), 0);
    // The guest gets in before the router has failed, so joining never waits on the router.
    ASSERT_TRUE(WaitFor([&] { return guest.program->TableWindow()->isVisible(); })) << "the guest gets in";
    ASSERT_TRUE(
        WaitFor([&] { return host.program->Router().Status().phase == RouterStatus::Phase::Failed; }));
    const uint16_t port = host.program->Session().ListeningPort();
    const QString said =
        QStringLiteral("Port %1 could not be opened on the router: the router did not answer in time.")
            .arg(port);
    EXPECT_EQ(host.program->Lobby()->ConnectionStatus()->text(), said);
    EXPECT_TRUE(TableChat(*host.program).contains(said));
    // After the router failure the program is still hosting; only the status and the chat report
    // it.
    EXPECT_TRUE(host.program->Session().Con().AmIHosting());
}

} // namespace
