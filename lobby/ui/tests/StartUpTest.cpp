/*
 * Tests the start of the program in three parts: the splash window's choice of look from the first
 * record of Configs.ini, the order in which StartUp runs its hooks against a fake clock, and
 * RunLobbyLoad's sequence of load steps and start values. The splash and load tests are
 * parameterised, and each case carries a name that PrintTo and the instantiation's name generator
 * use, so a failure names its case. StartUp and RunLobbyLoad are driven only through hook
 * callbacks that append to a log vector, and each test compares that log with the order it
 * expects.
 */
#include "lobby/ui/StartUp.h"
#include "lobby/ui/LoadingForm.h"
#include "lobby/ui/tests/FakeClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace zolu;
using zolu::testing_lobby::FakeClock;

namespace {

// ---- the splash picks its look from the first record ------------------------------

struct SplashCase {
    const char* name;
    // An empty string is different: it writes an empty file.
    const char* file; // nullptr: no Configs.ini at all
    // The expected result: whether look 2's picture is the one shown.
    bool look2;
};

// gtest calls this to print a parameter; only the name is printed, which keeps failure messages
// short.
void PrintTo(const SplashCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashLook : public testing::TestWithParam<SplashCase> {};

TEST_P(SplashLook, ShowsTheLookTwoPictureOnlyForAnExactFirstRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Configs.ini"));
    // The file is written only for a non-null case, so "NoFile" leaves the folder empty, while
    // "EmptyFile" creates a zero-length file.
    if (GetParam().file) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().file);
    }

    // Allocated with new because closing the splash destroys it; the QPointer becomes null once
    // that happens, which is checked at the end.
    auto* splash = new LoadingForm(path);
    const QPointer<LoadingForm> guard(splash);
    EXPECT_EQ(splash->ShowsLook2(), GetParam().look2);
    // Look 2 is 425 by 227 and look 1 is 300 by 400; each size comes from the picture that look
    // shows.
    EXPECT_EQ(splash->size(), GetParam().look2 ? QSize(425, 227) : QSize(300, 400));
    // isVisibleTo compares against the splash itself, so it works even though the splash is never
    // shown on screen.
    EXPECT_EQ(splash->LoadingPic()->isVisibleTo(splash), GetParam().look2);
    // Only the picture shown is painted.
    const QPixmap shown = GetParam().look2 ? splash->LoadingPic()->pixmap() : splash->Background();
    const QPixmap unseen = GetParam().look2 ? splash->Background() : splash->LoadingPic()->pixmap();
    EXPECT_EQ(shown.size(), GetParam().look2 ? QSize(425, 227) : QSize(300, 400));
    // The picture of the other look is never loaded, so its pixmap is null.
    EXPECT_TRUE(unseen.isNull());
    splash->close();
    // Closing queues a deferred delete; flushing the posted DeferredDelete events runs it now, so
    // the guard can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "closing destroys the splash";
}

// Traced from the cases: the look is 2 only when the first record's key is exactly ZOLUSKIN in
// capitals with no blank before "=" and the value trims to "2". So "02" and "22" fail, and so do a
// lower-case key, a blank before "=" and ZOLUSKIN as the second record. Surrounding spaces,
// missing quotes, a missing line end and an unquoted record cut at a comma still give 2. A missing
// or empty file gives look 1.
INSTANTIATE_TEST_SUITE_P(
    FirstRecords, SplashLook,
    testing::Values(SplashCase{"NoFile", nullptr, false}, SplashCase{"EmptyFile", "", false},
                    SplashCase{"Look2", "\"ZOLUSKIN=2\"\r\n\"USER=Dana\"\r\n", true},
                    SplashCase{"Look1", "\"ZOLUSKIN=1\"\r\n", false},
                    SplashCase{"LeadingZeroIsNotTwo", "\"ZOLUSKIN=02\"\r\n", false},
                    SplashCase{"SpacesAroundTheValue", "\"ZOLUSKIN=  2 \"\r\n", true},
                    SplashCase{"KeyInSmallLetters", "\"zoluskin=2\"\r\n", false},
                    SplashCase{"BlankBeforeTheEquals", "\"ZOLUSKIN =2\"\r\n", false},
                    SplashCase{"LookRecordNotFirst", "\"USER=Dana\"\r\n\"ZOLUSKIN=2\"\r\n", false},
                    SplashCase{"Unquoted", "  ZOLUSKIN=2  \r\nUSER=x\r\n", true},
                    SplashCase{"UnquotedEndsAtComma", "ZOLUSKIN=2,USER=x\r\n", true},
                    SplashCase{"NoLineEnd", "\"ZOLUSKIN=2\"", true},
                    SplashCase{"TwentyTwo", "\"ZOLUSKIN=22\"\r\n", false}),
    [](const testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.name); });

