/*
 * Tests Jukebox against FakeMediaSink with a scripted random source. The tests cover titles and
 * files, wrapping navigation, shuffled lists, what happens when a song ends, and how stops, late
 * end reports and unplayable files move the position and the Play Music switch. Each test builds a
 * fresh Box whose jukebox points at a fixed folder, so played files can be compared as strings
 * built by SongFile.
 */
#include "game/sound/Jukebox.h"
#include "game/sound/tests/FakeMediaSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace zolu::test {
namespace {

QString SongFile(int song) {
    // Two-digit, zero-padded number: 3 gives .../Music03.mid, 14 gives .../Music14.mid.
    return QStringLiteral("/games/zolu/Sounds/Music%1.mid").arg(song, 2, 10, QLatin1Char('0'));
}

// Keeps every MusicEvents callback in order, so tests can check which songs were shown and each
// change to Play Music.
struct Recorder final : MusicEvents {
    void SongShown(int song, std::string_view title) override {
        songs.push_back(song);
        titles.emplace_back(title);
    }
    void PlayMusicChanged(bool set) override { changes.push_back(set); }

    std::vector<int> songs;
    std::vector<std::string> titles;
    std::vector<bool> changes;
};

// A jukebox over a fake player. The random source plays back `script` and
// then falls back on a fixed-seed generator.
struct Box {
    // The lambda captures this and reads script and seeded, which are declared before jukebox and
    // so exist before it is built; lo and hi matter only once the script has run out.
    Box()
        : jukebox(
              switches, player,
              [this](int lo, int hi) {
                  if (!script.empty()) {
                      const int v = script.front();
                      script.pop_front();
                      return v;
                  }
                  return seeded(lo, hi);
              },
              &events) {
        jukebox.SetSoundsDir(QStringLiteral("/games/zolu/Sounds"));
    }

    // Reads positions 1 to kSongCount through SongAt, giving the song number at each place in the
    // current list.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int p = 1; p <= kSongCount; ++p)
            order.push_back(jukebox.SongAt(p));
        return order;
    }

    SoundSwitches switches;
    FakeMediaSink player;
    Recorder events;
    std::deque<int> script;
    RandomPick seeded = SeededRandomPick(7);
    Jukebox jukebox;
};

// 1, 2, …, kSongCount: the order before any shuffle.
std::vector<int> Identity() {
    std::vector<int> v(kSongCount);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

TEST(Jukebox, TitlesFilesAndTheNormalOrder) {
    const char* titles[kSongCount] = {"Blues",
                                      "Let My People Go",
                                      "Praise You",
                                      "Under The Sea",
                                      "James Bond",
                                      "Sevivon :)",
                                      "A Pirate I Was Meant To Be!!!",
                                      "Monkey Island 1",
                                      "Monkey Island 2",
                                      "D00M",
                                      "Warcraft II - Human",
                                      "Warcraft II - Orc",
                                      "Age of Empires - Main",
                                      "Age of Empires - Another"};
    Box b;
    EXPECT_EQ(b.jukebox.Position(), 1);
    EXPECT_EQ(b.Order(), Identity());
    // Starting plays position 1 and each of the kSongCount - 1 NextSong calls plays one more, so
    // every song is shown and played once, in order.
    b.jukebox.StartTableMusic();
    for (int i = 1; i < kSongCount; ++i)
        b.jukebox.NextSong();

    ASSERT_EQ(b.events.titles.size(), static_cast<size_t>(kSongCount));
    for (int song = 1; song <= kSongCount; ++song) {
        EXPECT_EQ(b.events.titles[song - 1], titles[song - 1]) << song;
        EXPECT_EQ(b.player.played[song - 1], SongFile(song));
    }
    EXPECT_EQ(b.jukebox.SongLabel(), "Age of Empires - Another");
}

// One navigation case: start at `from`, step +1 (NextSong), -1 (PrevSong) or 0 (ArrangeMusic(0)),
// and expect to land on position `to`.
struct StepCase {
    int from;
    int step;
    int to;
    friend void PrintTo(const StepCase& c, std::ostream* out) {
        *out << c.from << (c.step < 0 ? "" : "+") << c.step;
    }
};

class Stepping : public testing::TestWithParam<StepCase> {};

TEST_P(Stepping, WrapsBetweenFirstAndLastPosition) {
    const StepCase& c = GetParam();
    // Each case runs on the plain list and on a shuffled one, so the expected song is always taken
    // from SongAt rather than assumed.
    for (bool shuffled : {false, true}) {
        Box b;
        if (shuffled) b.jukebox.MakeRandomList();
        for (int p = 1; p < c.from; ++p)
            b.jukebox.NextSong();
        ASSERT_EQ(b.jukebox.Position(), c.from);
        // Cleared after reaching `from`, so only the step's own play is compared.
        b.player.played.clear();

        if (c.step > 0)
            b.jukebox.NextSong();
        else if (c.step < 0)
            b.jukebox.PrevSong();
        else
            b.jukebox.ArrangeMusic(0);

        EXPECT_EQ(b.jukebox.Position(), c.to);
        EXPECT_EQ(b.player.played, QStringList{SongFile(b.jukebox.SongAt(c.to))});
        EXPECT_EQ(b.events.songs.back(), b.jukebox.SongAt(c.to));
    }
}

// Wrapping at both ends (1 - 1 gives 14, 14 + 1 gives 1), plain steps, and ArrangeMusic(0)
// replaying position 7.
INSTANTIATE_TEST_SUITE_P(Jukebox, Stepping,
                         testing::Values(StepCase{1, -1, 14}, StepCase{14, 1, 1}, StepCase{1, 1, 2},
                                         StepCase{14, -1, 13}, StepCase{7, 0, 7}, StepCase{2, -1, 1}));

TEST(Jukebox, RandomListIsAPermutationWhateverTheSeed) {
    int reordered = 0;
    // All 200 seeds must give a permutation, and more than 190 of them must differ from the plain
    // order.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Box b;
        b.seeded = SeededRandomPick(seed);
        b.jukebox.MakeRandomList();
        std::vector<int> order = b.Order();
        if (order != Identity()) ++reordered;
        std::sort(order.begin(), order.end());
        ASSERT_EQ(order, Identity()) << "seed " << seed;
    }
    EXPECT_GT(reordered, 190);
}

