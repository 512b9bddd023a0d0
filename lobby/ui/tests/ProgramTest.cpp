/*
 * Drives whole program runs from ProgramRun through their visible stages: start-up from splash to
 * lobby, table windows built only when needed, closing and stopping with the configuration file,
 * hosting with bots and a deal, a second program joining over loopback, and a guest whose link
 * drops. Every run starts with Begin() and then moves the fake start-up clock one millisecond,
 * which is when the lobby exists. Table timers move only through ManualTimers::Advance, and
 * traffic between two programs is awaited with WaitFor, so socket events get processed.
 */
#include "cards/BuiltInSets.h"
#include "cards/ui/History.h"
#include "game/sound/tests/FakeMediaSink.h"
#include "game/ui/CardPicture.h"
#include "game/ui/MainGame.h"
#include "game/ui/ReconnectBanner.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "lobby/ui/tests/ProgramRun.h"
#include "ui/ImageButton.h"
#include "pictures/PictureCache.h"
#include "ui/SkinSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace zolu;
using namespace zolu::testing_lobby;

namespace {

// ---- from the splash to a shown lobby -------------------------------------------------------------

struct StartCase {
    // Used by PrintTo and by the instantiation's name generator, so it must stay a valid gtest
    // test name: letters, digits and underscores only.
    const char* name;
    const char* configs; // nullptr: no file
    // Only the value 2 matters here: the splash must show look 2 exactly when this is 2.
    int splashLook;
    // The look expected everywhere after start-up: lobby, stored WholeSkin, options window, table
    // window and seat-label colour.
    int lobbyLook;
    // A regular expression matched against the user-name box; the configuration must then hold the
    // wire form of that same text.
    const char* namePattern;
    // The expected text of the address box; an empty string also means the Connect button must be
    // disabled.
    const char* address;
    uint16_t port;
    BuiltIn cards = BuiltIn::Def; // the card skin the table shows
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartUpToLobby : public testing::TestWithParam<StartCase> {};

TEST_P(StartUpToLobby, SplashThenTheLoadedLobby) {
    const StartCase& c = GetParam();
    test::FakeMediaSink effects;
    // Counts calls of afterLobbyShown; it must stay 0 until the news delay has passed.
    int afterShown = 0; // what waits for the lobby (the window icon)
    bool lobbyShownBefore = false;
    // The seed 5 is passed explicitly only because the adjusting lambda is the third argument.
    ProgramRun run(c.configs, 5, [&](ProgramSetup& setup) {
        setup.effects = &effects;
        // The news asked for with it goes to a closed loopback port.
        RegistryEndpoint closed;
        closed.ServerHost = "127.0.0.1";
        closed.Port = 9;
        setup.online.registry = closed;
        // Records how often the callback ran and whether the lobby was already visible then;
        // run.program is read inside, which works because the callback only fires after
        // construction.
        setup.afterLobbyShown = [&] {
            ++afterShown;
            lobbyShownBefore = run.program->Lobby() && run.program->Lobby()->isVisible();
        };
    });
    ZoluProgram& program = *run.program;
    // The pictures are kept as the program keeps them; what the start made shows there.
    struct KeptPictures {
        // Points the picture cache at a folder inside the run's temporary directory and hands it
        // empty strings when the test ends, so no other test sees these files.
        explicit KeptPictures(const QString& folder) { art::UsePictureCache(folder, QStringLiteral("test")); }
        ~KeptPictures() { art::UsePictureCache(QString(), QString()); }
    } kept(run.dir.filePath(QStringLiteral("pictures")));

    // Begin shows only the splash; the lobby is built by a task scheduled on the fake clock.
    program.Begin();
    ASSERT_NE(program.Splash(), nullptr);
    EXPECT_TRUE(program.Splash()->isVisible());
    EXPECT_EQ(program.Splash()->ShowsLook2(), c.splashLook == 2);
    EXPECT_EQ(program.Lobby(), nullptr) << "the lobby is built behind the shown splash, 1 ms later";

    // Wall time of the single Advance that builds the lobby; it is printed for information and
    // never asserted.
    QElapsedTimer clock;
    clock.start();
    run.clock.Advance(1);
    const qint64 ms = clock.elapsed();
    std::printf("[ lobby load ] %s: %lld ms\n", c.name, static_cast<long long>(ms));

    PreGame* lobby = program.Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->isVisible());
    EXPECT_EQ(program.Stage(), StartUp::Stage::LobbyShown);
    // Flushes deleteLater requests; without this the splash would still exist and Splash() would
    // not yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(program.Splash(), nullptr) << "the splash is gone once the lobby shows";

