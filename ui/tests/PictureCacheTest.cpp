/*
 * Checks the picture cache: CachedImage returns a painting from a callback, keeps it on disk under
 * its key in the folder and build stamp set by UsePictureCache, and reads that copy back instead
 * of painting on later calls. Painter counts its calls and gives each call its own colour, so a
 * test can tell a fresh painting from a kept copy. The tests cover both image formats, running
 * with no folder, separate keys, the window art's button pictures per look and per build, and a
 * parameterised list of damaged or mismatched copies, each of which must be painted again. Each
 * test points the cache at a fresh temporary folder, and TearDown turns it off again.
 */
#include "pictures/PictureCache.h"
#include "ui/WindowArt.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zolu::art;

namespace {

const QSize kSize(40, 30);
// PictureCacheFile maps this key to the path of its kept copy.
const QString kKey = QStringLiteral("window 2 40x30 Test");

// A picture that tells which painting it came from, and a count of paintings.
struct Painter {
    // The red channel is 10 times the call count: the first painting is (10, 100, 200) and the
    // second (20, 100, 200).
    int calls = 0;
    QImage operator()(QSize size = kSize) {
        ++calls;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(10 * calls, 100, 200));
        return image;
    }
};

class PictureCache : public testing::Test {
  public:
    void SetUp() override {
        // A failed temporary folder stops the test here before any cache path is built from it.
        ASSERT_TRUE(dir.isValid());
        // The pictures subfolder does not exist yet; the no-folder test checks it is never
        // created.
        folder = dir.filePath(QStringLiteral("pictures"));
        UsePictureCache(folder, QStringLiteral("build 1"));
    }
    // An empty folder and stamp turn caching off, so nothing outlives this test's temporary
    // folder.
    void TearDown() override { UsePictureCache(QString(), QString()); }

