// Two whole programs on loopback: what the host does in its table window -
// chat, the kick frame, the sound and skin menus - reaches the guest's copy.
#include "game/ManualTimers.h"
#include "game/menus/tests/MenuCases.h"
#include "game/protocol/Messages.h"
#include "game/sound/tests/FakeMediaSink.h"
#include "game/ui/MainGame.h"
#include "lobby/ui/WholeSkin.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "lobby/ui/tests/ProgramRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace zolu;
using namespace zolu::testing_lobby;

namespace {

// "Shalom" in Windows-1255 Hebrew letters.
const char* const kShalom = "\xF9\xEC\xE5\xED";

// One program with its settings in a folder of its own and the sound folder
// of the build; its start-up steps and table timers move only when the test
// says so.
struct Program {
    // Builds a program on loopback whose settings, configuration and skins live in a temporary
    // folder of its own, with manual table timers. It then runs the scheduled start-up steps by
    // hand, so the lobby is up when the constructor returns.
    explicit Program(MediaSink* effects = nullptr) {
        ProgramSetup setup;
        setup.effects = effects;
        // ZOLU_TEST_APP_DIR is the application folder the build provides, which holds the sound
        // folder the table loads.
        setup.appPath = QString::fromUtf8(ZOLU_TEST_APP_DIR);
        setup.configPath = dir.filePath(QStringLiteral("Configs.ini"));
        // Ends in a slash because names are appended straight to it.
        setup.skinsBase = dir.path() + QLatin1Char('/');
        setup.transport.localAddress = QHostAddress(QString::fromLatin1(kLoopback));
        // A raw pointer is kept before ownership moves into the setup; it stays valid for as long
        // as the program lives.
        auto manual = std::make_unique<ManualTimers>();
        timers = manual.get();
        setup.timers = std::move(manual);
        setup.seed = 9;
        // The multimap orders actions by delay, and actions with the same delay run in the order
        // they were added.
        setup.schedule = [this](int ms, std::function<void()> action) {
            pending.emplace(ms, std::move(action));
        };
        // Quitting does nothing here; the destructor ends the program.
        setup.quit = [] {};
        program = std::make_unique<ZoluProgram>(std::move(setup));
        program->Begin();
        // The loop checks again after each action, so steps that schedule further steps are also
        // run before it ends.
        while (!pending.empty()) { // splash, then the lobby
            // The action is moved out and erased before it runs, so that it can add new entries to
            // the map without disturbing the loop.
            auto action = std::move(pending.begin()->second);
            pending.erase(pending.begin());
            action();
        }
    }
    ~Program() {
        // The program is destroyed before the deferred deletes are flushed, so windows it released
        // with deleteLater are gone while the folder still exists.
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MainGame& Window() const { return *program->TableWindow(); }
    Table& GetTable() const { return program->Session().GetTable(); }
    template <typename T> T* Find(const char* name) const {
        return Window().findChild<T*>(QString::fromLatin1(name));
    }
    std::string Status() const { return program->Lobby()->ConnectionStatus()->text().toStdString(); }
    // The text is converted with ToWire, so the tests compare byte strings in the same form they
    // send, including the Hebrew line.
    std::string Chat() const { return ToWire(Find<QPlainTextEdit>("ChatTXT")->toPlainText()); }
    void Say(const std::string& line) const {
        auto* input = Find<QLineEdit>("ChatMessageTXT");
        input->setText(FromWire(line));
        // Emitting returnPressed sends the line exactly as the Enter key would, without a key
        // event.
        emit input->returnPressed();
    }
    void Press(const char* button) const {
        auto* b = Find<ImageButton>(button);
        // A fatal assertion in a void helper returns only from the helper; the calling test keeps
        // running.
        ASSERT_NE(b, nullptr) << button;
        // The signal is emitted directly, so the press works even when the button is hidden;
        // TableMenusProgram clicks with the mouse instead.
        emit b->Click();
    }

    QTemporaryDir dir;
    ManualTimers* timers = nullptr;
    // Start-up actions waiting to run, keyed by their delay in ms.
    std::multimap<int, std::function<void()>> pending;
    std::unique_ptr<ZoluProgram> program;
};

// Joining has finished only when the guest's table window shows and the host's table names seat 1
// "Guest"; both are awaited.
void HostAndJoin(Program& host, Program& guest) {
    ASSERT_NE(HostAndConnect(*host.program, *guest.program), 0);
    ASSERT_TRUE(
        WaitFor([&] { return guest.Window().isVisible() && host.GetTable().GetConName(1) == "Guest"; }));
}

TEST(TableTalkProgram, ChatCrossesBothWaysAndAKickWithBanSendsTheGuestHomeForGood) {
    Program host, guest;
    HostAndJoin(host, guest);

    host.Say(std::string("hello ") + kShalom);
    const std::string hostLine = std::string("Dana: hello ") + kShalom;
    // The line reaches the guest prefixed with the host's name.
    EXPECT_TRUE(WaitFor([&] { return guest.Chat().find(hostLine) != std::string::npos; })) << guest.Chat();
    EXPECT_NE(host.Chat().find(hostLine), std::string::npos);
    guest.Say("hi Dana");
    EXPECT_TRUE(WaitFor([&] { return host.Chat().find("Guest: hi Dana") != std::string::npos; }))
        << host.Chat();
    EXPECT_NE(guest.Chat().find("Guest: hi Dana"), std::string::npos);
    // A command stays with the copy that typed it.
    host.Say("/connected");
    EXPECT_NE(host.Chat().find("Slots: 1"), std::string::npos);
    guest.Say("/rn8w");
    // A plain line after the commands: once the host has it, any command sent earlier would also
    // have arrived, so the absences checked next are meaningful.
    guest.Say("after the commands");
    ASSERT_TRUE(WaitFor([&] { return host.Chat().find("Guest: after the commands") != std::string::npos; }));
    EXPECT_EQ(guest.Chat().find("Slots"), std::string::npos);
    EXPECT_EQ(host.Chat().find("rn8w"), std::string::npos);

    // The kick frame lists the guest; kicked with "Ban User".
    host.Press("MenuCMD");
    host.Press("KickMenuCMD");
    auto* users = host.Find<QComboBox>("KickCoMBo");
    // Two entries, with the guest at index 1 and the first entry not a player.
    ASSERT_EQ(users->count(), 2);
    EXPECT_EQ(users->itemText(1), QStringLiteral("Guest"));
    users->setCurrentIndex(1);
    // With the ban box checked, the kick also records the guest's address in the host's ban list.
    host.Find<QCheckBox>("BanCHK")->setChecked(true);
    host.Press("KickCMD");

    PreGame& lobby = *guest.program->Lobby();
    // The box is read on the table; its OK leads back to the lobby.
    EXPECT_TRUE(WaitFor([&] {
        const auto open = OpenMessages(guest.Window());
        return std::find(open.begin(), open.end(), "You Were Kicked") != open.end();
    }));
    CloseMessages(guest.Window());
    EXPECT_TRUE(WaitFor([&] { return lobby.isVisible() && !guest.Window().isVisible(); }));
    // The host frees the guest's seat only after the kick delay, which moves only when the host's
    // manual timers are advanced.
    host.timers->Advance(HostHandler::kKickDelayMs);
    EXPECT_TRUE(WaitFor([&] { return host.GetTable().GetConName(1).empty(); }));
    // Both programs run on loopback, so the banned address is kLoopback.
    EXPECT_TRUE(host.program->Config().Options.Bans.Contains(kLoopback));

    // The same address is told at the door on its next try, and goes.
    lobby.ConnectCMDClick();
    EXPECT_EQ(guest.Status(), PreGame::kConnecting);
    EXPECT_TRUE(WaitFor([&] {
        const auto open = OpenMessages(lobby);
        return std::find(open.begin(), open.end(), "You are banned from this game!") != open.end();
    }));
    CloseMessages(lobby);
    EXPECT_TRUE(WaitFor([&] { return guest.Status() == PreGame::kDisconnected; })) << guest.Status();
    EXPECT_TRUE(host.GetTable().GetConName(1).empty());
    EXPECT_FALSE(guest.Window().isVisible());
    CloseMessages(lobby);
}

// A kicked player hears the kick whole, then reads the box on the table, and
// only its OK takes him back to the lobby, where "Exit Game" sounds.
TEST(TableTalkProgram, TheKickIsHeardWholeThenReadThenTheLobbyComes) {
    test::FakeMediaSink effects;
    Program host, guest(&effects);
    guest.program->Config().Sounds.Sound = true;
    HostAndJoin(host, guest);
    const auto last = [&] { return effects.played.isEmpty() ? QString() : effects.played.last(); };

    host.Press("MenuCMD");
    host.Press("KickMenuCMD");
    host.Find<QComboBox>("KickCoMBo")->setCurrentIndex(1);
    host.Press("KickCMD");
    // At first only the kick sound plays; no box is open yet, and the table is still shown.
    ASSERT_TRUE(WaitFor([&] { return last().endsWith(QStringLiteral("/Kick.wav")); }))
        << last().toStdString();
    PreGame& lobby = *guest.program->Lobby();
    EXPECT_TRUE(OpenMessages(guest.Window()).empty());
    EXPECT_TRUE(OpenMessages(lobby).empty());
    EXPECT_TRUE(guest.Window().isVisible());

    // Finish ends the sound, and only then does the box open on the table.
    effects.Finish();
    EXPECT_EQ(OpenMessages(guest.Window()), std::vector<std::string>{"You Were Kicked"});
    EXPECT_TRUE(last().endsWith(QStringLiteral("/Kick.wav")));
    EXPECT_FALSE(lobby.isVisible()) << "the lobby waits for the box";

    CloseMessages(guest.Window());
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_FALSE(guest.Window().isVisible());
    // The lobby's exit sound is either ExitGame1 or ExitGame2.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/ExitGame[12]\\.wav$")).match(last()).hasMatch())
        << last().toStdString();
}

TEST(TableTalkProgram, SoundSkinAndChatDirectionMenusSitInTheTableWindow) {
    Program host;
    // The same hosting steps as in RouterProgramTest's Host: the system picks the port, and the
    // host is named "Dana".
    host.program->Session().Con().ChangePort(0);
    host.program->Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    host.program->Lobby()->HostCMDClick();
    ASSERT_TRUE(host.Window().isVisible());
    SoundSwitches& switches = host.program->Config().Sounds;

    QFrame* soundAndSkin = host.Window().SoundAndSkinFrame();
    QFrame* sound = host.Window().SoundFrame();
    QFrame* skins = host.Window().SkinsFrame();
    host.Press("MenuCMD");
    host.Press("SoundAndSkinCMD");
    EXPECT_TRUE(soundAndSkin->isVisible());
    host.Press("SoundMenuCMD");
    EXPECT_TRUE(sound->isVisible());
    EXPECT_FALSE(soundAndSkin->isVisible());

    // The boxes show the configuration and change it.
    auto* playSounds = host.Find<QCheckBox>("SoundCHK");
    auto* playMusic = host.Find<QCheckBox>("MusicCHK");
    ASSERT_NE(playSounds, nullptr);
    ASSERT_NE(playMusic, nullptr);
    EXPECT_EQ(playSounds->isChecked(), switches.Sound);
    EXPECT_EQ(playMusic->isChecked(), switches.Music);
    const bool wasOn = switches.Sound;
    // Each checkbox click flips its switch in the configuration at once.
    playSounds->click();
    EXPECT_EQ(switches.Sound, !wasOn);
    // The table opened with "Play Music" on and the songs in place: with or
    // without a sound device, the music stays on and a song is named.
    EXPECT_TRUE(switches.Music);
    EXPECT_TRUE(playMusic->isChecked());
    EXPECT_FALSE(host.Find<QLabel>("SongNameLBL")->text().isEmpty());
    playMusic->click();
    EXPECT_FALSE(switches.Music);
    // Pressed with the music off, to show that the press has no effect; no further check follows
    // it.
    host.Press("NextSongCMD"); // off with the music: nothing happens
    playMusic->click();
    EXPECT_TRUE(switches.Music);
    host.Press("CloseMusicCMD");
    EXPECT_FALSE(sound->isVisible());

    host.Press("SoundAndSkinCMD");
    host.Press("SkinMenuCMD");
    EXPECT_TRUE(skins->isVisible());
    auto* list = host.Find<QListWidget>("SkinList");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 3);
    // Row 0 is a heading, and the skins start at row 1.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Skinz:"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("ZOLU Classic"));
    host.Press("CloseSkinsCMD");
    EXPECT_FALSE(skins->isVisible());

