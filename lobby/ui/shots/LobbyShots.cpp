// Pictures of the splash and the lobby in both looks as PNG files, and the time
// from the program's start to a shown lobby. Run through tools/lobby-shots.sh.

#include "lobby/ui/ZoluProgram.h"
#include "options/ui/FilteredLineEdit.h"
#include "registry/ui/NewsBox.h"
#include "registry/ui/SearchPanel.h"
#include "ui/ImageButton.h"
#include "ui/shots/ShotFiles.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace zolu;

namespace {

// Writes the widget's picture to the named file in the output folder and returns whether that
// worked, which callers fold into their overall result.
bool Save(QWidget& widget, const QDir& out, const QString& name) {
    return shots::SaveShot(widget, out.filePath(name));
}

// Lets timers and posted events run for a while.
void Spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    // Each pass handles events for at most 5 ms, so the call returns once ms have passed, possibly
    // a little later, and never early when nothing is pending.
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

const char* const kSampleNews = "ZOLU 1.09a is out!\r\n\r\n"
                                "- Up to eight players and bots at one table\r\n"
                                "- Two window looks: pick yours from the table's menu\r\n"
                                "- Skins: make your own cards with ZOLUSkinMaker\r\n\r\n"
                                "See you at the tables!";

// Starts a whole program in the given look and saves three pictures: the splash, the lobby, and
// the lobby while joining a host that never answers. Returns false at once if the config file
// cannot be written, otherwise whether all three saves worked.
bool ShootLook(const QDir& out, int look) {
    QTemporaryDir dir;
    const QString configs = dir.filePath(QStringLiteral("Configs.ini"));
    {
        QFile file(configs);
        if (!file.open(QIODevice::WriteOnly)) return false;
        // Quoted KEY=value lines ending in CR LF; look 2, for example, writes "ZOLUSKIN=2" as the
        // first line.
        file.write(QStringLiteral("\"ZOLUSKIN=%1\"\r\n\"USER=Dana\"\r\n\"IP=192.168.1.31\"\r\n")
                       .arg(look)
                       .toLatin1());
    }
    // Every folder points into the temporary folder; dir is declared before program, so the
    // program is destroyed before that folder is removed.
    ProgramSetup setup;
    setup.appPath = dir.path() + QLatin1Char('/');
    setup.configPath = configs;
    setup.skinsBase = dir.path() + QLatin1Char('/');
    setup.transport.localAddress = QHostAddress(QStringLiteral("127.0.0.1"));
    setup.quit = [] {};

    QElapsedTimer clock;
    clock.start();
    ZoluProgram program(std::move(setup));
    program.Begin();
    bool ok = Save(*program.Splash(), out, QStringLiteral("splash_look%1.png").arg(look));
    clock.start(); // the picture's own cost is not the program's
    // Waits for a lobby that exists and is visible, for at most 5000 ms.
    while (!(program.Lobby() && program.Lobby()->isVisible()) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    std::printf("look %d: splash to a shown lobby in %lld ms\n", look,
                static_cast<long long>(clock.elapsed()));
    Spin(50);

    PreGame& lobby = *program.Lobby();
    if (qEnvironmentVariableIsSet("ZOLU_REGISTRY")) {
        // A registry runs (tools/lobby-shots.sh seeds one): its news, and a search.
        QElapsedTimer wait;
        wait.start();
        // News text still starting with "Connecting" means it has not arrived; the same wait clock
        // also bounds the search below, so both together take at most about 10 s.
        while (lobby.NewsTXT()->toPlainText().startsWith(QStringLiteral("Connecting")) &&
               wait.elapsed() < 5000)
            Spin(10);
        SearchPanel& search = *lobby.GameSearch();
        search.SearchGamesCMDClick();
        while (search.Searching() && wait.elapsed() < 10000)
            Spin(10);
        search.GamesList()->setCurrentRow(0);
        Spin(50);
    } else {
        lobby.ShowNews({.PageAddress = "https://zolu.example/",
                        .ForumAddress = "https://zolu.example/forum/",
                        .Text = kSampleNews}); // what the news client will bring
    }
    // Save is called before the &&, so a failed earlier picture never skips this one.
    ok = Save(lobby, out, QStringLiteral("lobby_look%1.png").arg(look)) && ok;

    // Joining a host that lets the player wait.
    QTcpServer host;
    // Port 0 lets the system pick a free port; nothing here reads or answers the connection, so
    // the lobby stays in its waiting state.
    host.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    // The port is changed before the connect press, so the join goes to this listener.
    program.Session().Con().ChangePort(host.serverPort());
    lobby.IPText()->setText(QStringLiteral("127.0.0.1"));
    lobby.ConnectCMDClick();
    Spin(150);
    ok = Save(lobby, out, QStringLiteral("lobby_look%1_waiting.png").arg(look)) && ok;
    lobby.DisconnectCMDClick();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Started before QApplication exists, so the cold start time includes creating it.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    // No usable output folder: exits with 1 before any timing or pictures.
    const std::optional<QDir> folder = shots::OutputFolder(argc, argv);
    if (!folder) return 1;
    const QDir& out = *folder;

    // The cold start, as a player meets it: from the process to a shown lobby.
    {
        // No config file is written here, so the program starts from a config path that names no
        // file.
        QTemporaryDir dir;
        ProgramSetup setup;
        setup.appPath = dir.path() + QLatin1Char('/');
        setup.configPath = dir.filePath(QStringLiteral("Configs.ini"));
        setup.skinsBase = dir.path() + QLatin1Char('/');
        setup.quit = [] {};
        ZoluProgram program(std::move(setup));
        program.Begin();
        while (!(program.Lobby() && program.Lobby()->isVisible()) && sinceStart.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::printf("cold start: process start to a shown lobby in %lld ms\n",
                    static_cast<long long>(sinceStart.elapsed()));
    }

    // What one look change costs: the first paints the picture store, the
    // others only exchange pictures and lay the windows out.
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Configs.ini")));
        // If the file cannot be opened, the program starts without it; the write's result is not
        // checked.
        if (file.open(QIODevice::WriteOnly)) file.write("\"ZOLUSKIN=1\"\r\n");
        file.close();
        ProgramSetup setup;
        setup.appPath = dir.path() + QLatin1Char('/');
        setup.configPath = dir.filePath(QStringLiteral("Configs.ini"));
        setup.skinsBase = setup.appPath;
        setup.quit = [] {};
        ZoluProgram program(std::move(setup));
        program.Begin();
        while (!(program.Lobby() && program.Lobby()->isVisible()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QElapsedTimer clock;
        clock.start();
        program.Looks()->ChangeWholeSkin(2);
        std::printf("first look change (paints the store) in %lld ms\n",
                    static_cast<long long>(clock.elapsed()));
        clock.start();
        for (int i = 0; i < 5; ++i) {
            program.Looks()->ChangeWholeSkin(1);
            program.Looks()->ChangeWholeSkin(2);
        }
        // Five round trips are ten changes, so 37 ms in all prints 3.7 ms each.
        std::printf("later look changes in %.1f ms each\n", clock.elapsed() / 10.0);
    }

    bool ok = true;
    for (int look : {1, 2})
        ok = ShootLook(out, look) && ok;
    return ok ? 0 : 1;
}