    EXPECT_EQ(lobby->Look(), c.lobbyLook);
    EXPECT_EQ(program.Settings().WholeSkin, c.lobbyLook);
    // Caption label 5 is a visible child only in look 1.
    EXPECT_EQ(lobby->FieldLabel(5)->isVisibleTo(lobby), c.lobbyLook == 1) << "look 2 paints its captions";
    const QString name = lobby->UserNameTXT()->text();
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.namePattern)).match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(program.Config().Lobby.UserName, ToWire(name));
    EXPECT_EQ(lobby->IPText()->text().toStdString(), c.address);
    EXPECT_EQ(program.Session().Con().GetPort(), c.port);
    // Connect is enabled exactly when the address case is non-empty.
    EXPECT_EQ(lobby->ConnectCMD()->Enabled(), *c.address != '\0');
    EXPECT_TRUE(lobby->HostCMD()->Enabled());

    EXPECT_EQ(lobby->ConnectionStatus()->text(), QStringLiteral("Disconnected"));
    EXPECT_EQ(lobby->VersionLBL()->text(), QStringLiteral("Version: 1.09a"));
    // FixedAddresses gives three interfaces; the list shows two, leaving out "lo", the one whose
    // last flag is set, so eth0's address comes first and is selected.
    ASSERT_EQ(lobby->IPList()->count(), 2);
    EXPECT_EQ(lobby->IPList()->item(0)->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(lobby->IPList()->currentRow(), 0);
    EXPECT_EQ(program.SoundsDir(), run.dir.path() + QStringLiteral("/Sounds/"));
    ASSERT_EQ(effects.played.size(), 1) << "the lobby's last act is the \"Loading Game\" sound";
    // The sounds folder is escaped so characters in the temporary path cannot act as regex syntax;
    // any of Loading1.wav to Loading4.wav passes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(program.SoundsDir()) +
                                   QStringLiteral("Loading[1-4]\\.wav$"))
                    .match(effects.played[0])
                    .hasMatch())
        << effects.played[0].toStdString();
    // Look 2 gives {73, 104, 63}; every other look gives {85, 106, 110}.
    EXPECT_EQ(program.Session().GetTable().SeatLabelColor(),
              (c.lobbyLook == 2 ? Rgb{73, 104, 63} : Rgb{85, 106, 110}))
        << "the seat labels' colour of the look";
    EXPECT_FALSE(program.Session().Con().GetGameClosed());
    EXPECT_TRUE(program.WideValues().UnpublishDone);
    // Only fails when there was no file at the start and one exists now.
    EXPECT_FALSE(QFile::exists(run.ConfigsPath()) && c.configs == nullptr) << "start-up writes nothing";
    // Neither built-in card set has a cache file yet, since nothing drew a card.
    for (const BuiltIn set : {BuiltIn::Def, BuiltIn::RealOne})
        EXPECT_FALSE(QFile::exists(art::PictureCacheFile(BuiltInSetCacheKey(set))))
            << "the lobby shows no card: the start made no card set";
    EXPECT_EQ(afterShown, 0) << "nothing shown waits for it";
    // Moving the clock by kNewsDelayMs fires afterLobbyShown exactly once, after the lobby became
    // visible.
    run.clock.Advance(StartUp::kNewsDelayMs);
    EXPECT_EQ(afterShown, 1);
    EXPECT_TRUE(lobbyShownBefore);

    // The options and table windows are built when they are first opened, in
    // the look the start ended in.
    const auto windowsNamed = [](const QString& name) {
        // Counts top-level widgets by object name, which shows whether a window has been created
        // at all, not just whether it is visible.
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(),
                             [&](QWidget* w) { return w->objectName() == name; });
    };
    const QString kOptions = QStringLiteral("Options"), kTable = QStringLiteral("MainGame");
    EXPECT_EQ(windowsNamed(kOptions), 0) << "nothing shown at the start waits for the options window";
    EXPECT_EQ(windowsNamed(kTable), 0) << "nor for the table window";
    EXPECT_EQ(program.BuiltTableWindow(), nullptr);
    emit lobby->OptionsCMD()->Click();
    ASSERT_EQ(windowsNamed(kOptions), 1);
    Options* options = program.Online().OptionsWindow();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->Look(), c.lobbyLook);
    // Compares images because pixmaps cannot be compared directly; the OK button must use the up
    // picture of the start-up look.
    EXPECT_EQ(options->OKCMD()->PicUp().toImage(), Options::OKPictures(c.lobbyLook).up.toImage());
    emit options->CancelCMD()->Click();
    EXPECT_EQ(windowsNamed(kTable), 0);

    // Port 0 lets the system pick a free port, so hosting cannot clash with another test.
    program.Session().Con().ChangePort(0);
    // Hosting is what creates the table window and shows it in place of the lobby.
    lobby->HostCMDClick();
    ASSERT_EQ(windowsNamed(kTable), 1);
    MainGame* table = program.BuiltTableWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_FALSE(lobby->isVisible());
    EXPECT_EQ(table->Look(), c.lobbyLook);
    // Pictures freshly taken from the look set for the same look; the table's backgrounds must
    // match them.
    const LookPictures fresh = program.Looks()->PicturesOf(c.lobbyLook);
    EXPECT_EQ(table->Background().toImage(), fresh.MainPic.toImage());
    EXPECT_EQ(table->HistoryWindow().Background().toImage(), fresh.HistoryPic.toImage());
    // The Deal button registered with the look set must be the very widget in the table window.
    EXPECT_EQ(program.Looks()->ControlOf(kDealSet), table->findChild<ImageButton*>(QStringLiteral("DealCMD")))
        << "the table takes part in the look change";
    // The table's news on the way reaches the window built for it: a deal's starting card.
    emit table->findChild<ImageButton*>(QStringLiteral("AddBotCMD"))->Click();
    // Adding a bot before dealing, then dealing, puts the starting card into the history as entry
    // 1.
    emit table->findChild<ImageButton*>(QStringLiteral("DealCMD"))->Click();
    ASSERT_EQ(table->HistoryRecord().Count(), 1);
    EXPECT_EQ(table->HistoryRecord().Entry(1).card, program.Session().GetTable().View().pileCard);
    EXPECT_EQ(table->HistoryRecord().Entry(1).name, "Starting Card");
    // The cards arrive with the table, from the card skin Configs.ini chose.
    const Table& game = program.Session().GetTable();
    const PictureSet& faces = BuiltInSet(c.cards);
    // False when the named picture is missing or the card is not a valid index; otherwise compares
    // its image with the face of the chosen set at that index.
    const auto shows = [&](const char* picture, CardIndex card) {
        const CardPicture* shown = table->findChild<CardPicture*>(QString::fromLatin1(picture));
        return shown && IsCardIndex(card) &&
               shown->Picture().toImage() == faces[static_cast<std::size_t>(card)];
    };
    EXPECT_TRUE(shows("GameIMG", game.View().pileCard));
    EXPECT_TRUE(shows("CardPic1", game.HandPicture(1)));
    // The take pile shows the card back of the same set.
    EXPECT_TRUE(shows("TakeCardIMG", kCardBack));
}

