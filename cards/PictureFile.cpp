/*
 * Accepts a card picture only after three gates. The file must stay under a byte cap, and the size
 * its header declares must fit. A walk over the BMP, JPEG or GIF structure must then show that the
 * bytes reach the end the format announces. Only then is the image decoded, and its real size is
 * checked once more. The format is taken from the leading bytes, never from the file name.
 */
#include "cards/PictureFile.h"

#include "cards/SkinLayout.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>

namespace zolu {
namespace {

// A 75 x 100 picture is 30 KB as a raw bitmap; this leaves room for JPEG
// metadata and still keeps a stray video file named BLUE.BMP out of memory.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// Little- and big-endian reads over a borrowed array, which must outlive this object; readers call
// has() before reading.
class Bytes {
  public:
    explicit Bytes(const QByteArray& data) : data_(data) {}
    qint64 size() const { return data_.size(); }
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at + n <= size(); }
    uint32_t u8(qint64 at) const { return static_cast<uint8_t>(data_[at]); }
    uint32_t le16(qint64 at) const { return u8(at) | u8(at + 1) << 8; }
    uint32_t be16(qint64 at) const { return u8(at) << 8 | u8(at + 1); }
    uint32_t le32(qint64 at) const { return le16(at) | le16(at + 2) << 16; }

  private:
    const QByteArray& data_;
};

// Reads the pixel data offset at byte 10 and the header size at 14. A 12-byte header stores 16-bit
// sizes; longer headers store 32-bit signed sizes plus the compression and the image length.
bool WholeBmp(const Bytes& b) {
    if (!b.has(0, 26)) return false;
    const qint64 pixelsAt = b.le32(10);
    const uint32_t headerSize = b.le32(14);
    qint64 width = 0, height = 0, bits = 0, compression = 0, imageBytes = 0;
    if (headerSize == 12) { // the old OS/2 header
        width = b.le16(18);
        height = b.le16(20);
        bits = b.le16(24);
    } else {
        if (!b.has(0, 38)) return false;
        width = static_cast<int32_t>(b.le32(18));
        height = static_cast<int32_t>(b.le32(22));
        bits = b.le16(28);
        compression = b.le32(30);
        imageBytes = b.le32(34);
    }
    if (height < 0) height = -height; // top-down rows
    if (width <= 0 || height <= 0 || bits <= 0 || pixelsAt <= 0) return false;
    if (compression == 1 || compression == 2) // run-length coded: trust the stated length
        return imageBytes > 0 ? b.has(pixelsAt, imageBytes) : b.size() > pixelsAt;
    // Rows are padded to four bytes. For example, 75 pixels at 24 bits give (1800 + 31) / 32 * 4 =
    // 228 bytes, so 100 rows need 22800 bytes after the pixel offset.
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    return b.has(pixelsAt, rowBytes * height);
}

bool WholeJpeg(const Bytes& b) {
    qint64 at = 2; // after the start-of-image marker
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF) return false;
        const uint32_t marker = b.u8(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9) return true; // end of image
        // These standalone markers carry no length; every other segment has a big-endian length
        // that counts its own two bytes.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!b.has(at, 2)) return false;
        const qint64 length = b.be16(at);
        if (length < 2 || !b.has(at, length)) return false;
        at += length;
        if (marker != 0xDA) continue;
        // Entropy-coded data runs to the next marker that is neither a stuffed
        // 0xFF00 nor a restart marker.
        while (b.has(at, 2)) {
            if (b.u8(at) == 0xFF) {
                const uint32_t next = b.u8(at + 1);
                // On 0xFF 0xFF the scan moves one byte on, so it stops at the 0xFF directly before
                // the real marker, which the outer loop then reads.
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
            }
            ++at;
        }
    }
    return false;
}

// Skips a chain of length-prefixed sub-blocks up to and including the zero-length terminator,
// advancing at; returns false when the data ends first.
bool SkipSubBlocks(const Bytes& b, qint64& at) {
    while (b.has(at, 1)) {
        const qint64 n = b.u8(at);
        ++at;
        if (n == 0) return true;
        if (!b.has(at, n)) return false;
        at += n;
    }
    return false;
}

bool WholeGif(const Bytes& b) {
    if (!b.has(0, 13)) return false;
    qint64 at = 13;
    const uint32_t screenFlags = b.u8(10);
    // The colour table is 3 * 2^(n+1) bytes, so n = 7 gives 768. The loop's bounds test catches a
    // table that runs past the end.
    if (screenFlags & 0x80) at += 3 * (qint64(2) << (screenFlags & 7));
    while (b.has(at, 1)) {
        const uint32_t block = b.u8(at++);
        if (block == 0x3B) return true; // trailer
        if (block == 0x21) {            // extension: label, then data
            if (!b.has(at, 1)) return false;
            ++at;
            if (!SkipSubBlocks(b, at)) return false;
        } else if (block == 0x2C) { // image
            // Nine descriptor bytes follow the separator; the last one holds the local colour
            // table flags.
            if (!b.has(at, 9)) return false;
            const uint32_t flags = b.u8(at + 8);
            at += 9;
            if (flags & 0x80) at += 3 * (qint64(2) << (flags & 7));
            if (!b.has(at, 1)) return false;
            ++at; // code size
            if (!SkipSubBlocks(b, at)) return false;
        } else {
            return false;
        }
    }
    return false;
}

} // namespace

bool IsWholePicture(const QByteArray& data) {
    const Bytes b(data);
    if (data.startsWith("BM")) return WholeBmp(b);
    if (data.startsWith("\xFF\xD8")) return WholeJpeg(b);
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return WholeGif(b);
    return true;
}

std::optional<QImage> DecodeCardPicture(const QByteArray& data) {
    QByteArray bytes = data; // QBuffer wants a non-const array; the copy is shared, not duplicated
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(1); // megabytes; a card picture needs a few dozen kilobytes
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxPictureWidth ||
        size.height() > kMaxPictureHeight)
        return std::nullopt;
    if (!IsWholePicture(data)) return std::nullopt;
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return std::nullopt;
    // The decoded size is checked again, because it need not equal the size the header claimed.
    if (picture.width() > kMaxPictureWidth || picture.height() > kMaxPictureHeight) return std::nullopt;
    return picture;
}

std::optional<QImage> ReadCardPicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reading one byte past the cap catches a file that grew after its size was checked.
    const QByteArray data = file.read(kMaxFileBytes + 1);
    if (data.size() > kMaxFileBytes) return std::nullopt;
    return DecodeCardPicture(data);
}

} // namespace zolu
