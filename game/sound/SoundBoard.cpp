/*
 * Plays effects through one MediaSink and keeps, by ticket, which start is still sounding. Only
 * that start's end lowers the time-out flag and runs the callbacks queued by WhenQuiet. A start
 * that fails does the same at once, since no end report will follow.
 */
#include "game/sound/SoundBoard.h"

#include "game/sound/SoundEvents.h"

#include <utility>

namespace zolu {

SoundBoard::SoundBoard(const SoundSwitches& switches, MediaSink& player, RandomPick random)
    : switches_(switches), player_(player), random_(std::move(random)) {
    player_.SetEndHandler([this](PlayTicket ticket) { Ended(ticket); });
}

void SoundBoard::SetSoundsDir(const QString& dir) {
    soundsDir_ = dir;
    if (!soundsDir_.isEmpty() && !soundsDir_.endsWith(QLatin1Char('/'))) soundsDir_ += QLatin1Char('/');
}

void SoundBoard::PlaySound(std::string_view soundName) {
    if (!switches_.Sound) return;
    const SoundEvent* event = FindSoundEvent(soundName);
    if (!event) return;
    if (event->timeOut == TimeOutRole::SilentDuring && timeOutSound_) return;

    // Variants count from 1: Victory, with 7, picks one of Win1 to Win7, and 0 means the single
    // plain file.
    const int variant = event->variants > 0 ? random_(1, event->variants) : 0;
    if (event->timeOut == TimeOutRole::Sets) timeOutSound_ = true;

    // Each start gets a fresh nonzero ticket, so a late end from a replaced effect no longer
    // matches sounding_.
    const PlayTicket ticket = ++lastTicket_;
    sounding_ = ticket;
    if (player_.Play(soundsDir_ + EffectFileName(*event, variant), ticket) != PlayOutcome::Playing) {
        // Nothing sounds, so no end will ever come to lower the flag.
        sounding_ = 0;
        timeOutSound_ = false;
        FellQuiet();
    }
}

void SoundBoard::Ended(PlayTicket ticket) {
    if (ticket == 0 || ticket != sounding_) return;
    sounding_ = 0;
    timeOutSound_ = false;
    FellQuiet();
}

void SoundBoard::WhenQuiet(std::function<void()> then) {
    if (!then) return;
    if (sounding_ == 0) {
        then();
        return;
    }
    waiting_.push_back(std::move(then));
}

void SoundBoard::FellQuiet() {
    // A waiter may play a sound itself; it then waits for nobody here.
    std::vector<std::function<void()>> due;
    // Swapping first leaves a waiter queued by a running waiter for the next quiet spell.
    due.swap(waiting_);
    for (auto& then : due)
        then();
}

} // namespace zolu