// ---- the order of the program's start -------------------------------------------------

TEST(StartUpOrder, SplashThenLobbyBehindItThenSplashGoneThenNews) {
    QTemporaryDir dir;
    FakeClock clock;
    std::vector<std::string> log;
    // No file is written in this folder, so the splash opens in look 1.
    auto* splash = new LoadingForm(dir.filePath(QStringLiteral("Configs.ini")));
    const QPointer<LoadingForm> guard(splash);
    QWidget lobby;

    // showSplash uses the comma operator to log first and show second, inside one expression.
    StartUp startUp({.showSplash = [&] { log.push_back("splash"), splash->show(); },
                     .loadLobby =
                         [&] {
                             // Every window is built while the splash is still up.
                             EXPECT_TRUE(guard && guard->isVisible());
                             log.push_back("lobby");
                             lobby.show();
                         },
                     .closeSplash =
                         [&] {
                             EXPECT_TRUE(lobby.isVisible()) << "the lobby shows before the splash goes";
                             log.push_back("close");
                             splash->close();
                         },
                     .afterShown = [&] { log.push_back("after"); },
                     .reloadNews = [&] { log.push_back("news"); }},
                    clock.Schedule());

    EXPECT_EQ(startUp.CurrentStage(), StartUp::Stage::NotStarted);
    // Begin shows the splash at once and leaves everything else to the schedule.
    startUp.Begin();
    EXPECT_EQ(log, std::vector<std::string>{"splash"});
    EXPECT_EQ(startUp.CurrentStage(), StartUp::Stage::SplashShown);

    // At 1 ms the lobby load and the splash close run in one step, lobby first, so no moment
    // passes with neither window up.
    clock.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"splash", "lobby", "close"}));
    EXPECT_EQ(startUp.CurrentStage(), StartUp::Stage::LobbyShown);
    // The close queued a deferred delete; flushing it shows that the splash is gone, not just
    // hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    // Time is now 10, with the lobby shown at 1, so the remaining steps are not due yet.
    clock.Advance(9);
    EXPECT_EQ(log.size(), 3u) << "the news waits about 10 ms after the lobby shows, and so does the rest";
    // At 11, that is 10 ms after the lobby, "after" and then "news" both run, in that order.
    clock.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"splash", "lobby", "close", "after", "news"}));
    EXPECT_EQ(startUp.CurrentStage(), StartUp::Stage::NewsRequested);

    // The stage is already NewsRequested, so Begin returns without scheduling; 100 ms later the
    // log still has its 5 entries.
    startUp.Begin();
    clock.Advance(100);
    EXPECT_EQ(log.size(), 5u) << "a second Begin starts nothing";
}

// ---- the lobby's load step --------------------------------------------------------------

