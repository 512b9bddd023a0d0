/*
 * Answers the Platform questions on a desktop through Qt. The constructor fixes one absolute
 * system folder, taken from the setting or from the user's generic data location, and every later
 * call reads it. ProvideRegistrationProgram fills that folder on first use, and GetSystemDirectory
 * reports it in the local 8-bit file-name encoding. When there is no folder, both give their
 * failing answer, false or 0.
 */
#include "tools/ctlsetup/DesktopPlatform.h"

#include "tools/ctlsetup/RegistrationTool.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace ctlsetup {

DesktopPlatform::DesktopPlatform(QString programFolder, QString systemFolderSetting)
    : programFolder_(std::move(programFolder)) {
    // usesDefault_ records only that the setting was empty, even when no default location turns
    // out to be available.
    usesDefault_ = systemFolderSetting.isEmpty();
    const QString folder = usesDefault_ ? DefaultSystemFolder() : systemFolderSetting;
    // A relative setting would make the program's path depend on the working folder.
    if (!folder.isEmpty()) systemFolder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString DesktopPlatform::DefaultSystemFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location there is no default, so systemFolder_ stays empty.
    if (data.isEmpty()) return {};
    return data + QLatin1String("/ZOLU/system");
}

bool DesktopPlatform::ProvideRegistrationProgram(const QString& source) const {
    if (systemFolder_.isEmpty()) return false;
    const QString target = systemFolder_ + u'/' + QLatin1String(kRegistrationProgram);
    // A program already in place is kept as it is, so the copy happens only on first use.
    if (QFileInfo(target).isFile()) return true;
    if (!QFileInfo(source).isFile() || !QDir().mkpath(systemFolder_)) return false;
    // Copy under a temporary name first so that a half-written program is never found.
    const QString partial = target + QLatin1String(".part");
    // A partial file left behind earlier is removed first, because QFile::copy does not overwrite
    // an existing file.
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) return false;
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

uint32_t DesktopPlatform::GetSystemDirectory(std::span<char> buffer) const {
    if (systemFolder_.isEmpty()) return 0;
    const QByteArray answer = QFile::encodeName(systemFolder_);
    const auto length = static_cast<uint32_t>(answer.size());
    // Room for the answer and its terminating zero, or the size it would need.
    if (length + 1 > buffer.size()) return length + 1;
    std::copy(answer.begin(), answer.end(), buffer.begin());
    buffer[length] = '\0';
    return length;
}

bool DesktopPlatform::FileExists(const QString& path) const {
    return QFileInfo(path).isFile();
}

bool DesktopPlatform::StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool DesktopPlatform::OpenAddress(const QUrl& address) {
    return QDesktopServices::openUrl(address);
}

} // namespace ctlsetup
