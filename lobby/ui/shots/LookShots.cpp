// Every window in both window looks as PNG files: the splash, the lobby, the
// table in mid-round, the options dialog, the action history and the credits
// (plain and with the hidden picture). The look changes go through the
// program's own look change, so the pictures show what a player sees after
// switching. Usage: zolu_look_shots <output folder> (tools/look-shots.sh).

#include "cards/Cards.h"
#include "cards/ui/History.h"
#include "game/ManualTimers.h"
#include "game/menus/ui/ChatDirection.h"
#include "game/menus/ui/SkinMenu.h"
#include "game/menus/ui/SoundAndSkinPanel.h"
#include "game/menus/ui/SoundMenu.h"
#include "game/net/GameSession.h"
#include "game/tests/Harness.h"
#include "game/ui/MainGame.h"
#include "lobby/ui/Credits.h"
#include "lobby/ui/LoadingForm.h"
#include "lobby/ui/PreGame.h"
#include "lobby/ui/StartUp.h"
#include "lobby/ui/WholeSkin.h"
#include "options/OptionsController.h"
#include "options/tests/QuietGame.h"
#include "options/ui/FilteredLineEdit.h"
#include "options/ui/Options.h"
#include "ui/ImageButton.h"
#include "ui/SkinSet.h"
#include "ui/shots/ShotFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace zolu;
using zolu::testing_support::Harness;
using zolu::testing_support::QuietGame;

namespace {

// Runs pending events first, so work posted by the preceding click, panel change or look change is
// done before the widget is drawn.
bool Save(QWidget& widget, const QDir& out, const QString& name) {
    QApplication::processEvents();
    return shots::SaveShot(widget, out.filePath(name));
}

// Writes a config holding only the look and shows a bare splash read from it; returns false if the
// file cannot be written.
bool ShootSplash(const QDir& out, int look) {
    QTemporaryDir dir;
    const QString configs = dir.filePath(QStringLiteral("Configs.ini"));
    QFile file(configs);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QStringLiteral("\"ZOLUSKIN=%1\"\r\n").arg(look).toLatin1());
    // Closed before LoadingForm opens the same path, so the look line is on disk when it is read.
    file.close();
    LoadingForm splash(configs);
    splash.show();
    return Save(splash, out, QStringLiteral("splash_look%1.png").arg(look));
}

// A round some turns in, with a few cards in the history and lines in the chat.
void SetUpRound(Harness& h, MainGame& table) {
    // The player's name is set before StartGame; seats 1 and 2 join as people, and seats 3 to 5
    // become bots.
    h.table.SetPlayerName("Noa");
    h.table.StartGame();
    h.Join(1, "Shira");
    h.Join(2, "Kobi_K");
    for (int s = 3; s <= 5; ++s) {
        h.table.SetBot(s, true);
        // Each bot takes the BotNames entry of its own seat index, so the first history card's
        // player, BotNames[3], is the bot in seat 3.
        h.table.SetConName(std::string(BotNames[static_cast<size_t>(s)]), s);
        h.table.SetPlaying(s, true);
    }
    h.table.WriteTheChart();
    h.table.SetScore(1, 3);
    h.table.SetScore(3, 1);
    h.table.Deal();
    table.HistoryStart(1, "Round 1");
    table.HistoryCard(18, std::string(BotNames[3]));
    table.HistoryCard(50, "Shira");
    table.HistoryCard(22, "Kobi_K");
    table.AppendChat("*** Noa is hosting. Up to 8 players.");
    table.AppendChat("Shira: good luck everybody");
    table.AppendChat("Kobi_K: one card left for Shira, careful!");
}