TEST(Jukebox, RandomListDrawsAgainUntilTheSongIsNew) {
    Box b;
    // The repeated draws (the second 5, 9, 14 and 12) are skipped, and each song stays where it
    // was first drawn. An empty script afterwards shows that every value, repeats included, was
    // consumed: 14 accepted draws.
    b.script = {5, 5, 9, 5, 9, 1, 14, 14, 2, 3, 4, 6, 7, 8, 10, 11, 12, 12, 13};
    b.jukebox.MakeRandomList();
    EXPECT_EQ(b.Order(), (std::vector<int>{5, 9, 1, 14, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13}));
    EXPECT_TRUE(b.script.empty());
}

TEST(Jukebox, OpeningTheTableOrdersByShuffleAndStartsOnlyWithPlayMusic) {
    // With Shuffle on, the first draw, 3, decides the first song played ("Praise You"); with
    // Shuffle off, the same draws leave the order unchanged.
    const std::deque<int> draws = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    Box shuffled;
    shuffled.switches.Shuffle = true;
    shuffled.script = draws;
    shuffled.jukebox.StartTableMusic();
    EXPECT_EQ(shuffled.player.played, QStringList{SongFile(3)});
    EXPECT_EQ(shuffled.jukebox.SongLabel(), "Praise You");

    Box normal;
    normal.script = draws;
    normal.jukebox.StartTableMusic();
    EXPECT_EQ(normal.Order(), Identity());
    EXPECT_EQ(normal.player.played, QStringList{SongFile(1)});

    // With Music off nothing is played, and NextSong followed by PrevSong leaves the position at
    // 1.
    Box quiet;
    quiet.switches.Music = false;
    quiet.jukebox.StartTableMusic();
    EXPECT_TRUE(quiet.player.played.isEmpty());
    quiet.jukebox.NextSong();
    quiet.jukebox.PrevSong();
    EXPECT_TRUE(quiet.player.played.isEmpty());
    EXPECT_EQ(quiet.jukebox.Position(), 1);
}

