// Renders the table window in the middle of a round with all eight seats
// taken, in both window looks, to PNG files: for looking at the layout without
// starting a game. Usage: zolu_table_shots <output folder>
#include "cards/Cards.h"
#include "cards/ui/History.h"
#include "game/tests/Harness.h"
#include "game/ui/MainGame.h"
#include "ui/shots/ShotFiles.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

using zolu::testing_support::Harness;

namespace {

// Hebrew names as they travel: Windows-1255 bytes.
const std::string kShira = "\xF9\xE9\xF8\xE4";                        // Shira
const std::string kAvi = "\xE0\xE1\xE9";                              // Avi
const std::string kShalom = "\xF9\xEC\xE5\xED \xEC\xEB\xE5\xEC\xED!"; // hello everybody
// A name longer than its place in the chart: cut there, whole in the tooltip.
const std::string kLongName = "Bartholomew_the_Magnificent_of_the_Far_Coast";

void Seat(Harness& h, int seat, const std::string& name, bool bot) {
    if (bot) {
        h.table.SetBot(seat, true);
        h.table.SetConName(name, seat);
        h.table.SetPlaying(seat, true);
        h.table.WriteTheChart();
    } else {
        h.Join(seat, name);
    }
}

// A round some turns in: the host to play, one seat down to its last card, one
// finished, one watching, one waiting for the next deal.
void SetUpRound(Harness& h, zolu::MainGame& window) {
    h.settings.WinMode = 1; // "One Loser": a finished seat leaves the round and play goes on
    h.table.SetPlayerName("Noa");
    h.table.StartGame();
    Seat(h, 1, kShira, false);
    Seat(h, 2, kLongName, false);
    const char* const levels[] = {"Hard", "Normal", "Easy", "Hard"};
    for (int s = 3; s <= 6; ++s) {
        Seat(h, s, std::string(zolu::BotNames[static_cast<size_t>(s)]), true);
        h.table.SetBotLevelName(s, levels[s - 3]); // the host's chart shows each bot's level
    }
    h.table.SetScore(0, 2);
    h.table.SetScore(1, 3);
    h.table.SetScore(3, 1);
    h.table.SetScore(4, 4);
    h.table.Deal();
    h.Rig(22, // the pile: a green Six
          {{3, 6, 23, 26, 39, 44, 15, 47, 50, 55, 30, 18, 9},
           {11},
           {2, 12, 40, 33, 60 - 58 + 5},
           {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
           {14},
           {20, 21, 24, 28, 35, 36},
           {17, 18, 19, 25, 27, 29, 31}},
          0);
    h.table.FinishSeat(4);
    h.table.MakeSpectator(5);
    Seat(h, 7, kAvi, false); // joins mid-round: waits for the next deal
    h.table.ApplyCounts(h.table.CountsText());

    window.HistoryCard(18, std::string(zolu::BotNames[3]));
    window.HistoryCard(50, kShira);
    window.HistoryCard(22, kLongName);
    window.AppendChat("*** Noa is hosting. Up to 8 players.");
    window.AppendChat(kShira + ": " + kShalom);
    window.AppendChat("Kobi_K: one card left for Shira, careful!");
    window.AppendChat(std::string(zolu::BotNames[6]) + ": I shall return.");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    Harness h(7);
    zolu::Cards cardPack;
    zolu::MainGame window(h.table, cardPack);
    SetUpRound(h, window);
    window.show();

    bool ok = true;
    for (int look : {1, 2}) {
        window.SetLook(look);
        app.processEvents();
        ok &= zolu::shots::SaveShot(window, QStringLiteral("%1/table-look%2.png").arg(out).arg(look));
        // The chat uncovered, then muted under its muted picture.
        window.SetChatCoverShown(false);
        app.processEvents();
        ok &= zolu::shots::SaveShot(window, QStringLiteral("%1/table-look%2-chat.png").arg(out).arg(look));
        h.table.SetMuted(true);
        app.processEvents();
        ok &= zolu::shots::SaveShot(window, QStringLiteral("%1/table-look%2-muted.png").arg(out).arg(look));
        h.table.SetMuted(false);
        // The menu opened over the chat.
        if (auto* menu = window.findChild<QWidget*>(QStringLiteral("MenuFRM"))) {
            menu->show();
            app.processEvents();
            ok &=
                zolu::shots::SaveShot(window, QStringLiteral("%1/table-look%2-menu.png").arg(out).arg(look));
            menu->hide();
        }
        // Somebody else's turn: the turn sign is off.
        h.table.SetMyTurn(false);
        app.processEvents();
        ok &= zolu::shots::SaveShot(window,
                                    QStringLiteral("%1/table-look%2-not-my-turn.png").arg(out).arg(look));
        h.table.SetMyTurn(true);
    }
    // A full hand scrolled to its end: the places past the last slot stay empty.
    std::vector<zolu::CardIndex> full;
    for (int i = 0; i < 99; ++i)
        full.push_back(static_cast<zolu::CardIndex>(1 + i % 57));
    h.table.ReplaceHand(0, full);
    h.table.SetMyTurn(true);
    h.table.ScrollHand(h.table.View().handRowMax);
    window.SetLook(1);
    app.processEvents();
    ok &= zolu::shots::SaveShot(window, QStringLiteral("%1/table-look1-full-hand.png").arg(out));

    window.HistoryWindow().show();
    app.processEvents();
    ok &= zolu::shots::SaveShot(window.HistoryWindow(), QStringLiteral("%1/history.png").arg(out));
    return ok ? 0 : 1;
}
