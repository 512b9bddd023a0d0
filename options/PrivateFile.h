#pragma once

#include <QString>
#include <string_view>

namespace zolu {

// Replaces the file at `path` with `bytes`, readable and writable by the owner
// only (0600: Configs.ini holds the game password).
//
// The bytes go to `path` + ".tmp" in the same folder first and are renamed over
// the file only once they are all on disk, so a failed write (disk full, a
// folder we may not write, anything in the way of the temporary file) leaves
// the previous file exactly as it was. The folder is created when missing.
// Answers whether the new content is in place.
bool WritePrivateFile(const QString& path, std::string_view bytes);

} // namespace zolu
