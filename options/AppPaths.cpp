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
    return WithSlash(QStandardPaths::writableLocation(base) + QStringLiteral("/ZOLU") + below);
}

} // namespace

QString GetAppPath() {
    // Tests and tools may run without an application object; the kernel's link
    // to the executable gives the same folder.
    if (QCoreApplication::instance()) return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

bool IsFolderWritable(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(WithSlash(folder) + QStringLiteral(".zolu-write-test-XXXXXX"));
    return probe.open();
}

QString ConfigFolder(const QString& appPath) {
    if (IsFolderWritable(appPath)) return WithSlash(appPath);
    return UserFolder(QStandardPaths::GenericConfigLocation, QString());
}

QString ConfigFilePath(const QString& appPath) {
    return ConfigFolder(appPath) + QStringLiteral("Configs.ini");
}

QString SkinsFolder(const QString& appPath) {
    if (IsFolderWritable(appPath)) return WithSlash(appPath) + QStringLiteral("Skins/");
    return UserFolder(QStandardPaths::GenericDataLocation, QStringLiteral("/Skins"));
}

} // namespace zolu
