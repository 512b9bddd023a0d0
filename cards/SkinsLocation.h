#pragma once

#include <QString>

namespace zolu {

// Where the game keeps its `Skins/` folder (and where ZOLUSkinMaker writes):
// the folder that holds the running program when this user may write there,
// otherwise "$XDG_DATA_HOME/ZOLU/" (by default ~/.local/share/ZOLU/). The skin
// maker applies the same rule with its own copy of this code, so two programs
// installed side by side always agree, and an installation in a read-only
// system folder still has a place for the skins the user makes.
// Both results end in '/'.
QString ProgramFolder();
QString SkinsBaseFolder();

// The rule itself, with the facts passed in.
QString ChooseSkinsBase(const QString& programFolder, bool programFolderWritable, const QString& xdgDataHome);

// Appends '/' when missing (the base folder always ends in one).
QString WithTrailingSlash(QString folder);

} // namespace zolu