// The sound and skin menus and the chat direction row built into the table
// window as the program builds them, following its look changes.
void BuildMenus(MainGame& table, ConfigModel& config, Cards& cards, GameSettings& settings) {
    // The three panels and the direction row are made without a parent and handed to the table's
    // frames.
    auto* soundAndSkin = new SoundAndSkinPanel(nullptr);
    auto* sound = new SoundMenu(config.Sounds, nullptr);
    auto* skins = new SkinMenu(cards, settings, nullptr);
    sound->SongShown(7, "A Pirate I Was Meant To Be!!!"); // the longest title
    table.FillFrame(table.SoundAndSkinFrame(), soundAndSkin);
    table.FillFrame(table.SoundFrame(), sound);
    table.FillFrame(table.SkinsFrame(), skins);
    // Builds a slot that presses one menu button. Every connection below uses the table as its
    // context, so it is dropped when the table is destroyed and the captured reference is never
    // used after that.
    const auto press = [&table](MenuPress button) { return [&table, button] { table.PressMenu(button); }; };
    QObject::connect(soundAndSkin->SoundMenuCMD(), &ImageButton::Click, &table,
                     press(MenuPress::SoundMenuCMD));
    // The skin list is refilled before its frame opens, so it shows the skins as they are at each
    // press.
    QObject::connect(soundAndSkin->SkinMenuCMD(), &ImageButton::Click, &table, [&table, skins] {
        skins->FillSkinList();
        table.PressMenu(MenuPress::SkinMenuCMD);
    });
    QObject::connect(soundAndSkin->CloseSoundAndSkin(), &ImageButton::Click, &table,
                     press(MenuPress::CloseSoundAndSkin));
    QObject::connect(sound, &SoundMenu::CloseClicked, &table, press(MenuPress::CloseMusicCMD));
    QObject::connect(skins, &SkinMenu::CloseClicked, &table, press(MenuPress::CloseSkinsCMD));
    auto* direction = new ChatDirection(nullptr);
    table.SetChatDirectionRow(direction);
    // Sets the look on the three menu panels and the direction row, marks that look in the skin
    // list, and hands the row to the table again after its change.
    const auto follow = [&table, soundAndSkin, sound, skins, direction](int look) {
        for (MenuPanel* panel : {static_cast<MenuPanel*>(soundAndSkin), static_cast<MenuPanel*>(sound),
                                 static_cast<MenuPanel*>(skins)})
            panel->SetLook(look);
        skins->ShowWholeSkin(look);
        direction->SetLook(look);
        table.SetChatDirectionRow(direction);
    };
    QObject::connect(&table, &MainGame::LookChanged, &table, follow);
    // Run once with the table's current look, since LookChanged only covers later changes.
    follow(table.Look());
    table.SetSoundAndSkinReady(true);
}

// Searches all descendants by object name and returns the first match, or null.
ImageButton* Button(QWidget& window, const char* name) {
    return window.findChild<ImageButton*>(QString::fromLatin1(name));
}

