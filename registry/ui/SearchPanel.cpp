/*
 * Builds the lobby's search panel and drives its search cycle. A click starts a FindGames search
 * and a pause countdown, and the client reports back through the FindGamesView overrides for
 * status, listing and news. Two hidden ImageButtons hold the search and cancel pictures, and the
 * visible button copies from one of them according to searching_. For that reason SetLook
 * refreshes the holders first and SetNewSizes then recopies. searchTimer_ counts searchWait_ down
 * once per tick and reopens searching at zero, while showMessageTimer_ fires once to put the
 * resting text back after a passing message. The listing is kept whole, so one row index reaches
 * the name, details and address of the same game.
 */
#include "registry/ui/SearchPanel.h"

#include "common/Text1255.h"
#include "game/QtTimers.h"
#include "registry/ui/JoinAddress.h"
#include "registry/ui/NewsBox.h"
#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zolu {

namespace {

// The search and cancel pictures are drawn at this size and the visible button is fixed to it, so
// the pictures fill the button exactly.
constexpr QSize kSearchButtonSize(130, 30);

// Status texts are kept in the wire encoding, so fixed captions pass through FromWire just as the
// server's strings do.
QString Caption(std::string_view text) {
    return FromWire(text);
}

void Apply(ImageButton& button, const art::ButtonPictures& pictures) {
    button.SetPictures(pictures.up, pictures.down, pictures.dis);
}

} // namespace

// When no timer source is given, the panel makes a QtTimers and keeps it in ownTimers_. That
// member is declared before both timers, so it is destroyed after the timers it made.
SearchPanel::SearchPanel(const RegistryEndpoint& endpoint, QWidget* parent, Intervals intervals,
                         const RegistrySocketFactory& makeSocket, TimerSource* timers)
    : QWidget(parent), finder_(endpoint, *this, makeSocket) {
    setObjectName("SearchPanel");
    if (!timers) {
        ownTimers_ = std::make_unique<QtTimers>();
        timers = ownTimers_.get();
    }
    searchTimer_ = timers->MakeTimer();
    showMessageTimer_ = timers->MakeTimer();
    // With the default intervals this is 1000 ms per countdown step and 3000 ms for a passing
    // message.
    searchTimer_->SetInterval(static_cast<int32_t>(intervals.SearchTimer.count()));
    showMessageTimer_->SetInterval(static_cast<int32_t>(intervals.ShowMessageTimer.count()));
    searchTimer_->SetHandler([this] { SearchTimerTick(); });
    // One tick only: its handler stops it.
    showMessageTimer_->SetHandler([this] { ShowMessageTimerTick(); });
    // BuildControls must come before SetLook, which dereferences the holder buttons, labels and
    // lists it creates.
    BuildControls();
    SetLook(1);
}

SearchPanel::~SearchPanel() = default;

// Every control is parented to the panel, so Qt deletes them with it; the raw member pointers only
// refer to them.
void SearchPanel::BuildControls() {
    searchGameStatus_ = new QLabel(Caption(kRestingSearchStatus), this);
    searchGameStatus_->setObjectName("SearchGameStatus");
    searchGameStatus_->setAlignment(Qt::AlignCenter);
    searchGameStatus_->setTextFormat(Qt::PlainText);

    searchGamesCMD_ = new ImageButton(this);
    searchGamesCMD_->setObjectName("SearchGamesCMD");
    searchGamesCMD_->setFixedSize(kSearchButtonSize);
    connect(searchGamesCMD_, &ImageButton::Click, this, &SearchPanel::SearchGamesCMDClick);

    // The two picture holders stay hidden: the window looks exchange pictures
    // with them, and the visible button copies from whichever state it shows.
    searchGameButton_ = new ImageButton(this);
    searchGameButton_->setObjectName("SearchGameButton");
    searchGameButton_->hide();
    cancelSearchButton_ = new ImageButton(this);
    cancelSearchButton_->setObjectName("CancelSearchButton");
    cancelSearchButton_->hide();

    gamesCaption_ = new QLabel(tr("Games"), this);
    detailsCaption_ = new QLabel(tr("Game Details"), this);

    gamesList_ = new QListWidget(this);
    gamesList_->setObjectName("GamesList");
    gamesList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // When the list is cleared, currentRowChanged reports -1, which ProcessSelectedGame treats as
    // nothing selected.
    connect(gamesList_, &QListWidget::currentRowChanged, this, &SearchPanel::ProcessSelectedGame);
    // Only a double click on a game joins; one on the empty part of the list does not.
    connect(gamesList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Making the clicked item current first means JoinSelectedGame reads the row that was
        // double-clicked rather than an earlier selection.
        gamesList_->setCurrentItem(item);
        JoinSelectedGame();
    });

    playersList_ = new QListWidget(this);
    playersList_->setObjectName("PlayersList");
    playersList_->setSelectionMode(QAbstractItemView::NoSelection);
    playersList_->setFocusPolicy(Qt::NoFocus);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(searchGamesCMD_);
    buttonRow->addStretch();

    auto* gamesColumn = new QVBoxLayout;
    gamesColumn->setSpacing(2);
    gamesColumn->addWidget(gamesCaption_);
    gamesColumn->addWidget(gamesList_);
    auto* detailsColumn = new QVBoxLayout;
    detailsColumn->setSpacing(2);
    detailsColumn->addWidget(detailsCaption_);
    detailsColumn->addWidget(playersList_);
    auto* lists = new QHBoxLayout;
    // Stretch factors 3 and 2 give the games column three fifths of the width and the details
    // column two fifths.
    lists->addLayout(gamesColumn, 3);
    lists->addLayout(detailsColumn, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(searchGameStatus_);
    layout->addLayout(buttonRow);
    // Stretch 1 gives all the spare height to the lists; the status line and the button row keep
    // their natural heights.
    layout->addLayout(lists, 1);
}

