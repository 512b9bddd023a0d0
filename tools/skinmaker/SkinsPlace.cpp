/*
 * Finds where skins live and how a folder is shown. SkinsBase picks the program folder or the
 * per-user data folder, StartFolder finds or makes the Skins folder under it, and PathText formats
 * a folder for the path field.
 */
#include "SkinsPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace skinmaker {

QString SkinsBase(QString program) {
    // The slash is added first so that both the "../share/zolu" probe and the returned base keep a
    // separator.
    if (!program.endsWith(u'/')) program += u'/';
    const bool installed = QFileInfo(program + QStringLiteral("../share/zolu")).isDir();
    // access() rather than the permission bits: it also sees read-only mounts.
    if (!installed && ::access(QFile::encodeName(program).constData(), W_OK) == 0) return program;
    // Reached when the program folder is an installed bin/ or cannot be written.
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.endsWith(u'/')) data += u'/';
    return data + QStringLiteral("ZOLU/");
}

QString StartFolder(const QString& base) {
    const QDir dir(base);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // The first match in name order wins when several letter cases exist.
    for (const QString& name : folders)
        if (name.toUpper() == u"SKINS") return dir.filePath(name);
    if (QDir().mkpath(dir.filePath(QStringLiteral("Skins")))) return dir.filePath(QStringLiteral("Skins"));
    return dir.path();
}

QString PathText(const QString& folder) {
    QString text = folder;
    if (!text.endsWith(u'/')) text += u'/';
    // Only ASCII a to z is raised: "c:/games" shows as "C:/games/".
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z') text[0] = text[0].toUpper();
    return text;
}

} // namespace skinmaker
