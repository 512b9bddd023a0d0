#pragma once

#include "game/sound/MediaSink.h"
#include "game/sound/RandomPick.h"
#include "options/ConfigFile.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace zolu {

// The table's sound effects: turns an event name into a file of the sound
// folder and hands it to the effects player. The table, the lobby and the
// transport all play through the table's one board.
class SoundBoard {
  public:
    // `switches` (its "Play Sounds") and `player` must outlive the board.
    SoundBoard(const SoundSwitches& switches, MediaSink& player, RandomPick random);

    SoundBoard(const SoundBoard&) = delete;
    SoundBoard& operator=(const SoundBoard&) = delete;

    // The folder of the sound files; a missing final '/' is added.
    void SetSoundsDir(const QString& dir);
    const QString& SoundsDir() const { return soundsDir_; }

    // Plays the effect of an event ("Victory", "You're Up", ...). Nothing
    // happens when "Play Sounds" is off, for a name it does not know, or for a
    // round-end sound while the time-out sound is on.
    void PlaySound(std::string_view soundName);

    // Raised by "TimedOut"; lowered when the effect sounding now ends, or at
    // once when the effect could not start.
    bool TimeOutSoundOn() const { return timeOutSound_; }

    // Runs `then` once no effect sounds any more: at once when none does,
    // else when the one sounding (or one started after it) ends or cannot
    // start. Whoever must not cut an effect short waits here.
    void WhenQuiet(std::function<void()> then);
    bool Sounding() const { return sounding_ != 0; }

  private:
    void Ended(PlayTicket ticket);
    void FellQuiet();

    const SoundSwitches& switches_;
    MediaSink& player_;
    RandomPick random_;
    QString soundsDir_;
    PlayTicket lastTicket_ = 0;
    PlayTicket sounding_ = 0; // 0 when no effect sounds
    bool timeOutSound_ = false;
    std::vector<std::function<void()>> waiting_;
};

} // namespace zolu
