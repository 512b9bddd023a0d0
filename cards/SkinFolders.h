#pragma once

#include "cards/PictureSet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>

namespace zolu {

// File names on this side are compared in ASCII capitals only, like the game
// always did: "Plus" and "PLUS" are one folder, but no locale decides more.
QString AsciiUpper(QString text);

// The child of `folder` whose name matches `upperName` ignoring letter case;
// an exact match wins, else the first in name order. Empty when there is none.
QString FindSubfolder(const QString& folder, std::string_view upperName);
QString FindPictureFile(const QString& folder, std::string_view upperName);

// The folders inside `skinsFolder`, by name (letter case ignored, then exact).
QStringList ListSkinFolders(const QString& skinsFolder);

// Walks a skin folder in checking order and hands each card's file to
// `visit`; false at the first missing subfolder or file, or refusal of `visit`.
using VisitPicture = std::function<bool(int index, const QString& path)>;
bool WalkSkinFolder(const QString& skinFolder, const VisitPicture& visit);

// The check that decides whether a folder is listed as a skin.
bool IsValidSkinFolder(const QString& skinFolder);

// All 66 pictures of a skin folder, or nothing if any one fails.
std::optional<PictureSet> ReadSkinFolder(const QString& skinFolder);

} // namespace zolu
