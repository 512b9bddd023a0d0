/*
 * Exercises how Cards finds and loads skins. CheckSkinsFromHardDisk lists the complete skins under
 * Skins in name order, and LoadSkin takes 0, 1 and 2 for the built-in sets and 3 upward for listed
 * skins. A skin damaged before the scan is not listed, and one damaged after it falls back to the
 * Def set. Each test writes skins into its own temporary folder, alters them with the helpers
 * here, and checks the active set by pixel colour for skins and by cacheKey for built-in sets.
 */
#include "PictureBytes.h"
#include "SkinFixture.h"
#include "cards/BuiltInSets.h"
#include "cards/Cards.h"
#include "common/Text1255.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::test;

namespace {

class SkinsFolder : public testing::Test {
  protected:
    // Cards is given the temporary root and looks for Skins inside it.
    QString Skins() const { return dir_.path() + QStringLiteral("/Skins"); }
    QString Skin(const QString& name) const { return Skins() + u'/' + name; }

    // Whether the active set shows, for every index, the picture written for `skin`.
    static testing::AssertionResult ShowsTestSkin(const Cards& cards, int skin) {
        // One pixel is enough because every test picture is a single colour.
        for (int i = 0; i <= 65; ++i) {
            const QImage& pic = cards.ActiveSet()[i];
            if (pic.isNull() || pic.pixelColor(0, 0) != ColourOf(i, skin))
                return testing::AssertionFailure() << "index " << i;
        }
        return testing::AssertionSuccess();
    }

    // Equal cacheKeys mean the active set shares the built-in set's own pictures.
    static testing::AssertionResult ShowsBuiltIn(const Cards& cards, BuiltIn which) {
        for (int i = 0; i <= 65; ++i)
            if (cards.ActiveSet()[i].cacheKey() != BuiltInSet(which)[i].cacheKey())
                return testing::AssertionFailure() << "index " << i;
        return testing::AssertionSuccess();
    }

