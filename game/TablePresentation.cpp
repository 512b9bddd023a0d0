// What the table shows: the seat chart, the hand view and the state of the
// controls, kept in the view model a window draws, and the sounds, chat lines
// and history entries of what happened at the table.
#include "game/Table.h"

namespace zolu {

void Table::Changed() {
    if (observer_) observer_->TableChanged();
}

void Table::PlaySound(std::string_view name) {
    if (observer_) observer_->PlaySound(name);
}

void Table::SetObserver(TableObserver* observer) {
    observer_ = observer;
    // The chart is kept only while a view is attached; a new one gets it whole.
    WriteTheChart();
}

void Table::SetSeatLabelColor(Rgb color) {
    seatLabelColor_ = color;
    WriteTheChart();
}

void Table::SetMuted(bool muted) {
    view_.muted = muted;
    Changed();
}

void Table::Show(const Event& e) {
    using K = Event::Kind;
    switch (e.kind) {
    case K::Changed:
        Changed();
        break;
    case K::MyHandGrew:
        RangeHandView();
        DrawHandView(view_.handRow);
        RefreshHand();
        break;
    case K::MyHandDealt:
        ShowHandFromTop();
        RefreshHand();
        break;
    case K::SeatsCleared:
        for (auto& row : view_.chart)
            row.turnArrow = false;
        WriteTheChart();
        break;
    case K::TableCleared:
        view_.yourTurnLit = false;
        view_.endTurnEnabled = false;
        view_.takeCardEnabled = false;
        view_.colorButtonsEnabled = false;
        view_.cardPicEnabled.fill(false);
        SetTakeCardCaption();
        view_.handRow = 0;
        RangeHandView();
        WriteTheChart();
        break;
    case K::RoundRuns:
        if (Hosting()) {
            view_.addBotEnabled = !roundInProgress_;
            view_.winModeChoicesEnabled = !roundInProgress_;
        }
        Changed();
        break;
    case K::Watching:
        ShowHandFromTop();
        DisableHand();
        view_.specShown = false;
        view_.unSpecShown = true;
        view_.specEnabled = view_.unSpecEnabled = true;
        break;
    case K::WaitingToPlay:
        view_.specShown = true;
        view_.unSpecShown = false;
        view_.specEnabled = view_.unSpecEnabled = true;
        break;
    case K::SeatReset:
        view_.chart[e.seat].turnArrow = false;
        break;
    case K::Opening:
        if (observer_) observer_->HistoryReset();
        view_.pileCard = kCardBack;
        view_.muted = false;
        view_.specShown = true;
        view_.unSpecShown = false;
        break;
    case K::Opened:
        ShowOpenedTable();
        break;
    case K::MyTurn:
        view_.yourTurnLit = e.number != 0;
        if (e.number == 0) view_.colorButtonsEnabled = false;
        RefreshHand();
        if (e.number != 0) PlaySound(ctt_ < 2 ? "You're Up" : "PlusTwo");
        break;
    case K::MyCardTaken:
        DrawHandView(view_.handRow);
        break;
    case K::MyHandCompacted:
        RangeHandView();
        DrawHandView(view_.handRow);
        break;
    case K::ModeChanged:
        SetTakeCardCaption();
        RefreshHand();
        break;
    case K::TurnShown:
        for (int s = 0; s < kSeats; ++s)
            view_.chart[s].turnArrow = s == e.seat;
        view_.yourTurnLit = false;
        Changed();
        break;
    case K::Counted:
        if (e.number != 0) view_.chart[e.seat].cardsLeft = std::to_string(seats_[e.seat].CardsLeft);
        ColorLabels(e.seat, seatLabelColor_, seat_colors::White);
        Changed();
        break;
    case K::Chart:
        WriteTheChart();
        break;
    case K::Laid:
        if (e.seat != mySeat_) Changed(); // a remote seat's card; the local player's controls redraw their own
        break;
    case K::RoundDealt:
        view_.dealEnabled = false;
        Changed();
        break;
    case K::HandEmptied:
        if (e.seat == mySeat_) view_.endTurnEnabled = false;
        break;
    case K::RoundStopped:
        WriteTheChart();
        DisableHand();
        if (Hosting()) view_.dealEnabled = true;
        break;
    case K::OnPile:
        view_.pileCard = e.card;
        if (observer_) observer_->HistoryCard(e.card, Seat(e.seat).ConName);
        break;
    case K::Skipped:
        if (e.seat == mySeat_) PlaySound("Stop!");
        break;
    case K::StartCard:
        view_.pileCard = e.card;
        if (observer_) observer_->HistoryStart(e.card, "Starting Card");
        break;
    case K::Finished:
        // Told before the seat's record changes: a watching host hears nothing.
        if (e.seat == mySeat_)
            PlaySound("Victory");
        else if (seats_[mySeat_].Playing)
            PlaySound("Defeat");
        break;
    case K::RoundEnded:
        if (observer_) observer_->RefillKickList();
        if (observer_) observer_->HistoryStart(200, "Game Over");
        break;
    case K::RoundPrepared:
        if (observer_) observer_->RefillKickList();
        break;
    case K::SuperCard:
        PlaySound("SuperZOLU");
        break;
    case K::TimedOut:
        if (e.seat == 0) PlaySound("TimedOut");
        break;
    case K::Emptied:
        ShowDeparture(e.text);
        if (observer_) observer_->RefillKickList();
        break;
    case K::SeatsChanged:
        if (options_.PublishOnline && observer_) observer_->UpdateOnlineGame();
        break;
    case K::Said:
        if (observer_) observer_->AppendChat(e.text);
        break;
    default:
        break; // told only
    }
}

// The table as it opens: the controls of the role it is opened in, an empty
// chat and hand, the opening sound and the music.
void Table::ShowOpenedTable() {
    if (Hosting()) {
        view_.dealEnabled = true;
        view_.serverInfoShown = false;
        view_.optionsShown = true;
        view_.kickEnabled = view_.kickMenuEnabled = view_.addBotEnabled = true;
        if (observer_) observer_->RefillKickList();
        view_.winModeChoicesEnabled = view_.gameModeChoicesEnabled = false;
    } else {
        view_.dealEnabled = false;
        view_.serverInfoShown = true;
        view_.optionsShown = false;
        view_.kickMenuEnabled = view_.addBotEnabled = false;
    }
    if (observer_) observer_->ClearChat();
    WriteTheChart();
    ShowHandFromTop();
    if (observer_) observer_->ShowTable();
    PlaySound("GameStarts");
    if (observer_) observer_->StartMusic();
    Changed();
}

void Table::ShowDeparture(std::string_view departureText) {
    if (departureText.empty()) return;
    std::string line(departureText.substr(1));
    line += departureText.front() != '0' ? " has been removed." : " has disconnected.";
    PlaySound("Disconnected");
    if (observer_) observer_->AppendChat(line);
}

void Table::ColorLabels(int seat, Rgb back, Rgb text) {
    SeatChartRow& row = view_.chart[seat];
    row.look = {back, text};
    row.cardsLook = row.look;
    if (seats_[seat].CardsLeft == 1) row.cardsLook = {seat_colors::Red, seat_colors::Black};
}

void Table::SetBotLevelName(int index, std::string_view level) {
    if (!IsSeatIndex(index)) return;
    botLevelNames_[index] = level;
    WriteTheChart();
}

void Table::WriteTheChart() {
    // Nothing shows the chart without a view (the dedicated host, the
    // simulator): it is written when one is attached.
    if (!observer_) return;
    using namespace seat_colors;
    for (int s = 0; s < kSeats; ++s) {
        const SeatRecord& rec = seats_[s];
        SeatChartRow& row = view_.chart[s];
        ColorLabels(s, seatLabelColor_, White);
        row.name = rec.ConName;
        if (rec.ConName.empty()) {
            row.score.clear();
            row.cardsLeft.clear();
            continue;
        }
        if (rec.IsBot && !botLevelNames_[s].empty()) row.name += " (" + botLevelNames_[s] + ")";
        row.score = std::to_string(rec.Score);
        if (rec.Spec) ColorLabels(s, Blue, White);
        if (rec.WaitingToPlay) ColorLabels(s, Yellow, Black);
        if (rec.FinishedRound || rec.CardsLeft == kFinished) ColorLabels(s, Green, Black);
        // Held for a player whose connection dropped: greyed whatever else it is.
        if (Away(s)) {
            row.name += " (away)";
            ColorLabels(s, Grey, White);
        }
        if (rec.CardsLeft >= 0)
            row.cardsLeft = std::to_string(rec.CardsLeft);
        else if (rec.CardsLeft == kNoHand)
            row.cardsLeft = "N/A";
        else if (rec.CardsLeft == kFinished)
            row.cardsLeft = "won";
        // any other value leaves the caption as it was
    }
    Changed();
}

void Table::SetTakeCardCaption() {
    view_.takeCardCaption = ctt_ == 1 ? "Take 1 Card" : "Take " + std::to_string(ctt_) + " Cards";
}

// Two rows of eight are on show; the scroll bar picks the first row. The last
// row that can be chosen shows the highest occupied slot in its second line.
void Table::RangeHandView() {
    const int a = myHand_.HighestOccupied();
    const int m = (a % 8 != 0) ? a / 8 - 1 : a / 8 - 2;
    if (m > 0) {
        view_.handRowMax = m;
        view_.handScrollEnabled = true;
        if (view_.handRow > m) view_.handRow = m;
    } else {
        view_.handRow = 0;
        view_.handRowMax = 1;
        view_.handScrollEnabled = false;
    }
}

// A new or emptied hand is shown from its first row.
void Table::ShowHandFromTop() {
    view_.handRow = 0;
    RangeHandView();
    DrawHandView(0);
}

void Table::DrawHandView(int row) {
    view_.handRow = row;
    Changed();
}

CardIndex Table::HandPicture(int picture) const {
    if (picture < 1 || picture > 16) return kCardBack;
    // Near the end of a full hand the second row reaches past slot 99; those
    // pictures show the back of a card and can lay nothing.
    return myHand_.At(8 * view_.handRow + picture);
}

void Table::RefreshHand() {
    const bool canAct = myTurn_ && !ColorPending();
    view_.takeCardEnabled = canAct;
    for (int k = 1; k <= 16; ++k)
        view_.cardPicEnabled[k - 1] = canAct && (!cardMode_ || rules::AnswersChain(HandPicture(k)));
    Changed();
}

void Table::DisableHand() {
    view_.cardPicEnabled.fill(false);
    view_.takeCardEnabled = false;
    view_.endTurnEnabled = false;
    view_.colorButtonsEnabled = false;
    Changed();
}

void Table::ScrollHand(int row) {
    if (!view_.handScrollEnabled) return;
    if (row < 0) row = 0;
    if (row > view_.handRowMax) row = view_.handRowMax;
    DrawHandView(row);
    RefreshHand();
}

void Table::ClickCardPic(int picture) {
    if (picture < 1 || picture > 16 || !view_.cardPicEnabled[picture - 1]) return;
    PlayCardFromHand(8 * view_.handRow + picture);
}

// ---- the local player's controls ------------------------------------------------------

void Table::PlayCardFromHand(int slot) {
    const auto lay = LayMine(slot);
    if (!lay) return;
    if (lay->turn.choosesColor) {
        view_.cardPicEnabled.fill(false);
        view_.handScrollEnabled = false;
        view_.takeCardEnabled = false;
        view_.endTurnEnabled = false;
        view_.colorButtonsEnabled = true;
        Changed();
        return;
    }
    view_.endTurnEnabled = lay->turn.endRunEnabled;
    Changed();
    if (lay->turn.endsTurn) EndOfPlay(lay->card);
}

void Table::ChooseColor(int button) {
    if (!ColorPending() || button < 0 || button > 3) return;
    view_.colorButtonsEnabled = false;
    NameMyColor(static_cast<CardIndex>(58 + button));
}

void Table::EndRun() {
    if (!myTurn_ || !view_.endTurnEnabled) return;
    view_.endTurnEnabled = false;
    EndOfPlay(gameCard_);
}

void Table::DrawFromPile() {
    if (!myTurn_ || ColorPending() || !view_.takeCardEnabled) return;
    view_.endTurnEnabled = false; // an open run ends with the draw
    DrawMine();
}

} // namespace zolu
