/*
 * Renders a MIDI song offline through MidiSynth in blocks of 512 stereo frames and measures the
 * peak and RMS of its float output. When a WAVE path is given, it also collects 16-bit samples and
 * writes them behind a RIFF header built by hand. Rendering stops at the frame limit, or once the
 * synthesizer has reported finished for a second's worth of blocks.
 */
#include "game/sound/output/SongRenderer.h"

#include "game/sound/output/MidiSynth.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zolu {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

// Appends the low `bytes` bytes of `value`, least significant first: 0x1234 with 2 bytes gives
// 0x34, then 0x12.
void PutLE(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

QByteArray WaveHeader(std::uint32_t dataBytes) {
    QByteArray h;
    h.append("RIFF");
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data chunk's tag and size, then the samples, hence 36 + dataBytes.
    PutLE(h, 36 + dataBytes, 4);
    h.append("WAVEfmt ");
    PutLE(h, 16, 4);
    PutLE(h, 1, 2); // PCM
    PutLE(h, 2, 2); // stereo
    PutLE(h, kRate, 4);
    // 4 bytes per stereo 16-bit frame, so 44100 * 4 = 176400 bytes per second.
    PutLE(h, kRate * 4, 4); // bytes per second
    PutLE(h, 4, 2);         // bytes per frame
    PutLE(h, 16, 2);        // bits per sample
    h.append("data");
    PutLE(h, dataBytes, 4);
    return h;
}

} // namespace

std::optional<RenderedSong> RenderSong(const QString& midiFile, const QString& soundFont,
                                       const QString& wavFile, int maxSeconds) {
    MidiSynth synth(kRate);
    if (!synth.Ready() || !synth.LoadSoundFont(soundFont) || !synth.Start(midiFile)) return std::nullopt;

    // Interleaved left and right, so 512 frames take 1024 floats.
    std::vector<float> block(2 * kBlock);
    std::vector<std::int16_t> pcm;
    double sumSquares = 0;
    double peak = 0;
    long long frames = 0;
    long long tailLeft = kRate; // one second after the last note, for the release and the room
    const long long limit = static_cast<long long>(maxSeconds) * kRate;
    // Frames grow by whole blocks, so the result can run up to 511 frames past the limit.
    while (frames < limit && tailLeft > 0) {
        synth.Render(block.data(), kBlock);
        for (float v : block) {
            sumSquares += static_cast<double>(v) * v;
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            if (!wavFile.isEmpty())
                pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
        }
        frames += kBlock;
        // The tail counts down only while the synthesizer reports finished, so a song that reaches
        // the limit first is cut off there.
        if (synth.Finished()) tailLeft -= kBlock;
    }

    if (!wavFile.isEmpty()) {
        QSaveFile out(wavFile);
        const auto bytes = static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t));
        if (!out.open(QIODevice::WriteOnly)) return std::nullopt;
        out.write(WaveHeader(bytes));
        // Swapped in place only after the byte count is taken; on a little-endian host this
        // changes nothing.
        for (std::int16_t& s : pcm)
            s = qToLittleEndian(s);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
        if (!out.commit()) return std::nullopt;
    }

    RenderedSong song;
    song.seconds = static_cast<double>(frames) / kRate;
    song.peak = peak;
    // Each frame holds two samples, so the mean square divides by 2 * frames; frames stays 0 only
    // when maxSeconds is 0 or less.
    song.rms = frames > 0 ? std::sqrt(sumSquares / (2.0 * static_cast<double>(frames))) : 0.0;
    return song;
}

} // namespace zolu
