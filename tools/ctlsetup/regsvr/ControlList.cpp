/*
 * Keeps a per-user text file of registered control paths and changes it under a lock. Register and
 * Unregister each turn their argument into a clean absolute path, take a lock file beside the
 * list, read the whole list into memory with duplicate lines dropped, change it and write it back.
 * The write goes through QSaveFile, so a failed write leaves the old list in place. Read treats a
 * list that does not exist as empty and successful, and Entries reads without taking the lock.
 */
#include "tools/ctlsetup/regsvr/ControlList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace zoluregsvr {

namespace {

QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Relative names resolve against the current working directory, and cleanPath folds "." and "..",
// so one file always gives one entry: "a/../x.ocx" run from /w becomes "/w/x.ocx".
QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// One entry per line: a name with a line break in it would split into two entries.
bool FitsOnOneLine(const QString& path) {
    return !path.contains(u'\n') && !path.contains(u'\r');
}

} // namespace

QString ControlList::DefaultListFile() {
    const QByteArray setting = qgetenv("ZOLU_CONTROL_LIST");
    // An empty variable counts as unset. An empty return value means there is no list at all, and
    // Register and Unregister then refuse before touching anything.
    if (!setting.isEmpty()) return QFile::decodeName(setting);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return data + QLatin1String("/ZOLU/registered-controls.txt");
}

QStringList ControlList::Entries() const {
    QStringList entries;
    Read(entries);
    return entries;
}

bool ControlList::Read(QStringList& entries) const {
    entries.clear();
    QFile file(listFile_);
    // A list that does not exist yet is an empty list, not a failure, so the first registration
    // can create it.
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(file.readAll());
    // SkipEmptyParts drops blank lines and the piece after the last line break, and repeated lines
    // collapse into one entry, so each path appears at most once in memory.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        if (!entries.contains(line)) entries.append(line);
    return file.error() == QFileDevice::NoError;
}

bool ControlList::Write(const QStringList& entries) const {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(listFile_).absolutePath())) return false;
    QSaveFile file(listFile_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QString& entry : entries)
        file.write(entry.toUtf8() + '\n');
    // The list on disk is replaced only if commit succeeds; until then the old content stays.
    return file.commit();
}

ControlList::Outcome ControlList::Register(const QString& controlFile) const {
    const QString path = Absolute(controlFile);
    if (listFile_.isEmpty()) return {false, QStringLiteral("There is no registration list to write to.")};
    if (!FitsOnOneLine(path))
        return {false,
                QStringLiteral("Could not register %1: the name holds a line break.").arg(Quoted(path))};
    // isFile also rejects folders, so "other.ocx/.." is refused like a missing file.
    if (!QFileInfo(path).isFile())
        return {false, QStringLiteral("Could not register %1: the file was not found.").arg(Quoted(path))};

    // Two registrations at once must not lose one another's entry.
    QDir().mkpath(QFileInfo(listFile_).absolutePath());
    QLockFile lock(listFile_ + QLatin1String(".lock"));
    QStringList entries;
    // tryLock waits up to 5000 ms. The lock is held until `lock` leaves scope on return, which
    // comes after Write, so read, change and write happen under one lock. A lock timeout and a
    // read failure give the same message.
    if (!lock.tryLock(5000) || !Read(entries))
        return {false, QStringLiteral("Could not read the registration list %1.").arg(Quoted(listFile_))};
    // Registering a path that is already listed succeeds without writing the list again.
    if (!entries.contains(path)) {
        entries.append(path);
        if (!Write(entries))
            return {false,
                    QStringLiteral("Could not write the registration list %1.").arg(Quoted(listFile_))};
    }
    return {true, QStringLiteral("Registered %1.").arg(Quoted(path))};
}

// The file itself need not exist any more: a control that was deleted can still be taken off.
ControlList::Outcome ControlList::Unregister(const QString& controlFile) const {
    const QString path = Absolute(controlFile);
    if (listFile_.isEmpty()) return {false, QStringLiteral("There is no registration list to change.")};

    QDir().mkpath(QFileInfo(listFile_).absolutePath());
    QLockFile lock(listFile_ + QLatin1String(".lock"));
    QStringList entries;
    if (!lock.tryLock(5000) || !Read(entries))
        return {false, QStringLiteral("Could not read the registration list %1.").arg(Quoted(listFile_))};
    // removeAll returns how many entries it removed; zero means the path was not listed. Because
    // Read drops duplicates, the count is at most one.
    if (!entries.removeAll(path))
        return {false, QStringLiteral("Could not unregister %1: it is not registered.").arg(Quoted(path))};
    if (!Write(entries))
        return {false, QStringLiteral("Could not write the registration list %1.").arg(Quoted(listFile_))};
    return {true, QStringLiteral("Unregistered %1.").arg(Quoted(path))};
}

} // namespace zoluregsvr