    QTemporaryDir dir_;
};

TEST_F(SkinsFolder, ASkinWrittenInMixedCaseIsFoundAndLoaded) {
    ASSERT_TRUE(WriteSkin(Skin("Mixed")));
    // The folder names really are in mixed case on this case-sensitive disk.
    ASSERT_TRUE(QDir(Skin("Mixed")).exists(QStringLiteral("plUs")));
    Cards cards(dir_.path());
    cards.CheckSkinsFromHardDisk();
    EXPECT_EQ(cards.GetSkinList(0), "Mixed");
    EXPECT_EQ(cards.GetSkinList(1), "");
    // MainPath comes back with a trailing slash.
    EXPECT_EQ(cards.MainPath(), dir_.path() + u'/');

    // Number 3 is the first listed skin.
    cards.LoadSkin(3);
    EXPECT_TRUE(ShowsTestSkin(cards, 0));
    cards.LoadPic(44);
    EXPECT_EQ(cards.MainPic().pixelColor(0, 0), ColourOf(44));
    EXPECT_EQ(cards.CardName(), "SuperMerv");
    cards.LoadPic(0);
    // The back keeps its 75 x 100 while the other test pictures are 10 x 10.
    EXPECT_EQ(cards.MainPic().size(), QSize(75, 100));
}

struct Damage {
    const char* what;
    std::function<bool(const QString& skin)> apply;
    bool listed;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.what;
}

// Removing first means a wrong index or path fails the fixture instead of just writing a new file.
bool Replace(const QString& skin, int index, const QByteArray& bytes) {
    return QFile::remove(PictureOf(skin, index)) && WriteBytes(PictureOf(skin, index), bytes);
}

bool Remove(const QString& skin, int index) {
    return QFile::remove(PictureOf(skin, index));
}

// Keeps the first two thirds of the bytes.
QByteArray Truncated(QByteArray data) {
    return data.left(data.size() * 2 / 3);
}

const QColor kGrey(128, 128, 128);

class SkinCheck : public SkinsFolder, public testing::WithParamInterface<Damage> {};

TEST_P(SkinCheck, ListsOnlyCompleteSkinsOfPicturesThatFit) {
    const QString skin = Skin("Damaged");
    ASSERT_TRUE(WriteSkin(skin));
    ASSERT_TRUE(GetParam().apply(skin)) << "fixture";
    Cards cards(dir_.path());
    cards.CheckSkinsFromHardDisk();
    // A damaged skin must drop out of the list altogether, not be listed with gaps.
    EXPECT_EQ(cards.SkinCount(), GetParam().listed ? 1 : 0);
    EXPECT_EQ(cards.GetSkinList(0), GetParam().listed ? "Damaged" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SkinCheck,
    testing::Values(
        Damage{"untouched, CARDS CHANGER without green or yellow", [](const QString&) { return true; }, true},
        Damage{"missing subfolder",
               [](const QString& s) { return QDir(SubfolderOf(s, 49)).removeRecursively(); }, false},
        Damage{"missing MISC", [](const QString& s) { return QDir(SubfolderOf(s, 0)).removeRecursively(); },
               false},
        Damage{"missing green PLUS", [](const QString& s) { return Remove(s, 46); }, false},
        Damage{"missing blue CARDS CHANGER", [](const QString& s) { return Remove(s, 37); }, false},
        Damage{"missing SUPER ZOLU", [](const QString& s) { return Remove(s, 44); }, false},
        Damage{"JPG where BMP is asked for",
               [](const QString& s) {
                   // The file now has another name, so the BMP the layout asks for is missing.
                   return QFile::rename(PictureOf(s, 20), SubfolderOf(s, 20) + QStringLiteral("/YELLOW.JPG"));
               },
               false},
        Damage{"a folder in place of a file",
               [](const QString& s) { return Remove(s, 1) && QDir().mkdir(PictureOf(s, 1)); }, false},
        Damage{"76 x 100",
               [](const QString& s) {
                   // Too wide by one pixel; 75 x 100 below is accepted, so that is the largest
                   // size that fits.
                   return Replace(s, 10, BmpBytes({76, 100}, kGrey));
               },
               false},
        Damage{"75 x 101",
               [](const QString& s) {
                   return Replace(s, 57, BmpBytes({75, 101}, kGrey));
               },
               false},
        Damage{"75 x 100",
               [](const QString& s) {
                   return Replace(s, 57, BmpBytes({75, 100}, kGrey));
               },
               true},
        Damage{"1 x 1",
               [](const QString& s) {
                   return Replace(s, 57, BmpBytes({1, 1}, kGrey));
               },
               true},
        Damage{"text named .bmp", [](const QString& s) { return Replace(s, 30, "these are not pixels\n"); },
               false},
        Damage{"empty file", [](const QString& s) { return Replace(s, 30, {}); }, false},
        Damage{"BMP header claiming 60000 x 60000",
               [](const QString& s) {
                   // The header claims 60000 x 60000 over the pixels of a 10 x 10 picture.
                   return Replace(s, 39, WithClaimedSize(BmpBytes({10, 10}, kGrey), {60000, 60000}));
               },
               false},
        Damage{"JPEG header claiming 60000 x 60000",
               [](const QString& s) {
                   return Replace(s, 39, WithClaimedSize(JpegBytes({10, 10}, kGrey), {60000, 60000}));
               },
               false},
        Damage{"GIF header claiming 60000 x 60000",
               [](const QString& s) {
                   return Replace(s, 39, WithClaimedSize(GifBytes({10, 10}, kGrey), {60000, 60000}));
               },
               false},
        Damage{"truncated BMP",
               [](const QString& s) {
                   return Replace(s, 62, Truncated(BmpBytes({40, 40}, kGrey)));
               },
               false},
        Damage{"truncated JPEG",
               [](const QString& s) {
                   return Replace(s, 62, Truncated(JpegBytes({40, 40}, kGrey)));
               },
               false},
        Damage{"truncated GIF",
               [](const QString& s) {
                   return Replace(s, 62, Truncated(GifBytes({40, 40}, kGrey)));
               },
               false},
        Damage{"JPEG content named .bmp",
               [](const QString& s) {
                   // Accepted: the name must match, but the content may be in any format that Qt
                   // can read.
                   return Replace(s, 62, JpegBytes({40, 40}, kGrey));
               },
               true},
        Damage{"GIF content named .bmp",
               [](const QString& s) {
                   return Replace(s, 62, GifBytes({40, 40}, kGrey));
               },
               true}));

// Listed skins are numbered from 3 in name order: apple is 3, banana 4 and the Hebrew one 5.
TEST_F(SkinsFolder, SkinsAreListedByNameAndNumberedFromThree) {
    ASSERT_TRUE(WriteSkin(Skin("banana"), 2));
    ASSERT_TRUE(WriteSkin(Skin("Cherry"), 3));
    // Without the folder of index 13, Cherry is incomplete and is not listed.
    ASSERT_TRUE(QDir(SubfolderOf(Skin("Cherry"), 13)).removeRecursively()); // not a skin any more
    ASSERT_TRUE(WriteSkin(Skin("apple"), 1));
    const QString hebrew = QString::fromUtf8("\xD7\x96\xD7\x95\xD7\x9C\xD7\x95"); // four Hebrew letters
    ASSERT_TRUE(WriteSkin(Skin(hebrew), 4));
    // A loose file in Skins is not a skin.
    ASSERT_TRUE(WriteBytes(Skins() + QStringLiteral("/stray.bmp"), BmpBytes({5, 5}, kGrey)));

    Cards cards(dir_.path());
    cards.CheckSkinsFromHardDisk();
    ASSERT_EQ(cards.SkinCount(), 3);
    EXPECT_EQ(cards.GetSkinList(0), "apple");
    EXPECT_EQ(cards.GetSkinList(1), "banana");
    EXPECT_EQ(cards.GetSkinList(2), ToWire(hebrew)); // Windows-1255 bytes, as the table lists texts
    EXPECT_EQ(cards.GetSkinList(2), "\xE6\xE5\xEC\xE5");
    // Positions outside the list give an empty text.
    EXPECT_EQ(cards.GetSkinList(-1), "");
    EXPECT_EQ(cards.GetSkinList(3), "");

    cards.LoadSkin(3);
    EXPECT_TRUE(ShowsTestSkin(cards, 1));
    // The Hebrew-named skin is loaded by number like any other.
    cards.LoadSkin(5);
    EXPECT_TRUE(ShowsTestSkin(cards, 4));
    cards.LoadSkin(4);
    EXPECT_TRUE(ShowsTestSkin(cards, 2));
}

TEST_F(SkinsFolder, SkinNumbersOutsideTheListDoNothing) {
    ASSERT_TRUE(WriteSkin(Skin("only")));
    Cards cards(dir_.path());
    cards.CheckSkinsFromHardDisk();
    ASSERT_EQ(cards.SkinCount(), 1);
    // -1, one past the last skin number (4) and the 16-bit limits; each time, whatever was active
    // before must stay.
    for (int bad : {-1, 4, -32768, 32767}) {
        cards.LoadSkin(2);
        cards.LoadSkin(bad);
        EXPECT_TRUE(ShowsBuiltIn(cards, BuiltIn::RealOne)) << bad;
        cards.LoadSkin(3);
        cards.LoadSkin(bad);
        EXPECT_TRUE(ShowsTestSkin(cards, 0)) << bad;
    }
}

TEST_F(SkinsFolder, BuiltInNumbersGiveTheirSets) {
    Cards cards(dir_.path()); // no Skins folder here at all
    cards.CheckSkinsFromHardDisk();
    EXPECT_EQ(cards.SkinCount(), 0);
    EXPECT_EQ(cards.GetSkinList(0), "");
    const struct {
        int number;
        BuiltIn set;
    } cases[] = {{0, BuiltIn::MissingCard}, {2, BuiltIn::RealOne}, {1, BuiltIn::Def}};
    // Def is active from construction on.
    EXPECT_TRUE(ShowsBuiltIn(cards, BuiltIn::Def)) << "before any skin is loaded";
    for (const auto& c : cases) {
        cards.LoadSkin(c.number);
        EXPECT_TRUE(ShowsBuiltIn(cards, c.set)) << c.number;
        cards.LoadSkin(3); // no such skin: nothing changes
        EXPECT_TRUE(ShowsBuiltIn(cards, c.set)) << c.number;
    }
    cards.LoadSkin(0);
    cards.LoadPic(0);
    // In MissingCard every index shares the back's picture.
    EXPECT_EQ(cards.MainPic().cacheKey(), BuiltInSet(BuiltIn::MissingCard)[0].cacheKey()) << "the back too";
}

struct LaterChange {
    const char* what;
    std::function<bool(const QString& skin)> apply;
};

void PrintTo(const LaterChange& c, std::ostream* os) {
    *os << c.what;
}

class ChangedAfterScan : public SkinsFolder, public testing::WithParamInterface<LaterChange> {};

// The skin was listed by the scan and only damaged afterwards.
TEST_P(ChangedAfterScan, FallsBackToTheDefaultSet) {
    const QString skin = Skin("Fickle");
    ASSERT_TRUE(WriteSkin(skin));
    Cards cards(dir_.path());
    cards.CheckSkinsFromHardDisk();
    ASSERT_EQ(cards.SkinCount(), 1);
    ASSERT_TRUE(GetParam().apply(skin)) << "fixture";
    // RealOne is loaded first, so ending on Def shows a real fallback rather than a load that
    // changed nothing.
    cards.LoadSkin(2);
    cards.LoadSkin(3);
    EXPECT_TRUE(ShowsBuiltIn(cards, BuiltIn::Def));
}

// Any of these changes makes the skin unusable at load time.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedAfterScan,
    testing::Values(
        LaterChange{"last picture removed", [](const QString& s) { return Remove(s, 65); }},
        LaterChange{"picture now text", [](const QString& s) { return Replace(s, 33, "gone"); }},
        LaterChange{"picture now too wide",
                    [](const QString& s) {
                        return Replace(s, 33, BmpBytes({76, 10}, kGrey));
                    }},
        LaterChange{"header now claims 60000 x 60000",
                    [](const QString& s) {
                        return Replace(s, 33, WithClaimedSize(BmpBytes({10, 10}, kGrey), {60000, 60000}));
                    }},
        LaterChange{"picture cut short",
                    [](const QString& s) {
                        return Replace(s, 33, Truncated(BmpBytes({10, 10}, kGrey)));
                    }},
        LaterChange{"whole skin removed", [](const QString& s) { return QDir(s).removeRecursively(); }}));

// Def cards are 75 x 100 and RealOne cards 65 x 100, none with alpha, and every kind in a set
// differs from every other.
TEST(BuiltInSets, EveryKindHasAPictureOfItsOwnAtTheSetsSize) {
    const struct {
        BuiltIn set;
        QSize size;
    } sets[] = {{BuiltIn::Def, {75, 100}}, {BuiltIn::RealOne, {65, 100}}};
    for (const auto& s : sets) {
        const PictureSet& pictures = BuiltInSet(s.set);
        for (int i = 0; i <= 65; ++i) {
            EXPECT_EQ(pictures[i].size(), s.size) << i;
            EXPECT_FALSE(pictures[i].hasAlphaChannel()) << i;
            // Each picture is compared with every earlier one: 2145 pairs per set.
            for (int j = 0; j < i; ++j)
                EXPECT_NE(pictures[i], pictures[j]) << i << " looks like " << j;
        }
    }
    const PictureSet& missing = BuiltInSet(BuiltIn::MissingCard);
    EXPECT_EQ(missing[0].size(), QSize(75, 100));
    for (int i = 0; i <= 65; ++i)
        EXPECT_EQ(missing[i].cacheKey(), missing[0].cacheKey()) << i;
    // MissingCard's back is a picture of its own, not Def's back.
    EXPECT_NE(missing[0], BuiltInSet(BuiltIn::Def)[0]);
}

} // namespace
