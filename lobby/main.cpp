#include "game/dedicated/DedicatedHost.h"
#include "lobby/ui/StopSignals.h"
#include "lobby/ui/ZoluProgram.h"
#include "net/DefaultKey.h"
#include "options/AppPaths.h"
#include "packaging/icon/IconArt.h"
#include "ui/Messages.h"
#include "pictures/PictureCache.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>

#include <cstdint>
#include <cstring>

int main(int argc, char** argv) {
    // A server runs the table with no windows at all; its command line also
    // answers --help and --version for the program as a whole.
    for (int i = 1; i < argc; ++i)
        for (const char* word : {"--dedicated", "--help", "-h", "--version", "-v"})
            if (std::strcmp(argv[i], word) == 0) return zolu::RunDedicatedHost(argc, argv);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ZOLU"));
    // The desktop finds the menu entry, and with it the icon, by these names.
    app.setDesktopFileName(QStringLiteral("org.zolu.ZOLUv2"));
    // The pictures painted on the first start (windows, cards, the icon) are
    // read back on the next.
    zolu::art::UsePictureCache(zolu::art::DefaultPictureCacheFolder(),
                               zolu::art::ProgramPictureStamp(QStringLiteral(ZOLU_VERSION)));
    const auto setIcon = [&app] {
        app.setWindowIcon(zolu::icon::ProgramIcon(QStringLiteral("org.zolu.ZOLUv2"), zolu::icon::DrawGame));
    };

    // Every copy must share one default key, or nobody can join anybody: a bad
    // one from the environment stops the program before anything is built.
    const zolu::DefaultKeyChoice key = zolu::DefaultKeyFromEnvironment();
    if (!key.problem.empty()) {
        setIcon();
        QMessageBox* box = zolu::ShowZoluMessage(nullptr, zolu::MessageKind::Refusal, key.problem);
        QObject::connect(box, &QMessageBox::finished, &app, &QApplication::quit);
        app.exec();
        return 1;
    }

    zolu::ProgramSetup setup;
    setup.appPath = zolu::GetAppPath();
    setup.configPath = zolu::ConfigFilePath(setup.appPath);
    setup.transport.defaultKey = key.key;
    setup.seed = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    // Looking the icon up in the desktop's theme costs as much as a fair part of
    // the lobby; the windows shown by then take it up when it is set.
    setup.afterLobbyShown = setIcon;
    zolu::ZoluProgram program(std::move(setup));
    program.Begin();
    zolu::CloseOnStopSignals(&app, [&program] { program.Stop(); });
    return app.exec();
}
