// A whole round played the way a person plays it: every move of the host is a
// mouse click on the table window, the bots move on the table's own timers,
// which the test moves by hand.

#include "game/ui/CardPicture.h"
#include "game/ui/MainGame.h"
#include "lobby/ui/tests/ProgramRun.h"
#include "ui/ImageButton.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <tuple>

using namespace zolu;
using namespace zolu::testing_lobby;

namespace {

void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

bool Clickable(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled();
}

// Everything a move of the host can change.
auto Fingerprint(const Table& table) {
    return std::make_tuple(table.TurnSerial(), table.MyTurn(), table.MyHand().Occupied(), table.GetGameCard(),
                           table.RoundInProgress(), table.View().colorButtonsEnabled);
}

class HostPlayer {
  public:
    HostPlayer(MainGame& window, const Table& table) : window_(window), table_(table) {}

    // One move of the host by clicks: a colour when one is asked for, else
    // the first card of the hand that the table takes, else a card from the
    // pile, else the end of the turn. False when no click changed anything.
    bool Move() {
        const auto before = Fingerprint(table_);
        auto changed = [&] { return Fingerprint(table_) != before; };
        for (int i = 0; i < 4; ++i) {
            auto* color = Find<ImageButton>(QStringLiteral("ColorChangerCMD%1").arg(i));
            if (Clickable(color)) {
                Click(color);
                ++colorChoices;
                return changed();
            }
        }
        auto* scroll = Find<QScrollBar>(QStringLiteral("CardsScroll"));
        for (int row = 0; row <= scroll->maximum(); ++row) {
            if (scroll->isEnabled()) scroll->setValue(row);
            for (int picture = 1; picture <= 16; ++picture) {
                auto* card = Find<CardPicture>(QStringLiteral("CardPic%1").arg(picture));
                if (!Clickable(card) || card->ShowsNothing()) continue;
                Click(card);
                if (changed()) {
                    ++cardsLaid;
                    return true;
                }
            }
        }
        auto* pile = Find<CardPicture>(QStringLiteral("TakeCardIMG"));
        if (Clickable(pile)) {
            Click(pile);
            if (changed()) {
                ++draws;
                return true;
            }
        }
        auto* endTurn = Find<ImageButton>(QStringLiteral("EndTurnCMD"));
        if (Clickable(endTurn)) Click(endTurn);
        return changed();
    }

    int cardsLaid = 0, draws = 0, colorChoices = 0;

  private:
    template <typename W> W* Find(const QString& name) const { return window_.findChild<W*>(name); }

    MainGame& window_;
    const Table& table_;
};

TEST(PlayingARound, TheHostClicksAndTwoBotsPlayUntilTheRoundIsOver) {
    ProgramRun run(nullptr);
    ZoluProgram& program = *run.program;
    program.Begin();
    run.clock.Advance(1);
    ASSERT_NE(program.Lobby(), nullptr);
    MainGame* window = program.TableWindow();
    ASSERT_NE(window, nullptr);

    program.Settings().AutoDeal = 0; // the round's end stays on screen
    program.Session().Con().ChangePort(0);
    program.Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    program.Lobby()->HostCMDClick();
    ASSERT_TRUE(window->isVisible());
    for (int i = 0; i < 2; ++i)
        Click(window->findChild<ImageButton*>(QStringLiteral("AddBotCMD")));
    Table& table = program.Session().GetTable();
    ASSERT_EQ(table.NumberOfPlayers(), 3);

    Click(window->findChild<ImageButton*>(QStringLiteral("DealCMD")));
    ASSERT_TRUE(table.RoundInProgress());

    HostPlayer host(*window, table);
    int hostMoves = 0, botTicks = 0;
    while (table.RoundInProgress()) {
        ASSERT_LT(hostMoves + botTicks, 20000) << "the round never ends";
        if (table.MyTurn()) {
            ASSERT_TRUE(host.Move()) << "no click of the host's moved the game, move " << hostMoves;
            ++hostMoves;
            continue;
        }
        const int64_t wait = run.tableClock->UntilNext();
        ASSERT_GE(wait, 0) << "nobody's turn and no timer running";
        run.tableClock->Advance(wait);
        ++botTicks;
    }

    // One seat emptied its hand and won the round's point.
    int points = 0;
    for (int seat = 0; seat < 3; ++seat)
        points += table.Seat(seat).Score;
    EXPECT_EQ(points, 1);
    EXPECT_GT(host.cardsLaid, 0) << "the host laid cards through the window";
    EXPECT_GT(hostMoves, 0);
    EXPECT_GT(botTicks, 0);
    EXPECT_TRUE(Clickable(window->findChild<ImageButton*>(QStringLiteral("DealCMD"))))
        << "the host may deal the next round";
    for (int picture = 1; picture <= 16; ++picture)
        EXPECT_FALSE(
            Clickable(window->findChild<CardPicture*>(QStringLiteral("CardPic%1").arg(picture))) &&
            !window->findChild<CardPicture*>(QStringLiteral("CardPic%1").arg(picture))->ShowsNothing())
            << "the hand rests after the round, picture " << picture;

    // And back to the lobby through the window's own close button.
    Click(window->findChild<ImageButton*>(QStringLiteral("XButton")));
    EXPECT_TRUE(program.Lobby()->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(program.Session().Con().AmIHosting());
    EXPECT_EQ(run.tableClock->UntilNext(), -1) << "no table timer runs in the lobby";
}

} // namespace
