#pragma once

#include "game/sound/Songs.h"
#include "game/sound/SoundEvents.h"

#include <QString>

namespace zolu {

// How much of what the table may play is in a sound folder. Missing files only
// stay silent, so this is what start-up reports instead of failing.
struct SoundFilesFound {
    int effects = 0;
    int effectsWanted = 0;
    int songs = 0;
    int songsWanted = kSongCount;
    bool Complete() const { return effects == effectsWanted && songs == songsWanted; }
};

SoundFilesFound CountSoundFiles(const QString& folder);

} // namespace zolu
