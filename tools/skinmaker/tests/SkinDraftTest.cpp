/*
 * Tests SkinDraft through its public calls: choosing pictures into slots with size and format
 * checks, the log and beep each outcome carries, cleaning skin names, and saving the draft as
 * bitmaps under a folder named after the skin. The Draft fixture gives each test a temporary
 * picture folder holding a 10x10 card.bmp and an empty temporary target folder. Written lists that
 * folder's whole contents, so a test can show that a refused or failed save left the disk as it
 * was.
 */
#include "SkinDraft.h"
#include "TestPictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace skinmaker;
using namespace skinmaker::test;

namespace {

class Draft : public testing::Test {
  protected:
    void SetUp() override {
        // Both temporary folders must exist before anything is written. card.bmp is well under the
        // size limit, so every test can fill slots with it.
        ASSERT_TRUE(pictures_.isValid() && target_.isValid());
        ASSERT_TRUE(WritePicture(Picture("card.bmp"), {10, 10}, Qt::darkCyan));
    }

    QString Picture(const QString& name) const { return pictures_.filePath(name); }
    QString Target() const { return target_.path() + u'/'; }

    // Fills only the slots SlotUsed allows. An ASSERT here returns from this helper only: the test
    // is marked failed, but the caller keeps running.
    void SetEverySlot(SkinDraft& draft, const QString& path) {
        for (int section = 0; section < kSections; ++section)
            for (int slot = 0; slot < kSlots; ++slot)
                if (SkinDraft::SlotUsed(section, slot)) {
                    ASSERT_TRUE(draft.ChoosePicture(section, slot, path).done);
                }
    }

