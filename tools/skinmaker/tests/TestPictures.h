#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// Picture files for the skin maker's tests.
namespace skinmaker::test {

// Writes a picture of one colour in the given format ("BMP", "JPG"); false on failure.
bool WritePicture(const QString& path, QSize size, QColor colour, const char* format = "BMP");
// A real picture whose header then claims to be `claimed` pixels big.
bool WriteClaimingPicture(const QString& path, QSize claimed, const char* format);
bool WriteText(const QString& path, const QByteArray& text);

} // namespace skinmaker::test
