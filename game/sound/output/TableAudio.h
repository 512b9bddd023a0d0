#pragma once

#include "game/sound/Jukebox.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/output/EffectPlayer.h"
#include "game/sound/output/MusicPlayer.h"
#include "game/sound/output/SoundFont.h"

#include <string_view>

namespace zolu {

// Everything the table window needs to sound: the effects and the music with
// the two real players behind them. Lives as long as the table window; its
// players deliver their ends on the thread that creates it.
class TableAudio {
  public:
    // `switches` are the sound menu's boxes (kept in the program's
    // ConfigModel); `events` may be null; both must outlive this object.
    // `effects`, when given, plays the effects instead of the real player
    // (tests listen there); it must outlive this object.
    TableAudio(SoundSwitches& switches, RandomPick random, MusicEvents* events = nullptr,
               QString soundFont = FindSoundFont(), MediaSink* effects = nullptr);

    // The program folder followed by "Sounds/"; the effects are decoded ahead.
    void SetSoundsDir(const QString& dir);

    void PlaySound(std::string_view soundName) { sounds_.PlaySound(soundName); }

    SoundBoard& Sounds() { return sounds_; }
    Jukebox& Music() { return music_; }

  private:
    EffectPlayer effectPlayer_;
    MusicPlayer musicPlayer_;
    SoundBoard sounds_;
    Jukebox music_;
};

} // namespace zolu
