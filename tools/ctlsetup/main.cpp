// ctlsetup: registers or unregisters the socket control file that ships with the game.
//
// Settings (environment):
//   ZOLU_SYSTEM_DIR    the system folder holding regsvr32.exe; by default ZOLU/system under the
//                      user's data folder, which is given the registration program on first use
//   ZOLU_REGSVR_PAGE   the download page of the registration program (http or https)
//   ZOLU_CONTROL_LIST  read by the registration program: its list of registered control files
#include "tools/ctlsetup/DesktopPlatform.h"
#include "tools/ctlsetup/RegistrationTool.h"
#include "tools/ctlsetup/ui/RegistrationWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// The registry's web server is the natural home for the download page; either can be moved
// with the setting.
constexpr char kDefaultDownloadPage[] = "http://localhost/zoluforum/zolu/regsvr32.html";

QString Setting(const char* name, const QString& fallback = {}) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromLocal8Bit(value);
}

// A build tree or an unpacked copy keeps the control file and the registration program beside
// the tool. An installed tool has the control file with the read-only data (../share/zolu) and
// the registration program with the programs that only other programs start (../libexec/zolu).
QString FolderOf(const QString& toolFolder, const char* file, const char* installedFolder) {
    if (QFileInfo::exists(toolFolder + u'/' + QLatin1String(file))) return toolFolder;
    return QDir::cleanPath(toolFolder + u'/' + QLatin1String(installedFolder));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString toolFolder = QCoreApplication::applicationDirPath();
    const QString controlFolder = FolderOf(toolFolder, ctlsetup::kControlFile, "../share/zolu");
    const QString helperFolder = FolderOf(toolFolder, "zoluregsvr", "../libexec/zolu");

    ctlsetup::DesktopPlatform platform(controlFolder, Setting("ZOLU_SYSTEM_DIR"));
    // The layer's own folder gets the registration program built with the project, as a system
    // folder would hold one; a folder the user named is left as the user keeps it.
    if (platform.UsesDefaultSystemFolder())
        platform.ProvideRegistrationProgram(helperFolder + QLatin1String("/zoluregsvr"));

    ctlsetup::RegistrationTool tool(
        platform,
        QUrl(Setting("ZOLU_REGSVR_PAGE", QString::fromLatin1(kDefaultDownloadPage)), QUrl::StrictMode));
    ctlsetup::RegistrationWindow window(tool);
    window.show();
    return app.exec();
}
