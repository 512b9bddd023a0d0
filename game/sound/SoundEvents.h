#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <string_view>

namespace zolu {

// How an effect behaves around the time-out sound.
enum class TimeOutRole {
    None,
    Sets,         // this is the time-out sound: it raises the flag while it plays
    SilentDuring, // round-end sounds stay quiet so they do not cut the time-out sound off
};

// One event the table (or the lobby, or the transport) can ask to hear.
struct SoundEvent {
    std::string_view name; // what callers pass to PlaySound
    std::string_view base; // file name without variant and extension
    int variants;          // 0: one file; n: files base1 .. basen, one picked at random
    TimeOutRole timeOut;
};

// Every event, in no particular order.
std::span<const SoundEvent> AllSoundEvents();

// The event of that exact name (case counts), or null.
const SoundEvent* FindSoundEvent(std::string_view name);

// "Win" + 3 -> "Win3.wav"; variant 0 for events without variants.
QString EffectFileName(const SoundEvent& event, int variant);

// Every file some event may play, each once.
QStringList AllEffectFiles();

} // namespace zolu
