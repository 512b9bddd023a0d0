/*
 * Holds the fixed table of sound events and derives everything else from it. It offers a name
 * lookup for PlaySound, the file name of one variant, and the list of every file any event can
 * play, which the folder count walks.
 */
#include "game/sound/SoundEvents.h"

#include <array>

namespace zolu {
namespace {

// The file names are lower case where the sound folder has always had them so;
// the files are looked up letter for letter.
constexpr std::array kEvents{
    SoundEvent{"You're Up", "YourTurn", 0, TimeOutRole::None},
    SoundEvent{"Connected", "Connected", 0, TimeOutRole::None},
    SoundEvent{"Disconnected", "Disc", 0, TimeOutRole::None},
    SoundEvent{"ConnectionError", "ConError", 0, TimeOutRole::None},
    SoundEvent{"Exit Game", "ExitGame", 2, TimeOutRole::None},
    SoundEvent{"PlusTwo", "laugh", 3, TimeOutRole::None},
    SoundEvent{"GameStarts", "Start", 2, TimeOutRole::None},
    SoundEvent{"TimedOut", "TimedOut", 0, TimeOutRole::Sets},
    SoundEvent{"Stop!", "Stop", 0, TimeOutRole::None},
    SoundEvent{"ASS KICK!", "Kick", 0, TimeOutRole::None},
    SoundEvent{"SuperZOLU", "SZOLU", 2, TimeOutRole::None},
    SoundEvent{"Victory", "Win", 7, TimeOutRole::SilentDuring},
    SoundEvent{"Defeat", "Lose", 8, TimeOutRole::SilentDuring},
    SoundEvent{"Click", "Click", 0, TimeOutRole::None},
    SoundEvent{"Select Target", "sel", 0, TimeOutRole::None},
    SoundEvent{"Loading Game", "Loading", 4, TimeOutRole::None},
    SoundEvent{"Banned!", "Banned", 0, TimeOutRole::None},
};

} // namespace

std::span<const SoundEvent> AllSoundEvents() {
    return kEvents;
}

// This is a linear search with exact, case-sensitive comparison; the first matching entry wins,
// and an unknown name gives null.
const SoundEvent* FindSoundEvent(std::string_view name) {
    for (const SoundEvent& event : kEvents)
        if (event.name == name) return &event;
    return nullptr;
}

QString EffectFileName(const SoundEvent& event, int variant) {
    // The base names are plain ASCII, so converting them as Latin-1 keeps them letter for letter.
    QString file = QString::fromLatin1(event.base.data(), static_cast<qsizetype>(event.base.size()));
    // Variant 0 adds no number: Exit Game with variant 2 gives ExitGame2.wav, and Click with 0
    // gives Click.wav.
    if (variant > 0) file += QString::number(variant);
    return file + QStringLiteral(".wav");
}

QStringList AllEffectFiles() {
    QStringList files;
    for (const SoundEvent& event : kEvents) {
        // An event with variants lists only its numbered files and never the plain base. PlusTwo
        // yields laugh1.wav, laugh2.wav and laugh3.wav; Click yields only Click.wav.
        if (event.variants == 0) files << EffectFileName(event, 0);
        for (int v = 1; v <= event.variants; ++v)
            files << EffectFileName(event, v);
    }
    return files;
}

} // namespace zolu
