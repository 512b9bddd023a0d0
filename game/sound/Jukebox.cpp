/*
 * Plays the table's songs one at a time through a media sink, in order or shuffled, and moves on
 * when a song ends. order_ holds the song numbers by one-based position, and position_ holds the
 * current position. ArrangeMusic steps the position, reports the title and starts the file. Each
 * start gets a fresh ticket in sounding_, and SongEnded acts only on the ticket still sounding, so
 * end reports from replaced or stopped songs are ignored.
 */
#include "game/sound/Jukebox.h"

#include <algorithm>
#include <utility>

namespace zolu {

Jukebox::Jukebox(SoundSwitches& switches, MediaSink& player, RandomPick random, MusicEvents* events)
    : switches_(switches), player_(player), random_(std::move(random)),
      events_(events ? events : &noEvents_) {
    // The end handler is registered once here and captures this.
    player_.SetEndHandler([this](PlayTicket ticket) { SongEnded(ticket); });
    MakeNormalList();
}

void Jukebox::SetSoundsDir(const QString& dir) {
    soundsDir_ = dir;
    // Adds a trailing slash so the song file name can be appended directly.
    if (!soundsDir_.isEmpty() && !soundsDir_.endsWith(QLatin1Char('/'))) soundsDir_ += QLatin1Char('/');
}

void Jukebox::MakeNormalList() {
    for (int i = 0; i < kSongCount; ++i)
        order_[i] = i + 1;
}

void Jukebox::MakeRandomList() {
    std::array<bool, kSongCount + 1> taken{};
    for (int& slot : order_) {
        int song;
        do {
            // Draws until an unused song comes up. The clamp keeps any out-of-range draw a valid
            // index into taken.
            song = std::clamp(random_(1, kSongCount), 1, kSongCount);
        } while (taken[song]);
        taken[song] = true;
        slot = song;
    }
}

void Jukebox::StartTableMusic() {
    if (switches_.Shuffle)
        MakeRandomList();
    else
        MakeNormalList();
    if (switches_.Music) ArrangeMusic(0);
}

int Jukebox::SongAt(int position) const {
    // Positions are one-based; outside 1..kSongCount the result is 0.
    return position >= 1 && position <= kSongCount ? order_[position - 1] : 0;
}

void Jukebox::ArrangeMusic(int stepGo) {
    // Wraps both ways: stepping -1 from position 1 gives kSongCount, and stepping 1 from
    // kSongCount gives 1.
    position_ = ((position_ - 1 + stepGo) % kSongCount + kSongCount) % kSongCount + 1;
    const int song = CurrentSong();
    label_ = SongTitle(song);
    events_->SongShown(song, label_);

    // The end of the song being replaced must not move the music on a second
    // time: its ticket is retired before the player is touched, and whatever
    // the player reports while we are in here is the stop, not a song's end.
    arranging_ = true;
    sounding_ = ++lastTicket_;
    const PlayOutcome outcome = player_.Play(soundsDir_ + SongFileName(song), sounding_);
    arranging_ = false;

    // An unplayable file turns music off, which stops the player and tells the events sink.
    if (outcome == PlayOutcome::Unplayable) {
        sounding_ = 0;
        SetPlayMusic(false);
    }
}

void Jukebox::SetPlayMusic(bool set) {
    if (switches_.Music == set) return;
    switches_.Music = set;
    events_->PlayMusicChanged(set);
    if (set) {
        ArrangeMusic(0);
    } else {
        sounding_ = 0;
        player_.Stop();
    }
}

void Jukebox::NextSong() {
    if (switches_.Music) ArrangeMusic(1);
}

void Jukebox::PrevSong() {
    if (switches_.Music) ArrangeMusic(-1);
}

void Jukebox::StopPlayer() {
    sounding_ = 0;
    player_.Stop();
}

void Jukebox::SongEnded(PlayTicket ticket) {
    // Ignores ends reported during ArrangeMusic, ticket 0, the ticket of a replaced song, and any
    // end while music is off. With Repeat on it replays the same position; otherwise it moves to
    // the next one.
    if (arranging_ || ticket == 0 || ticket != sounding_ || !switches_.Music) return;
    ArrangeMusic(switches_.Repeat ? 0 : 1);
}

} // namespace zolu