// `next` is the position expected once the song at `from` reports its end.
struct EndCase {
    const char* name;
    bool repeat;
    int from;
    int next; // position after the song ends
    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class SongEnd : public testing::TestWithParam<EndCase> {};

TEST_P(SongEnd, PlaysTheSameOrTheNextSong) {
    const EndCase& c = GetParam();
    Box b;
    b.switches.Repeat = c.repeat;
    b.jukebox.StartTableMusic();
    for (int p = 1; p < c.from; ++p)
        b.jukebox.NextSong();
    b.player.played.clear();

    // Reports the end of the ticket the fake currently holds, the way a real end would arrive.
    b.player.Finish();
    EXPECT_EQ(b.jukebox.Position(), c.next);
    EXPECT_EQ(b.player.played, QStringList{SongFile(c.next)});
    // The end of the song that follows is handled just the same.
    b.player.Finish();
    EXPECT_EQ(b.player.played.size(), 2);
}

// Without Repeat an end moves on and wraps from 14 to 1; with Repeat the same position plays
// again, including the last.
INSTANTIATE_TEST_SUITE_P(
    Jukebox, SongEnd,
    testing::Values(EndCase{"Next", false, 4, 5}, EndCase{"NextWrapsToFirst", false, 14, 1},
                    EndCase{"RepeatSameSong", true, 4, 4}, EndCase{"RepeatLastSong", true, 14, 14}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Changing songs stops the one playing. A player that reports that stop as an
// end must not move the music on a second time, nor may an end report that
// arrives after the change.
TEST(Jukebox, StoppingToChangeSongsDoesNotAdvanceTwice) {
    Box b;
    // Each change of song now also yields an end report for the replaced song, sent from inside
    // Stop or Play.
    b.player.endOnStop = true;
    b.jukebox.StartTableMusic();
    // Kept so the first start's end can be delivered again after two changes.
    const PlayTicket first = b.player.current;

    b.jukebox.NextSong();
    EXPECT_EQ(b.jukebox.Position(), 2);
    b.jukebox.PrevSong();
    EXPECT_EQ(b.jukebox.Position(), 1);
    b.player.Report(first); // the first song's end, delivered late
    EXPECT_EQ(b.jukebox.Position(), 1);
    EXPECT_EQ(b.player.played, (QStringList{SongFile(1), SongFile(2), SongFile(1)}));

    // A real end now moves from 1 to 2 exactly once.
    b.player.Finish();
    EXPECT_EQ(b.jukebox.Position(), 2);
    EXPECT_EQ(b.player.played.size(), 4);
}

TEST(Jukebox, SwitchingMusicOffStopsItAndLateEndsStartNothing) {
    Box b;
    b.jukebox.StartTableMusic();
    const PlayTicket playing = b.player.current;

    // Turning music off stops the player once and reports the change once.
    b.jukebox.SetPlayMusic(false);
    EXPECT_FALSE(b.switches.Music);
    EXPECT_FALSE(b.jukebox.SongButtonsEnabled());
    EXPECT_EQ(b.player.stops, 1);
    EXPECT_EQ(b.events.changes, std::vector<bool>{false});
    // Neither a late end for the stopped song nor NextSong while music is off plays anything.
    b.player.Report(playing);
    b.jukebox.NextSong();
    EXPECT_EQ(b.player.played.size(), 1);

    b.jukebox.SetPlayMusic(false); // unchanged: nothing happens
    EXPECT_EQ(b.events.changes.size(), 1u);

    // Turning it on again restarts the song at the current position, here song 1 again.
    b.jukebox.SetPlayMusic(true);
    EXPECT_TRUE(b.jukebox.SongButtonsEnabled());
    EXPECT_EQ(b.player.played, (QStringList{SongFile(1), SongFile(1)}));

    // Back to the lobby: silence, but "Play Music" stays on for the next table.
    const PlayTicket again = b.player.current;
    // StopPlayer silences the music without touching the switch, and the late end that follows
    // starts nothing.
    b.jukebox.StopPlayer();
    b.player.Report(again);
    EXPECT_TRUE(b.switches.Music);
    EXPECT_EQ(b.player.played.size(), 2);
}

// `musicAfter` is the expected Play Music switch once song 3 has returned `outcome`.
struct BadFileCase {
    const char* name;
    PlayOutcome outcome;
    bool musicAfter;
    friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class SongFileTrouble : public testing::TestWithParam<BadFileCase> {};

// A song that cannot be played turns "Play Music" off once, without trying
// other songs; a machine that cannot sound at all is no reason to.
TEST_P(SongFileTrouble, ClearsPlayMusicOnceOnlyForABadFile) {
    const BadFileCase& c = GetParam();
    Box b;
    b.player.endOnStop = true;
    // Only song 3 gets the bad outcome; two NextSong calls after the start reach it.
    b.player.outcomes[SongFile(3)] = c.outcome;
    b.jukebox.StartTableMusic();
    b.jukebox.NextSong();
    b.jukebox.NextSong();

    EXPECT_EQ(b.switches.Music, c.musicAfter);
    EXPECT_EQ(b.jukebox.SongButtonsEnabled(), c.musicAfter);
    // No other song is tried after song 3 fails.
    EXPECT_EQ(b.player.played, (QStringList{SongFile(1), SongFile(2), SongFile(3)}));
    EXPECT_EQ(b.events.changes, c.musicAfter ? std::vector<bool>{} : std::vector<bool>{false});
    EXPECT_EQ(b.jukebox.SongLabel(), "Praise You");

    // Song 3 left the fake with no current ticket, so Report sends ticket 0 and Finish sends
    // nothing; only NextSong can play, and only while Play Music is still on.
    b.player.Report(b.player.current);
    b.player.Finish();
    b.jukebox.NextSong();
    EXPECT_EQ(b.player.played.size(), c.musicAfter ? 4 : 3);

    if (!c.musicAfter) {
        // Switching it on again tries the same song once more, and gives up again.
        b.jukebox.SetPlayMusic(true);
        EXPECT_EQ(b.player.played.size(), 4);
        EXPECT_EQ(b.player.played.back(), SongFile(3));
        // The switch goes off, on again, then off on the second failure.
        EXPECT_EQ(b.events.changes, (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(b.switches.Music);
    }
}

INSTANTIATE_TEST_SUITE_P(Jukebox, SongFileTrouble,
                         testing::Values(BadFileCase{"MissingFile", PlayOutcome::Unplayable, false},
                                         BadFileCase{"NoSoundDevice", PlayOutcome::Silent, true}),
                         [](const testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zolu::test
