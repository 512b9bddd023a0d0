// Writes the programs' icons for the desktop menu, one picture per size:
//
//   zolu_icon OUTPUT_FOLDER GAME_NAME SKINMAKER_NAME
// writes OUTPUT_FOLDER/hicolor/NxN/apps/NAME.png for each size.
#include "packaging/icon/IconArt.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

// Writes one PNG per size under folder/hicolor/SIZExSIZE/apps, making the folders as needed, and
// stops at the first folder or file that cannot be written.
bool Write(const QString& folder, const QString& name, const zolu::icon::Drawing& draw) {
    for (const int size : zolu::icon::kSizes) {
        const QDir dir(QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size));
        if (!QDir().mkpath(dir.path()) ||
            !zolu::icon::Picture(size, draw).save(dir.filePath(name + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "zolu_icon: cannot write %s\n", qPrintable(dir.path()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER GAME_NAME SKINMAKER_NAME\n", argv[0]);
        // Exit codes are 2 for wrong usage, 1 when any picture fails, and 0 otherwise.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // With &&, the skin maker's icons are not written once the game's fail.
    const bool ok = Write(folder, QString::fromLocal8Bit(argv[2]), zolu::icon::DrawGame) &&
                    Write(folder, QString::fromLocal8Bit(argv[3]), zolu::icon::DrawSkinMaker);
    return ok ? 0 : 1;
}