// With no file the splash shows look 1 and the lobby look 2, with port 20000. In the second case
// the space in the stored name is dropped and SKIN=2 selects the RealOne cards. The third stores a
// name that is replaced by the one the pattern expects. The fourth, without ZOLUSKIN and with
// SKIN=40000, gives the same results as having no file, including the generated name.
INSTANTIATE_TEST_SUITE_P(
    Files, StartUpToLobby,
    testing::Values(
        StartCase{"NoConfigs", nullptr, 1, 2, "^Rirevi[0-8]{4}$", "", 20000},
        StartCase{
            "LookOneNameAddressPort",
            "\"ZOLUSKIN=1\"\r\n\"USER=Dana Cohen\"\r\n\"IP=10.0.0.7\"\r\n\"PORT=21000\"\r\n\"SKIN=2\"\r\n", 1,
            1, "^DanaCohen$", "10.0.0.7", 21000, BuiltIn::RealOne},
        StartCase{"LookTwoReservedName", "\"ZOLUSKIN=2\"\r\n\"USER=xRyyNz8W\"\r\n", 2, 2, "^kaka$", "",
                  20000},
        StartCase{"BrokenFileGivesDefaults", "\"USER=Dana\"\r\n\"IP=10.0.0.7\"\r\n\"SKIN=40000\"\r\n", 1, 2,
                  "^Rirevi[0-8]{4}$", "", 20000}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---- the table's news before its window exists -----------------------------------------------

struct EarlyNewsCase {
    const char* name;
    // Calls one TableObserver method, as the table would while no table window exists.
    std::function<void(TableObserver&)> tell;
    // Null: a window built later shows the same by itself, so none is built
    // for it. Otherwise the window is built and shows what it was told.
    std::function<bool(MainGame&)> shown;
    // Only the ShowTable case sets this.
    bool opens = false; // the table opens: the window shows, the lobby hides
};

void PrintTo(const EarlyNewsCase& c, std::ostream* os) {
    *os << c.name;
}

// A program started to its lobby, its sounds heard by a fake.
class LobbyWithoutTable : public testing::Test {
  protected:
    // Starts the program and moves the clock 1 ms so the lobby is built; a failed ASSERT here
    // stops the test before its body runs.
    void SetUp() override {
        program.Begin();
        run.clock.Advance(1);
        ASSERT_NE(program.Lobby(), nullptr);
    }

    test::FakeMediaSink effects;
    // Declared after effects so &effects points at a member that is already constructed; moving
    // effects below run would hand the program an unconstructed sink.
    ProgramRun run{nullptr, 5, [this](ProgramSetup& setup) { setup.effects = &effects; }};
    // Bound only after run is constructed, which the member order guarantees.
    ZoluProgram& program = *run.program;
};

class TableNewsBeforeItsWindow : public LobbyWithoutTable, public testing::WithParamInterface<EarlyNewsCase> {};

TEST_P(TableNewsBeforeItsWindow, BuildsTheWindowOnlyForWhatItWouldNotShowByItself) {
    const EarlyNewsCase& c = GetParam();
    ASSERT_EQ(program.BuiltTableWindow(), nullptr);
    // Building a window for news must not play a sound, so the count is taken before the news.
    const qsizetype soundsBefore = effects.played.size();

    TableObserver* told = program.Session().GetTable().Observer();
    ASSERT_NE(told, nullptr);
    c.tell(*told);
    MainGame* window = program.BuiltTableWindow();
    // Cases without a predicate must leave no window built at all.
    if (!c.shown) {
        EXPECT_EQ(window, nullptr);
        return;
    }
    ASSERT_NE(window, nullptr);
    // The window is built hidden unless the news opens the table.
    EXPECT_EQ(window->isVisible(), c.opens) << "built; shown only when the table opens";
    EXPECT_EQ(program.Lobby()->isVisible(), !c.opens);
    // A window built late still takes the look the lobby currently shows.
    EXPECT_EQ(window->Look(), program.Looks()->Shown());
    EXPECT_TRUE(c.shown(*window));
    EXPECT_EQ(effects.played.size(), soundsBefore);
}

// A sound needs no window either: it plays at once.
TEST_F(LobbyWithoutTable, ASoundPlaysWithoutTheWindow) {
    // The observer plays the sound itself; the count must grow by one with no window built.
    const qsizetype before = effects.played.size();
    program.Session().GetTable().Observer()->PlaySound("Exit Game");
    ASSERT_EQ(effects.played.size(), before + 1);
    EXPECT_TRUE(effects.played.back().contains(QStringLiteral("Exit")))
        << effects.played.back().toStdString();
    EXPECT_EQ(program.BuiltTableWindow(), nullptr);
}

// Entry 1 of the history record, the one the cases compare against.
const HistoryEntry& Newest(MainGame& window) {
    return window.HistoryRecord().Entry(1);
}

// Cases with a null predicate expect no window; the Music case only needs the window to exist, so
// its predicate returns true.
INSTANTIATE_TEST_SUITE_P(
    News, TableNewsBeforeItsWindow,
    testing::Values(
        EarlyNewsCase{"ChatLine", [](TableObserver& t) { t.AppendChat("Dana: shalom"); },
                      [](MainGame& w) {
                          return w.findChild<QPlainTextEdit*>(QStringLiteral("ChatTXT"))->toPlainText() ==
                                 QStringLiteral("Dana: shalom");
                      }},
        EarlyNewsCase{
            "LaidCard", [](TableObserver& t) { t.HistoryCard(12, "Dana"); },
            [](MainGame& w) {
                // The third field is false for a played card and true for the starting card in the
                // next case.
                return w.HistoryRecord().Count() == 1 && Newest(w) == HistoryEntry{12, "Dana", false};
            }},
        EarlyNewsCase{
            "StartingCard", [](TableObserver& t) { t.HistoryStart(7, "Starting Card"); },
            [](MainGame& w) {
                return w.HistoryRecord().Count() == 1 && Newest(w) == HistoryEntry{7, "Starting Card", true};
            }},
        EarlyNewsCase{"TableOpens", [](TableObserver& t) { t.ShowTable(); },
                      [](MainGame& w) { return w.isVisible(); }, true},
        EarlyNewsCase{"Music", [](TableObserver& t) { t.StartMusic(); }, [](MainGame&) { return true; }},
        EarlyNewsCase{"Redraw", [](TableObserver& t) { t.TableChanged(); }, nullptr},
        EarlyNewsCase{"EmptyChat", [](TableObserver& t) { t.ClearChat(); }, nullptr},
        EarlyNewsCase{"EmptyHistory", [](TableObserver& t) { t.HistoryReset(); }, nullptr},
        EarlyNewsCase{"KickList", [](TableObserver& t) { t.RefillKickList(); }, nullptr},
        EarlyNewsCase{"SeatsOfAPublishedGame", [](TableObserver& t) { t.UpdateOnlineGame(); }, nullptr}),
    [](const testing::TestParamInfo<EarlyNewsCase>& info) { return std::string(info.param.name); });

// ---- the one way out ------------------------------------------------------------------------------

TEST(ClosingTheProgram, SavesConfigsOnceAndUnloadsOnce) {
    ProgramRun run(nullptr);
    run.program->Begin();
    run.clock.Advance(1);
    PreGame* lobby = run.program->Lobby();
    ASSERT_NE(lobby, nullptr);
    lobby->UserNameTXT()->setText(QStringLiteral("Dana"));
    lobby->IPText()->setText(QStringLiteral("10.0.0.7"));

    // The first click writes the configuration at once but does not quit; the shutdown window
    // calls quit later from its timer.
    lobby->XButtonClick();
    EXPECT_EQ(run.quits, 0) << "the shutdown window ends the program from its own timer";
    const QByteArray saved = run.Configs();
    // With no file read, the saved look is 2, and the file ends with the ban-list header line.
    EXPECT_TRUE(saved.startsWith("\"ZOLUSKIN=2\"\r\n")) << saved.left(40).toStdString();
    EXPECT_TRUE(saved.contains("\"USER=Dana\"\r\n\"IP=10.0.0.7\"\r\n"));
    EXPECT_TRUE(saved.endsWith("\"[BANLIST]\"\r\n"));

    // A second click and the window system's close both arrive before the lobby is gone.
    ASSERT_TRUE(QFile::remove(run.ConfigsPath()));
    lobby->XButtonClick();
    lobby->close();
    // Nothing waits to be withdrawn: the program ends at the shutdown window's first look.
    ASSERT_TRUE(WaitFor([&] { return run.quits > 0; }));
    // Set by ProgramRun's quit callback from the shutdown window; false means its wait ended
    // without timing out.
    EXPECT_EQ(run.closerTimedOut, false);
    EXPECT_FALSE(QFile::exists(run.ConfigsPath())) << "the configuration is written once";
    // The condition is never true; the call only lets events run for a while so a late second quit
    // would be counted.
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(run.quits, 1);
    EXPECT_EQ(run.program->Lobby(), nullptr) << "the lobby is unloaded after its own click is over";
}

// A stop signal closes like the close button, but never writes the settings
// over the user's before they have been read.
TEST(StoppingTheProgram, SavesOnlyWhatWasRead) {
    // Holds look 1, so a write made after reading keeps look 1 in the file.
    const QByteArray kSaved = "\"ZOLUSKIN=1\"\r\n\"USER=Dana\"\r\n";
    {
        ProgramRun run(kSaved.constData());
        run.program->Begin();
        // Stopping before the lobby exists quits at once and only once, and leaves the file as it
        // was.
        run.program->Stop();
        run.program->Stop();
        EXPECT_EQ(run.quits, 1) << "during the splash the program just ends";
        EXPECT_EQ(run.Configs(), kSaved);
    }
    {
        ProgramRun run(kSaved.constData());
        run.program->Begin();
        run.clock.Advance(1);
        ASSERT_NE(run.program->Lobby(), nullptr);
        // Once the file has been read, Stop saves; the changed name must appear right after the
        // look read from the file.
        run.program->Lobby()->UserNameTXT()->setText(QStringLiteral("Ben"));
        run.program->Stop();
        run.program->Stop();
        ASSERT_TRUE(WaitFor([&] { return run.quits > 0; }));
        EXPECT_EQ(run.quits, 1);
        EXPECT_TRUE(run.Configs().startsWith("\"ZOLUSKIN=1\"\r\n\"USER=Ben\"\r\n"))
            << run.Configs().left(40).toStdString();
    }
}

// ---- from the lobby to a dealt table and back ----------------------------------------------------

struct TableCase {
    const char* name;
    // Clicks beyond the free seats must add nothing.
    int botClicks;  // presses of Add Bot
    int maxPlayers; // the table's size
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class HostedTable : public testing::TestWithParam<TableCase> {};

TEST_P(HostedTable, HostAddBotsDealAndComeBack) {
    const TableCase& c = GetParam();
    ProgramRun run(nullptr);
    ZoluProgram& program = *run.program;
    program.Begin();
    run.clock.Advance(1);
    PreGame* lobby = program.Lobby();
    ASSERT_NE(lobby, nullptr);
    // Asked for before hosting; the window exists but stays hidden until a game starts.
    MainGame* window = program.TableWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "the table waits for a game";

    // Set before hosting so the table's size applies to this game.
    program.Settings().MaxPlayers = static_cast<int16_t>(c.maxPlayers);
    program.Session().Con().ChangePort(0);
    lobby->UserNameTXT()->setText(QStringLiteral("Dana"));
    lobby->HostCMDClick();
    ASSERT_TRUE(program.Session().Con().AmIHosting());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(lobby->isVisible()) << "the lobby hides behind the table";

    Table& table = program.Session().GetTable();
    auto* addBot = window->findChild<ImageButton*>(QStringLiteral("AddBotCMD"));
    auto* deal = window->findChild<ImageButton*>(QStringLiteral("DealCMD"));
    ASSERT_NE(addBot, nullptr);
    ASSERT_NE(deal, nullptr);
    for (int i = 0; i < c.botClicks; ++i)
        emit addBot->Click();
    // Bots fill at most maxPlayers - 1 seats beside the host, e.g. 5 clicks at size 3 seat 2 bots
    // for 3 players.
    const int seated = std::min(c.botClicks, c.maxPlayers - 1);
    EXPECT_EQ(table.NumberOfPlayers(), 1 + seated);
    for (int seat = 1; seat <= seated; ++seat) {
        EXPECT_TRUE(table.GetBot(seat)) << seat;
        EXPECT_FALSE(table.GetConName(seat).empty()) << "a bot is admitted under its name, seat " << seat;
    }
    // The seat after the last bot is empty, which shows that extra clicks were refused.
    EXPECT_FALSE(table.GetBot(seated + 1));

    emit deal->Click();
    EXPECT_TRUE(table.RoundInProgress());
    EXPECT_GT(table.HandOf(0).Occupied(), 0) << "the host holds cards";
    for (int seat = 1; seat <= seated; ++seat)
        EXPECT_GT(table.HandOf(seat).Occupied(), 0) << seat;

    // Closing the table window is the way back to the lobby.
    window->close();
    // Closing the window also ends hosting and the round, empties every hand and frees all kSeats
    // seats.
    EXPECT_TRUE(lobby->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(program.Session().Con().AmIHosting());
    EXPECT_FALSE(table.RoundInProgress());
    EXPECT_EQ(table.HandOf(0).Occupied(), 0);
    for (int seat = 0; seat < kSeats; ++seat) {
        EXPECT_FALSE(table.GetBot(seat)) << seat;
        EXPECT_TRUE(table.GetConName(seat).empty()) << seat;
    }
    EXPECT_EQ(lobby->ConnectionStatus()->text(), QStringLiteral("Disconnected"));
}

INSTANTIATE_TEST_SUITE_P(Bots, HostedTable,
                         testing::Values(TableCase{"OneBot", 1, 8}, TableCase{"TwoBots", 2, 8},
                                         TableCase{"MoreBotsThanSeats", 5, 3}),
                         [](const testing::TestParamInfo<TableCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- a second program joins ----------------------------------------------------------------------

TEST(JoiningProgram, TheGuestGetsInAfterTheHostHadBotsAndHostedAgain) {
    // Two runs, each with its own folder and the same seed.
    ProgramRun host(nullptr), guest(nullptr);
    for (ProgramRun* run : {&host, &guest}) {
        run->program->Begin();
        run->clock.Advance(1);
        ASSERT_NE(run->program->Lobby(), nullptr);
    }
    ZoluProgram& h = *host.program;
    // The host first plays with two bots and closes the table, so the guest can only sit at seat 1
    // if that close freed the bots' seats.
    h.Session().Con().ChangePort(0);
    h.Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    h.Lobby()->HostCMDClick();
    auto* addBot = h.TableWindow()->findChild<ImageButton*>(QStringLiteral("AddBotCMD"));
    ASSERT_NE(addBot, nullptr);
    emit addBot->Click();
    emit addBot->Click();
    ASSERT_TRUE(h.Session().GetTable().GetBot(1) && h.Session().GetTable().GetBot(2));
    h.TableWindow()->close(); // back to the lobby
    ASSERT_TRUE(h.Lobby()->isVisible());

    // Zero means hosting found no port, so connecting cannot work.
    ASSERT_NE(HostAndConnect(h, *guest.program), 0);
    MainGame* window = guest.program->TableWindow();
    // Joining travels over loopback sockets, so the test waits while events are processed instead
    // of checking at once.
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); })) << "the guest's table opens";
    EXPECT_TRUE(WaitFor([&] { return h.Session().GetTable().GetConName(1) == "Guest"; }));
}

TEST(JoiningProgram, TheGuestSeesTheHostsTableAndLeavesIt) {
    ProgramRun host(nullptr), guest(nullptr);
    for (ProgramRun* run : {&host, &guest}) {
        run->program->Begin();
        run->clock.Advance(1);
        ASSERT_NE(run->program->Lobby(), nullptr);
    }
    ASSERT_NE(HostAndConnect(*host.program, *guest.program), 0);
    PreGame& lobby = *guest.program->Lobby();
    MainGame* window = guest.program->TableWindow();
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); })) << "the host's welcome opens the guest's table";
    EXPECT_FALSE(lobby.isVisible());
    const Table& mirror = guest.program->Session().GetTable();
    // The guest's table mirrors the host's, with the host's name at seat 0.
    EXPECT_TRUE(WaitFor([&] { return mirror.GetConName(0) == "Dana"; }));
    EXPECT_TRUE(WaitFor([&] { return host.program->Session().GetTable().GetConName(1) == "Guest"; }));

    // The guest returns to its lobby at once; the host learns of it only through the link, hence
    // the wait.
    window->close();
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_TRUE(WaitFor([&] { return host.program->Session().GetTable().GetConName(1).empty(); }))
        << "the host sees the guest go";
}

