#pragma once

#include "game/sound/Jukebox.h"
#include "game/sound/output/TableAudio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QString;

namespace zolu {

class MediaSink;
struct SoundSwitches;

// The table's effects and music. They sound with or without the table window:
// the lobby's own sounds ("Loading Game", "Exit Game") come through here long
// before anybody opens a table, and the window is built only then. The sound
// menu that shows the music joins when the window is built.
class TableSounds final : private MusicEvents {
  public:
    // `switches` ("Play Sounds", "Play Music" and the rest) must outlive this
    // object; so must `effects` when given (null: the real effects player).
    // `seed` gives the song order and the effects' variants.
    TableSounds(SoundSwitches& switches, uint32_t seed, MediaSink* effects);
    ~TableSounds() override;
    TableSounds(const TableSounds&) = delete;
    TableSounds& operator=(const TableSounds&) = delete;

    // The program folder followed by "Sounds/".
    void SetSoundsDir(const QString& dir);
    void PlaySound(std::string_view soundName);
    // Runs `then` once the effect sounding now has been heard to its end.
    void AfterSound(std::function<void()> then);
    void StopMusic();

    // What the music does (the song chosen, "Play Music" turned off by a song
    // that cannot play) is shown by `menu` from now on; null: by nobody.
    void ShowMusicIn(MusicEvents* menu) { menu_ = menu; }

    TableAudio& Audio() { return *audio_; }

  private:
    // MusicEvents
    void SongShown(int song, std::string_view title) override;
    void PlayMusicChanged(bool set) override;

    MusicEvents* menu_ = nullptr;
    std::unique_ptr<TableAudio> audio_;
};

} // namespace zolu
