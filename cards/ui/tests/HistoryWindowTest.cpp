/*
 * Tests History against a real Cards catalogue and HistoryModel. Pictures are compared pixel by
 * pixel after conversion to one format, and names by their text and palette colour. The scroll bar
 * is checked by its range, its enabled state and what it does to the model.
 */
#include "cards/BuiltInSets.h"
#include "cards/Cards.h"
#include "cards/HistoryModel.h"
#include "cards/ui/History.h"
#include "ui/ImageButton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace zolu;

namespace {

// Converting both sides to ARGB32 keeps a difference in stored format from failing the comparison
// of matching pixels.
QImage Comparable(const QImage& img) {
    return img.convertToFormat(QImage::Format_ARGB32);
}
QImage Comparable(const QPixmap& pic) {
    return Comparable(pic.toImage());
}

class HistoryWindow : public testing::Test {
  protected:
    QImage Shown(int place) const { return Comparable(window.HistoryPic(place)->pixmap()); }
    QImage CardOf(int index) const {
        return Comparable(QPixmap::fromImage(cards.ActiveSet()[static_cast<std::size_t>(index)]));
    }
    QColor NameColour(int place) const {
        return window.PutName(place)->palette().color(QPalette::WindowText);
    }

    // The members are declared in this order so the window is built after, and destroyed before,
    // the model and catalogue it holds references to.
    Cards cards;
    HistoryModel model;
    History window{model, cards};
};

// The second round repeats the checks after nine cards and a reset: six backs, empty names, and a
// disabled bar with maximum 2.
TEST_F(HistoryWindow, FreshAndResetHistoryShowSixBacksWithEmptyNames) {
    for (int round = 0; round < 2; ++round) {
        for (int p = 1; p <= 6; ++p) {
            EXPECT_EQ(Shown(p), CardOf(0)) << "round " << round << " place " << p;
            EXPECT_TRUE(window.PutName(p)->text().isEmpty());
        }
        EXPECT_FALSE(window.Scroller()->isEnabled());
        EXPECT_EQ(window.Scroller()->maximum(), 2);
        for (int k = 0; k < 9; ++k)
            window.AddCard(static_cast<int16_t>(k + 1), "someone", false);
        window.ResetHistoryCards();
    }
}

// Cards go in oldest first and place 1 shows the newest, so the places hold 23, 7, 40 and then a
// back at place 4.
TEST_F(HistoryWindow, PlacesShowTheNewestCardsWithNamesColouredByHighlight) {
    window.AddCard(40, "Starting Card", true);
    window.AddCard(7, "Dana", false);
    // Windows-1255 bytes of a Hebrew name.
    window.AddCard(23, "\xF9\xEC\xE5\xED", false);

    EXPECT_EQ(Shown(1), CardOf(23));
    EXPECT_EQ(Shown(2), CardOf(7));
    EXPECT_EQ(Shown(3), CardOf(40));
    EXPECT_EQ(Shown(4), CardOf(0));
    EXPECT_EQ(window.PutName(1)->text(), QString::fromUtf8("שלום"));
    EXPECT_EQ(window.PutName(2)->text(), QStringLiteral("Dana"));
    EXPECT_EQ(window.PutName(3)->text(), QStringLiteral("Starting Card"));
    EXPECT_EQ(NameColour(1), QColor(Qt::white));
    EXPECT_EQ(NameColour(3), QColor(Qt::yellow));
}

// A later card pushes the end picture to place 2. After a switch to a skin with 65-wide cards,
// place 1 follows the new skin and place 2 keeps the end picture.
TEST_F(HistoryWindow, GameOverShowsTheEndPictureWhateverTheSkin) {
    const QImage end = Comparable(window.GameOverPic()->pixmap());
    ASSERT_EQ(end.size(), QSize(75, 100));
    EXPECT_FALSE(window.GameOverPic()->isVisible());

    window.AddCard(HistoryModel::kGameOverCard, "Game Over", true);
    window.AddCard(12, "Dana", false);
    EXPECT_EQ(Shown(2), end);
    EXPECT_EQ(window.PutName(2)->text(), QStringLiteral("Game Over"));

    cards.SetActiveSet(BuiltInSet(BuiltIn::RealOne));
    window.SkinUpdated();
    EXPECT_EQ(Shown(2), end);
    EXPECT_EQ(Shown(1), CardOf(12)) << "the ordinary card follows the new skin";
    EXPECT_EQ(Shown(1).width(), 65);
}

// Seven cards over six places leave one older card, so the bar runs 0..1. Offset 1 moves every
// entry one place further along: p6 is at place 1, and p1 with card 1 is at place 6.
TEST_F(HistoryWindow, TheScrollBarWalksBackThroughOlderCards) {
    for (int k = 1; k <= 7; ++k)
        window.AddCard(static_cast<int16_t>(k), std::string(1, 'p').append(std::to_string(k)), false);
    QScrollBar* bar = window.Scroller();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1);

    bar->setValue(1);
    EXPECT_EQ(model.ViewOffset(), 1);
    EXPECT_EQ(window.PutName(1)->text(), QStringLiteral("p6"));
    EXPECT_EQ(window.PutName(6)->text(), QStringLiteral("p1"));
    EXPECT_EQ(Shown(6), CardOf(1));
}

// A left press and release at the button's centre, sent straight to it, make a click. The window
// hides, and when shown again it still has its entry.
TEST_F(HistoryWindow, CloseButtonHidesAndTheEntriesSurvive) {
    window.show();
    window.AddCard(5, "Dana", false);
    ImageButton* close = window.CloseHistoryCMD();
    const QPointF at(close->width() / 2.0, close->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, close->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, close->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(close, &press);
    QApplication::sendEvent(close, &release);
    EXPECT_FALSE(window.isVisible());

    window.show();
    EXPECT_EQ(Shown(1), CardOf(5));
    EXPECT_EQ(window.PutName(1)->text(), QStringLiteral("Dana"));
}

} // namespace
