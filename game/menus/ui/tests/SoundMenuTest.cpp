// The sound menu's boxes and buttons driving the music and the effects, over
// fake players.
#include "game/menus/ui/SoundMenu.h"
#include "game/sound/Jukebox.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/tests/FakeMediaSink.h"
#include "options/ConfigFile.h"
#include "ui/ImageButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <vector>

namespace zolu {
namespace {

// A made-up folder given to both the jukebox and the board; expected plays are built from it by
// SongFile, so only the path strings have to match.
const QString kDir = QStringLiteral("/zolu/Sounds/");

// The full path the music sink is expected to receive for a song number; the cases use song
// numbers starting at 1.
QString SongFile(int song) {
    return kDir + SongFileName(song);
}

// Each Act is one thing the player does, or the music sink finishing its current song; Do maps
// each Act to the widget or call that carries it out.
enum class Act { Open, Music, Sound, Repeat, Shuffle, Next, Prev, SongEnds };

// The menu on its own, wired to a jukebox and a sound board as the table wires them.
struct Menu {
    // Members are built in declaration order, so switches exists before menu, jukebox and board
    // take it, and menu is built before the jukebox receives &menu. Both pickers use seed 7, so a
    // shuffle comes out the same on every run.
    explicit Menu(SoundSwitches start)
        : switches(start), menu(switches, nullptr), jukebox(switches, music, SeededRandomPick(7), &menu),
          board(switches, effects, SeededRandomPick(7)) {
        jukebox.SetSoundsDir(kDir);
        board.SetSoundsDir(kDir);
        // Only the jukebox is handed to the menu; the board shares the menu's switches and is
        // given nothing else.
        menu.SetJukebox(&jukebox);
        menu.show();
    }

    void Do(Act act) {
        switch (act) {
        case Act::Open:
            jukebox.StartTableMusic();
            break;
        case Act::Music:
            // click() toggles the box and emits its signals as a real click would.
            menu.MusicCHK()->click();
            break;
        case Act::Sound:
            menu.SoundCHK()->click();
            break;
        case Act::Repeat:
            menu.RepeatCHK()->click();
            break;
        case Act::Shuffle:
            menu.RandomCHK()->click();
            break;
        case Act::Next:
            Click(menu.NextSongCMD());
            break;
        case Act::Prev:
            Click(menu.PrevSongCMD());
            break;
        case Act::SongEnds:
            // Finish stands for the current song reaching its end, which is what the jukebox
            // answers to for Repeat and for moving on.
            music.Finish();
            break;
        }
    }

    // The click lands on the button's centre through a real mouse event, rather than through a
    // call on the button.
    static void Click(ImageButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    SoundSwitches switches;
    test::FakeMediaSink music;
    test::FakeMediaSink effects;
    SoundMenu menu;
    Jukebox jukebox;
    SoundBoard board;
};

struct MusicCase {
    const char* name;
    bool shuffle; // "Shuffle" set before the table opens
    std::vector<Act> acts;
    std::vector<int> songs; // the songs started, in order
    bool playing;           // "Play Music" at the end: box, switch and both buttons
    // How many times the music sink was told to stop.
    int stops;
};

std::ostream& operator<<(std::ostream& out, const MusicCase& c) {
    return out << c.name;
}

// With 14 songs, Prev from song 1 wraps to 14 and Next from 14 wraps back to 1. In the last case,
// Music off then on starts song 2 again after one stop.
const MusicCase kMusic[] = {
    {"the table opens on the first song", false, {Act::Open}, {1}, true, 0},
    {"next steps on", false, {Act::Open, Act::Next, Act::Next}, {1, 2, 3}, true, 0},
    {"previous from the first wraps to the last", false, {Act::Open, Act::Prev}, {1, 14}, true, 0},
    {"next from the last wraps to the first", false, {Act::Open, Act::Prev, Act::Next}, {1, 14, 1}, true, 0},
    {"the end of a song plays the next",
     false,
     {Act::Open, Act::SongEnds, Act::SongEnds},
     {1, 2, 3},
     true,
     0},
    {"repeat plays it again",
     false,
     {Act::Open, Act::Repeat, Act::SongEnds, Act::SongEnds},
     {1, 1, 1},
     true,
     0},
    {"repeat off again moves on",
     false,
     {Act::Open, Act::Repeat, Act::Repeat, Act::SongEnds},
     {1, 2},
     true,
     0},
    {"play music off stops it", false, {Act::Open, Act::Music}, {1}, false, 1},
    {"buttons do nothing while off", false, {Act::Open, Act::Music, Act::Next, Act::Prev}, {1}, false, 1},
    {"play music on again resumes the song",
     false,
     {Act::Open, Act::Next, Act::Music, Act::Music},
     {1, 2, 2},
     true,
     1},
};

class MusicBoxes : public testing::TestWithParam<MusicCase> {};

TEST_P(MusicBoxes, DriveTheJukebox) {
    const MusicCase& c = GetParam();
    // Music and Sound are on, Shuffle is set per case and Repeat is off; the fields go in the
    // order Music, Sound, Shuffle, Repeat.
    Menu m(SoundSwitches{true, true, c.shuffle, false});
    for (Act act : c.acts)
        m.Do(act);

    QStringList expected;
    for (int song : c.songs)
        expected << SongFile(song);
    EXPECT_EQ(m.music.played, expected);
    EXPECT_EQ(m.music.stops, c.stops);
    EXPECT_EQ(m.switches.Music, c.playing);
    EXPECT_EQ(m.menu.MusicCHK()->isChecked(), c.playing);
    EXPECT_EQ(m.menu.NextSongCMD()->isEnabled(), c.playing);
    EXPECT_EQ(m.menu.PrevSongCMD()->isEnabled(), c.playing);
    // The label keeps the title of the last song started, even after the music has been turned
    // off.
    EXPECT_EQ(m.menu.SongNameLBL()->text().toStdString(), SongTitle(c.songs.back()));
}

INSTANTIATE_TEST_SUITE_P(Clicks, MusicBoxes, testing::ValuesIn(kMusic));

// "Shuffle" set from the menu orders the songs at random the next time the
// table opens; every song comes once.
TEST(SoundMenu, ShuffleOrdersTheNextTable) {
    Menu m(SoundSwitches{});
    m.Do(Act::Shuffle);
    ASSERT_TRUE(m.switches.Shuffle);
    m.Do(Act::Open);
    std::vector<int> order;
    for (int position = 1; position <= kSongCount; ++position)
        order.push_back(m.jukebox.SongAt(position));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(kSongCount);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted, all);
    // Seed 7 is known to give an order that differs from 1 to kSongCount.
    EXPECT_NE(order, all) << "seed 7 gives a shuffled order";
    // Opening the table starts only the first song of the shuffled order.
    EXPECT_EQ(m.music.played, QStringList{SongFile(order.front())});

