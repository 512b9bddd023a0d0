#pragma once

#include "game/sound/MediaSink.h"

#include <QIODevice>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

class QAudioSink;

namespace zolu {

class MidiSynth;

// The music player: MIDI songs through the synthesizer into the default audio
// output. The synthesizer and its instruments are set up on the first song
// that can be heard; without an audio device or a sound font the player stays
// silent and says so (PlayOutcome::Silent).
class MusicPlayer final : public QObject, public MediaSink {
  public:
    // `soundFont`: the General MIDI font to play with; empty for none.
    explicit MusicPlayer(QString soundFont, QObject* parent = nullptr);
    ~MusicPlayer() override;

    PlayOutcome Play(const QString& file, PlayTicket ticket) override;
    void Stop() override;

  private:
    // What the audio output pulls: the synthesizer's sound as 16-bit stereo.
    class Stream final : public QIODevice {
      public:
        void SetSynth(MidiSynth* synth) { synth_ = synth; }
        bool isSequential() const override { return true; }

      protected:
        qint64 readData(char* data, qint64 maxSize) override;
        qint64 writeData(const char*, qint64) override { return -1; }

      private:
        MidiSynth* synth_ = nullptr;
        std::vector<float> buffer_;
    };

    bool EnsureSynth();
    void Poll();

    // In this order: the output stops pulling before the stream and the
    // synthesizer behind it go.
    QString soundFont_;
    std::unique_ptr<MidiSynth> synth_;
    Stream stream_;
    std::unique_ptr<QAudioSink> output_;
    QTimer poll_;
    PlayTicket ticket_ = 0;
};

} // namespace zolu