    // Lists files and folders at every depth, relative to the target and sorted, so two snapshots
    // can be compared as equal lists.
    QStringList Written() const {
        QStringList all;
        QDirIterator it(target_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(target_.path()).relativeFilePath(it.next());
        all.sort();
        return all;
    }

    QTemporaryDir pictures_;
    QTemporaryDir target_;
};

// The log expected whenever Save cannot write, whether one file fails, the target folder is
// missing, the target is a file or the skin already exists.
const QStringList kWriteError = {"ERROR:", "Error writing to disk", "Files maybe already exist",
                                 "Folders maybe already exist"};

// The refusal log for an oversized picture. The chosen path is echoed as its third line.
QStringList TooBig(const QString& path) {
    return {"ERROR:",
            "Can't Load Picture:",
            path,
            "Picture is too big!",
            "Max picutre's Width is 75 pixels",
            "Max picture's Height is 100 pixels",
            "(100x75 pixels is the max size)"};
}

// One case of the parameterised test: a label, a function that creates the file at a path and
// reports success, whether ChoosePicture must accept it, and, when refused, whether the too-big
// log rather than the invalid-picture log is expected.
struct Choice {
    const char* what;
    std::function<bool(const QString& path)> make;
    bool accepted;
    bool tooBig;
};

// gtest uses this to name a parameter in its output. Printing only the label keeps the
// std::function out of it.
void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.what;
}

class ChoosingPicture : public Draft, public testing::WithParamInterface<Choice> {};

TEST_P(ChoosingPicture, AcceptsOnlyPicturesThatFit) {
    const QString path = Picture("chosen.bmp");
    ASSERT_TRUE(GetParam().make(path)) << "fixture";
    SkinDraft draft;
    // The slot holds card.bmp first, so a refusal can be seen to keep the earlier picture rather
    // than blank the slot.
    ASSERT_TRUE(draft.ChoosePicture(4, 2, Picture("card.bmp")).done);
    const QImage before = draft.Picture(4, 2);

    const Outcome out = draft.ChoosePicture(4, 2, path);
    EXPECT_EQ(out.done, GetParam().accepted);
    // A beep is expected exactly when the picture is refused.
    EXPECT_EQ(out.beep, !GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(out.log, QStringList{"Picture Loaded"});
        QImage fresh;
        ASSERT_TRUE(QImageReader(path).read(&fresh));
        // Checked against the file's own decoded size, so an accepted picture must keep its size
        // in the slot.
        EXPECT_EQ(draft.Picture(4, 2).size(), fresh.size());
    } else {
        EXPECT_EQ(out.log, GetParam().tooBig ? TooBig(path) : QStringList({"ERROR:", "Invalid picture!"}));
        EXPECT_EQ(draft.Picture(4, 2), before) << "a refused picture leaves the slot as it was";
        EXPECT_TRUE(draft.IsSet(4, 2));
    }
}

// Limits traced: 75x100 is accepted, while 76x100 and 75x101 are one pixel over and get the
// too-big log. A JPEG header claiming 60000x60000 also gets that log, but the same claim in a BMP
// header gets the invalid-picture log, as do text, a folder and a missing file.
INSTANTIATE_TEST_SUITE_P(
    Files, ChoosingPicture,
    testing::Values(Choice{"75 x 100",
                           [](const QString& p) {
                               return WritePicture(p, {75, 100}, Qt::red);
                           },
                           true, false},
                    Choice{"JPEG",
                           [](const QString& p) {
                               return WritePicture(p, {30, 40}, Qt::red, "JPG");
                           },
                           true, false},
                    Choice{"76 x 100",
                           [](const QString& p) {
                               return WritePicture(p, {76, 100}, Qt::red);
                           },
                           false, true},
                    Choice{"75 x 101",
                           [](const QString& p) {
                               return WritePicture(p, {75, 101}, Qt::red);
                           },
                           false, true},
                    Choice{"JPEG header claiming 60000 x 60000",
                           [](const QString& p) {
                               return WriteClaimingPicture(p, {60000, 60000}, "JPG");
                           },
                           false, true},
                    Choice{"BMP header claiming 60000 x 60000",
                           [](const QString& p) {
                               return WriteClaimingPicture(p, {60000, 60000}, "BMP");
                           },
                           false, false},
                    Choice{"text", [](const QString& p) { return WriteText(p, "no picture here"); }, false,
                           false},
                    Choice{"a folder", [](const QString& p) { return QDir().mkdir(p); }, false, false},
                    Choice{"nothing there", [](const QString&) { return true; }, false, false}));

// Blank, all-space and all-forbidden names all clean to nothing. Even with every used slot set,
// the log still carries the not-set heading, with no lines under it.
TEST_F(Draft, SavingWithoutANameWritesNothing) {
    SkinDraft draft;
    SetEverySlot(draft, Picture("card.bmp"));
    for (const char* name : {"", "   ", " /*?\"<>|\\ "}) {
        const Outcome out = draft.Save(Target(), QString::fromLatin1(name));
        EXPECT_EQ(out.log, QStringList({"Must enter a name for the skin", "These Pictures were not set:"}))
            << name;
        EXPECT_TRUE(out.beep);
        EXPECT_FALSE(out.done);
    }
    // None of the three attempts created anything.
    EXPECT_EQ(Written(), QStringList());
}

TEST_F(Draft, SavingListsEveryPictureNotSet) {
    SkinDraft draft;
    ASSERT_TRUE(draft.ChoosePicture(0, 1, Picture("card.bmp")).done);
    ASSERT_TRUE(draft.ChoosePicture(13, 0, Picture("card.bmp")).done);
    ASSERT_TRUE(draft.ChoosePicture(16, 2, Picture("card.bmp")).done);
    // Section 13 does not use slot 1, so this choice is refused and the count of unset slots stays
    // at three fewer than all.
    EXPECT_FALSE(draft.ChoosePicture(13, 1, Picture("card.bmp")).done) << "an unused slot takes nothing";

    const Outcome out = draft.Save(Target(), "Half done");
    // One heading plus a line for each used slot still unset: the 66 used slots minus the 3 chosen
    // gives 63, so 64 lines.
    ASSERT_EQ(out.log.size(), 1 + 66 - 3);
    // Lines follow section then slot order. Section 0 slot 1 (Green) was set, so it is skipped
    // between Blue and Red.
    EXPECT_EQ(out.log.mid(0, 4),
              QStringList({"These Pictures were not set:", "Blue-ONEs", "Red-ONEs", "Yellow-ONEs"}));
    EXPECT_TRUE(out.log.contains("Yellow-PLUS 3s"));
    // Of section 13 only Red is listed. Blue was set, and Green and Yellow are slots the section
    // does not use.
    EXPECT_EQ(out.log.filter("CARD CHANGERs"), QStringList({"Red-CARD CHANGERs"}));
    // Section 16 slot 2 was set, so only the other three MISC pictures end the log.
    EXPECT_EQ(out.log.mid(out.log.size() - 3), QStringList({"Back Picture", "Color Changer", "SUPER ZOLU"}));
    EXPECT_TRUE(out.beep);
    EXPECT_EQ(Written(), QStringList());
}

TEST(SkinName, LosesBlanksAndCharactersFilesCannotHold) {
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {{"  my/sk*in  ", "myskin"}, {"a\\b|c", "abc"}, {" \"<>?\" ", ""},
                 {"  x / y ", "x  y"},       {"../up", "..up"}, {"Zolu Deluxe", "Zolu Deluxe"}};
    for (const auto& c : cases)
        EXPECT_EQ(SkinDraft::CleanSkinName(c.typed), c.clean) << c.typed;
}

TEST_F(Draft, ASkinIsWrittenAsBitmapsUnderItsOwnFolder) {
    ASSERT_TRUE(WritePicture(Picture("photo.jpg"), {40, 60}, Qt::yellow, "JPG"));
    SkinDraft draft;
    SetEverySlot(draft, Picture("card.bmp"));
    ASSERT_TRUE(draft.ChoosePicture(16, 0, Picture("photo.jpg")).done);

    // The folder is passed without a slash and the name cleans to "..My Skin", so the paths below
    // check that Save supplies the separator.
    const Outcome out = draft.Save(target_.path(), "  ../My Skin* "); // no trailing slash on the folder
    EXPECT_EQ(out.log, QStringList{"Save Successful"});
    EXPECT_TRUE(out.done);
    const QStringList written = Written();
    // The skin folder, its 17 subfolders (nine number folders plus Plus, Stop, Turns Changer,
    // ZOLU, Cards Changer, Blank, Plus3 and Misc) and 66 bitmaps.
    EXPECT_EQ(written.size(), 1 + 17 + 66);
    EXPECT_TRUE(written.contains("..My Skin/Cards Changer/Blue.bmp"));
    EXPECT_TRUE(written.contains("..My Skin/Cards Changer/Red.bmp"));
    // Cards Changer holds only Blue and Red, the two slots section 13 uses.
    EXPECT_FALSE(written.contains("..My Skin/Cards Changer/Green.bmp"));
    for (const char* file :
         {"1/Blue.bmp", "9/Yellow.bmp", "Plus/Green.bmp", "Stop/Red.bmp", "Turns Changer/Yellow.bmp",
          "ZOLU/Blue.bmp", "Blank/Red.bmp", "Plus3/Green.bmp", "Misc/Back.bmp", "Misc/Color Changer.bmp",
          "Misc/Plus3.bmp", "Misc/Super ZOLU.bmp"})
        EXPECT_TRUE(written.contains(QStringLiteral("..My Skin/") + file)) << file;

    // The JPEG went to disk as a 24-bit bitmap of the same size.
    QFile back(Target() + "..My Skin/Misc/Back.bmp");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // A BMP file starts with "BM", and byte 28 is the bits-per-pixel field of its info header.
    const QByteArray header = back.read(30);
    EXPECT_TRUE(header.startsWith("BM"));
    EXPECT_EQ(quint8(header[28]), 24);
    QImageReader reader(back.fileName());
    EXPECT_EQ(reader.size(), QSize(40, 60));
}

// A second save under an existing name must fail as a whole, leaving every earlier file in place
// even though a picture changed.
TEST_F(Draft, ASecondSaveUnderTheSameNameChangesNothing) {
    SkinDraft draft;
    SetEverySlot(draft, Picture("card.bmp"));
    ASSERT_TRUE(draft.Save(Target(), "Twice").done);
    const QStringList first = Written();
    QFile one(Target() + "Twice/1/Blue.bmp");
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    const QByteArray before = one.readAll();
    one.close();

    ASSERT_TRUE(WritePicture(Picture("other.bmp"), {20, 20}, Qt::magenta));
    ASSERT_TRUE(draft.ChoosePicture(0, 0, Picture("other.bmp")).done);
    const Outcome out = draft.Save(Target(), "Twice");
    EXPECT_EQ(out.log, kWriteError);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(Written(), first);
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), before);
}