struct LoadCase {
    const char* name;
    // The value the loadConfigs hook returns: whether the configuration named a whole-program
    // look.
    bool wholeSkinSeen;
    // What localAddresses reports; the empty strings in it are skipped rather than added.
    std::vector<std::string> addresses;
    std::vector<std::string> expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LobbyLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(LobbyLoad, RunsEveryStepInOrderAndSetsTheStartValues) {
    const LoadCase& c = GetParam();
    // Every value here differs from what RunLobbyLoad sets before reading the configuration, so
    // the checks inside loadConfigs prove that the reset really happened.
    GameSettings settings;
    settings.WholeSkin = 2;
    settings.CurrentSkin = 5;
    settings.MaxPlayers = 3;
    settings.GameVersion = "0";
    TableWideValues values;
    std::vector<std::string> log;

    LobbyLoadHooks hooks;
    hooks.showVersion = [&](const std::string& text) { log.push_back("version:" + text); };
    hooks.readySearchPanel = [&] { log.push_back("search"); };
    hooks.createSupportWindows = [&] { log.push_back("support"); };
    hooks.openGame = [&] { log.push_back("open"); };
    // Copies the case's list; the cases show that only non-empty entries reach addToIPList.
    hooks.localAddresses = [&] { return c.addresses; };
    hooks.addToIPList = [&](const std::string& a) { log.push_back("ip:" + a); };
    hooks.resetConnection = [&] { log.push_back("reset"); };
    hooks.createHiddenWindows = [&] { log.push_back("windows"); };
    // Runs after the start values are set, so a configuration reader would overwrite them and
    // never be overwritten by them.
    hooks.loadConfigs = [&] {
        // The configuration is read over the start values.
        EXPECT_EQ(settings.WholeSkin, 1);
        EXPECT_EQ(settings.CurrentSkin, 1);
        EXPECT_EQ(settings.MaxPlayers, 8);
        EXPECT_EQ(settings.GameVersion, "1.09a");
        EXPECT_EQ(values.SeatLabelColor, 7236181u);
        log.push_back("configs");
        return c.wholeSkinSeen;
    };
    // Called only when the configuration named no look; by then WholeSkin has already been set to
    // 2.
    hooks.changeWholeSkin = [&](int16_t look) {
        EXPECT_EQ(settings.WholeSkin, 2);
        log.push_back("skin:" + std::to_string(look));
    };
    hooks.selectWholeSkinEntry = [&](int entry) { log.push_back("entry:" + std::to_string(entry)); };
    hooks.copyIPListToOptions = [&] { log.push_back("copyip"); };
    hooks.prepareTable = [&] { log.push_back("table"); };
    hooks.selectFirstIP = [&] { log.push_back("selectip"); };
    hooks.clearSeatNames = [&] { log.push_back("seats"); };
    // The application path "/opt/zolu" becomes the folder "/opt/zolu/Sounds/", with a trailing
    // slash.
    hooks.setSoundsDir = [&](const QString& d) { log.push_back("sounds:" + d.toStdString()); };
    hooks.showLobby = [&] {
        // UnpublishDone has been set before the lobby shows.
        EXPECT_TRUE(values.UnpublishDone) << "nothing is pending when the lobby shows";
        log.push_back("show");
    };
    hooks.playLoadingSound = [&] { log.push_back("sound"); };

    RunLobbyLoad(settings, values, QStringLiteral("/opt/zolu"), hooks);

    EXPECT_EQ(log, c.expected);
    // A look seen in the file leaves WholeSkin at its start value 1; otherwise the load sets 2.
    EXPECT_EQ(settings.WholeSkin, c.wholeSkinSeen ? 1 : 2);
}

// The version text is built from GameVersion after its reset to "1.09a", not from the "0" the test
// put in.
const std::vector<std::string> kHead = {"version:Version: 1.09a", "search", "support", "open"};

// Concatenates the parts in order, for example kHead's 4 entries followed by a case's 12 entries
// gives 16.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// From the cases: each non-empty address is logged in list order before "reset". With no look
// seen, "skin:2" and "entry:2" come between "configs" and "copyip". With no usable address,
// "selectip" is left out, and so is every ip entry.
INSTANTIATE_TEST_SUITE_P(
    Machines, LobbyLoad,
    testing::Values(
        LoadCase{"LookInFileTwoAddresses",
                 true,
                 {"", "10.1.2.3", "", "127.0.0.1"},
                 Join({kHead,
                       {"ip:10.1.2.3", "ip:127.0.0.1", "reset", "windows", "configs", "copyip", "table",
                        "selectip", "seats", "sounds:/opt/zolu/Sounds/", "show", "sound"}})},
        LoadCase{"NoLookInFileOpensInLookTwo",
                 false,
                 {"192.0.2.7"},
                 Join({kHead,
                       {"ip:192.0.2.7", "reset", "windows", "configs", "skin:2", "entry:2", "copyip", "table",
                        "selectip", "seats", "sounds:/opt/zolu/Sounds/", "show", "sound"}})},
        LoadCase{"NoAddressSelectsNothing",
                 true,
                 {"", ""},
                 Join({kHead,
                       {"reset", "windows", "configs", "copyip", "table", "seats", "sounds:/opt/zolu/Sounds/",
                        "show", "sound"}})}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// With every hook empty, each step is skipped without a crash. The missing configuration reader
// counts as "no look seen", so WholeSkin ends at 2, and UnpublishDone is still set.
TEST(LobbyLoadHooksMissing, EmptyHooksAreSkipped) {
    GameSettings settings;
    TableWideValues values;
    RunLobbyLoad(settings, values, QStringLiteral("."), LobbyLoadHooks{});
    EXPECT_EQ(settings.WholeSkin, 2) << "no configuration reader: nothing was seen, look 2";
    EXPECT_TRUE(values.UnpublishDone);
}

} // namespace
