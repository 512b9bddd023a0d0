/*
 * Works out the game's folders from the program folder, and each returned folder ends in a slash.
 * DataFolder looks for a Sounds folder beside the program and then under ../share/zolu.
 * ConfigFolder and SkinsFolder both use KeepsUserFiles to choose between the program folder and
 * per-user locations from QStandardPaths.
 */
#include "options/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zolu {
namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString UserFolder(QStandardPaths::StandardLocation base, const QString& below) {
    // The base location gets /ZOLU and then below, so GenericDataLocation with "/Skins" ends in
    // ZOLU/Skins/.
    return WithSlash(QStandardPaths::writableLocation(base) + QStringLiteral("/ZOLU") + below);
}

// The rule of the header: a writable folder that is not an installed bin/.
bool KeepsUserFiles(const QString& appPath) {
    const bool installed = QFileInfo(WithSlash(appPath) + QStringLiteral("../share/zolu")).isDir();
    // An installed bin/ is refused before any write probe, even when it is writable.
    return !installed && IsFolderWritable(appPath);
}

} // namespace

QString GetAppPath() {
    // Tests and tools may run without an application object; the kernel's link
    // to the executable gives the same folder.
    if (QCoreApplication::instance()) return WithSlash(QCoreApplication::applicationDirPath());
    // /proc/self/exe is a Linux link to the executable; canonicalPath resolves it and yields the
    // executable's folder.
    return WithSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

QString DataFolder(const QString& appPath) {
    const QString beside = WithSlash(appPath);
    if (QFileInfo(beside + QStringLiteral("Sounds")).isDir()) return beside;
    // cleanPath folds the dots, so /usr/bin/ becomes /usr/share/zolu/.
    const QString installed = WithSlash(QDir::cleanPath(beside + QStringLiteral("../share/zolu")));
    if (QFileInfo(installed + QStringLiteral("Sounds")).isDir()) return installed;
    return beside;
}

bool IsFolderWritable(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    // QTemporaryFile replaces XXXXXX with unique characters and removes the file when probe goes
    // out of scope, so a successful open leaves nothing behind.
    QTemporaryFile probe(WithSlash(folder) + QStringLiteral(".zolu-write-test-XXXXXX"));
    return probe.open();
}

QString ConfigFolder(const QString& appPath) {
    if (KeepsUserFiles(appPath)) return WithSlash(appPath);
    return UserFolder(QStandardPaths::GenericConfigLocation, QString());
}

QString ConfigFilePath(const QString& appPath) {
    return ConfigFolder(appPath) + QStringLiteral("Configs.ini");
}

QString SkinsFolder(const QString& appPath) {
    if (KeepsUserFiles(appPath)) return WithSlash(appPath) + QStringLiteral("Skins/");
    return UserFolder(QStandardPaths::GenericDataLocation, QStringLiteral("/Skins"));
}

} // namespace zolu
