// The skin maker writes a skin with its own code; the game finds and loads it
// with its own. Nothing but the folder on disk passes between them.
#include "SkinDraft.h"
#include "TestPictures.h"
#include "cards/Cards.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The card index each slot stands for, written out from the game's table of
// card kinds (not taken from either program).
int CardOf(int section, int slot) {
    if (section < 9) return 4 * section + slot + 1;
    switch (section) {
    case 9:
        return 45 + slot; // Plus
    case 10:
        return 49 + slot; // Stop
    case 11:
        return 40 + slot; // CourseChanger
    case 12:
        return 53 + slot; // Merv
    case 13:
        return slot == 0 ? 37 : 38;
    case 14:
        return 58 + slot; // Blank
    case 15:
        return 62 + slot; // PlusThree in a colour
    default: {
        const int misc[4] = {0, 39, 57, 44};
        return misc[slot];
    }
    }
}

QColor ColourFor(int index) {
    return QColor(20 + 3 * index, 240 - 3 * index, 90);
}

TEST(SkinMakerToGame, TheGameListsAndLoadsWhatTheSkinMakerSaved) {
    QTemporaryDir base, pictures;
    const QString skins = base.path() + QStringLiteral("/Skins");
    ASSERT_TRUE(QDir().mkdir(skins));

    skinmaker::SkinDraft draft;
    for (int section = 0; section < skinmaker::kSections; ++section)
        for (int slot = 0; slot < skinmaker::kSlots; ++slot) {
            if (!skinmaker::SkinDraft::SlotUsed(section, slot)) continue;
            const int index = CardOf(section, slot);
            // A few of them from JPEG files, and the back at the largest size allowed.
            const bool jpeg = index % 11 == 3;
            const QString path =
                pictures.filePath(QStringLiteral("card%1.%2").arg(index).arg(jpeg ? "jpg" : "bmp"));
            const QSize size = index == 0 ? QSize(75, 100) : QSize(12 + index % 7, 20 + index % 5);
            ASSERT_TRUE(skinmaker::test::WritePicture(path, size, ColourFor(index), jpeg ? "JPG" : "BMP"));
            ASSERT_TRUE(draft.ChoosePicture(section, slot, path).done) << index;
        }
    ASSERT_EQ(draft.Save(skins, QStringLiteral("Made Here")).log, QStringList{"Save Successful"});

    zolu::Cards cards(base.path());
    cards.CheckSkinsFromHardDisk();
    ASSERT_EQ(cards.SkinCount(), 1);
    EXPECT_EQ(cards.GetSkinList(0), "Made Here");
    cards.LoadSkin(3);
    for (int index = 0; index <= 65; ++index) {
        const QImage& picture = cards.ActiveSet()[index];
        const QSize size = index == 0 ? QSize(75, 100) : QSize(12 + index % 7, 20 + index % 5);
        ASSERT_EQ(picture.size(), size) << index;
        const QColor got = picture.pixelColor(size.width() / 2, size.height() / 2);
        const QColor want = ColourFor(index);
        const int tolerance = index % 11 == 3 ? 6 : 0; // JPEG is lossy
        EXPECT_NEAR(got.red(), want.red(), tolerance) << index;
        EXPECT_NEAR(got.green(), want.green(), tolerance) << index;
        EXPECT_NEAR(got.blue(), want.blue(), tolerance) << index;
    }
}

} // namespace
