/*
 * Wires up the table's sound: SoundBoard plays through the given effects sink or the owned
 * EffectPlayer, Jukebox plays through the owned MusicPlayer, and setting the folder preloads every
 * effect file.
 */
#include "game/sound/output/TableAudio.h"

#include "game/sound/SoundEvents.h"

#include <utility>

namespace zolu {

TableAudio::TableAudio(SoundSwitches& switches, RandomPick random, MusicEvents* events, QString soundFont,
                       MediaSink* effects)
    : musicPlayer_(std::move(soundFont)), sounds_(switches, effects ? *effects : effectPlayer_, random),
      music_(switches, musicPlayer_, random, events) {}

void TableAudio::SetSoundsDir(const QString& dir) {
    sounds_.SetSoundsDir(dir);
    music_.SetSoundsDir(dir);
    QStringList files;
    for (const QString& name : AllEffectFiles())
        files << sounds_.SoundsDir() + name;
    effectPlayer_.Preload(files);
}

} // namespace zolu