// The table's menu and every frame it opens, one picture each.
bool ShootMenus(MainGame& table, const QDir& out, const QString& look) {
    // Opens the table's menu, then each frame it leads to, one picture each, and closes the menu
    // at the end.
    bool ok = true;
    const auto shoot = [&](const char* what) {
        // Look "2" and "kick" give table_look2_kick.png; Save runs before the &&, so one failure
        // does not skip later pictures.
        ok = Save(table, out, QStringLiteral("table_look%1_%2.png").arg(look, QLatin1String(what))) && ok;
    };
    Button(table, "MenuCMD")->Click();
    shoot("menu");
    Button(table, "SoundAndSkinCMD")->Click();
    shoot("soundandskin");
    Button(table, "SoundMenuCMD")->Click();
    shoot("sound");
    Button(table, "CloseMusicCMD")->Click();
    // After the sound frame closes, the sound-and-skin panel is opened again before the skin menu
    // button is pressed.
    Button(table, "SoundAndSkinCMD")->Click();
    Button(table, "SkinMenuCMD")->Click();
    shoot("skins");
    Button(table, "CloseSkinsCMD")->Click();
    Button(table, "KickMenuCMD")->Click();
    shoot("kick");
    Button(table, "CloseKickCMD")->Click();
    Button(table, "CloseMenuCMD")->Click();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::optional<QDir> folder = shots::OutputFolder(argc, argv);
    if (!folder) return 1;
    const QDir& out = *folder;
    bool ok = ShootSplash(out, 1);
    ok = ShootSplash(out, 2) && ok;

    // The lobby over a session of its own (nothing listens, nothing connects).
    GameSettings settings;
    ConfigModel config;
    ManualTimers timers;
    SeededRandom random{5};
    TableWideValues values;
    GameSession session(
        settings, config.Options,
        GameSession::Parts{.timers = timers, .random = random, .transport = {}, .localAddresses = {}});
    PreGame lobby(session, settings, config);
    lobby.UserNameTXT()->setText(QStringLiteral("Dana"));
    lobby.IPText()->setText(QStringLiteral("192.168.1.31"));
    lobby.AddToIPList("192.168.1.20");
    lobby.AddToIPList("10.0.0.7");
    lobby.SetVersionText("Version: 1.09a");
    const std::string news = "ZOLU 1.09a is out!\r\n\r\n- Up to eight players and bots at one table\r\n"
                             "- Two window looks: pick yours from the table's menu\r\n"
                             "- Make your own cards with ZOLUSkinMaker";
    const News shown{
        .PageAddress = "https://zolu.example/", .ForumAddress = "https://zolu.example/forum", .Text = news};
    lobby.ShowNews(shown);
    lobby.ResetConnection();
    lobby.show();

    // The table in mid-round.
    Harness h(5);
    QTemporaryDir skins;
    Cards cards(skins.path() + QLatin1Char('/'));
    MainGame table(h.table, cards);
    SetUpRound(h, table);
    BuildMenus(table, config, cards, settings);
    table.show();

    QuietGame quiet;
    OptionsController controller(settings, config, quiet);
    Options options(controller);
    // The options dialog starts on the Game panel; the loop returns to it after each connection
    // picture, so both looks start the same.
    controller.Open(OptionsPanel::Game, "Game Options");

    CreditsOpener credits(1);
    WholeSkin looks(settings, values);
    // The look change restyles these four windows; the options dialog joins it below through a
    // background, a follower that resizes it, and its two buttons' picture sets.
    looks.SetWindows(
        {.lobby = &lobby, .table = &table, .history = &table.HistoryWindow(), .credits = &credits});
    // Three callbacks: paint the options picture for a look, read the one it shows, and put one in
    // place.
    looks.AddBackground(
        &SinglePictures::OptionsPic, [&options](int look) { return options.PaintPicture(look); },
        [&options] { return options.Picture(); }, [&options](const QPixmap& p) { options.SetPicture(p); });
    looks.AddFollower([&options](int16_t look) { options.SetNewSizes(look); });
    looks.AddButton(kOptionsCancelSet, options.CancelCMD(), &Options::CancelPictures);
    looks.AddButton(kOptionsOKSet, options.OKCMD(), &Options::OKPictures);

    // Look 1 is what everything starts in; only look 2 goes through ChangeWholeSkin, and if that
    // fails the program stops with 1, keeping the pictures already written.
    for (int look : {1, 2}) {
        if (look == 2 && !looks.ChangeWholeSkin(2)) {
            std::fprintf(stderr, "look 2 was not applied\n");
            return 1;
        }
        const QString n = QString::number(look);
        ok = Save(lobby, out, QStringLiteral("lobby_look%1.png").arg(n)) && ok;
        lobby.ReloadNews(); // the gathering pictures while the news comes
        ok = Save(lobby, out, QStringLiteral("lobby_look%1_gathering.png").arg(n)) && ok;
        // Restores the news after the gathering picture, so the next look's first lobby picture
        // shows it again.
        lobby.ShowNews(shown);
        ok = Save(table, out, QStringLiteral("table_look%1.png").arg(n)) && ok;
        ok = ShootMenus(table, out, n) && ok;
        options.show();
        ok = Save(options, out, QStringLiteral("options_look%1.png").arg(n)) && ok;
        controller.Open(OptionsPanel::Connection, "Connection Options");
        ok = Save(options, out, QStringLiteral("options_look%1_connection.png").arg(n)) && ok;
        controller.Open(OptionsPanel::Game, "Game Options");
        table.HistoryWindow().show();
        ok = Save(table.HistoryWindow(), out, QStringLiteral("history_look%1.png").arg(n)) && ok;
        // The credits window is shot plain and then with the hidden picture, and hidden again so
        // the next look starts with it closed.
        credits.UnShowVuzar();
        ok = Save(*credits.Window(), out, QStringLiteral("credits_look%1.png").arg(n)) && ok;
        credits.ShowVuzar();
        ok = Save(*credits.Window(), out, QStringLiteral("credits_look%1_vuzar.png").arg(n)) && ok;
        credits.Window()->hide();
    }
    return ok ? 0 : 1;
}
