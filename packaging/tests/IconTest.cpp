// Each program carries its own icon: the theme's when the desktop has it,
// otherwise the same pictures drawn in the program.
#include "packaging/icon/IconArt.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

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

} // namespace