art::ButtonPictures SearchPanel::SearchButtonPictures(int look) {
    return art::TextButton(look, tr("Search Games"), kSearchButtonSize);
}

art::ButtonPictures SearchPanel::CancelButtonPictures(int look) {
    return art::TextButton(look, tr("Cancel Search"), kSearchButtonSize);
}

// The holders must be refreshed before SetNewSizes copies from one of them; the other order would
// leave the old look's pictures on the visible button.
void SearchPanel::SetLook(int look) {
    Apply(*searchGameButton_, SearchButtonPictures(look));
    Apply(*cancelSearchButton_, CancelButtonPictures(look));
    SetNewSizes(look);
}

void SearchPanel::SetNewSizes(int look) {
    // The shown button takes the pictures of its state from the holders: a
    // look change that swaps pictures behind it leaves a search running.
    ImageButton::SetPics(*searchGamesCMD_, searching_ ? *cancelSearchButton_ : *searchGameButton_);
    // The status line takes the look's accent colour, and the two captions take its text colour.
    const art::LookColors colors = art::ColorsOf(look);
    for (QLabel* label : {searchGameStatus_, gamesCaption_, detailsCaption_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, label == searchGameStatus_ ? colors.accent : colors.text);
        label->setPalette(palette);
    }
    QFont bold = searchGameStatus_->font();
    bold.setBold(true);
    searchGameStatus_->setFont(bold);
    for (QListWidget* list : {gamesList_, playersList_}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, colors.field);
        palette.setColor(QPalette::Text, colors.text);
        palette.setColor(QPalette::Highlight, colors.accent);
        palette.setColor(QPalette::HighlightedText, QColor(24, 16, 8));
        list->setPalette(palette);
    }
}

void SearchPanel::AttachNewsBox(NewsBox& box) {
    newsBox_ = &box;
    // UniqueConnection means that attaching the same box twice still makes one reload click start
    // only one download.
    connect(&box, &NewsBox::LoadNewsRequested, this, &SearchPanel::LoadNews, Qt::UniqueConnection);
}

// There are three outcomes here. While searching, the click cancels and shows the cancelled
// message for one message period. While hosting, it does nothing. Otherwise it starts a search if
// the pause has run out, and if not, it shows the seconds still to wait.
void SearchPanel::SearchGamesCMDClick() {
    if (searching_) {
        SetSearchStatus(kSearchCancelledStatus);
        RestartShowMessageTimer();
        CancelSearchGames();
        return;
    }
    if (Hosting()) return;
    // searchAllowed_ stays false until searchTimer_ has ticked searchWait_ down from kSearchPause.
    // With the 1000 ms default that takes five ticks, so the next search can start five seconds
    // after this one starts, whether or not it is cancelled.
    if (searchAllowed_) {
        ImageButton::SetPics(*searchGamesCMD_, *cancelSearchButton_);
        searching_ = true;
        // A message left from before must not wipe the status of this search.
        showMessageTimer_->Stop();
        SetSearchStatus(kConnectingStatus);
        searchAllowed_ = false;
        searchWait_ = kSearchPause;
        searchTimer_->Start();
        finder_.SearchGames();
        return;
    }
    // With searchWait_ at 3 the line reads the delay text followed by "(3)". The delay text
    // already ends in a space.
    SetSearchStatus(std::string(kSearchDelayStatus) + "(" + std::to_string(searchWait_) + ")");
    RestartShowMessageTimer();
}

