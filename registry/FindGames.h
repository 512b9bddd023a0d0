#pragma once

#include "registry/GamesList.h"
#include "registry/GetExchange.h"
#include "registry/News.h"
#include "registry/RegistryEndpoint.h"
#include "registry/RegistrySocket.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

inline constexpr std::string_view kConnectingStatus = "Connecting to server...";
inline constexpr std::string_view kConnectionErrorStatus = "Connection Error";
inline constexpr std::string_view kSearchFinishedStatus = "Finished Updating the server successfully";

// What the lobby shows of the registry: the search status, the games lists,
// the news box and its two buttons.
class FindGamesView {
  public:
    virtual ~FindGamesView() = default;
    virtual void SetSearchStatus(std::string_view status) = 0;
    // Replaces the three games lists (and empties the details list).
    virtual void ShowGames(const GamesListing& listing) = 0;
    // The answer of a search has been handled; the search is over.
    virtual void CancelSearchGames() = 0;
    virtual void NewsError() = 0;
    // Both buttons become visible, each enabled only with a non-empty address;
    // the text goes into the news box as plain text.
    virtual void ShowNews(const News& news) = 0;
};

// Downloads the games list and the news from the registry's web server.
//
// A search ends in exactly one of: the lists (status "Finished Updating the
// server successfully", then CancelSearchGames); a failure (lists emptied,
// "Connection Error", then CancelSearchGames); or a socket error
// ("Connection Error" only: the lobby stays searching until the player cancels).
class FindGames {
  public:
    FindGames(RegistryEndpoint endpoint, FindGamesView& view,
              const RegistrySocketFactory& makeSocket = MakeQtRegistrySocket);

    void SearchGames();
    // Abandons a running search without any message.
    void CancelSearch();
    // A reload while the news is still coming starts over.
    void LoadNews();

    // The details list of the game at `index` of the last listing; empty for
    // "No games were found" or any index out of range.
    std::vector<std::string> ProcessSelectedGame(int16_t index) const;
    const GamesListing& Listing() const { return listing_; }

  private:
    void ListEnded(GetExchange::End end, std::string body);
    void NewsEnded(GetExchange::End end, const std::string& body);

    FindGamesView& view_;
    GamesListing listing_;
    GetExchange gameFinder_;
    GetExchange newsSock_;
};

} // namespace zolu
