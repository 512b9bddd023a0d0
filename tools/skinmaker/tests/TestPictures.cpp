/*
 * Writes the picture and text files the skin maker's tests read. WriteClaimingPicture encodes a
 * real 8x8 grey picture in memory, overwrites the size fields in its header so a reader is told a
 * size the pixel data does not have, and then writes the bytes out through WriteText.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace skinmaker::test {

bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // Succeeds only if the file opens and every byte is written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool WritePicture(const QString& path, QSize size, QColor colour, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format, 100);
}

bool WriteClaimingPicture(const QString& path, QSize claimed, const char* format) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return false;
    // Writes `value` into `bytes` bytes starting at `at`, lowest byte first unless bigEndian; e.g.
    // 300 in two big-endian bytes puts 0x01 and then 0x2C.
    auto put = [&data](int at, int value, bool bigEndian, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            const int shift = 8 * (bigEndian ? bytes - 1 - k : k);
            data[at + k] = char((value >> shift) & 0xFF);
        }
    };
    // A BMP header keeps width and height as four little-endian bytes at offsets 18 and 22; any
    // other format is searched for the byte pair below, and the two-byte height and width sit 5
    // and 7 past it.
    if (data.startsWith("BM")) {
        put(18, claimed.width(), false, 4);
        put(22, claimed.height(), false, 4);
    } else {
        const int frame = int(data.indexOf("\xFF\xC0"));
        if (frame < 0) return false;
        put(frame + 5, claimed.height(), true, 2);
        put(frame + 7, claimed.width(), true, 2);
    }
    return WriteText(path, data);
}

} // namespace skinmaker::test
