#pragma once

#include <QCoreApplication>
#include <QString>

namespace skinmaker {

// Where the game looks for skins, worked out the way the game does it (the
// two programs share no code, so this is our own copy of the rule): the folder
// of the running program when the user may write there and it is not the bin/
// folder of an installed copy (one with ../share/zolu/), otherwise
// "$XDG_DATA_HOME/ZOLU/" (by default ~/.local/share/ZOLU/). Ends in '/'.
QString SkinsBase(QString programFolder = QCoreApplication::applicationDirPath());

// The folder the chooser starts in: the base folder's "Skins" (any letter
// case), made when it is missing so that a new skin lands where the game will
// find it; the base folder itself if even that fails.
QString StartFolder(const QString& base);

// How the path field shows a folder: with a trailing '/', and a lower-case
// drive-style first letter raised.
QString PathText(const QString& folder);

} // namespace skinmaker
