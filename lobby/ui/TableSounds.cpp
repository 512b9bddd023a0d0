/*
 * Owns the TableAudio that plays the table's effects and music. Play, stop and sounds-folder
 * requests are forwarded to it, and the music's own events go to the sound menu set by
 * ShowMusicIn, or are dropped while none is set.
 */
#include "lobby/ui/TableSounds.h"

#include "game/sound/RandomPick.h"

#include <QString>

#include <utility>

namespace zolu {

// Passes itself as the music's event receiver, so SongShown and PlayMusicChanged below reach the
// attached menu.
TableSounds::TableSounds(SoundSwitches& switches, uint32_t seed, MediaSink* effects)
    // Without a sound device nothing sounds and nothing complains.
    : audio_(std::make_unique<TableAudio>(switches, SeededRandomPick(seed), static_cast<MusicEvents*>(this),
                                          FindSoundFont(), effects)) {}

TableSounds::~TableSounds() {
    audio_->Music().StopPlayer();
}

void TableSounds::SetSoundsDir(const QString& dir) {
    audio_->SetSoundsDir(dir);
}

void TableSounds::PlaySound(std::string_view soundName) {
    audio_->PlaySound(soundName);
}

void TableSounds::AfterSound(std::function<void()> then) {
    audio_->Sounds().WhenQuiet(std::move(then));
}

void TableSounds::StopMusic() {
    audio_->Music().StopPlayer();
}

void TableSounds::SongShown(int song, std::string_view title) {
    if (menu_) menu_->SongShown(song, title);
}

void TableSounds::PlayMusicChanged(bool set) {
    if (menu_) menu_->PlayMusicChanged(set);
}

} // namespace zolu
