#include "game/sound/output/MidiSynth.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace zolu {
namespace {

Q_LOGGING_CATEGORY(lcSynth, "zolu.sound.synth", QtWarningMsg)

// The library prints to stderr by default; a missing sound card is no news
// worth printing on a server, so its words go to our own quiet category.
void SynthLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR)
        qCInfo(lcSynth, "%s", message);
    else
        qCDebug(lcSynth, "%s", message);
}

void QuietenLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, SynthLog, nullptr);
    });
}

// Songs are a few kilobytes; anything this big is not one of ours.
constexpr qint64 kLargestSong = 1 << 20;

std::uint32_t BigEndian(const QByteArray& data, qsizetype at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(data[at + i]);
    return value;
}

// The synthesizer only reads a song once it plays it, and a cut-off file would
// then end at once: the header's track count and every chunk length are checked
// here, before the song is given to it.
bool HasAllChunks(const QByteArray& data) {
    if (data.size() < 14 || !data.startsWith("MThd")) return false;
    const std::uint32_t headerLength = BigEndian(data, 4, 4);
    if (headerLength < 6 || headerLength > static_cast<std::uint32_t>(data.size() - 8)) return false;
    const std::uint32_t tracks = BigEndian(data, 10, 2);
    if (tracks == 0) return false;
    std::uint32_t found = 0;
    qsizetype at = 8 + static_cast<qsizetype>(headerLength);
    while (at + 8 <= data.size()) {
        const std::uint32_t length = BigEndian(data, at + 4, 4);
        if (length > static_cast<std::uint32_t>(data.size() - at - 8)) return false;
        if (data.mid(at, 4) == "MTrk") ++found;
        at += 8 + static_cast<qsizetype>(length);
    }
    return found >= tracks;
}

std::uint32_t LittleEndian(const QByteArray& data, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(data[at + i]);
    return value;
}

// The library's own test reads only the first bytes, so a cut-off download
// would pass it and then fail to load: the three parts of a font (its
// information, its samples and its instruments) must all be there, whole.
bool HasAllFontParts(QFile& file) {
    const QByteArray head = file.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "sfbk") return false;
    if (static_cast<qint64>(LittleEndian(head, 4)) + 8 > file.size()) return false;
    bool info = false, samples = false, presets = false;
    qint64 at = 12;
    while (at + 12 <= file.size()) {
        if (!file.seek(at)) return false;
        const QByteArray chunk = file.read(12);
        if (chunk.size() != 12) return false;
        const qint64 length = LittleEndian(chunk, 4);
        if (at + 8 + length > file.size()) return false;
        if (chunk.startsWith("LIST")) {
            const QByteArray kind = chunk.mid(8, 4);
            info |= kind == "INFO";
            samples |= kind == "sdta";
            presets |= kind == "pdta";
        }
        at += 8 + length + (length & 1);
    }
    return info && samples && presets;
}

QByteArray LocalPath(const QString& path) {
    return QFile::encodeName(path);
}

bool IsReadableFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable();
}

} // namespace

struct MidiSynth::Parts {
    struct SettingsDeleter {
        void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
    };
    struct SynthDeleter {
        void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
    };
    struct PlayerDeleter {
        void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
    };
    // Declared in this order so the player goes before the synthesizer, and the
    // synthesizer before its settings.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    std::unique_ptr<fluid_player_t, PlayerDeleter> player;
};

MidiSynth::MidiSynth(int sampleRate) : sampleRate_(sampleRate), parts_(std::make_unique<Parts>()) {
    QuietenLibraryOnce();
    parts_->settings.reset(new_fluid_settings());
    if (!parts_->settings) return;
    fluid_settings_t* settings = parts_->settings.get();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // The player follows the samples we pull, not a clock of its own.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    // A General MIDI font is large; load only the instruments a song uses.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    parts_->synth.reset(new_fluid_synth(settings));
}

MidiSynth::~MidiSynth() = default;

bool MidiSynth::Ready() const {
    return parts_->synth != nullptr;
}

bool MidiSynth::IsMidiFile(const QString& path) {
    QuietenLibraryOnce();
    if (!IsReadableFile(path) || !fluid_is_midifile(LocalPath(path).constData())) return false;
    QFile file(path);
    if (file.size() > kLargestSong || !file.open(QIODevice::ReadOnly)) return false;
    return HasAllChunks(file.readAll());
}

bool MidiSynth::IsSoundFont(const QString& path) {
    QuietenLibraryOnce();
    if (!IsReadableFile(path) || !fluid_is_soundfont(LocalPath(path).constData())) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && HasAllFontParts(file);
}

bool MidiSynth::LoadSoundFont(const QString& path) {
    if (!Ready() || !IsSoundFont(path)) return false;
    auto* synth = parts_->synth.get();
    const int id = fluid_synth_sfload(synth, LocalPath(path).constData(), 1);
    if (id == FLUID_FAILED) return false;
    if (soundFontId_ >= 0) fluid_synth_sfunload(synth, soundFontId_, 1);
    soundFontId_ = id;
    return true;
}

bool MidiSynth::Start(const QString& midiFile) {
    Stop();
    if (!Ready() || !IsMidiFile(midiFile)) return false;
    auto* synth = parts_->synth.get();
    // Each song sets up its own instruments from a clean state.
    fluid_synth_system_reset(synth);
    parts_->player.reset(new_fluid_player(synth));
    fluid_player_t* player = parts_->player.get();
    if (!player || fluid_player_add(player, LocalPath(midiFile).constData()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        parts_->player.reset();
        return false;
    }
    return true;
}

void MidiSynth::Stop() {
    if (parts_->player) {
        fluid_player_stop(parts_->player.get());
        parts_->player.reset();
    }
    if (Ready()) fluid_synth_all_sounds_off(parts_->synth.get(), -1);
}

bool MidiSynth::Finished() const {
    return !parts_->player || fluid_player_get_status(parts_->player.get()) == FLUID_PLAYER_DONE;
}

void MidiSynth::Render(float* interleaved, int frames) {
    if (frames <= 0) return;
    if (!Ready()) {
        std::fill(interleaved, interleaved + 2 * frames, 0.0f);
        return;
    }
    fluid_synth_write_float(parts_->synth.get(), frames, interleaved, 0, 2, interleaved, 1, 2);
}

} // namespace zolu