    // The chat's writing direction: buttons in look 2, captions in look 1.
    ASSERT_NE(host.program->Looks(), nullptr);
    // Look 2 is checked first, then look 1, and the look is changed only when it is not already
    // shown.
    for (int16_t look : {int16_t(2), int16_t(1)}) {
        SCOPED_TRACE(look);
        // ChangeWholeSkin returns false on failure, so the assertion stops the loop before widgets
        // of the wrong look are checked.
        if (host.program->Looks()->Shown() != look) ASSERT_TRUE(host.program->Looks()->ChangeWholeSkin(look));
        auto* rightToLeft = host.Find<QRadioButton>("RightToLeft2");
        ASSERT_NE(rightToLeft, nullptr);
        EXPECT_EQ(rightToLeft->isVisible(), look == 1);
        EXPECT_EQ(host.Find<ImageButton>("ChangeHBR")->isVisible(), look == 2);
        if (look == 1)
            rightToLeft->click();
        else
            host.Press("ChangeHBR");
        EXPECT_TRUE(host.Window().ChatRightToLeft());
        EXPECT_EQ(host.Find<QLineEdit>("ChatMessageTXT")->layoutDirection(), Qt::RightToLeft);
        if (look == 1)
            host.Find<QRadioButton>("LeftToRight")->click();
        else
            host.Press("ChangeENG");
        EXPECT_FALSE(host.Window().ChatRightToLeft());
    }
}

void SendMouse(QWidget* target, QEvent::Type type) {
    // The press lands at the widget's centre, in its own coordinates, with the matching global
    // position.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has reacted before the next line runs.
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target) {
    SendMouse(target, QEvent::MouseButtonPress);
    SendMouse(target, QEvent::MouseButtonRelease);
}

TEST(TableTalkProgram, ThePictureOverTheChatComesBackAfterAQuietMinuteAndShowsWhenMuted) {
    Program host, guest;
    host.program->Session().Con().ChangePort(0);
    host.program->Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    host.program->Lobby()->HostCMDClick();
    ASSERT_TRUE(host.Window().isVisible());
    // The cover lies over the host's chat as soon as a new table opens, before anyone joins.
    EXPECT_TRUE(host.Window().RN8WChat()->isVisible()) << "the cover lies over a new table's chat";
    HostAndJoin(host, guest);

    MainGame& window = guest.Window();
    QLabel* cover = window.RN8WChat();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->objectName(), QStringLiteral("RN8WChat"));
    auto* input = guest.Find<QLineEdit>("ChatMessageTXT");
    auto* output = guest.Find<QPlainTextEdit>("ChatTXT");
    // It lies over the chat output, not over the line one types into.
    EXPECT_TRUE(cover->geometry().intersects(output->geometry()));
    EXPECT_FALSE(cover->geometry().intersects(input->geometry()));