    // Turning Shuffle off and opening again brings back the plain order, which starts at song 1.
    m.Do(Act::Shuffle);
    m.Do(Act::Open);
    EXPECT_EQ(m.jukebox.SongAt(1), 1);
}

// A song file that cannot play turns "Play Music" off once; the box and the
// buttons show it.
TEST(SoundMenu, UnplayableSongClearsTheBox) {
    Menu m(SoundSwitches{});
    // Opening plays song 1, then Next reaches song 2, which fails; the failure turns Music off.
    m.music.outcomes[SongFile(2)] = PlayOutcome::Unplayable;
    m.Do(Act::Open);
    m.Do(Act::Next);
    EXPECT_EQ(m.music.played, (QStringList{SongFile(1), SongFile(2)}));
    EXPECT_FALSE(m.switches.Music);
    EXPECT_FALSE(m.menu.MusicCHK()->isChecked());
    EXPECT_FALSE(m.menu.NextSongCMD()->isEnabled());
}

// "Play Sounds" silences every effect and gives them back.
TEST(SoundMenu, PlaySoundsBox) {
    Menu m(SoundSwitches{});
    // The first click turns Sound off and the second turns it back on, so three effects are
    // expected only on the second pass.
    for (bool set : {false, true}) {
        m.Do(Act::Sound);
        EXPECT_EQ(m.switches.Sound, set);
        m.effects.played.clear();
        for (const char* name : {"You're Up", "Victory", "Click"})
            m.board.PlaySound(name);
        EXPECT_EQ(m.effects.played.size(), set ? 3 : 0);
    }
}

// The boxes show the switches read from Configs.ini.
TEST(SoundMenu, ShowsTheSwitches) {
    // Bits 0 to 3 of mask map to Music, Sound, Shuffle and Repeat, so the loop covers all 16
    // combinations.
    for (int mask = 0; mask < 16; ++mask) {
        SoundSwitches s{bool(mask & 1), bool(mask & 2), bool(mask & 4), bool(mask & 8)};
        Menu m(SoundSwitches{});
        // The switches are changed behind the menu's back, so ShowSwitches must read them again to
        // update the boxes.
        m.switches = s;
        m.menu.ShowSwitches();
        EXPECT_EQ(m.menu.MusicCHK()->isChecked(), s.Music);
        EXPECT_EQ(m.menu.SoundCHK()->isChecked(), s.Sound);
        EXPECT_EQ(m.menu.RandomCHK()->isChecked(), s.Shuffle);
        EXPECT_EQ(m.menu.RepeatCHK()->isChecked(), s.Repeat);
        EXPECT_EQ(m.menu.NextSongCMD()->isEnabled(), s.Music);
    }
}

} // namespace
} // namespace zolu
