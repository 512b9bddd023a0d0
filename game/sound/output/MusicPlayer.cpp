/*
 * Plays songs by letting a Qt audio sink pull 16-bit stereo samples from a stream that renders
 * them on demand from the MIDI synthesizer. That synthesizer is built with the sound font only on
 * the first song that gets past the file and device checks. A timer polls it every tenth of a
 * second and reports the end once, with the ticket of the start. Stop clears the ticket, so a
 * stopped song reports nothing.
 */
#include "game/sound/output/MusicPlayer.h"

#include "game/sound/output/MidiSynth.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace zolu {
namespace {

constexpr int kSampleRate = 44100;
// Two channels of 16-bit samples make 4 bytes per frame.
constexpr int kBytesPerFrame = 2 * static_cast<int>(sizeof(std::int16_t));
// How often the player looks whether the song is over; the end needs no more
// precision than a tenth of a second.
constexpr int kPollMs = 100;

} // namespace

qint64 MusicPlayer::Stream::readData(char* data, qint64 maxSize) {
    // At most 65536 frames are made per call, and a request smaller than one frame returns 0
    // bytes.
    const int frames = static_cast<int>(std::min<qint64>(maxSize / kBytesPerFrame, 1 << 16));
    if (frames <= 0) return 0;
    buffer_.resize(2 * static_cast<std::size_t>(frames));
    if (synth_)
        synth_->Render(buffer_.data(), frames);
    else
        std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    auto* out = reinterpret_cast<std::int16_t*>(data);
    for (std::size_t i = 0; i < buffer_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f));
    return static_cast<qint64>(frames) * kBytesPerFrame;
}

MusicPlayer::MusicPlayer(QString soundFont, QObject* parent)
    : QObject(parent), soundFont_(std::move(soundFont)) {
    stream_.open(QIODevice::ReadOnly);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

MusicPlayer::~MusicPlayer() = default;

bool MusicPlayer::EnsureSynth() {
    if (synth_) return true;
    if (soundFont_.isEmpty()) return false;
    auto synth = std::make_unique<MidiSynth>(kSampleRate);
    if (!synth->Ready() || !synth->LoadSoundFont(soundFont_)) {
        // With the path cleared, every later Play reports Silent without building a synthesizer.
        soundFont_.clear(); // no point trying again on every song
        return false;
    }
    synth_ = std::move(synth);
    stream_.SetSynth(synth_.get());
    return true;
}

PlayOutcome MusicPlayer::Play(const QString& file, PlayTicket ticket) {
    Stop();
    // The file is checked first, so a bad file reports Unplayable even where nothing could sound.
    if (!MidiSynth::IsMidiFile(file)) return PlayOutcome::Unplayable;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !EnsureSynth()) return PlayOutcome::Silent;

    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return PlayOutcome::Silent;

    if (!synth_->Start(file)) return PlayOutcome::Unplayable;
    output_ = std::make_unique<QAudioSink>(device, format);
    output_->start(&stream_);
    if (output_->error() != QAudio::NoError) {
        Stop();
        return PlayOutcome::Silent;
    }
    ticket_ = ticket;
    poll_.start();
    return PlayOutcome::Playing;
}

void MusicPlayer::Stop() {
    poll_.stop();
    ticket_ = 0;
    if (output_) {
        output_->stop();
        output_.reset();
    }
    if (synth_) synth_->Stop();
}

void MusicPlayer::Poll() {
    // Clearing the ticket and stopping the timer before ReportEnd keeps a later tick from
    // reporting the same end again.
    if (ticket_ == 0 || !synth_ || !synth_->Finished()) return;
    const PlayTicket ticket = ticket_;
    ticket_ = 0;
    poll_.stop();
    ReportEnd(ticket);
}

} // namespace zolu
