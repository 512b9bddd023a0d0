// Renders one song of the sound folder to a WAVE file with the game's own
// synthesizer, to listen to it or look at it (sox <file> -n stat) on a machine
// without speakers.
#include "game/sound/output/SongRenderer.h"
#include "game/sound/output/SoundFont.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: %s <song.mid> <out.wav> [soundfont]\n", argv[0]);
        return 2;
    }
    const QString font = args.size() == 4 ? args[3] : zolu::FindSoundFont();
    if (font.isEmpty()) {
        std::fprintf(stderr, "no General MIDI sound font found\n");
        return 1;
    }
    const auto song = zolu::RenderSong(args[1], font, args[2]);
    if (!song) {
        std::fprintf(stderr, "could not render %s with %s\n", qPrintable(args[1]), qPrintable(font));
        return 1;
    }
    std::printf("%s: %.2f s, peak %.3f, rms %.4f (font %s)\n", qPrintable(args[2]), song->seconds, song->peak,
                song->rms, qPrintable(font));
    return 0;
}