TEST_F(Draft, AFailedWriteIsReportedNeverAnnouncedAsSuccess) {
    // failAt 1, 30 and 66 make the first, a middle and the last write fail. The writer counts
    // calls and otherwise delegates to WriteBitmap.
    for (int failAt : {1, 30, 66}) {
        SkinDraft draft;
        SetEverySlot(draft, Picture("card.bmp"));
        int calls = 0;
        draft.SetPictureWriter([&calls, failAt](const QImage& picture, const QString& path) {
            return ++calls != failAt && WriteBitmap(picture, path);
        });
        const Outcome out = draft.Save(Target(), QStringLiteral("Fails at %1").arg(failAt));
        EXPECT_EQ(out.log, kWriteError) << failAt;
        EXPECT_FALSE(out.done) << failAt;
        // calls equal to failAt shows that no write was attempted after the failing one.
        EXPECT_EQ(calls, failAt) << "writing stops at the first failure";
    }
    SkinDraft draft;
    SetEverySlot(draft, Picture("card.bmp"));
    EXPECT_EQ(draft.Save(Target() + "no such folder/", "Lost").log, kWriteError);
    EXPECT_EQ(draft.Save(Picture("card.bmp"), "Inside a file").log, kWriteError);
}

TEST_F(Draft, NamesThatPointOutOfTheFolderAreRefused) {
    SkinDraft draft;
    SetEverySlot(draft, Picture("card.bmp"));
    const QString inner = Target() + "Skins/";
    ASSERT_TRUE(QDir().mkdir(inner));
    // Each name cleans to "." or "..", which would resolve to inner itself or its parent. Each is
    // refused with its own line, still followed by the not-set heading.
    for (const char* name : {".", "..", " .. ", "/..", "\\.\\"}) {
        const Outcome out = draft.Save(inner, QString::fromLatin1(name));
        EXPECT_EQ(out.log, QStringList({"Can't use this name for the skin", "These Pictures were not set:"}))
            << name;
        EXPECT_FALSE(out.done);
    }
    // Only the Skins folder made above exists afterwards.
    EXPECT_EQ(Written(), QStringList{"Skins"});
}

TEST_F(Draft, ResetClearsEverySlot) {
    SkinDraft draft;
    SetEverySlot(draft, Picture("card.bmp"));
    draft.Reset();
    for (int section = 0; section < kSections; ++section)
        for (int slot = 0; slot < kSlots; ++slot) {
            EXPECT_FALSE(draft.IsSet(section, slot));
            // After Reset no slot counts as set. Used slots show the blank picture and unused
            // slots show the unused-slot picture.
            EXPECT_EQ(draft.Picture(section, slot), SkinDraft::SlotUsed(section, slot)
                                                        ? SkinDraft::BlankPicture()
                                                        : SkinDraft::UnusedSlotPicture());
        }
    // Both placeholders are 75x100, the largest size the too-big log allows.
    EXPECT_EQ(SkinDraft::BlankPicture().size(), QSize(75, 100));
    EXPECT_EQ(SkinDraft::UnusedSlotPicture().size(), QSize(75, 100));
}

} // namespace
