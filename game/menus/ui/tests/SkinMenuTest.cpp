// The skin menu over a skins folder holding one complete skin and one that is
// not: what it lists, what choosing an entry loads, and the look list.
#include "game/menus/ui/SkinMenu.h"
#include "cards/BuiltInSets.h"
#include "cards/Cards.h"
#include "cards/tests/SkinFixture.h"
#include "options/GameSettings.h"

#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace zolu {
namespace {

class SkinMenuTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::WriteSkin(dir_.path() + QStringLiteral("/Skins/Pirate")));
        ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/Skins/Broken/MISC")));
        menu_.FillSkinList();
    }

    QStringList Entries() const {
        QStringList entries;
        for (int row = 0; row < menu_.SkinList()->count(); ++row)
            entries << menu_.SkinList()->item(row)->text();
        return entries;
    }

    // Which skin the card pack shows, told by the pictures themselves.
    int Showing() const {
        const QImage& pic = cards_.ActiveSet()[5];
        if (pic.pixelColor(0, 0) == test::ColourOf(5)) return 3;
        for (auto [which, number] :
             {std::pair{BuiltIn::MissingCard, 0}, std::pair{BuiltIn::Def, 1}, std::pair{BuiltIn::RealOne, 2}})
            if (pic.cacheKey() == BuiltInSet(which)[5].cacheKey()) return number;
        return -1;
    }

    QTemporaryDir dir_;
    Cards cards_{dir_.path()};
    GameSettings settings_;
    SkinMenu menu_{cards_, settings_, nullptr};
};

TEST_F(SkinMenuTest, ListsTheBuiltInNamesThenTheGoodFoldersOnce) {
    const QStringList expected{"Skinz:", "ZOLU Classic", "Classic", "Pirate"};
    EXPECT_EQ(Entries(), expected);
    menu_.FillSkinList(); // the found list only grows: a second fill must not scan again
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(menu_.SkinList()->currentRow(), 1);
}

struct Choice {
    const char* name;
    int inUse; // CurrentSkin before the choice
    int row;
    bool changes;
    int after; // CurrentSkin and the pictures shown after it
};

std::ostream& operator<<(std::ostream& out, const Choice& c) {
    return out << c.name;
}

class SkinChoices : public SkinMenuTest, public testing::WithParamInterface<Choice> {};

TEST_P(SkinChoices, ChoosingAnEntry) {
    const Choice& c = GetParam();
    menu_.ChangeSkinOnLoad(c.inUse);
    ASSERT_EQ(Showing(), c.inUse);
    QSignalSpy changed(&menu_, &SkinMenu::SkinChanged);
    {
        // A click on a row, the one marked included.
        const QSignalBlocker quiet(menu_.SkinList());
        menu_.SkinList()->setCurrentRow(-1);
    }
    menu_.SkinList()->setCurrentRow(c.row);

    EXPECT_EQ(changed.count(), c.changes ? 1 : 0);
    EXPECT_EQ(settings_.CurrentSkin, c.after);
    EXPECT_EQ(Showing(), c.after);
    // The list goes on marking the skin in use, also after a choice that changed nothing.
    EXPECT_EQ(menu_.SkinList()->currentRow(), c.after);
}

const Choice kChoices[] = {
    {"the heading changes nothing", 1, 0, false, 1},
    {"the skin in use changes nothing", 1, 1, false, 1},
    {"the folder skin loads", 1, 3, true, 3},
    {"classic from the folder skin", 3, 2, true, 2},
    {"default from the placeholder", 0, 1, true, 1},
    {"the heading while the placeholder shows", 0, 0, false, 0},
};
INSTANTIATE_TEST_SUITE_P(Entries, SkinChoices, testing::ValuesIn(kChoices));

// The saved number at start-up: loaded whatever is in use; one that names no
// skin any more leaves the default skin and says so.
TEST_F(SkinMenuTest, SavedSkinAtStartUp) {
    const struct {
        int saved;
        int after;
    } cases[] = {{3, 3}, {0, 0}, {2, 2}, {4, 1}, {-1, 1}, {1, 1}};
    for (const auto& c : cases) {
        menu_.ChangeSkinOnLoad(c.saved);
        EXPECT_EQ(settings_.CurrentSkin, c.after) << "saved " << c.saved;
        EXPECT_EQ(Showing(), c.after) << "saved " << c.saved;
    }
}

// The whole-look list asks for the other look only.
TEST_F(SkinMenuTest, WholeLookListAsksForTheOtherLook) {
    const struct {
        int shown;
        int row;
        int requested; // 0: none
    } cases[] = {{1, 0, 0}, {1, 1, 2}, {2, 1, 0}, {2, 0, 1}};
    for (const auto& c : cases) {
        settings_.WholeSkin = static_cast<int16_t>(c.shown);
        menu_.ShowWholeSkin(c.shown);
        ASSERT_EQ(menu_.WholeSkinList()->currentRow(), c.shown - 1);
        QSignalSpy asked(&menu_, &SkinMenu::WholeSkinRequested);
        menu_.WholeSkinList()->setCurrentRow(c.row);
        ASSERT_EQ(asked.count(), c.requested ? 1 : 0) << "look " << c.shown << " row " << c.row;
        if (c.requested) {
            EXPECT_EQ(asked.front().at(0).toInt(), c.requested);
        }
        // The list marks the look in use until the change has been made.
        EXPECT_EQ(menu_.WholeSkinList()->currentRow(), c.shown - 1);
    }
}

} // namespace
} // namespace zolu