    QImage Get(Painter& painter, QSize size = kSize,
               QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
        // The lambda captures size so the painting always matches the size asked for.
        return CachedImage(
            kKey, size, [&] { return painter(size); }, format);
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(PictureCache, PaintsOnceThenReadsTheSamePictureBack) {
    // In the format asked for: with transparency, or opaque as the card faces are.
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        // Removes the copy kept by the previous format's pass, so the first Get has to paint.
        QFile::remove(PictureCacheFile(kKey));
        Painter painter;
        const QImage first = Get(painter, kSize, format);
        EXPECT_EQ(painter.calls, 1);
        EXPECT_EQ(first.format(), format);
        EXPECT_TRUE(QFile::exists(PictureCacheFile(kKey)));

        const QImage second = Get(painter, kSize, format);
        EXPECT_EQ(painter.calls, 1) << "the second start reads the kept copy";
        EXPECT_EQ(second, first); // pixels and format
    }
}

TEST_F(PictureCache, WithoutAFolderEveryPictureIsPainted) {
    UsePictureCache(QString(), QString());
    Painter painter;
    Get(painter);
    Get(painter);
    EXPECT_EQ(painter.calls, 2);
    // With caching off, every request paints and the folder is never created.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(PictureCache, KeysKeepTheirOwnCopies) {
    Painter painter;
    // splash 2 is painted first (red 10) and splash 1 second (red 20), so the two differ; the
    // third request reads splash 2 back and the count stays at 2.
    const QImage look2 = CachedImage(QStringLiteral("splash 2"), kSize, [&] { return painter(); });
    const QImage look1 = CachedImage(QStringLiteral("splash 1"), kSize, [&] { return painter(); });
    EXPECT_NE(look1, look2);
    EXPECT_EQ(CachedImage(QStringLiteral("splash 2"), kSize, [&] { return painter(); }), look2);
    EXPECT_EQ(painter.calls, 2);
}

// The window art's buttons are kept too: the three pictures of a button as one
// copy, read back pixel for pixel what painting gives, per look.
TEST_F(PictureCache, ButtonsAreKeptAndReadBackAsPainted) {
    struct Button {
        const char* name;
        std::function<ButtonPictures(int look)> make;
    };
    const Button buttons[] = {
        {"text", [](int look) { return TextButton(look, QStringLiteral("Deal"), QSize(90, 26)); }},
        {"close", [](int look) { return CloseButton(look); }},
        {"minimise", [](int look) { return MinimiseButton(look); }}};
    const auto same = [](const ButtonPictures& a, const ButtonPictures& b) {
        return a.up.toImage() == b.up.toImage() && a.down.toImage() == b.down.toImage() &&
               a.dis.toImage() == b.dis.toImage();
    };
    // A fixed modification time: if the file is rewritten its time changes, which shows a repaint.
    const QDateTime old(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        QDir(folder).removeRecursively();
        // The reference is painted with caching off, so it never comes from the disk.
        UsePictureCache(QString(), QString());
        const ButtonPictures painted = button.make(2);
        UsePictureCache(folder, QStringLiteral("build 1"));

        EXPECT_TRUE(same(button.make(2), painted)) << "painted and kept";
        const QStringList files = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1) << "one copy for the three pictures";
        QFile file(QDir(folder).filePath(files[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Setting the time back proves that the following read leaves the file untouched.
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        EXPECT_TRUE(same(button.make(2), painted)) << "read back";
        EXPECT_EQ(QFileInfo(file).lastModified(), old) << "not painted again";
        EXPECT_FALSE(same(button.make(1), painted)) << "the other look has its own copy";

        // A new stamp under the same key makes the next call paint again and rewrite this same
        // file.
        UsePictureCache(folder, QStringLiteral("build 2"));
        EXPECT_TRUE(same(button.make(2), painted));
        EXPECT_NE(QFileInfo(file).lastModified(), old) << "another build paints its own";
    }
}

// Each way a kept copy can be wrong; every one is painted again, never trusted.
struct Damage {
    const char* name;
    std::function<void(PictureCache&, const QString& file)> apply;
    // asked is the size of the second request; keptAfterwards is false when nothing can be stored
    // at all; askedFormat is the format of the second request.
    QSize asked = kSize;
    bool keptAfterwards = true; // the fresh picture replaces the bad copy
    QImage::Format askedFormat = QImage::Format_ARGB32_Premultiplied;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open ends only this helper; the test itself goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class DamagedCache : public PictureCache, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedCache, IsPaintedAgain) {
    Painter painter;
    Get(painter);
    ASSERT_EQ(painter.calls, 1);
    const QString file = PictureCacheFile(kKey);
    // apply receives the fixture so cases can change the cache settings, not just the file.
    GetParam().apply(*this, file);

    const QImage again = Get(painter, GetParam().asked, GetParam().askedFormat);
    EXPECT_EQ(painter.calls, 2);
    // Red 20 marks the second painting, so a kept copy that was read back would fail this check.
    EXPECT_EQ(again.pixelColor(0, 0), QColor(20, 100, 200)) << "the fresh painting, not the kept one";

    // What is there now is whole: the next start reads it without painting.
    if (GetParam().keptAfterwards) {
        // A third request must read the fresh copy without another painting.
        EXPECT_EQ(Get(painter, GetParam().asked, GetParam().askedFormat), again);
        EXPECT_EQ(painter.calls, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCache,
    testing::Values(Damage{"Missing", [](PictureCache&, const QString& file) { QFile::remove(file); }},
                    Damage{"Truncated",
                           [](PictureCache&, const QString& file) {
                               const QByteArray bytes = ReadAll(file);
                               // Drops the last 7 bytes of the kept file.
                               WriteAll(file, bytes.left(bytes.size() - 7));
                           }},
                    Damage{"Empty", [](PictureCache&, const QString& file) { WriteAll(file, QByteArray()); }},
                    Damage{"PixelChanged",
                           [](PictureCache&, const QString& file) {
                               QByteArray bytes = ReadAll(file);
                               // Flips one bit of the fifth byte from the end, leaving the file
                               // length unchanged.
                               bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 0x40);
                               WriteAll(file, bytes);
                           }},
                    Damage{"NotAPicture",
                           [](PictureCache&, const QString& file) { WriteAll(file, QByteArray(5000, 'x')); }},
                    // Another build of the program kept it: same key, another stamp.
                    Damage{"WrongVersion",
                           [](PictureCache& test, const QString&) {
                               UsePictureCache(test.folder, QStringLiteral("build 2"));
                           }},
                    // The window asks for another size than the copy has.
                    Damage{"WrongSize", [](PictureCache&, const QString&) {}, QSize(41, 30)},
                    // Kept with transparency, now asked for opaque: the same bytes mean other pixels.
                    Damage{"WrongFormat", [](PictureCache&, const QString&) {}, kSize, true,
                           QImage::Format_RGB32},
                    // A plain file where the folder should be: nothing can be read or kept.
                    Damage{"UnreadableFolder",
                           [](PictureCache& test, const QString&) {
                               // A plain file now sits at the folder's path, so nothing can be
                               // read or written there.
                               QDir(test.folder).removeRecursively();
                               WriteAll(test.folder, "not a folder");
                           },
                           kSize, false}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
