// The sound folder that the build puts beside the programs: every file an
// event or a song may ask for is there, and each is a sound worth hearing.
#include "game/sound/Songs.h"
#include "game/sound/SoundEvents.h"
#include "game/sound/SoundFolder.h"
#include "game/sound/output/MidiSynth.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace zolu::test {
namespace {

// ZOLU_TEST_SOUNDS is set at build time. File names are appended to it directly, so it must end
// with a separator.
QString InstalledSounds() {
    return QStringLiteral(ZOLU_TEST_SOUNDS);
}

// Format, channels, rate and bits come from the fmt chunk. Seconds and peak are worked out from
// the data chunk.
struct WaveFacts {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    int peak = 0; // of the 16-bit samples
};

// Walks the RIFF chunks after the 12-byte header and returns facts at the first usable data chunk.
// It gives nullopt if the file cannot be opened, is not RIFF/WAVE, has a chunk running past the
// end, or has no 16-bit data chunk after a fmt chunk.
std::optional<WaveFacts> ReadWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE") return std::nullopt;
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    WaveFacts facts;
    bool haveFormat = false;
    // Each chunk is an 8-byte header (4-byte id, little-endian 32-bit length) followed by its
    // body. The loop stops when no full header remains.
    for (qsizetype at = 12; at + 8 <= data.size();) {
        const QByteArray id = data.mid(at, 4);
        const qsizetype length = u32(at + 4);
        if (at + 8 + length > data.size()) return std::nullopt;
        // The fmt body holds the format at offset 0, channels at 2, rate at 4 and bits per sample
        // at 14, so these reads add 8 for the header.
        if (id == "fmt " && length >= 16) {
            facts.format = u16(at + 8);
            facts.channels = u16(at + 10);
            facts.rate = static_cast<int>(u32(at + 12));
            facts.bits = u16(at + 22);
            haveFormat = true;
        } else if (id == "data" && haveFormat && facts.bits == 16 && facts.channels > 0) {
            const qsizetype samples = length / 2;
            for (qsizetype i = 0; i < samples; ++i)
                facts.peak = std::max(
                    facts.peak,
                    std::abs(static_cast<int>(qFromLittleEndian<qint16>(data.constData() + at + 8 + 2 * i))));
            // samples counts every channel's samples, so dividing by channels and rate gives
            // seconds. Example: 44100 bytes of mono audio at 22050 Hz is 22050 samples, or 1.0 s.
            facts.seconds = static_cast<double>(samples) / facts.channels / facts.rate;
            return facts;
        }
        // Chunk bodies are padded to an even length. A 5-byte chunk at offset 12 puts the next one
        // at 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

TEST(SoundFiles, EveryEffectIsAShortAudibleUnclippedWave) {
    const QStringList files = AllEffectFiles();
    // Pins the number of effect files, so the list cannot grow or shrink unnoticed.
    EXPECT_EQ(files.size(), 38);
    for (const QString& name : files) {
        const auto facts = ReadWave(InstalledSounds() + name);
        ASSERT_TRUE(facts) << qPrintable(name);
        EXPECT_EQ(facts->format, 1) << qPrintable(name); // PCM
        EXPECT_EQ(facts->channels, 1) << qPrintable(name);
        EXPECT_EQ(facts->rate, 22050) << qPrintable(name);
        EXPECT_EQ(facts->bits, 16) << qPrintable(name);
        EXPECT_GT(facts->seconds, 0.005) << qPrintable(name);
        EXPECT_LT(facts->seconds, 2.5) << qPrintable(name);
        // The peak must be loud enough to hear and must stay below 32767, the 16-bit maximum,
        // which would mean clipping.
        EXPECT_GT(facts->peak, 8000) << qPrintable(name);  // not silent
        EXPECT_LT(facts->peak, 32767) << qPrintable(name); // never at full scale
    }
}

TEST(SoundFiles, EverySongIsASmallWholeMidiFile) {
    for (int song = 1; song <= kSongCount; ++song) {
        const QString path = InstalledSounds() + SongFileName(song);
        EXPECT_TRUE(MidiSynth::IsMidiFile(path)) << qPrintable(path);
        EXPECT_LT(QFile(path).size(), 8 * 1024) << qPrintable(path);
    }
}

// A misspelt file would sit unused while its event stays silent.
TEST(SoundFiles, TheFolderHoldsNothingElse) {
    QStringList expected = AllEffectFiles();
    for (int song = 1; song <= kSongCount; ++song)
        expected << SongFileName(song);
    expected.sort();
    // Checks the source folder (ZOLU_TEST_SOURCE_SOUNDS), not the installed copy, so any stray
    // file in the tree fails the test.
    QStringList present = QDir(QStringLiteral(ZOLU_TEST_SOURCE_SOUNDS)).entryList(QDir::Files);
    present.sort();
    EXPECT_EQ(present, expected);
}

TEST(SoundFiles, AFolderIsCountedShortForEveryFileTheTableCannotPlay) {
    const SoundFilesFound whole = CountSoundFiles(InstalledSounds());
    EXPECT_TRUE(whole.Complete());
    EXPECT_EQ(whole.effects, AllEffectFiles().size());
    EXPECT_EQ(whole.songs, kSongCount);

    // A copy missing one song, with a folder where an effect should be and a
    // stray file that counts for nothing.
    QTemporaryDir copy;
    const QDir source(InstalledSounds());
    for (const QString& name : source.entryList(QDir::Files))
        if (name != SongFileName(7)) ASSERT_TRUE(QFile::copy(source.filePath(name), copy.filePath(name)));
    ASSERT_TRUE(QFile::remove(copy.filePath(AllEffectFiles().front())));
    // A folder named like the first effect must not count as that effect file.
    ASSERT_TRUE(QDir(copy.path()).mkdir(AllEffectFiles().front()));
    QFile stray(copy.filePath("Music15.mid"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const SoundFilesFound partial = CountSoundFiles(copy.path());
    EXPECT_FALSE(partial.Complete());
    EXPECT_EQ(partial.effects, whole.effects - 1);
    EXPECT_EQ(partial.songs, kSongCount - 1);

    // A folder that does not exist counts nothing found, but effectsWanted stays what the table
    // needs.
    const SoundFilesFound none = CountSoundFiles(copy.filePath("absent"));
    EXPECT_EQ(none.effects, 0);
    EXPECT_EQ(none.songs, 0);
    EXPECT_EQ(none.effectsWanted, whole.effectsWanted);
}

} // namespace
} // namespace zolu::test
