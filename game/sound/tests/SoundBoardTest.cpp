/*
 * Tests the sound board against a fake media sink and a scripted random source, going only by
 * which files the sink is asked to play, which variant ranges are drawn, and the time-out flag.
 * Each test builds a fresh Board, so nothing carries over between cases. One suite checks each
 * event name's file and variant range. A second follows the time-out sound through a scripted run
 * of plays and sink reports. A third checks when a WhenQuiet callback runs.
 */
#include "game/sound/SoundBoard.h"
#include "game/sound/tests/FakeMediaSink.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zolu::test {
namespace {

const QString kDir = QStringLiteral("/opt/zolu/Sounds/");

// A board over a fake player; the random source says which variant to take
// (the lowest or the highest it may) and remembers what it was asked for.
struct Board {
    // takeHighest picks the top or the bottom of each drawn range, so running both covers the two
    // ends of every variant range.
    explicit Board(bool takeHighest = false)
        : board(switches, player, [this, takeHighest](int lo, int hi) {
              // Each (lo, hi) the board asks for is logged, so a test can check the range and also
              // check that fixed-file events draw nothing.
              draws.emplace_back(lo, hi);
              return takeHighest ? hi : lo;
          }) {
        // The folder is given without a trailing slash, yet every expected path is kDir plus a
        // file name, so the tests require the board to add the separator itself.
        board.SetSoundsDir(QStringLiteral("/opt/zolu/Sounds"));
    }

    SoundSwitches switches;
    FakeMediaSink player;
    std::vector<std::pair<int, int>> draws;
    // Declared last on purpose: members are built in declaration order, and the board's
    // constructor receives switches and player, plus a lambda that writes to draws; all three must
    // already exist.
    SoundBoard board;
};

// One event: the name passed to PlaySound, the file stem, and the variant count. Zero means a
// single file with no number and no draw.
struct EventCase {
    const char* name;
    const char* base;
    int variants;
    bool setsTimeOut;

