#pragma once

#include "game/sound/MediaSink.h"

#include <QObject>
#include <QStringList>

#include <map>

class QSoundEffect;

namespace zolu {

// The effects player: short WAVE files through Qt's low-latency sound effect,
// one at a time. Each file is decoded once and kept, so a sound that comes
// back starts at once.
class EffectPlayer final : public QObject, public MediaSink {
  public:
    explicit EffectPlayer(QObject* parent = nullptr);
    ~EffectPlayer() override;

    PlayOutcome Play(const QString& file, PlayTicket ticket) override;
    void Stop() override;

    // Decodes the files ahead of their first use (only where there is a device).
    void Preload(const QStringList& files);

    // Whether the file looks like a WAVE file of a sane size.
    static bool IsWaveFile(const QString& file);

  private:
    QSoundEffect* EffectFor(const QString& file);
    void Finished(QSoundEffect* effect);

    std::map<QString, QSoundEffect*> effects_; // children of this object
    QSoundEffect* current_ = nullptr;
    PlayTicket ticket_ = 0;
};

} // namespace zolu
