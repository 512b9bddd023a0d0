/*
 * Counts which effect and song files exist as regular files in a folder, without opening them;
 * effectsWanted rises by one per listed effect file.
 */
#include "game/sound/SoundFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zolu {

SoundFilesFound CountSoundFiles(const QString& folder) {
    const QDir dir(folder);
    SoundFilesFound found;
    for (const QString& name : AllEffectFiles()) {
        ++found.effectsWanted;
        if (QFileInfo(dir.filePath(name)).isFile()) ++found.effects;
    }
    for (int song = 1; song <= kSongCount; ++song)
        if (QFileInfo(dir.filePath(SongFileName(song))).isFile()) ++found.songs;
    return found;
}

} // namespace zolu
