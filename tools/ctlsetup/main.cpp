// ctlsetup: registers or unregisters the socket control file that ships beside the game.
//
// Settings (environment):
//   ZOLU_SYSTEM_DIR    the system folder holding regsvr32.exe; by default ZOLU/system under the
//                      user's data folder, which is given the registration program on first use
//   ZOLU_REGSVR_PAGE   the download page of the registration program (http or https)
//   ZOLU_CONTROL_LIST  read by the registration program: its list of registered control files
#include "tools/ctlsetup/DesktopPlatform.h"
#include "tools/ctlsetup/RegistrationTool.h"
#include "tools/ctlsetup/ui/Form1.h"

#include <QApplication>
#include <QFile>
#include <QUrl>

namespace {

// The registry's web server is the natural home for the download page; either can be moved
// with the setting.
constexpr char kDefaultDownloadPage[] = "http://localhost/zoluforum/zolu/regsvr32.html";

QString Setting(const char* name, const QString& fallback = {}) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromLocal8Bit(value);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString toolFolder = QCoreApplication::applicationDirPath();

    ctlsetup::DesktopPlatform platform(toolFolder, Setting("ZOLU_SYSTEM_DIR"));
    // The layer's own folder gets the registration program built with the project, as a system
    // folder would hold one; a folder the user named is left as the user keeps it.
    if (platform.UsesDefaultSystemFolder())
        platform.ProvideRegistrationProgram(toolFolder + QLatin1String("/zoluregsvr"));

    ctlsetup::RegistrationTool tool(
        platform,
        QUrl(Setting("ZOLU_REGSVR_PAGE", QString::fromLatin1(kDefaultDownloadPage)), QUrl::StrictMode));
    ctlsetup::Form1 window(tool);
    window.show();
    return app.exec();
}
