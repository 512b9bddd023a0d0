// Two whole programs on loopback: what the host does in its table window -
// chat, the kick frame, the sound and skin menus - reaches the guest's copy.
#include "game/ManualTimers.h"
#include "game/ui/MainGame.h"
#include "lobby/ui/WholeSkin.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/LobbyFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    Program() {
        ProgramSetup setup;
        setup.appPath = QString::fromUtf8(ZOLU_TEST_APP_DIR);
        setup.configPath = dir.filePath(QStringLiteral("Configs.ini"));
        setup.skinsBase = dir.path() + QLatin1Char('/');
        setup.transport.localAddress = QHostAddress(QString::fromLatin1(kLoopback));
        auto manual = std::make_unique<ManualTimers>();
        timers = manual.get();
        setup.timers = std::move(manual);
        setup.seed = 9;
        setup.schedule = [this](int ms, std::function<void()> action) {
            pending.emplace(ms, std::move(action));
        };
        setup.quit = [] {};
        program = std::make_unique<ZoluProgram>(std::move(setup));
        program->Begin();
        while (!pending.empty()) { // splash, then the lobby
            auto action = std::move(pending.begin()->second);
            pending.erase(pending.begin());
            action();
        }
    }
    ~Program() {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MainGame& Window() const { return *program->TableWindow(); }
    Table& GetTable() const { return program->Session().GetTable(); }
    template <typename T> T* Find(const char* name) const {
        return Window().findChild<T*>(QString::fromLatin1(name));
    }
    std::string Status() const { return program->Lobby()->ConnectionStatus()->text().toStdString(); }
    std::string Chat() const { return ToWire(Find<QPlainTextEdit>("ChatTXT")->toPlainText()); }
    void Say(const std::string& line) const {
        auto* input = Find<QLineEdit>("ChatMessageTXT");
        input->setText(FromWire(line));
        emit input->returnPressed();
    }
    void Press(const char* button) const {
        auto* b = Find<PicCom>(button);
        ASSERT_NE(b, nullptr) << button;
        emit b->Click();
    }

    QTemporaryDir dir;
    ManualTimers* timers = nullptr;
    std::multimap<int, std::function<void()>> pending;
    std::unique_ptr<ZoluProgram> program;
};

void HostAndJoin(Program& host, Program& guest) {
    host.program->Session().Con().ChangePort(0);
    host.program->Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    host.program->Lobby()->HostCMDClick();
    const uint16_t port = host.program->Session().Con().ListeningPort();
    ASSERT_NE(port, 0);
    PreGame& lobby = *guest.program->Lobby();
    guest.program->Session().Con().ChangePort(port);
    lobby.UserNameTXT()->setText(QStringLiteral("Guest"));
    lobby.IPText()->setText(QString::fromLatin1(kLoopback));
    lobby.ConnectCMDClick();
    ASSERT_TRUE(
        WaitFor([&] { return guest.Window().isVisible() && host.GetTable().GetConName(1) == "Guest"; }));
}

TEST(TableTalkProgram, ChatCrossesBothWaysAndAKickWithBanSendsTheGuestHomeForGood) {
    Program host, guest;
    HostAndJoin(host, guest);

    host.Say(std::string("hello ") + kShalom);
    const std::string hostLine = std::string("Dana: hello ") + kShalom;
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
    guest.Say("after the commands");
    ASSERT_TRUE(WaitFor([&] { return host.Chat().find("Guest: after the commands") != std::string::npos; }));
    EXPECT_EQ(guest.Chat().find("Slots"), std::string::npos);
    EXPECT_EQ(host.Chat().find("rn8w"), std::string::npos);

    // The kick frame lists the guest; kicked with "Ban User".
    host.Press("MenuCMD");
    host.Press("KickMenuCMD");
    auto* users = host.Find<QComboBox>("KickCoMBo");
    ASSERT_EQ(users->count(), 2);
    EXPECT_EQ(users->itemText(1), QStringLiteral("Guest"));
    users->setCurrentIndex(1);
    host.Find<QCheckBox>("BanCHK")->setChecked(true);
    host.Press("KickCMD");

    PreGame& lobby = *guest.program->Lobby();
    EXPECT_TRUE(WaitFor([&] { return lobby.isVisible() && !guest.Window().isVisible(); }));
    EXPECT_TRUE(WaitFor([&] {
        const auto open = OpenMessages(lobby);
        return std::find(open.begin(), open.end(), "You Were Kicked") != open.end();
    }));
    CloseMessages(lobby);
    host.timers->Advance(HostHandler::kKickDelayMs);
    EXPECT_TRUE(WaitFor([&] { return host.GetTable().GetConName(1).empty(); }));
    EXPECT_TRUE(host.program->Config().Options.Bans.Contains(kLoopback));

    // The same address is turned away at the door on its next try.
    lobby.ConnectCMDClick();
    EXPECT_EQ(guest.Status(), PreGame::kConnecting);
    EXPECT_TRUE(WaitFor([&] { return guest.Status() == PreGame::kDisconnected; })) << guest.Status();
    EXPECT_TRUE(host.GetTable().GetConName(1).empty());
    EXPECT_FALSE(guest.Window().isVisible());
    CloseMessages(lobby);
}

TEST(TableTalkProgram, SoundSkinAndChatDirectionMenusSitInTheTableWindow) {
    Program host;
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
    playSounds->click();
    EXPECT_EQ(switches.Sound, !wasOn);
    // The table opened with "Play Music" on and the songs in place: with or
    // without a sound device, the music stays on and a song is named.
    EXPECT_TRUE(switches.Music);
    EXPECT_TRUE(playMusic->isChecked());
    EXPECT_FALSE(host.Find<QLabel>("SongNameLBL")->text().isEmpty());
    playMusic->click();
    EXPECT_FALSE(switches.Music);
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
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Skinz:"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("ZOLU Classic"));
    host.Press("CloseSkinsCMD");
    EXPECT_FALSE(skins->isVisible());

    // The chat's writing direction: buttons in look 2, captions in look 1.
    ASSERT_NE(host.program->Looks(), nullptr);
    for (int16_t look : {int16_t(2), int16_t(1)}) {
        SCOPED_TRACE(look);
        if (host.program->Looks()->Shown() != look) ASSERT_TRUE(host.program->Looks()->ChangeWholeSkin(look));
        auto* rightToLeft = host.Find<QRadioButton>("RightToLeft2");
        ASSERT_NE(rightToLeft, nullptr);
        EXPECT_EQ(rightToLeft->isVisible(), look == 1);
        EXPECT_EQ(host.Find<PicCom>("ChangeHBR")->isVisible(), look == 2);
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

} // namespace
