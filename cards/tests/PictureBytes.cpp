/*
 * Builds small picture files in memory for the skin tests. BMP and JPEG come from Qt's writers
 * through a QBuffer, and GIF is put together byte by byte as one flat colour. WithClaimedSize then
 * rewrites the width and height fields in a finished file's header but leaves the pixel data
 * alone, so a file can claim far more pixels than it holds. The little- and big-endian helpers
 * write 16- and 32-bit values at fixed byte offsets.
 */
#include "PictureBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <vector>

namespace zolu::test {
namespace {

QByteArray Encode(QSize size, QColor colour, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // 100 is Qt's highest quality setting, which the JPEG writer uses.
    image.save(&buffer, format, 100);
    return data;
}

void PutLe16(QByteArray& data, int at, int value) {
    data[at] = char(value & 0xFF);
    data[at + 1] = char((value >> 8) & 0xFF);
}

void PutLe32(QByteArray& data, int at, int value) {
    PutLe16(data, at, value & 0xFFFF);
    PutLe16(data, at + 2, (value >> 16) & 0xFFFF);
}

void PutBe16(QByteArray& data, int at, int value) {
    data[at] = char((value >> 8) & 0xFF);
    data[at + 1] = char(value & 0xFF);
}

} // namespace

QByteArray BmpBytes(QSize size, QColor colour) {
    return Encode(size, colour, "BMP");
}
QByteArray JpegBytes(QSize size, QColor colour) {
    return Encode(size, colour, "JPG");
}

// After the six-byte signature come the screen width and height (16-bit little-endian), a packed
// byte, then the background index and aspect ratio as two zero bytes.
QByteArray GifBytes(QSize size, QColor colour) {
    QByteArray gif("GIF89a");
    gif.append(4, '\0');
    PutLe16(gif, 6, size.width());
    PutLe16(gif, 8, size.height());
    // Bit 7 turns the global table on and the size field 1 means 2^(1+1) = 4 entries; only entry
    // 0, the wanted colour, is ever used.
    gif.append(char(0x81)); // global colour table of 4 entries
    gif.append(2, '\0');
    const QColor table[4] = {colour, Qt::black, Qt::white, Qt::gray};
    for (const QColor& c : table) {
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    // The image descriptor: ',' then left and top at 0, width, height, and a zero byte meaning no
    // local colour table.
    gif.append(',');
    gif.append(4, '\0');
    gif.append(4, '\0');
    PutLe16(gif, gif.size() - 4, size.width());
    PutLe16(gif, gif.size() - 2, size.height());
    gif.append('\0');
    // With a minimum code size of 2, code 4 clears the table and code 5 ends the data.
    gif.append(char(2)); // minimum code size
    // Three-bit codes throughout: a clear code after every two pixels keeps
    // the code table from growing.
    std::vector<int> codes;
    const int pixels = size.width() * size.height();
    for (int i = 0; i < pixels; ++i) {
        // Three pixels give the codes 4, 0, 0, 4, 0, then the end code 5.
        if (i % 2 == 0) codes.push_back(4);
        codes.push_back(0);
    }
    codes.push_back(5);
    QByteArray packed;
    int bits = 0, count = 0;
    // Codes are packed lowest bit first: 4, 0, 0 fill bits 0-8, so the first byte is 0x04 and one
    // bit carries over to the next.
    for (int code : codes) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) packed.append(char(bits & 0xFF));
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length; a zero-length
    // block and ';' end the file.
    for (int at = 0; at < packed.size(); at += 255) {
        const QByteArray chunk = packed.mid(at, 255);
        gif.append(char(chunk.size()));
        gif.append(chunk);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

QByteArray WithClaimedSize(QByteArray data, QSize claimed) {
    if (data.startsWith("BM")) {
        // In a BMP the info header holds the width at byte 18 and the height at byte 22, both
        // 32-bit little-endian.
        PutLe32(data, 18, claimed.width());
        PutLe32(data, 22, claimed.height());
    } else if (data.startsWith("GIF")) {
        PutLe16(data, 6, claimed.width());
        PutLe16(data, 8, claimed.height());
        // The search starts at 25, past the 13-byte header and the 12-byte four-colour table that
        // GifBytes writes, so a ',' inside those bytes is not taken; width and height sit 5 and 7
        // bytes after the ','.
        const int image = data.indexOf(',', 13 + 12);
        PutLe16(data, image + 5, claimed.width());
        PutLe16(data, image + 7, claimed.height());
    } else {
        // After the FF C0 start-of-frame marker come a 2-byte length and a 1-byte precision, then
        // height and width, both big-endian.
        const int frame = data.indexOf("\xFF\xC0");
        PutBe16(data, frame + 5, claimed.height());
        PutBe16(data, frame + 7, claimed.width());
    }
    return data;
}

bool WriteBytes(const QString& path, const QByteArray& data) {
    QFile file(path);
    // True only when every byte has been written.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace zolu::test