    const QImage normal = window.ChatPicture()->pixmap().toImage();
    const QImage muted = window.MutePic()->pixmap().toImage();
    ASSERT_FALSE(normal.isNull());
    // The two pictures must differ, or the Normal and Muted checks below could not tell them
    // apart.
    ASSERT_NE(normal, muted);
    QImage otherLook;
    auto hostSays = [&](const std::string& line) {
        host.Say(line);
        ASSERT_TRUE(WaitFor([&] { return guest.Chat().find("Dana: " + line) != std::string::npos; }))
            << guest.Chat();
    };
    // Sends a bare tag to connection 1, the guest's seat, and waits until the guest's table
    // reports the new muted state.
    auto tell = [&](proto::Tag tag, bool mutedNow) {
        host.program->Session().Con().SendData(proto::Bare(tag), 1);
        ASSERT_TRUE(WaitFor([&] { return guest.GetTable().Muted() == mutedNow; }));
    };
    auto changeLook = [&] {
        WholeSkin& looks = *guest.program->Looks();
        // Toggles between looks 1 and 2, whichever is not shown.
        ASSERT_TRUE(looks.ChangeWholeSkin(looks.Shown() == 2 ? 1 : 2));
    };

    enum class Picture { Normal, Muted, OtherLook };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
        Picture picture;
    };
    // Each step runs its action and then states whether the cover shows and which picture it
    // holds. The minute of quiet is exact: after a line, 59 999 ms leaves the cover hidden, and 1
    // ms more (60 000 in all) brings it back.
    const Step steps[] = {
        {"quiet since the join", [] {}, true, Picture::Normal},
        {"a line from the host", [&] { hostSays("hello"); }, false, Picture::Normal},
        {"59 999 ms of quiet", [&] { guest.timers->Advance(59999); }, false, Picture::Normal},
        {"a full minute of quiet", [&] { guest.timers->Advance(1); }, true, Picture::Normal},
        {"a click on the picture", [&] { Click(cover); }, false, Picture::Normal},
        {"half a minute later", [&] { guest.timers->Advance(30000); }, false, Picture::Normal},
        {"a line restarts the minute", [&] { hostSays("again"); }, false, Picture::Normal},
        {"59 999 ms after that line", [&] { guest.timers->Advance(59999); }, false, Picture::Normal},
        {"a double click on the chat", [&] { SendMouse(output->viewport(), QEvent::MouseButtonDblClick); },
         true, Picture::Normal},
        {"a click, then a double click at once",
         [&] {
             // The double click comes straight after the hiding click and shows the cover again;
             // the next step checks that no table timer is left running.
             Click(cover);
             SendMouse(output->viewport(), QEvent::MouseButtonDblClick);
         },
         true, Picture::Normal},
        {"the double click stopped the minute",
         [&] { EXPECT_EQ(guest.timers->UntilNext(), -1) << "no table timer runs between rounds"; }, true,
         Picture::Normal},
        {"a click hides it again", [&] { Click(cover); }, false, Picture::Normal},
        {"muted by the host with a line half typed",
         [&] {
             input->setText(QStringLiteral("half a"));
             // Muting clears the half-typed line; the Muted checks below expect an empty,
             // read-only input.
             tell(proto::Tag::DontTalk, true);
         },
         true, Picture::Muted},
        {"a line arrives while muted", [&] { hostSays("under the cover"); }, true, Picture::Muted},
        {"a click on the muted picture", [&] { Click(cover); }, true, Picture::Muted},
        {"unmuted", [&] { tell(proto::Tag::WellTalk, false); }, true, Picture::Normal},
        {"the other look", [&] { changeLook(); }, true, Picture::OtherLook},
        {"a line in the other look", [&] { hostSays("new look"); }, false, Picture::OtherLook},
        {"back to the first look", [&] { changeLook(); }, false, Picture::Normal},
        {"a minute later in it", [&] { guest.timers->Advance(60000); }, true, Picture::Normal},
        {"a line, then back to the lobby",
         [&] {
             hostSays("bye");
             guest.Press("XButton");
             ASSERT_FALSE(window.isVisible());
             EXPECT_EQ(guest.timers->UntilNext(), -1) << "the minute ends with the table";
         },
         true, Picture::Normal},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // A failed ASSERT inside a step's lambda only leaves the lambda, so the loop stops here
        // instead of checking a state that step never reached.
        if (::testing::Test::HasFatalFailure()) return;
        // isHidden reads the cover's own flag, so the check still holds after the last step, where
        // the whole window is hidden.
        EXPECT_EQ(!cover->isHidden(), step.shown);
        const QImage shownPicture = cover->pixmap().toImage();
        const bool isMuted = step.picture == Picture::Muted;
        // A muted cover is disabled, so a click on it does not hide it; the input is read-only
        // while muted.
        EXPECT_EQ(cover->isEnabled(), !isMuted);
        EXPECT_EQ(input->isReadOnly(), isMuted);
        if (isMuted) EXPECT_TRUE(input->text().isEmpty());
        switch (step.picture) {
        case Picture::Normal:
            EXPECT_EQ(shownPicture, normal);
            break;
        case Picture::Muted:
            EXPECT_EQ(shownPicture, muted);
            break;
        case Picture::OtherLook:
            // The look change trades the normal picture with the store's.
            if (otherLook.isNull()) otherLook = shownPicture;
            EXPECT_EQ(shownPicture, otherLook);
            EXPECT_NE(shownPicture, normal);
            // The chat picture and the cover show the same image after the change.
            EXPECT_EQ(window.ChatPicture()->pixmap().toImage(), shownPicture);
            EXPECT_NE(window.MutePic()->pixmap().toImage(), muted) << "the muted picture follows the look";
            break;
        }
    }
    // A line that arrives while the cover is up and the guest is muted is still written to the
    // chat.
    EXPECT_NE(guest.Chat().find("Dana: under the cover"), std::string::npos);
}

} // namespace

