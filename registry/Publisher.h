#pragma once

#include "game/Timers.h"
#include "options/GameSettings.h"
#include "registry/RegistryRequests.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace zolu {

// What a publish request tells about the hosted game, read at the moment of
// the request.
struct PublishSnapshot {
    bool Hosting = false;     // this program hosts a game
    bool PublishGame = false; // "Publish Your Game Online"
    int Port = 20000;         // the port the host listens on
    std::string GameName;     // Windows-1255
    bool HasPassword = false;
    bool LockGame = false;
    std::array<bool, 8> Connected{}; // seats 0..7 (0 is the host)
    std::array<std::string, 8> Names;
};

// The query of a publish request, relative to the registry folder: every value
// cleaned of separator bytes and encoded with `code`; `id` as it is.
std::string WriteQuery(const PublishSnapshot& game, const GameSettings& settings, const std::string& code,
                       const std::string& id);

// Decides what goes to the registry and when.
//
// Call UpdateOnlineGame when hosting starts, a player is admitted or removed,
// or a bot is seated; UnPostMe on every return from the table to the lobby;
// OptionsConfirmed when the options dialog's OK is pressed. The shutdown
// window waits on UnpublishDone.
//
// Seat changes come in bursts (bots seated one after another, players
// admitted together): the first goes out at once, the rest that come within
// the next second are gathered into one publish at its end, made of the table
// as it is then. The registry limits how often one address may publish.
//
// While the game is listed the same request goes out again every five
// minutes, so that a long game with a steady table stays in the list while
// the registry forgets a host that crashed (it keeps a game 15 minutes).
class Publisher {
  public:
    static constexpr int32_t kRefreshMs = 5 * 60 * 1000;
    static constexpr int32_t kGatherMs = 1000;

    Publisher(RegistryRequests& requests, const GameSettings& settings,
              std::function<PublishSnapshot()> snapshot, uint32_t seed, TimerSource& timers);

    // Publishes or refreshes the game: only while hosting with publishing on.
    // Calls within a second of a publish are gathered into one.
    void UpdateOnlineGame();
    // Withdraws this machine's game when publishing is on (hosting or not).
    void UnPostMe();
    // Publishing on: refresh at once. Publishing just switched off: withdraw what this
    // program published, rather than leave it listed.
    void OptionsConfirmed();

    bool UnpublishDone() const { return requests_.UnpublishDone(); }
    // The five-minute refresh is due to run.
    bool Refreshing() const { return refresh_->IsActive(); }

    // A gathered publish is waiting for the end of its second.
    bool Gathering() const { return gatherPending_; }

  private:
    void Publish();
    void Withdraw();
    void RefreshTick();
    void GatherTick();

    RegistryRequests& requests_;
    const GameSettings& settings_;
    std::function<PublishSnapshot()> snapshot_;
    std::mt19937 random_;
    bool listed_ = false; // a publish went out since the last withdrawal
    std::unique_ptr<Timer> refresh_;
    std::unique_ptr<Timer> gather_; // runs for a second after each publish
    bool gatherPending_ = false;
};

} // namespace zolu