void SearchPanel::CancelSearchGames() {
    finder_.CancelSearch();
    // The visible button goes back to the search pictures held by searchGameButton_.
    ImageButton::SetPics(*searchGamesCMD_, *searchGameButton_);
    searching_ = false;
    // The countdown goes on from where it stands: cancelling neither shortens
    // the pause nor, by starting the count afresh, lengthens it.
    if (!searchTimer_->IsActive()) searchTimer_->Start();
}

// Stopping the timer here keeps it from ticking on once searching is open again.
void SearchPanel::ReEnableSearch() {
    searchAllowed_ = true;
    searchTimer_->Stop();
}

void SearchPanel::ResetSearch() {
    searchAllowed_ = true;
    searching_ = false;
}

// The message timer is stopped because the resting text is already in place; a late tick would
// only set it again.
void SearchPanel::ReturnHere() {
    SetSearchStatus(kRestingSearchStatus);
    showMessageTimer_->Stop();
    CancelSearchGames();
}

// searchWait_ never goes below zero. Starting from 5, the ticks give 4, 3, 2, 1 and 0, and that
// fifth tick re-enables searching.
void SearchPanel::SearchTimerTick() {
    if (searchWait_ > 0) --searchWait_;
    if (searchWait_ <= 0) ReEnableSearch();
}

void SearchPanel::ShowMessageTimerTick() {
    showMessageTimer_->Stop();
    SetSearchStatus(kRestingSearchStatus);
}

// Stopping before starting gives a message shown during an earlier one a full period of its own.
void SearchPanel::RestartShowMessageTimer() {
    showMessageTimer_->Stop();
    showMessageTimer_->Start();
}

// The details list is cleared first, so an unselected or out-of-range row leaves it empty.
void SearchPanel::ProcessSelectedGame(int index) {
    playersList_->clear();
    // "No games were found" has no details.
    if (index < 0 || static_cast<std::size_t>(index) >= listing_.GamesDataList.size()) return;
    for (const std::string& line : DescribeGame(listing_.GamesDataList[static_cast<std::size_t>(index)]))
        playersList_->addItem(FromWire(line));
}

void SearchPanel::JoinSelectedGame() {
    if (Hosting()) return;
    const int index = gamesList_->currentRow();
    // "No games were found" and a list with nothing selected have no address.
    if (index < 0 || static_cast<std::size_t>(index) >= listing_.GameIPList.size()) return;
    // ReadJoinAddress yields nothing for an address it cannot split into a host and a port, which
    // leads to the message below.
    const auto join = ReadJoinAddress(listing_.GameIPList[static_cast<std::size_t>(index)]);
    if (!join) {
        SetSearchStatus("This game's address cannot be joined");
        RestartShowMessageTimer();
        return;
    }
    emit JoinGame(FromWire(join->Address), join->Port);
}

QString SearchPanel::StatusText() const {
    return searchGameStatus_->text();
}

void SearchPanel::SetSearchStatus(std::string_view status) {
    searchGameStatus_->setText(FromWire(status));
}

void SearchPanel::ShowGames(const GamesListing& listing) {
    listing_ = listing;
    // The blocker suppresses the currentRowChanged that clear() would emit. The details list is
    // cleared explicitly instead, and listing_ is already replaced for the next selection.
    const QSignalBlocker quiet(gamesList_); // no selection report while refilling
    gamesList_->clear();
    playersList_->clear();
    for (const std::string& name : listing_.GamesList)
        gamesList_->addItem(FromWire(name));
}

void SearchPanel::NewsError() {
    // newsBox_ is a QPointer, so a box that has been deleted reads as null, and news results are
    // then dropped.
    if (newsBox_) newsBox_->NewsError();
}

void SearchPanel::ShowNews(const News& news) {
    if (newsBox_) newsBox_->ShowNews(news);
}

} // namespace zolu
