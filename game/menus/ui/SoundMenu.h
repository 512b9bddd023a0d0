#pragma once

#include "game/menus/ui/MenuPanel.h"
#include "game/sound/Jukebox.h"

class QCheckBox;
class QLabel;

namespace zolu {

struct SoundSwitches;

// SoundFRM: the four sound switches, the name of the song playing and the
// buttons that step through the songs. The boxes show `switches`; a click
// changes them through the jukebox, which also tells this menu (it is the
// jukebox's MusicEvents) what to show when the music changes by itself.
class SoundMenu final : public MenuPanel, public MusicEvents {
    Q_OBJECT

  public:
    // `switches` must outlive the menu.
    SoundMenu(SoundSwitches& switches, QWidget* parent);

    // The jukebox made with this menu as its events; until then the music
    // boxes and buttons change only the switches.
    void SetJukebox(Jukebox* jukebox);

    // Shows the switches as they are now (after Configs.ini was read).
    void ShowSwitches();

    QCheckBox* MusicCHK() const { return music_; }
    QCheckBox* SoundCHK() const { return sound_; }
    QCheckBox* RepeatCHK() const { return repeat_; }
    QCheckBox* RandomCHK() const { return random_; }
    QLabel* SongNameLBL() const { return songName_; }
    ImageButton* NextSongCMD() const { return next_; }
    ImageButton* PrevSongCMD() const { return prev_; }
    ImageButton* CloseMusicCMD() const { return close_; }

    // MusicEvents
    void SongShown(int song, std::string_view title) override;
    void PlayMusicChanged(bool set) override;

  signals:
    void CloseClicked();

  private:
    void MusicClicked(bool set);

    SoundSwitches& switches_;
    Jukebox* jukebox_ = nullptr;
    QCheckBox* music_;
    QCheckBox* sound_;
    QCheckBox* repeat_;
    QCheckBox* random_;
    QLabel* songName_;
    ImageButton* next_;
    ImageButton* prev_;
    ImageButton* close_;
};

} // namespace zolu
