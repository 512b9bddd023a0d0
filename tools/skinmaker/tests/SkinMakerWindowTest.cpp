/*
 * Drives SkinMakerWindow the way a user would, finding its widgets by object name. It checks the
 * section list, the captions, enabled state and placeholder of each slot, and the read-only path
 * field. A picture is chosen through a chooser set with SetPictureChooser, so no file dialog
 * opens, and the draft is then saved with the Save button to check the log, the cleaned name and
 * the file on disk.
 */
#include "SkinMakerWindow.h"
#include "TestPictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace skinmaker;

namespace {

// Uses EXPECT so that a missing widget is reported by its object name.
template <typename T> T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Sends a left press and then a release at the widget's centre straight to the widget. PictureBox
// reports its click from the release.
void Click(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    // The press lists the left button as held, and the release lists no buttons, since none is
    // held once it is up.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

QStringList Items(QListWidget* list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

TEST(SkinMakerWindow, ShowsSectionsSlotsAndTheChosenFolder) {
    QTemporaryDir skins;
    SkinMakerWindow window(skins.path());
    EXPECT_EQ(window.windowTitle(), "ZOLU");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Items(Child<QListWidget>(window, "List1")),
              QStringList({"ONEs", "TWOs", "THREEs", "FOURs", "FIVEs", "SIXes", "SEVENs", "EIGHTs", "NINEs",
                           "PLUSes", "STOPs", "TURN CHANGERs", "ZOLUes", "CARD CHANGERs", "BLANKs", "PLUS 3s",
                           "MISC"}));
    EXPECT_EQ(Child<QLabel>(window, "Section")->text(), "ONEs");
    // Shown with a trailing '/', as PathText formats it.
    EXPECT_EQ(Child<QLineEdit>(window, "PathText")->text(), skins.path() + u'/');
    EXPECT_TRUE(Child<QLineEdit>(window, "PathText")->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>(window, "SkinName")->maxLength(), 30);

    const struct {
        int section;
        QStringList captions;
        QList<bool> enabled;
    } sections[] = {{0, {"Blue", "Green", "Red", "Yellow"}, {true, true, true, true}},
                    {13, {"Blue", "Green", "Red", "Yellow"}, {true, false, true, false}},
                    {16, {"Back Side", "Color Changer", "+3", "Super Zolu"}, {true, true, true, true}}};
    for (const auto& s : sections) {
        // Changing the current row of List1 is what switches the section shown.
        Child<QListWidget>(window, "List1")->setCurrentRow(s.section);
        for (int slot = 0; slot < kSlots; ++slot) {
            const QString n = QString::number(slot);
            auto* caption = Child<QLabel>(window, ("Preview" + n).toLatin1().constData());
            auto* pic = Child<QLabel>(window, ("Pic" + n).toLatin1().constData());
            EXPECT_EQ(caption->text(), s.captions[slot]) << s.section << "/" << slot;
            EXPECT_EQ(pic->isEnabled(), s.enabled[slot]) << s.section << "/" << slot;
            EXPECT_EQ(caption->isEnabled(), s.enabled[slot]) << s.section << "/" << slot;
            const QImage shown = pic->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown, s.enabled[slot] ? SkinDraft::BlankPicture() : SkinDraft::UnusedSlotPicture());
        }
    }
}

TEST(SkinMakerWindow, APictureChosenThroughTheDialogShowsAtItsOwnSizeAndSaves) {
    QTemporaryDir skins, pictures;
    const QString picture = pictures.filePath("face.bmp");
    ASSERT_TRUE(test::WritePicture(picture, {40, 60}, Qt::darkGreen));
    SkinMakerWindow window(skins.path());
    QString offeredFolder;
    window.SetPictureChooser([&](QWidget*, const QString& folder) {
        offeredFolder = folder;
        return picture;
    });
    // Row 9 is PLUSes, and the click below goes to its third slot.
    Child<QListWidget>(window, "List1")->setCurrentRow(9);
    Click(Child<QLabel>(window, "Pic2"));
    EXPECT_EQ(Items(Child<QListWidget>(window, "List2")), QStringList{"Picture Loaded"});
    // The slot label takes the picture's own 40x60 size instead of the 75x100 placeholder size.
    EXPECT_EQ(Child<QLabel>(window, "Pic2")->size(), QSize(40, 60));
    EXPECT_TRUE(window.Draft().IsSet(9, 2));

    // A click on a slot that section 13 does not use opens no dialog.
    offeredFolder.clear();
    Child<QListWidget>(window, "List1")->setCurrentRow(13);
    Click(Child<QLabel>(window, "Pic1"));
    EXPECT_TRUE(offeredFolder.isEmpty());

    // Fills every used slot directly through Draft(), so the save below has nothing left unset.
    for (int section = 0; section < kSections; ++section)
        for (int slot = 0; slot < kSlots; ++slot)
            if (SkinDraft::SlotUsed(section, slot)) window.Draft().ChoosePicture(section, slot, picture);
    auto* name = Child<QLineEdit>(window, "SkinName");
    name->setText("  Green*Felt ");
    // Moves to section 5 before saving, to check that the save keeps the section shown.
    Child<QListWidget>(window, "List1")->setCurrentRow(5);
    Child<QPushButton>(window, "SAVEcmd")->click();
    EXPECT_EQ(Items(Child<QListWidget>(window, "List2")), QStringList{"Save Successful"});
    // The field is rewritten with the cleaned name, and the skin folder on disk uses that name.
    EXPECT_EQ(name->text(), "GreenFelt");
    EXPECT_TRUE(QFile::exists(skins.path() + "/GreenFelt/Misc/Super ZOLU.bmp"));
    EXPECT_EQ(Child<QListWidget>(window, "List1")->currentRow(), 5) << "the section shown before saving";
    // The Save button stays usable after a successful save.
    EXPECT_TRUE(Child<QPushButton>(window, "SAVEcmd")->isEnabled());
}

} // namespace
