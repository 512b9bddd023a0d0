#pragma once

#include <QString>

#include <optional>

namespace zolu {

// What a rendered song sounded like. Levels are of the synthesizer's output
// before it is cut to 16 bits: a peak of 1 or more would clip.
struct RenderedSong {
    double seconds = 0; // including the tail after the last note
    double peak = 0;
    double rms = 0;
};

// Plays `midiFile` with `soundFont` through the same synthesizer the game
// uses, faster than real time, until its last note plus one second of
// tail (at most `maxSeconds`). Writes a 16-bit stereo 44.1 kHz WAVE file when
// `wavFile` is not empty. Nothing when the song, the font or the file cannot
// be used.
std::optional<RenderedSong> RenderSong(const QString& midiFile, const QString& soundFont,
                                       const QString& wavFile = {}, int maxSeconds = 600);

} // namespace zolu
