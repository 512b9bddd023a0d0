#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace zolu {

// Reads one card picture by its content (BMP, JPEG, GIF, or whatever else the
// image plugins know), whatever the file is named. A picture is refused when
// - it is not a regular file, or larger than any card picture could need;
// - its header does not give a size, or gives one beyond 75 x 100: the size is
//   read before decoding, so a small file claiming 60000 x 60000 costs nothing;
// - the file stops short of the data its header announces (the BMP reader would
//   otherwise hand back the rows it got and blank the rest);
// - the decoder fails.
std::optional<QImage> ReadCardPicture(const QString& path);

// The same checks on bytes already in memory.
std::optional<QImage> DecodeCardPicture(const QByteArray& data);

// False when a BMP, JPEG or GIF stream is cut short; other formats are left to
// their decoders, which refuse truncated data themselves.
bool IsWholePicture(const QByteArray& data);

} // namespace zolu
