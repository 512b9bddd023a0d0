#pragma once

#include <QString>

#include <memory>

namespace zolu {

// One General MIDI synthesizer with its sound font and a player for one song
// at a time. Sound comes out only when asked for (Render), so whoever pulls
// the samples sets the pace: the audio output while the game runs, a loop
// when a song is rendered to a file.
class MidiSynth {
  public:
    explicit MidiSynth(int sampleRate = 44100);
    ~MidiSynth();

    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Whether the file is a whole Standard MIDI File (its chunks all there)
    // of at most a megabyte, or a sound font the synthesizer reads.
    static bool IsMidiFile(const QString& path);
    static bool IsSoundFont(const QString& path);

    // Whether the synthesizer could be set up at all.
    bool Ready() const;
    // Loads the instruments. False when the file is no usable sound font.
    bool LoadSoundFont(const QString& path);
    bool HasSoundFont() const { return soundFontId_ >= 0; }

    // Silences the current song and starts `midiFile` from its beginning.
    // False (and silence) when the file cannot be played.
    bool Start(const QString& midiFile);
    // Silences the current song at once.
    void Stop();
    // Whether the song started last has played its last note (also true when
    // none was started).
    bool Finished() const;

    // Writes `frames` stereo frames of sound, left and right interleaved, in
    // -1 .. 1 (louder passages may go beyond; the caller clamps).
    void Render(float* interleaved, int frames);

    int SampleRate() const { return sampleRate_; }

  private:
    struct Parts;
    int sampleRate_;
    std::unique_ptr<Parts> parts_;
    int soundFontId_ = -1;
};

} // namespace zolu
