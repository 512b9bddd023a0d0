#pragma once

#include <QString>

namespace zolu {

// Where the game finds its files. Every folder text ends in "/".
//
// The rule for the user's own files (the game and the skin maker each follow
// it; they share no code, so keep both in step):
//  - The program folder is used when the program may write into it (a copy
//    unpacked in a home folder, a build tree): Configs.ini and Skins/ sit next
//    to the program.
//  - Not so the bin/ folder of an installed copy (one with ../share/zolu/),
//    even one the user owns (a ~/.local prefix): nobody looks for settings
//    among programs. There, as for every folder the program may not write,
//    Configs.ini lives in
//    $XDG_CONFIG_HOME/ZOLU/ (normally ~/.config/ZOLU/) and the user's skins in
//    $XDG_DATA_HOME/ZOLU/Skins/ (normally ~/.local/share/ZOLU/Skins/).
// "May write" is found out by creating (and removing) a temporary file there,
// which also catches read-only mounts and access lists that the permission
// bits do not show.

// The folder that holds the running program.
QString GetAppPath();

// The folder of the game's read-only data (Sounds/). A build tree or an
// unpacked copy keeps it beside the program; an installed program has it at
// "../share/zolu/" from its bin/ folder, under the same prefix. When neither
// holds Sounds/, the program's own folder, so that it is what gets reported.
QString DataFolder(const QString& appPath = GetAppPath());

// Folder of Configs.ini, and its full path.
QString ConfigFolder(const QString& appPath = GetAppPath());
QString ConfigFilePath(const QString& appPath = GetAppPath());

// Folder where the user's card skins are written and found.
QString SkinsFolder(const QString& appPath = GetAppPath());

// Whether a file can be created in `folder` by this process.
bool IsFolderWritable(const QString& folder);

} // namespace zolu
