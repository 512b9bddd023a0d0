#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Pictures the program paints from code are kept in a folder between runs, so
// that the next start reads them instead of painting them again. Nothing is
// kept until a folder is given: tests and the picture tools paint afresh.
namespace zolu::art {

// `folder` empty: every picture is painted. `stamp` names the build the
// pictures come from (its version and identity): a copy with another stamp is
// stale and is painted again.
void UsePictureCache(const QString& folder, const QString& stamp);

// The user's cache folder for the program's pictures.
QString DefaultPictureCacheFolder();
// The running program's stamp: its version, and its own file's size and time,
// so that a rebuilt program never takes an older build's pictures.
QString ProgramPictureStamp(const QString& version);

// The picture `key` names (what it shows, the look and whatever else it is
// painted from), `size` pixels: read from the cache when a whole copy of this
// build is there, else painted by `paint` and kept for the next start. A
// missing, stale or damaged copy is painted again and replaced; a folder that
// cannot be read or written only means painting every time. The copy is kept,
// and the picture given, in `format` (a 32-bit one): pictures with no
// transparency keep their own opaque format.
QImage CachedImage(const QString& key, QSize size, const std::function<QImage()>& paint,
                   QImage::Format format = QImage::Format_ARGB32_Premultiplied);

// The file `key`'s copy is kept in (whether it exists or not); empty when no
// folder is set.
QString PictureCacheFile(const QString& key);

} // namespace zolu::art
