/*
 * Finds skin folders and picture files by comparing names in ASCII capitals. Results come in an
 * order fixed by name rather than by what the disk lists. WalkSkinFolder applies the SkinLayout
 * table to one skin folder. Listing and loading both go through it, so a folder that is listed was
 * checked by the same rules that later read it.
 */
#include "cards/SkinFolders.h"

#include "cards/PictureFile.h"
#include "cards/SkinLayout.h"

#include <QDir>
#include <QHash>
#include <algorithm>

namespace zolu {
namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Sorts case-insensitively, with the exact comparison as tie-break: "abc", "Abd", "ABC" sort as
// "ABC", "abc", "Abd".
bool ByName(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QStringList Entries(const QString& folder, QDir::Filters kind, const QStringList& patterns = {}) {
    QDir dir(folder);
    // Name filters in QDir ignore letter case unless asked not to.
    QStringList names = dir.entryList(patterns, kind | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    // NoSort leaves the order to the disk, so it is fixed here; hidden entries are included.
    std::sort(names.begin(), names.end(), ByName);
    return names;
}

QString Find(const QString& folder, std::string_view upperName, QDir::Filters kind,
             const QStringList& patterns) {
    const QString wanted = Latin1(upperName);
    QString found;
    for (const QString& name : Entries(folder, kind, patterns)) {
        if (name == wanted) return QDir(folder).filePath(name);
        // Only the first case-insensitive match is remembered, and an exact match later in the
        // list still wins.
        if (found.isEmpty() && AsciiUpper(name) == wanted) found = QDir(folder).filePath(name);
    }
    return found;
}

// Only these are looked at; every name of the layout ends in one of them.
const QStringList& PicturePatterns() {
    static const QStringList patterns = {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                                         QStringLiteral("*.gif")};
    return patterns;
}

} // namespace

QString AsciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

QString FindSubfolder(const QString& folder, std::string_view upperName) {
    return Find(folder, upperName, QDir::Dirs, {});
}

QString FindPictureFile(const QString& folder, std::string_view upperName) {
    return Find(folder, upperName, QDir::Files, PicturePatterns());
}

QStringList ListSkinFolders(const QString& skinsFolder) {
    return Entries(skinsFolder, QDir::Dirs);
}

bool WalkSkinFolder(const QString& skinFolder, const VisitPicture& visit) {
    for (const SkinSubfolder& sub : SkinSubfolders()) {
        const QString folder = FindSubfolder(skinFolder, sub.name);
        if (folder.isEmpty()) return false;
        // Every file must be there before any is opened.
        std::array<QString, 4> paths;
        for (int k = 0; k < sub.count; ++k) {
            paths[k] = FindPictureFile(folder, sub.pictures[k].file);
            if (paths[k].isEmpty()) return false;
        }
        // Visiting runs per subfolder, so pictures of earlier subfolders may already have been
        // visited when a later one fails.
        for (int k = 0; k < sub.count; ++k)
            if (!visit(sub.pictures[k].index, paths[k])) return false;
    }
    return true;
}

bool IsValidSkinFolder(const QString& skinFolder) {
    return WalkSkinFolder(skinFolder,
                          [](int, const QString& path) { return ReadCardPicture(path).has_value(); });
}

std::optional<PictureSet> ReadSkinFolder(const QString& skinFolder) {
    // Starts as 66 null pictures. The layout names each index once, so a complete walk fills them
    // all, and a failed walk discards the partial set.
    PictureSet set;
    const bool complete = WalkSkinFolder(skinFolder, [&set](int index, const QString& path) {
        auto picture = ReadCardPicture(path);
        if (!picture) return false;
        set[static_cast<std::size_t>(index)] = std::move(*picture);
        return true;
    });
    if (!complete) return std::nullopt;
    return set;
}

} // namespace zolu
