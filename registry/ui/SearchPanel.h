#pragma once

#include "registry/FindGames.h"
#include "ui/WindowArt.h"

#include "game/Timers.h"
#include <QPointer>
#include <QString>

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

class QLabel;
class QListWidget;

namespace zolu {

class NewsBox;
class ImageButton;

inline constexpr std::string_view kRestingSearchStatus = "Click the button below to search for games";
inline constexpr std::string_view kSearchCancelledStatus = "Connection Cancelled";
inline constexpr std::string_view kSearchDelayStatus = "5 seconds delay between searches is required ";

// The two timers of the search panel. Tests shorten them; the game uses these.
struct SearchPanelIntervals {
    std::chrono::milliseconds SearchTimer{1000};
    std::chrono::milliseconds ShowMessageTimer{3000};
};

// The lobby's game search panel: the search button (which turns into a cancel
// button while a search runs), the status line, the list of published games
// and the details of the selected one. A double click on a listed game asks
// the lobby to join it through `JoinGame`; the panel itself connects nowhere.
//
// The panel owns the registry client, so it is also the one view the client
// reports to; what concerns the news is handed on to an attached news box.
class SearchPanel : public QWidget, public FindGamesView {
    Q_OBJECT

  public:
    using Intervals = SearchPanelIntervals;
    static constexpr int16_t kSearchPause = 5; // seconds between the starts of two searches

    explicit SearchPanel(const RegistryEndpoint& endpoint, QWidget* parent = nullptr,
                         Intervals intervals = {},
                         const RegistrySocketFactory& makeSocket = MakeQtRegistrySocket,
                         TimerSource* timers = nullptr); // null: real timers
    ~SearchPanel() override;

    // The panel neither searches nor joins while this program hosts a game.
    void SetHostingCheck(std::function<bool()> amIHosting) { amIHosting_ = std::move(amIHosting); }
    // News results go to the box; its reload requests start a news download.
    void AttachNewsBox(NewsBox& box);
    // Window look 1 or 2: button pictures and text colours.
    // The pictures and colours of a look.
    void SetLook(int look);
    // Only the colours, with the shown button following its state: where a
    // look change hands the holders' pictures over itself.
    void SetNewSizes(int look);
    static art::ButtonPictures SearchButtonPictures(int look);
    static art::ButtonPictures CancelButtonPictures(int look);

    // The search button: cancels a running search, or starts one when allowed,
    // or tells how long to wait.
    void SearchGamesCMDClick();
    // Ends a running search; the pause before the next one runs on.
    void CancelSearchGames() override;
    void ReEnableSearch();
    // The lobby's ResetConnection: searching allowed, not searching.
    void ResetSearch();
    // The lobby's return from a game: resting text, and any search cancelled.
    void ReturnHere();
    // Starts a news download (the lobby calls it through its news box).
    void LoadNews() { finder_.LoadNews(); }

    // The details of the game at `index` go to the details list.
    void ProcessSelectedGame(int index);
    // The double click: joins the selected game when it has a usable address.
    void JoinSelectedGame();

    // Timer handlers, public so that a test can step them without waiting.
    void SearchTimerTick();
    void ShowMessageTimerTick();

    // FindGamesView
    void SetSearchStatus(std::string_view status) override;
    void ShowGames(const GamesListing& listing) override;
    void NewsError() override;
    void ShowNews(const News& news) override;

    bool Searching() const { return searching_; }
    bool SearchAllowed() const { return searchAllowed_; }
    int16_t SearchWait() const { return searchWait_; }
    QString StatusText() const;
    const GamesListing& Listing() const { return listing_; }

    ImageButton* SearchGamesCMD() const { return searchGamesCMD_; }
    ImageButton* SearchGameButton() const { return searchGameButton_; }
    ImageButton* CancelSearchButton() const { return cancelSearchButton_; }
    QLabel* SearchGameStatus() const { return searchGameStatus_; }
    QListWidget* GamesList() const { return gamesList_; }
    QListWidget* PlayersList() const { return playersList_; }
    Timer& SearchTimer() { return *searchTimer_; }
    Timer& ShowMessageTimer() { return *showMessageTimer_; }

  signals:
    // A listed game is to be joined: the lobby shows "Connecting..." and connects.
    void JoinGame(const QString& address, qint16 port);

  private:
    void RestartShowMessageTimer();
    void BuildControls();
    bool Hosting() const { return amIHosting_ && amIHosting_(); }

    ImageButton* searchGamesCMD_ = nullptr;
    ImageButton* searchGameButton_ = nullptr;   // holds the search pictures
    ImageButton* cancelSearchButton_ = nullptr; // holds the cancel pictures
    QLabel* searchGameStatus_ = nullptr;
    QLabel* gamesCaption_ = nullptr;
    QLabel* detailsCaption_ = nullptr;
    QListWidget* gamesList_ = nullptr;
    QListWidget* playersList_ = nullptr;
    std::unique_ptr<TimerSource> ownTimers_;
    std::unique_ptr<Timer> searchTimer_;
    std::unique_ptr<Timer> showMessageTimer_;

    bool searching_ = false;
    bool searchAllowed_ = true;
    int16_t searchWait_ = 0;
    GamesListing listing_; // the lists as shown; the address list stays hidden

    std::function<bool()> amIHosting_;
    QPointer<NewsBox> newsBox_;
    FindGames finder_; // last: its reports reach the controls above
};

} // namespace zolu
