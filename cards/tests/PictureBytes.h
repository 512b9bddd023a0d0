#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Picture files made on the spot for the tests, in the three formats skins use.
namespace zolu::test {

QByteArray BmpBytes(QSize size, QColor colour);
QByteArray JpegBytes(QSize size, QColor colour);
// Qt reads GIF but cannot write it: a minimal encoder of our own.
QByteArray GifBytes(QSize size, QColor colour);

// The same pictures with a header that claims `claimed` pixels.
QByteArray WithClaimedSize(QByteArray data, QSize claimed);

bool WriteBytes(const QString& path, const QByteArray& data);

} // namespace zolu::test
