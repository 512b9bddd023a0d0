/*
 * Connects two downloads to the lobby view: one for the games list and one for the news. Each
 * GetExchange reports through a lambda into ListEnded or NewsEnded, which parse the body and push
 * the result to the view. The last listing stays in `listing_` for ProcessSelectedGame.
 */
#include "registry/FindGames.h"

namespace zolu {

FindGames::FindGames(RegistryEndpoint endpoint, FindGamesView& view, const RegistrySocketFactory& makeSocket)
    : view_(view),
      gameFinder_(endpoint, makeSocket(),
                  [this](GetExchange::End end, std::string body) { ListEnded(end, std::move(body)); }),
      newsSock_(endpoint, makeSocket(),
                [this](GetExchange::End end, std::string body) { NewsEnded(end, body); }) {}

void FindGames::SearchGames() {
    view_.SetSearchStatus(kConnectingStatus);
    gameFinder_.Start(std::string(RegistryEndpoint::kFolder) + "zoludata.txt");
}

void FindGames::CancelSearch() {
    gameFinder_.Cancel();
}

void FindGames::LoadNews() {
    newsSock_.Start(std::string(RegistryEndpoint::kFolder) + "newsx.txt");
}

// When the listing only holds the "No games were found" entry, GamesDataList is empty, so index 0
// falls out of range and gives an empty list.
std::vector<std::string> FindGames::ProcessSelectedGame(int16_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= listing_.GamesDataList.size()) return {};
    return DescribeGame(listing_.GamesDataList[static_cast<std::size_t>(index)]);
}

void FindGames::ListEnded(GetExchange::End end, std::string body) {
    // Leaves the previous listing and the view's lists untouched and does not call
    // CancelSearchGames.
    if (end == GetExchange::End::SocketError) {
        view_.SetSearchStatus(kConnectionErrorStatus);
        return;
    }
    // A failed download and an unreadable body both take the failure path below, which empties the
    // lists.
    auto listing = end == GetExchange::End::Body ? ReadGamesList(body) : std::nullopt;
    if (listing) {
        listing_ = std::move(*listing);
        if (listing_.GamesList.empty()) listing_.GamesList.emplace_back(kNoGamesFound);
    } else {
        listing_ = {};
    }
    view_.ShowGames(listing_);
    view_.SetSearchStatus(listing ? kSearchFinishedStatus : kConnectionErrorStatus);
    view_.CancelSearchGames();
}

void FindGames::NewsEnded(GetExchange::End end, const std::string& body) {
    const auto news = end == GetExchange::End::Body ? ReadNews(body) : std::nullopt;
    if (news)
        view_.ShowNews(*news);
    else
        view_.NewsError();
}

} // namespace zolu
