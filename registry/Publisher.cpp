/*
 * Publishes the hosted game to the registry and withdraws it. A publish opens a gather window.
 * Updates that arrive during the window set `gatherPending_` and are sent together as one publish
 * when it ends. The refresh timer publishes again while hosting continues. `snapshot_` is read
 * afresh each time, so every request describes the game as it is at that moment. `listed_` records
 * whether a publish has been sent since the last withdrawal.
 */
#include "registry/Publisher.h"

#include "registry/RegistryCodec.h"

namespace zolu {

// Each value is cleaned and then encoded with the per-request `code`, which itself goes out as
// "bots". The name list is encoded without cleaning because each name was cleaned on its own.
std::string WriteQuery(const PublishSnapshot& game, const GameSettings& settings, const std::string& code,
                       const std::string& id) {
    int players = 0;
    std::string names;
    // Only connected seats count. For example, with seats 0 and 2 connected, players is 2 and
    // names is "A" N "C" N, where N is kNameEnd.
    for (std::size_t seat = 0; seat < game.Connected.size(); ++seat) {
        if (!game.Connected[seat]) continue;
        ++players;
        names += CleanField(game.Names[seat]);
        names += kNameEnd;
    }
    std::string flags;
    if (game.HasPassword) flags += 'a';
    if (game.LockGame) flags += 'b';

    const auto encoded = [&code](const std::string& value) { return EncodeValue(CleanField(value), code); };
    // The list reader takes "Max Players" as a number, so it goes out as one.
    return "write.php?port=" + encoded(std::to_string(game.Port)) + "&gamename=" + encoded(game.GameName) +
           "&gamever=" + encoded(settings.GameVersion) + "&bots=" + code +
           "&players=" + encoded(std::to_string(players)) +
           "&maxplayers=" + encoded(std::to_string(settings.MaxPlayers)) +
           "&plist=" + EncodeValue(names, code) + "&id=" + id + "&special=" + encoded(flags);
}

Publisher::Publisher(RegistryRequests& requests, const GameSettings& settings,
                     std::function<PublishSnapshot()> snapshot, uint32_t seed, TimerSource& timers)
    : requests_(requests), settings_(settings), snapshot_(std::move(snapshot)), random_(seed),
      refresh_(timers.MakeTimer()), gather_(timers.MakeTimer()) {
    refresh_->SetInterval(kRefreshMs);
    refresh_->SetHandler([this] { RefreshTick(); });
    gather_->SetInterval(kGatherMs);
    gather_->SetHandler([this] { GatherTick(); });
}

void Publisher::UpdateOnlineGame() {
    if (gather_->IsActive()) {
        gatherPending_ = true;
        return;
    }
    Publish();
}

void Publisher::GatherTick() {
    gather_->Stop();
    // A tick with nothing pending just closes the window.
    if (!gatherPending_) return;
    Publish(); // opens the next second
}

void Publisher::Publish() {
    gatherPending_ = false;
    const PublishSnapshot game = snapshot_();
    // When not hosting or not publishing, nothing is sent and the timers stay as they were.
    if (!game.Hosting || !game.PublishGame) return;
    const std::string code = MakeCode(random_);
    requests_.Send(RegistryRequests::Kind::Publish,
                   WriteQuery(game, settings_, code, MakeRandomNum(8, random_)));
    listed_ = true;
    refresh_->Start(); // five minutes from the latest publish
    gather_->Start();
}

void Publisher::RefreshTick() {
    // Hosting ended or publishing was switched off without a withdrawal:
    // nothing to refresh until the next publish.
    const PublishSnapshot game = snapshot_();
    if (!game.Hosting || !game.PublishGame) {
        refresh_->Stop();
        return;
    }
    // Goes through UpdateOnlineGame so a refresh also waits for an open gather window.
    UpdateOnlineGame();
}

void Publisher::UnPostMe() {
    // Withdraws whenever publishing is on, even if no publish has been sent.
    if (snapshot_().PublishGame) Withdraw();
}

void Publisher::OptionsConfirmed() {
    // Sends at once without waiting for a gather window, and opens a new window.
    if (snapshot_().PublishGame)
        Publish();
    else if (listed_)
        Withdraw();
}

void Publisher::Withdraw() {
    requests_.Send(RegistryRequests::Kind::Withdraw, "clear.php?id=" + MakeRandomNum(8, random_));
    listed_ = false;
    refresh_->Stop();
    gather_->Stop();
    // Cleared so that a window which has already been stopped cannot publish later.
    gatherPending_ = false;
}

} // namespace zolu