    friend void PrintTo(const EventCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class EachEvent : public testing::TestWithParam<EventCase> {};

TEST_P(EachEvent, PicksItsFileAndVariantRange) {
    const EventCase& c = GetParam();
    for (bool highest : {false, true}) {
        Board b(highest);
        b.board.PlaySound(c.name);

        QString expected = kDir + QLatin1String(c.base);
        // Example: "Victory" with 7 variants draws (1, 7) once; the lowest run expects Win1.wav
        // and the highest Win7.wav.
        if (c.variants > 0) {
            ASSERT_EQ(b.draws.size(), 1u);
            EXPECT_EQ(b.draws[0], std::make_pair(1, c.variants));
            expected += QString::number(highest ? c.variants : 1);
        } else {
            // A fixed-file event must not use the random source at all.
            EXPECT_TRUE(b.draws.empty());
        }
        expected += QStringLiteral(".wav");
        EXPECT_EQ(b.player.played, QStringList{expected});
        // In this table, only "TimedOut" raises the flag.
        EXPECT_EQ(b.board.TimeOutSoundOn(), c.setsTimeOut);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SoundBoard, EachEvent,
    testing::Values(
        EventCase{"You're Up", "YourTurn", 0, false}, EventCase{"Connected", "Connected", 0, false},
        EventCase{"Disconnected", "Disc", 0, false}, EventCase{"ConnectionError", "ConError", 0, false},
        EventCase{"Exit Game", "ExitGame", 2, false}, EventCase{"PlusTwo", "laugh", 3, false},
        EventCase{"GameStarts", "Start", 2, false}, EventCase{"TimedOut", "TimedOut", 0, true},
        EventCase{"Stop!", "Stop", 0, false}, EventCase{"ASS KICK!", "Kick", 0, false},
        EventCase{"SuperZOLU", "SZOLU", 2, false}, EventCase{"Victory", "Win", 7, false},
        EventCase{"Defeat", "Lose", 8, false}, EventCase{"Click", "Click", 0, false},
        EventCase{"Select Target", "sel", 0, false}, EventCase{"Loading Game", "Loading", 4, false},
        EventCase{"Banned!", "Banned", 0, false}));

// Names match exactly. Wrong case, a trailing space, a file stem used as a name, or a near miss
// all stay silent.
TEST(SoundBoard, OtherNamesAndSwitchedOffSoundsPlayNothing) {
    Board b;
    for (const char* name : {"", "victory", "VICTORY", "Victory ", "Win", "You're up", "Stop", "YourTurn"})
        b.board.PlaySound(name);
    EXPECT_TRUE(b.player.played.isEmpty());

    // With sound switched off, every known event stays silent, uses no draw, and leaves the
    // time-out flag down, TimedOut included.
    b.switches.Sound = false;
    for (const char* name : {"You're Up", "TimedOut", "Victory", "Defeat", "Click", "Loading Game"})
        b.board.PlaySound(name);
    EXPECT_TRUE(b.player.played.isEmpty());
    EXPECT_TRUE(b.draws.empty());
    EXPECT_FALSE(b.board.TimeOutSoundOn());
}

// Steps of a time-out story: "+Name" plays an event, "end" lets the effect
// that sounds now finish, "stale" reports the end of the first effect played.
struct TimeOutCase {
    const char* story;
    std::vector<std::string> steps;
    // Per-file outcomes for the fake sink, keyed by full path; a file not listed plays normally.
    std::map<QString, PlayOutcome> outcomes;
    QStringList heard; // file bases, in order
    // The time-out flag expected once every step has run.
    bool flagAfter;

    friend void PrintTo(const TimeOutCase& c, std::ostream* out) { *out << c.story; }
};

class TimeOutSound : public testing::TestWithParam<TimeOutCase> {};

TEST_P(TimeOutSound, KeepsRoundEndSoundsQuietWhileItPlays) {
    const TimeOutCase& c = GetParam();
    Board b;
    b.player.outcomes = c.outcomes;
    for (const std::string& step : c.steps) {
        if (step == "end")
            b.player.Finish();
        else if (step == "stale")
            b.player.Report(1);
        else
            b.board.PlaySound(step.substr(1));
    }
    QStringList heard;
    for (const QString& file : b.player.played)
        heard << file.mid(kDir.size()).chopped(4);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(b.board.TimeOutSoundOn(), c.flagAfter);
}

// Full path used as the outcomes key to make TimedOut.wav fail to start.
const QString kTimedOutFile = kDir + QStringLiteral("TimedOut.wav");

// In these stories, Victory and Defeat stay silent while the flag is up, and other sounds still
// play. The flag drops when the current effect ends, even if a later sound cut TimedOut off. It
// also drops at once when TimedOut cannot start. An end reported for an earlier effect ("stale")
// leaves it up.
INSTANTIATE_TEST_SUITE_P(
    SoundBoard, TimeOutSound,
    testing::Values(
        TimeOutCase{"VictoryAndDefeatRightAfterAreSilent",
                    {"+TimedOut", "+Victory", "+Defeat"},
                    {},
                    {"TimedOut"},
                    true},
        TimeOutCase{
            "OtherSoundsStillPlay", {"+TimedOut", "+Click", "+Victory"}, {}, {"TimedOut", "Click"}, true},
        TimeOutCase{
            "AfterItEndsVictoryPlays", {"+TimedOut", "end", "+Victory"}, {}, {"TimedOut", "Win1"}, false},
        TimeOutCase{"TheSoundThatCutItOffEndsTheQuiet",
                    {"+TimedOut", "+Click", "end", "+Defeat"},
                    {},
                    {"TimedOut", "Click", "Lose1"},
                    false},
        TimeOutCase{"AnEndFromBeforeDoesNotCount",
                    {"+Click", "+TimedOut", "stale", "+Victory"},
                    {},
                    {"Click", "TimedOut"},
                    true},
        TimeOutCase{"MissingFileLowersTheFlagAtOnce",
                    {"+TimedOut", "+Victory"},
                    {{kTimedOutFile, PlayOutcome::Unplayable}},
                    {"TimedOut", "Win1"},
                    false},
        TimeOutCase{"NoDeviceLowersTheFlagAtOnce",
                    {"+TimedOut", "+Defeat"},
                    {{kTimedOutFile, PlayOutcome::Silent}},
                    {"TimedOut", "Lose1"},
                    false}),
    [](const testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.story); });

// Steps as above, plus "wait" (someone asks to be told when all is quiet).
// `runs` counts the answers after each step.
struct QuietCase {
    const char* story;
    std::vector<std::string> steps;
    std::map<QString, PlayOutcome> outcomes;
    bool endOnStop;
    std::vector<int> runs;

    friend void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.story; }
};

class WhenQuiet : public testing::TestWithParam<QuietCase> {};

TEST_P(WhenQuiet, AnswersOnlyOnceNothingSounds) {
    const QuietCase& c = GetParam();
    Board b;
    b.player.outcomes = c.outcomes;
    // Forwarded to the fake sink for the story that starts a second effect while one is sounding.
    b.player.endOnStop = c.endOnStop;
    int runs = 0;
    std::vector<int> after;
    for (const std::string& step : c.steps) {
        if (step == "end")
            b.player.Finish();
        else if (step == "stale")
            b.player.Report(1);
        else if (step == "wait")
            b.board.WhenQuiet([&runs] { ++runs; });
        else
            b.board.PlaySound(step.substr(1));
        // Records the callback count after every step, so the check covers the moment the callback
        // runs and not just the total.
        after.push_back(runs);
    }
    EXPECT_EQ(after, c.runs);
}

// Key that makes Kick.wav unplayable in the "cannot start" story.
const QString kKickFile = kDir + QStringLiteral("Kick.wav");

// The callback runs at once when nothing sounds, or at the end of the effect sounding when it was
// registered. A stale end or a newer effect delays it. It runs only once, so the later quiet in
// "OnceOnly" leaves the count at 1.
INSTANTIATE_TEST_SUITE_P(
    SoundBoard, WhenQuiet,
    testing::Values(
        QuietCase{"NothingPlaysSoAtOnce", {"wait"}, {}, false, {1}},
        QuietCase{"AfterTheEffectEnds", {"+ASS KICK!", "wait", "end"}, {}, false, {0, 0, 1}},
        QuietCase{"AnEffectThatCannotStart",
                  {"+ASS KICK!", "wait"},
                  {{kKickFile, PlayOutcome::Unplayable}},
                  false,
                  {0, 1}},
        QuietCase{"AStaleEndIsNotTheEnd",
                  {"+Click", "+ASS KICK!", "wait", "stale", "end"},
                  {},
                  false,
                  {0, 0, 0, 0, 1}},
        QuietCase{
            "ANewerEffectIsWaitedForToo", {"+ASS KICK!", "wait", "+Click", "end"}, {}, true, {0, 0, 0, 1}},
        QuietCase{"OnceOnly", {"+Click", "wait", "end", "+Click", "end"}, {}, false, {0, 0, 1, 1, 1}}),
    [](const testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.story); });

} // namespace
} // namespace zolu::test