// The menu rules on the table window as the program builds it: every run of
// presses, clicked with the mouse on a hosting program's table, leaves shown
// exactly the frames the rules name.
class TableMenusProgram : public testing::TestWithParam<menu_cases::MenuCase> {};

// Hosts, switches to the case's look, clicks the case's buttons in order with real mouse events,
// then checks the shown frames against both the widgets and the menu model.
TEST_P(TableMenusProgram, WidgetsFollowTheClicks) {
    using namespace menu_cases;
    const MenuCase& c = GetParam();
    Program host;
    host.program->Session().Con().ChangePort(0);
    host.program->Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    host.program->Lobby()->HostCMDClick();
    ASSERT_TRUE(host.Window().isVisible());
    ASSERT_NE(host.program->Looks(), nullptr);
    // The look is switched only when needed, because each look puts its menus in a different
    // place.
    if (host.program->Looks()->Shown() != c.look)
        ASSERT_TRUE(host.program->Looks()->ChangeWholeSkin(static_cast<int16_t>(c.look)));
    MainGame& window = host.Window();

    for (MenuPress press : c.presses) {
        const char* name = PressName(press);
        auto* button = host.Find<ImageButton>(name);
        ASSERT_NE(button, nullptr) << name;
        // The host sees Options and Spectate; the other button of each pair
        // shares their place and is pressed where it would show.
        if (press != P::ServerInfoCMD && press != P::UnSpecCMD)
            ASSERT_TRUE(button->isVisible()) << name << " cannot be clicked";
        Click(button);
    }

    EXPECT_EQ(ShownList([&](MenuPart p) { return window.MenuWidget(p)->isVisible(); }), c.shown);
    // (The options dialog disables the whole table while it is open; the
    // menu button's own state is what the rules decide.)
    EXPECT_EQ(host.Find<ImageButton>("MenuCMD")->isEnabledTo(&window), c.menuEnabled);
    EXPECT_EQ(ShownList([&](MenuPart p) { return window.Menus().Shown(p); }), c.shown);

    // Every frame sits at the menu's spot; the picture frames the menu.
    const QPoint spot = window.MenuWidget(MenuPart::MenuFRM)->pos();
    for (MenuPart part : kParts)
        if (part != MenuPart::MenuFrame) EXPECT_EQ(window.MenuWidget(part)->pos(), spot) << PartName(part);
    EXPECT_TRUE(window.MenuWidget(MenuPart::MenuFrame)
                    ->geometry()
                    .contains(window.MenuWidget(MenuPart::MenuFRM)->geometry()));
    // The frame opened last lies on top, where the player sees it (in every
    // run the frames open in the order of kParts, the kick frame over them).
    QWidget* top = nullptr;
    for (MenuPart part : kParts)
        if (part != MenuPart::MenuFrame && window.MenuWidget(part)->isVisible())
            top = window.MenuWidget(part);
    // The kick frame is not in kParts, so when the last press opened it, it is the frame expected
    // on top.
    if (!c.presses.empty() && c.presses.back() == P::KickMenuCMD) top = host.Find<QWidget>("KickFRM");
    if (top) {
        // A hit test at the top frame's centre must land on that frame or one of its children;
        // otherwise another frame covers it.
        QWidget* hit = window.childAt(top->geometry().center());
        EXPECT_TRUE(hit == top || top->isAncestorOf(hit))
            << (hit ? hit->objectName().toStdString() : "nothing");
    }
}

