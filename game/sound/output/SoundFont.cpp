/*
 * Finds a usable General MIDI sound font by building an ordered list of candidates and returning
 * the canonical path of the first one that MidiSynth accepts. The list starts with the default
 * named in FluidSynth's settings. It continues with known font names in each search folder, then
 * every readable .sf2 or .sf3 file in those folders, sorted by name.
 */
#include "game/sound/output/SoundFont.h"

#include "game/sound/output/MidiSynth.h"

#include <QDir>
#include <QStandardPaths>

#include <fluidsynth.h>

#include <memory>

namespace zolu {
namespace {

QString LibraryDefaultFont() {
    // The unique_ptr deletes the settings object on every return path; the duplicated string is
    // freed with fluid_free once it has been decoded.
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings(new_fluid_settings(),
                                                                            delete_fluid_settings);
    if (!settings) return {};
    char* path = nullptr;
    if (fluid_settings_dupstr(settings.get(), "synth.default-soundfont", &path) != FLUID_OK || !path)
        return {};
    QString result = QFile::decodeName(path);
    fluid_free(path);
    return result;
}

// Per-user and system data folders come first, then fixed system paths; removeDuplicates keeps the
// first occurrence, so this order survives.
QStringList UsualFolders() {
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + QStringLiteral("/sounds/sf2") << data + QStringLiteral("/soundfonts")
                << data + QStringLiteral("/sounds/sf3");
    }
    folders << QStringLiteral("/usr/share/sounds/sf2") << QStringLiteral("/usr/share/soundfonts")
            << QStringLiteral("/usr/local/share/soundfonts");
    folders.removeDuplicates();
    return folders;
}

} // namespace

QString FindSoundFont() {
    return FindSoundFont(UsualFolders(), LibraryDefaultFont());
}

QString FindSoundFont(const QStringList& folders, const QString& libraryDefault) {
    QStringList candidates{libraryDefault};
    // Known General MIDI fonts first, best first; then whatever else is there.
    const QStringList known{QStringLiteral("default-GM.sf2"), QStringLiteral("FluidR3_GM.sf2"),
                            QStringLiteral("default.sf2"),    QStringLiteral("FluidR3_GM.sf3"),
                            QStringLiteral("TimGM6mb.sf2"),   QStringLiteral("default-GM.sf3")};
    for (const QString& folder : folders)
        for (const QString& name : known)
            candidates << QDir(folder).filePath(name);
    // A known name found here is listed again, and only the first acceptance counts, so a
    // duplicate costs one repeated check.
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList found = dir.entryList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")},
                                                QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : found)
            candidates << dir.filePath(name);
    }
    for (const QString& candidate : candidates)
        if (MidiSynth::IsSoundFont(candidate)) return QFileInfo(candidate).canonicalFilePath();
    return {};
}

} // namespace zolu
