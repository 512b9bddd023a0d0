// Each program carries its own icon: the theme's when the desktop has it,
// otherwise the same pictures drawn in the program.
#include "packaging/icon/IconArt.h"
#include "pictures/PictureCache.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, FallsBackOnTheDrawnPicturesInEverySize) {
    struct Case {
        const char* name;
        zolu::icon::Drawing draw;
    };
    // Names no theme holds: what a copy started from its build folder sees.
    const Case cases[] = {{"org.zolu.test.NoSuchGame", zolu::icon::DrawGame},
                          {"org.zolu.test.NoSuchSkinMaker", zolu::icon::DrawSkinMaker}};
    QImage first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QIcon icon = zolu::icon::ProgramIcon(QString::fromLatin1(c.name), c.draw);
        ASSERT_FALSE(icon.isNull());
        for (const int size : zolu::icon::kSizes) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
            const QImage picture = icon.pixmap(size, size).toImage();
            // The felt fills the middle; the corners stay clear.
            EXPECT_GT(qAlpha(picture.pixel(size / 2, size / 2)), 200) << size;
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << size;
        }
        const QImage big = icon.pixmap(64, 64).toImage();
        if (first.isNull())
            first = big;
        else
            EXPECT_NE(big, first) << "the two programs have icons of their own";
    }
}

// The program keeps its drawn icon in the picture cache: each size is read
// back while it is a whole copy of this build, and drawn again when it is not.
TEST(ProgramIcon, KeepsEachDrawnSizeForTheNextStartOfThisBuildOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    const QString name = QStringLiteral("org.zolu.test.NoSuchGame");
    const QString key = QStringLiteral("icon %1 32").arg(name);
    const QImage drawn = zolu::icon::Picture(32, zolu::icon::DrawGame);
    const auto shown32 = [&] {
        return zolu::icon::ProgramIcon(name, zolu::icon::DrawGame)
            .pixmap(32, 32)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // Another picture kept under this build's stamp, in place of the drawn one.
    const auto plant = [&] {
        zolu::art::UsePictureCache(folder, QStringLiteral("build 1"));
        QFile::remove(zolu::art::PictureCacheFile(key));
        QImage planted(32, 32, QImage::Format_ARGB32_Premultiplied);
        planted.fill(QColor(1, 2, 3));
        zolu::art::CachedImage(key, QSize(32, 32), [&] { return planted; });
        return planted;
    };

    zolu::art::UsePictureCache(folder, QStringLiteral("build 1"));
    EXPECT_EQ(shown32(), drawn) << "the first start draws";
    for (const int size : zolu::icon::kSizes)
        EXPECT_TRUE(
            QFile::exists(zolu::art::PictureCacheFile(QStringLiteral("icon %1 %2").arg(name).arg(size))))
            << size;
    EXPECT_EQ(shown32(), plant()) << "a later start of the same build reads its copy";

    plant();
    zolu::art::UsePictureCache(folder, QStringLiteral("build 2"));
    EXPECT_EQ(shown32(), drawn) << "another build draws its own";

    plant();
    QFile file(zolu::art::PictureCacheFile(key));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() - 10);
    file.close();
    EXPECT_EQ(shown32(), drawn) << "a damaged copy is drawn again";
    zolu::art::UsePictureCache(QString(), QString());
}

} // namespace
