#include "game/sound/output/EffectPlayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace zolu {
namespace {

// Effects are a second or two; a file this large is not one.
constexpr qint64 kLargestEffect = 16 << 20;

} // namespace

EffectPlayer::EffectPlayer(QObject* parent) : QObject(parent) {}

EffectPlayer::~EffectPlayer() = default;

bool EffectPlayer::IsWaveFile(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || info.size() > kLargestEffect) return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = in.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

QSoundEffect* EffectPlayer::EffectFor(const QString& file) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    auto found = effects_.find(file);
    if (found != effects_.end()) {
        if (found->second->audioDevice() != device) found->second->setAudioDevice(device);
        return found->second;
    }
    auto* effect = new QSoundEffect(device, this);
    // Queued, so that an end never arrives from inside Play or Stop, and a stop
    // of ours is recognised by the effect no longer being the current one.
    connect(
        effect, &QSoundEffect::playingChanged, this,
        [this, effect] {
            if (!effect->isPlaying()) Finished(effect);
        },
        Qt::QueuedConnection);
    connect(
        effect, &QSoundEffect::statusChanged, this,
        [this, effect] {
            if (effect->status() == QSoundEffect::Error) Finished(effect);
        },
        Qt::QueuedConnection);
    effect->setSource(QUrl::fromLocalFile(file));
    effects_.emplace(file, effect);
    return effect;
}

PlayOutcome EffectPlayer::Play(const QString& file, PlayTicket ticket) {
    Stop();
    if (!IsWaveFile(file)) return PlayOutcome::Unplayable;
    if (QMediaDevices::defaultAudioOutput().isNull()) return PlayOutcome::Silent;

    QSoundEffect* effect = EffectFor(file);
    if (effect->status() == QSoundEffect::Error) {
        // Forget it, so that a file mended on disk gets another chance.
        effects_.erase(file);
        effect->deleteLater();
        return PlayOutcome::Unplayable;
    }
    current_ = effect;
    ticket_ = ticket;
    effect->play();
    return PlayOutcome::Playing;
}

void EffectPlayer::Stop() {
    QSoundEffect* effect = current_;
    current_ = nullptr;
    ticket_ = 0;
    if (effect) effect->stop();
}

void EffectPlayer::Preload(const QStringList& files) {
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    for (const QString& file : files)
        if (IsWaveFile(file)) EffectFor(file);
}

void EffectPlayer::Finished(QSoundEffect* effect) {
    if (effect != current_) return;
    const PlayTicket ticket = ticket_;
    current_ = nullptr;
    ticket_ = 0;
    ReportEnd(ticket);
}

} // namespace zolu