// One test runs per entry of kCases.
INSTANTIATE_TEST_SUITE_P(Presses, TableMenusProgram, testing::ValuesIn(menu_cases::kCases));

// A look change with the menu open brings look 2's picture in behind it or
// takes it away; the menu stays open and every frame moves to the new spot.
TEST(TableMenusProgramLook, ChangingLookWithTheMenuOpen) {
    Program host;
    host.program->Session().Con().ChangePort(0);
    host.program->Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    host.program->Lobby()->HostCMDClick();
    ASSERT_TRUE(host.Window().isVisible());
    ASSERT_NE(host.program->Looks(), nullptr);
    MainGame& window = host.Window();
    // Starts in look 1, where the open menu has no picture behind it.
    if (host.program->Looks()->Shown() != 1) ASSERT_TRUE(host.program->Looks()->ChangeWholeSkin(1));
    Click(host.Find<ImageButton>("MenuCMD"));
    QWidget* menu = window.MenuWidget(MenuPart::MenuFRM);
    QWidget* picture = window.MenuWidget(MenuPart::MenuFrame);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(picture->isVisible());

    const QPoint lookOneSpot = menu->pos();
    // Changing to look 2 with the menu open keeps the menu open, shows the picture around it and
    // disables the menu button.
    ASSERT_TRUE(host.program->Looks()->ChangeWholeSkin(2));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->geometry().contains(menu->geometry()));
    EXPECT_FALSE(host.Find<ImageButton>("MenuCMD")->isEnabled());
    // Each frame, including the kick frame, moves to the menu's new position.
    for (QWidget* frame :
         {window.MenuWidget(MenuPart::SoundAndSkinFRM), window.MenuWidget(MenuPart::SoundFRM),
          window.MenuWidget(MenuPart::SkinsFRM), host.Find<QWidget>("KickFRM")})
        EXPECT_EQ(frame->pos(), menu->pos()) << frame->objectName().toStdString();
    // The two looks open the menu at different spots, so the matching positions above show that
    // the frames really moved.
    EXPECT_NE(menu->pos(), lookOneSpot) << "the looks open their menus at different spots";

    // Going back to look 1 hides the picture again and leaves the menu open.
    ASSERT_TRUE(host.program->Looks()->ChangeWholeSkin(1));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(picture->isVisible());
}
