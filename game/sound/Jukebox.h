#pragma once

#include "game/sound/MediaSink.h"
#include "game/sound/RandomPick.h"
#include "game/sound/Songs.h"
#include "options/ConfigFile.h"

#include <QString>

#include <array>
#include <string_view>

namespace zolu {

// What the sound menu shows of the music. The defaults do nothing.
class MusicEvents {
  public:
    virtual ~MusicEvents() = default;
    // SongNameLBL: a song was chosen to play.
    virtual void SongShown(int /*song*/, std::string_view /*title*/) {}
    // "Play Music" took a new value; the next and previous buttons follow it.
    virtual void PlayMusicChanged(bool /*set*/) {}
};

// The background music of the table: the play order of the songs, the
// position in it, and the four switches of the sound menu ("Play Music",
// "Repeat", "Shuffle" live in `switches`, which Configs.ini also reads and
// writes).
class Jukebox {
  public:
    // `switches`, `player` and `events` (may be null) must outlive the jukebox.
    Jukebox(SoundSwitches& switches, MediaSink& player, RandomPick random, MusicEvents* events = nullptr);

    Jukebox(const Jukebox&) = delete;
    Jukebox& operator=(const Jukebox&) = delete;

    // The folder of the song files; a missing final '/' is added.
    void SetSoundsDir(const QString& dir);

    // Play order 1, 2, ..., 14.
    void MakeNormalList();
    // Play order: a random permutation of the 14 songs.
    void MakeRandomList();

    // The table opens (its StartGame): the order is made (shuffled when "Shuffle" is on), and
    // the song at the current position starts when "Play Music" is on.
    void StartTableMusic();

    // Moves the position by `stepGo` (-1, 0 or +1), wrapping between 1 and 14,
    // and plays the song there. A song file that cannot be played turns
    // "Play Music" off.
    void ArrangeMusic(int stepGo);

    // The "Play Music" box was clicked: on starts the song at the position,
    // off stops the music. Setting the value it already has does nothing.
    void SetPlayMusic(bool set);
    // The next and previous buttons; they do nothing while "Play Music" is off.
    void NextSong();
    void PrevSong();
    // The other two boxes. "Shuffle" takes effect the next time the table opens.
    void SetRepeat(bool set) { switches_.Repeat = set; }
    void SetShuffle(bool set) { switches_.Shuffle = set; }

    // Back to the lobby: the music stops, the switches stay as they are.
    void StopPlayer();

    bool PlayMusic() const { return switches_.Music; }
    bool SongButtonsEnabled() const { return switches_.Music; }
    int Position() const { return position_; } // 1 .. 14
    int SongAt(int position) const;            // 0 outside 1 .. 14
    int CurrentSong() const { return SongAt(position_); }
    // What SongNameLBL shows: the title of the last song chosen, empty before.
    std::string_view SongLabel() const { return label_; }
    bool Sounding() const { return sounding_ != 0; }

  private:
    void SongEnded(PlayTicket ticket);

    SoundSwitches& switches_;
    MediaSink& player_;
    RandomPick random_;
    MusicEvents* events_;
    MusicEvents noEvents_;
    QString soundsDir_;
    std::array<int, kSongCount> order_{};
    int position_ = 1;
    std::string_view label_;
    PlayTicket lastTicket_ = 0;
    PlayTicket sounding_ = 0; // the start whose end moves the music on; 0 for none
    bool arranging_ = false;
};

} // namespace zolu
