#pragma once

#include <QString>
#include <QStringList>

namespace zolu {

// The General MIDI sound font the music plays with: the synthesizer's own
// default, then the places Linux distributions put one, then any font found in
// those folders. Empty when the machine has none (the music then stays
// silent). `folders` replaces the usual search folders (for tests).
QString FindSoundFont();
QString FindSoundFont(const QStringList& folders, const QString& libraryDefault);

} // namespace zolu