// ---- a guest whose connection drops ---------------------------------------------------------------

struct DroppedGuest {
    ProgramRun host{nullptr};
    // The guest uses seed 6 while the host keeps the default 5.
    ProgramRun guest{nullptr, 6};
    MainGame* window = nullptr;

    // The guest sits at the host's table, then its link is cut without a word.
    void JoinAndCut() {
        for (ProgramRun* run : {&host, &guest}) {
            run->program->Begin();
            run->clock.Advance(1);
            ASSERT_NE(run->program->Lobby(), nullptr);
        }
        ASSERT_NE(HostAndConnect(*host.program, *guest.program), 0);
        window = guest.program->TableWindow();
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
        // Seat 1 must belong to the guest before the link is cut.
        ASSERT_TRUE(WaitFor([&] { return HostTable().GetConName(1) == "Guest"; }));
        // Cuts the link without a goodbye; the host then marks seat 1 Away rather than freeing it.
        guest.program->Session().Con().AbortLink();
        ASSERT_TRUE(WaitFor([&] { return host.program->Session().Host().Seats().Holder(1) == SeatHolder::Away; }));
    }
    // The host's own table, where seat names are checked.
    const Table& HostTable() { return host.program->Session().GetTable(); }
};

TEST(DroppedGuest, StaysAtTheTableAndComesBackByItself) {
    DroppedGuest d;
    d.JoinAndCut();
    // An ASSERT inside JoinAndCut only leaves that function, so the test must check for a fatal
    // failure and stop itself.
    if (HasFatalFailure()) return;
    ZoluProgram& g = *d.guest.program;
    EXPECT_TRUE(d.window->isVisible()) << "the table stays open";
    EXPECT_FALSE(g.Lobby()->isVisible());
    ASSERT_NE(g.Banner(), nullptr);
    EXPECT_TRUE(g.Banner()->Shown());
    // The banner counts down from 60 seconds, one second for every 1000 ms of the guest's table
    // clock.
    EXPECT_EQ(g.Banner()->ShownText(), "Connection lost - reconnecting... 60 s");
    d.guest.tableClock->Advance(1000);
    EXPECT_EQ(g.Banner()->ShownText(), "Connection lost - reconnecting... 59 s");

    d.guest.tableClock->Advance(1000); // the first try, two seconds after the drop
    ASSERT_TRUE(WaitFor([&] { return d.host.program->Session().Host().Seats().Holder(1) == SeatHolder::Player; }));
    EXPECT_TRUE(WaitFor([&] { return !g.Banner()->Shown(); }));
    EXPECT_TRUE(d.window->isVisible());
    EXPECT_FALSE(g.Lobby()->isVisible());
    // The guest comes back to the same seat 1, not a new one.
    EXPECT_EQ(g.Session().GetTable().MySeat(), 1);
    EXPECT_EQ(d.HostTable().GetConName(1), "Guest");
}

TEST(DroppedGuest, ClosingTheTableDuringTheWaitGivesUp) {
    DroppedGuest d;
    d.JoinAndCut();
    if (HasFatalFailure()) return;
    ZoluProgram& g = *d.guest.program;
    // Closing the table during the wait stops reconnecting and returns the guest to the lobby.
    d.window->close();
    EXPECT_TRUE(g.Lobby()->isVisible());
    EXPECT_FALSE(g.Banner()->Shown());
    EXPECT_FALSE(g.Session().Reconnecting());
    // No try follows: the seat stays away until the host's hold runs out.
    d.guest.tableClock->Advance(GameSession::kRetryMs);
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(d.host.program->Session().Host().Seats().Holder(1), SeatHolder::Away);
    // Only when the host's hold time runs out is the away seat freed.
    d.host.tableClock->Advance(HostHandler::kHoldMs);
    EXPECT_TRUE(d.HostTable().GetConName(1).empty());
}

} // namespace
