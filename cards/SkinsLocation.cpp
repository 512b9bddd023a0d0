#include "cards/SkinsLocation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace zolu {

QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QString ProgramFolder() {
    if (QCoreApplication::instance()) return WithTrailingSlash(QCoreApplication::applicationDirPath());
    // No application object (a tool or a test that never made one): ask the kernel.
    return WithTrailingSlash(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path());
}

QString ChooseSkinsBase(const QString& programFolder, bool programFolderWritable,
                        const QString& xdgDataHome) {
    if (programFolderWritable) return WithTrailingSlash(programFolder);
    return WithTrailingSlash(xdgDataHome) + QStringLiteral("ZOLU/");
}

QString SkinsBaseFolder() {
    const QString program = ProgramFolder();
    // access() rather than the permission bits: it also sees read-only mounts.
    const bool writable = ::access(QFile::encodeName(program).constData(), W_OK) == 0;
    return ChooseSkinsBase(program, writable,
                           QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

} // namespace zolu
