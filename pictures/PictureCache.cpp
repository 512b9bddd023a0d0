/*
 * Keeps pictures painted from code in a folder between runs, one file per key, and reads them back
 * instead of painting them again. UsePictureCache fills a shared settings record with the folder
 * and the build stamp. Until a folder is set, CachedImage only calls `paint`. Each file holds a
 * fixed header, then the stamp text (the build stamp plus the key), then the raw pixel rows. A
 * checksum over the stamp and the rows lets Read reject a stale or damaged copy, after which
 * CachedImage paints again and Write replaces the file.
 */
#include "pictures/PictureCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdint>
#include <cstring>

namespace zolu::art {
namespace {

// Shared by UsePictureCache, PictureCacheFile and FullStamp; an empty `folder` turns caching off.
struct CacheSettings {
    QString folder;
    QString stamp;
};

// A single instance for the whole process, built on first call; UsePictureCache overwrites both
// fields together.
CacheSettings& Settings() {
    static CacheSettings settings;
    return settings;
}

constexpr char kMagic[4] = {'Z', 'P', 'I', 'C'};

// The header in front of the pixel rows; every field is checked on reading.
struct Header {
    char magic[4];
    uint32_t stampBytes; // the stamp's UTF-8 follows the header
    int32_t width;
    int32_t height;
    uint32_t bytesPerLine;
    uint32_t format;
    uint64_t checksum; // of the stamp and the pixel rows
};

// Passing one call's result as `hash` to the next chains regions, so the stamp and the pixels are
// checksummed as one sequence without joining them. Whole 8-byte words go in first, then the
// remaining 0 to 7 bytes one at a time; for example, size 19 is two words and then three single
// bytes.
uint64_t Checksum(const uchar* data, qsizetype size, uint64_t hash = 1469598103934665603ull) {
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// What the copy must say it is: this build's stamp and the picture's key.
QByteArray FullStamp(const QString& key) {
    // Because the key is inside the stamp, a file reached through another key whose hash gives the
    // same name, or one written by another build, fails the comparison in Read.
    return (Settings().stamp + QLatin1Char('\n') + key).toUtf8();
}

// Every mismatch returns a null image, which CachedImage treats as a miss. The header is checked
// against the requested size and format before any pixel buffer is trusted.
QImage Read(const QString& path, const QByteArray& stamp, QSize size, QImage::Format format) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    Header header;
    if (bytes.size() < qsizetype(sizeof header)) return {};
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.stampBytes != uint32_t(stamp.size()) || header.width != size.width() ||
        header.height != size.height() || header.format != uint32_t(format))
        return {};
    QImage image(size, format);
    // The rows are copied as one block, so the stored stride must equal this QImage's stride or
    // the rows would land misaligned.
    if (image.isNull() || header.bytesPerLine != uint32_t(image.bytesPerLine())) return {};
    const qsizetype pixels = image.sizeInBytes();
    // The length must match exactly, so a truncated file or one with extra bytes is rejected. For
    // example, a 10x10 32-bit picture has 40 bytes per line and 400 pixel bytes, so the file must
    // be sizeof(Header) plus the stamp length plus 400.
    if (bytes.size() != qsizetype(sizeof header) + stamp.size() + pixels) return {};
    const auto* at = reinterpret_cast<const uchar*>(bytes.constData()) + sizeof header;
    if (std::memcmp(at, stamp.constData(), stamp.size()) != 0) return {};
    const uchar* rows = at + stamp.size();
    // Seeded with the stamp's checksum in the same order Write uses, so both sides compute the
    // same value.
    if (Checksum(rows, pixels, Checksum(at, stamp.size())) != header.checksum) return {};
    std::memcpy(image.bits(), rows, pixels);
    return image;
}

// Any failure simply returns. The picture is then painted again on the next call.
void Write(const QString& path, const QByteArray& stamp, const QImage& image) {
    if (!QDir().mkpath(QFileInfo(path).path())) return;
    QSaveFile file(path); // a reader never sees half a picture
    if (!file.open(QIODevice::WriteOnly)) return;
    // Value-initialised so every header field starts at zero before the writes below.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.stampBytes = uint32_t(stamp.size());
    header.width = image.width();
    header.height = image.height();
    header.bytesPerLine = uint32_t(image.bytesPerLine());
    header.format = uint32_t(image.format());
    header.checksum = Checksum(image.constBits(), image.sizeInBytes(),
                               Checksum(reinterpret_cast<const uchar*>(stamp.constData()), stamp.size()));
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.write(stamp);
    file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    // QSaveFile replaces the target only if every write succeeded; otherwise the earlier file, if
    // any, stays.
    file.commit();
}

} // namespace

// Must run before CachedImage to enable caching. Pictures painted earlier are never cached
// retroactively.
void UsePictureCache(const QString& folder, const QString& stamp) {
    Settings() = {folder, stamp};
}

QString DefaultPictureCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/zolu/pictures");
}

// The stamp changes whenever the program file's size or modification time, the given version, or
// the Qt version changes, so earlier copies stop matching.
QString ProgramPictureStamp(const QString& version) {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QStringLiteral("ZOLU %1 %2 %3 Qt %4")
        .arg(version)
        .arg(program.size())
        .arg(program.lastModified().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(qVersion()));
}

// The hex SHA-1 of the key's UTF-8 gives a fixed 40-character name, so any key text makes a valid
// file name.
QString PictureCacheFile(const QString& key) {
    if (Settings().folder.isEmpty()) return {};
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return Settings().folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".pic");
}

// Read first, and only on a miss call `paint`. Paintings that are null or of another size are
// returned as they are but not kept, so they are painted again on every call.
QImage CachedImage(const QString& key, QSize size, const std::function<QImage()>& paint,
                   QImage::Format format) {
    const QString path = PictureCacheFile(key);
    if (path.isEmpty()) return paint();
    const QByteArray stamp = FullStamp(key);
    QImage image = Read(path, stamp, size, format);
    if (!image.isNull()) return image;
    image = paint();
    // Only a picture of the promised kind is kept: reading it back must give it again.
    if (!image.isNull() && image.size() == size) {
        if (image.format() != format) image = image.convertToFormat(format);
        // A `format` that is not 32-bit is never written, so such pictures are always painted.
        if (image.depth() == 32) Write(path, stamp, image);
    }
    return image;
}

} // namespace zolu::art
