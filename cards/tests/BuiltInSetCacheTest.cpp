// The drawn card sets are kept in the picture cache and read back on the next
// start; a copy that is not a whole one of this build and this set is drawn
// again, never shown.
#include "cards/BuiltInSets.h"
#include "cards/art/Faces.h"
#include "pictures/PictureCache.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zolu;

namespace {

QSize CardSizeOf(BuiltIn set) {
    return set == BuiltIn::RealOne ? art::kRealOneCardSize : art::kDefCardSize;
}

// Card i of a planted copy is all one colour of its own, so a read that cut
// the cards at the wrong place shows.
QColor PlantedColour(int card) {
    return QColor(card * 3, 200 - card, 40);
}

// Puts a whole copy into the cache, as the program writes one, under `key`
// with the current stamp: a strip of `cards` cards of `card` size.
void Plant(const QString& key, QSize card, int cards = kCardKinds) {
    QImage strip(card.width(), card.height() * cards, QImage::Format_RGB32);
    for (int i = 0; i < cards; ++i)
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                strip.setPixelColor(x, i * card.height() + y, PlantedColour(i));
    art::CachedImage(
        key, strip.size(), [&] { return strip; }, QImage::Format_RGB32);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct KeptSetCase {
    const char* name;
    // What is in the cache folder (`folder`) before the set is made; the stamp is "build 1".
    std::function<void(BuiltIn set, const QString& folder)> before;
    bool plantedShown; // the kept copy is read; otherwise the set is drawn
    bool keptAfterwards = true;
};

void PrintTo(const KeptSetCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptCardSet : public testing::TestWithParam<std::tuple<KeptSetCase, BuiltIn>> {
  public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("pictures"));
        art::UsePictureCache(folder, QStringLiteral("build 1"));
    }
    void TearDown() override { art::UsePictureCache(QString(), QString()); }

    QTemporaryDir dir;
    QString folder;
};

TEST_P(KeptCardSet, ReadsOnlyAWholeCopyOfThisBuildAndSet) {
    const auto& [c, set] = GetParam();
    const PictureSet drawn = set == BuiltIn::RealOne ? art::DrawRealOneSet() : art::DrawDefSet();
    c.before(set, folder);

    const PictureSet made = MakeBuiltInSet(set);
    for (int i = 0; i < kCardKinds; ++i) {
        SCOPED_TRACE(i);
        const QImage& card = made[static_cast<std::size_t>(i)];
        ASSERT_EQ(card.size(), CardSizeOf(set));
        if (c.plantedShown) {
            EXPECT_EQ(card.pixelColor(0, 0), PlantedColour(i));
            EXPECT_EQ(card.pixelColor(card.width() - 1, card.height() - 1), PlantedColour(i));
        } else {
            EXPECT_EQ(card, drawn[static_cast<std::size_t>(i)]) << "the drawing, pixels and format";
        }
    }
    if (c.plantedShown || !c.keptAfterwards) return;

    // The fresh drawing replaced what was there: the next start gets it back exactly.
    ASSERT_TRUE(QFile::exists(art::PictureCacheFile(BuiltInSetCacheKey(set))));
    const PictureSet again = MakeBuiltInSet(set);
    for (int i = 0; i < kCardKinds; ++i)
        EXPECT_EQ(again[static_cast<std::size_t>(i)], drawn[static_cast<std::size_t>(i)]) << i;
}

const KeptSetCase kKeptSetCases[] = {
    {"NothingKept", [](BuiltIn, const QString&) {}, false},
    {"WholeCopyOfThisBuild",
     [](BuiltIn set, const QString&) { Plant(BuiltInSetCacheKey(set), CardSizeOf(set)); }, true},
    {"Truncated",
     [](BuiltIn set, const QString&) {
         Plant(BuiltInSetCacheKey(set), CardSizeOf(set));
         const QString file = art::PictureCacheFile(BuiltInSetCacheKey(set));
         Overwrite(file, Bytes(file).chopped(300));
     },
     false},
    {"PixelChanged",
     [](BuiltIn set, const QString&) {
         Plant(BuiltInSetCacheKey(set), CardSizeOf(set));
         const QString file = art::PictureCacheFile(BuiltInSetCacheKey(set));
         QByteArray bytes = Bytes(file);
         bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
         Overwrite(file, bytes);
     },
     false},
    // Another build of the program kept it.
    {"OtherBuild",
     [](BuiltIn set, const QString& folder) {
         art::UsePictureCache(folder, QStringLiteral("build 0"));
         Plant(BuiltInSetCacheKey(set), CardSizeOf(set));
         art::UsePictureCache(folder, QStringLiteral("build 1"));
     },
     false},
    // Under this set's name, but cards of another size (or another count).
    {"OtherCardSize",
     [](BuiltIn set, const QString&) { Plant(BuiltInSetCacheKey(set), CardSizeOf(set) + QSize(1, 0)); },
     false},
    {"FewerCards",
     [](BuiltIn set, const QString&) { Plant(BuiltInSetCacheKey(set), CardSizeOf(set), kCardKinds - 1); },
     false},
    // The other set's copy is the other set's only.
    {"OtherSetsCopy",
     [](BuiltIn set, const QString&) {
         const BuiltIn other = set == BuiltIn::Def ? BuiltIn::RealOne : BuiltIn::Def;
         Plant(BuiltInSetCacheKey(other), CardSizeOf(set));
     },
     false},
    // A plain file where the folder should be: the set is drawn every time.
    {"UnreadableFolder",
     [](BuiltIn, const QString& folder) {
         QDir(folder).removeRecursively();
         Overwrite(folder, "not a folder");
     },
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeptCardSet,
                         testing::Combine(testing::ValuesIn(kKeptSetCases),
                                          testing::Values(BuiltIn::Def, BuiltIn::RealOne)),
                         [](const testing::TestParamInfo<std::tuple<KeptSetCase, BuiltIn>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == BuiltIn::Def ? "_Def" : "_RealOne");
                         });

} // namespace
