// The real players on whatever this machine has: usually no audio device at
// all (a server, a build machine), which must be no error.
#include "game/sound/Songs.h"
#include "game/sound/SoundEvents.h"
#include "game/sound/output/EffectPlayer.h"
#include "game/sound/output/MidiSynth.h"
#include "game/sound/output/MusicPlayer.h"
#include "game/sound/output/SongRenderer.h"
#include "game/sound/output/SoundFont.h"
#include "game/sound/output/TableAudio.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace zolu::test {
namespace {

QString Sounds() {
    return QStringLiteral(ZOLU_TEST_SOUNDS);
}

bool HaveDevice() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

// What a good file gives here: sound where there is a device, silence where not.
PlayOutcome Audible() {
    return HaveDevice() ? PlayOutcome::Playing : PlayOutcome::Silent;
}

struct Files {
    Files() {
        QFile song(Sounds() + QStringLiteral("Music01.mid"));
        EXPECT_TRUE(song.open(QIODevice::ReadOnly));
        const QByteArray whole = song.readAll();
        Write(QStringLiteral("cut.mid"), whole.left(whole.size() / 2));
        Write(QStringLiteral("header.mid"), whole.left(14));
        Write(QStringLiteral("text.wav"), "RIFF? no, just words");
        Write(QStringLiteral("empty.wav"), {});
        // Looks like a sound font for its first 16 bytes, and nothing behind.
        // One half-second note.
        Write(QStringLiteral("note.mid"),
              QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60"
                         "MTrk\0\0\0\x0f\0\xc0\0\0\x90\x3c\x64\x60\x80\x3c\x40\0\xff\x2f\0",
                         37));
        Write(QStringLiteral("fake.sf2"), QByteArray("RIFF\x08\0\0\0sfbkLIST", 16));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString operator()(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

struct FileCase {
    const char* name;
    const char* file; // in the sound folder, or "tmp:" + a file made by Files
    bool good;
    friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

QString Resolve(const Files& files, const char* file) {
    const QString f = QLatin1String(file);
    return f.startsWith(QLatin1String("tmp:")) ? files(file + 4) : Sounds() + f;
}

class EffectFiles : public testing::TestWithParam<FileCase> {};

TEST_P(EffectFiles, BadFilesAreUnplayableGoodOnesNeverFail) {
    Files files;
    EffectPlayer player;
    int ends = 0;
    player.SetEndHandler([&](PlayTicket) { ++ends; });
    const FileCase& c = GetParam();
    EXPECT_EQ(player.Play(Resolve(files, c.file), 1), c.good ? Audible() : PlayOutcome::Unplayable);
    player.Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0); // a stop is no end
}

INSTANTIATE_TEST_SUITE_P(
    Players, EffectFiles,
    testing::Values(FileCase{"Effect", "Win3.wav", true}, FileCase{"Click", "Click.wav", true},
                    FileCase{"Missing", "Win9.wav", false}, FileCase{"Song", "Music01.mid", false},
                    FileCase{"NotAWave", "tmp:text.wav", false}, FileCase{"Empty", "tmp:empty.wav", false}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

class SongFiles : public testing::TestWithParam<FileCase> {};

TEST_P(SongFiles, BadFilesAreUnplayableGoodOnesNeverFail) {
    Files files;
    const FileCase& c = GetParam();
    const QString file = Resolve(files, c.file);
    MusicPlayer player(FindSoundFont());
    EXPECT_EQ(player.Play(file, 1), c.good ? Audible() : PlayOutcome::Unplayable);
    player.Stop();

    // Without instruments a good song is silent, not broken.
    MusicPlayer bare{QString()};
    EXPECT_EQ(bare.Play(file, 2), c.good ? PlayOutcome::Silent : PlayOutcome::Unplayable);
}

INSTANTIATE_TEST_SUITE_P(
    Players, SongFiles,
    testing::Values(FileCase{"Song", "Music14.mid", true}, FileCase{"Missing", "Music15.mid", false},
                    FileCase{"Effect", "Win1.wav", false}, FileCase{"CutInHalf", "tmp:cut.mid", false},
                    FileCase{"HeaderOnly", "tmp:header.mid", false}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(Players, SoundFontSearchSkipsFilesThatAreNoFont) {
    Files files;
    EXPECT_EQ(FindSoundFont({files.dir.path()}, files("fake.sf2")), QString());
    EXPECT_EQ(FindSoundFont({}, QString()), QString());
    const QString system = FindSoundFont();
    if (system.isEmpty()) GTEST_SKIP() << "no General MIDI sound font on this machine";
    EXPECT_TRUE(MidiSynth::IsSoundFont(system));
    EXPECT_EQ(FindSoundFont({files.dir.path()}, system), system);
}

// The whole table's sound on this machine: with no device nothing is an error
// and "Play Music" stays on; with a missing sound folder it goes off once.
TEST(Players, TableAudioGoesOnWithOrWithoutADevice) {
    SoundSwitches switches;
    TableAudio audio(switches, SeededRandomPick(3));
    audio.SetSoundsDir(Sounds());
    for (const SoundEvent& event : AllSoundEvents())
        audio.PlaySound(event.name);
    audio.Music().StartTableMusic();
    audio.Music().NextSong();
    QCoreApplication::processEvents();
    EXPECT_TRUE(switches.Music);
    EXPECT_EQ(audio.Music().Position(), 2);
    audio.Music().StopPlayer();

    SoundSwitches lost;
    TableAudio nowhere(lost, SeededRandomPick(3));
    nowhere.SetSoundsDir(QStringLiteral("/nonexistent/Sounds/"));
    nowhere.PlaySound("TimedOut");
    EXPECT_FALSE(nowhere.Sounds().TimeOutSoundOn());
    nowhere.Music().StartTableMusic();
    EXPECT_FALSE(lost.Music);
    EXPECT_EQ(nowhere.Music().SongLabel(), "Blues");
}

// Waits, handling events, until `done` or `seconds` have passed.
template <typename Done> void WaitFor(Done done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Where there is a device, the ends come through the event loop, once, for
// the file that was playing; a file replaced or stopped reports none.
TEST(Players, EndsArriveOnceThroughTheEventLoop) {
    if (!HaveDevice()) GTEST_SKIP() << "no audio device on this machine";
    Files files;
    std::vector<PlayTicket> ends;
    auto record = [&](PlayTicket t) { ends.push_back(t); };

    EffectPlayer effects;
    effects.SetEndHandler(record);
    ASSERT_EQ(effects.Play(Sounds() + QStringLiteral("Win1.wav"), 1), PlayOutcome::Playing);
    ASSERT_EQ(effects.Play(Sounds() + QStringLiteral("Click.wav"), 2), PlayOutcome::Playing);
    EXPECT_TRUE(ends.empty());
    WaitFor([&] { return !ends.empty(); }, 5);
    WaitFor([] { return false; }, 1.5); // long enough for the first effect to have ended too
    EXPECT_EQ(ends, std::vector<PlayTicket>{2});

    ends.clear();
    MusicPlayer music(FindSoundFont());
    music.SetEndHandler(record);
    ASSERT_EQ(music.Play(files("note.mid"), 3), PlayOutcome::Playing);
    QElapsedTimer clock;
    clock.start();
    WaitFor([&] { return !ends.empty(); }, 20);
    EXPECT_EQ(ends, std::vector<PlayTicket>{3});
    EXPECT_GT(clock.elapsed(), 400); // heard in real time, not rushed through

    ASSERT_EQ(music.Play(files("note.mid"), 4), PlayOutcome::Playing);
    music.Stop();
    WaitFor([] { return false; }, 1.5);
    EXPECT_EQ(ends, std::vector<PlayTicket>{3});
}

// Every song through the game's synthesizer, faster than real time: it lasts
// about as long as it was written to, is clearly audible and never clips.
TEST(Players, EverySongRendersAudibleWithoutClipping) {
    const QString font = FindSoundFont();
    if (font.isEmpty()) GTEST_SKIP() << "no General MIDI sound font on this machine";
    for (int song = 1; song <= kSongCount; ++song) {
        const auto rendered = RenderSong(Sounds() + SongFileName(song), font);
        ASSERT_TRUE(rendered) << song;
        EXPECT_GT(rendered->seconds, 30.0) << song;
        EXPECT_LT(rendered->seconds, 90.0) << song;
        EXPECT_GT(rendered->rms, 0.03) << song;
        EXPECT_LT(rendered->peak, 1.0) << song;
    }
    EXPECT_FALSE(RenderSong(Sounds() + QStringLiteral("Win1.wav"), font));
}

} // namespace
} // namespace zolu::test
