#pragma once

#include "options/GameSettings.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace zolu {

// ---- what the splash reads -----------------------------------------------------

// The first record of Configs.ini, or nothing when the file is missing,
// unreadable or empty. A quoted record runs to the next double quote; an
// unquoted one to the next comma or line end, trimmed of blanks.
std::optional<std::string> ReadFirstRecord(const QString& configsPath);

// The splash shows the look-2 picture only for a first record "ZOLUSKIN="
// whose rest, trimmed of spaces, is exactly "2". It is a plain text test, not
// a number: "ZOLUSKIN=02" keeps the look-1 picture.
bool SplashShowsLook2(const std::optional<std::string>& firstRecord);

// ---- timers -----------------------------------------------------------------------

// Runs an action once after a delay. The program passes QtScheduleOnce; tests
// pass a fake clock.
using ScheduleOnce = std::function<void(int milliseconds, std::function<void()> action)>;
// Single-shot Qt timers bound to `context`: nothing fires once it is gone.
ScheduleOnce QtScheduleOnce(QObject* context);

// ---- the program's start --------------------------------------------------------

// The splash is the start-up object: once it is shown, its timer (about 1 ms)
// loads the lobby, whose load step shows the lobby as its last act; then the
// splash closes. About 10 ms after the lobby shows, what the first screen need
// not wait for is done and the news is requested. The object must live until
// NewsRequested (main keeps it for the whole run).
class StartUp {
  public:
    enum class Stage { NotStarted, SplashShown, LobbyLoading, LobbyShown, NewsRequested };

    struct Steps {
        std::function<void()> showSplash;
        std::function<void()> loadLobby;   // the lobby's load step (RunLobbyLoad)
        std::function<void()> closeSplash; // close and destroy, deferred
        std::function<void()> afterShown;  // what the first screen need not wait for
        std::function<void()> reloadNews;  // the lobby's first news request
    };

    static constexpr int kSplashDelayMs = 1;
    static constexpr int kNewsDelayMs = 10;

    StartUp(Steps steps, ScheduleOnce schedule);

    // Shows the splash and starts its timer; later calls do nothing.
    void Begin();
    Stage CurrentStage() const { return stage_; }

  private:
    void SplashTimer();
    void NewsTimer();

    Steps steps_;
    ScheduleOnce schedule_;
    Stage stage_ = Stage::NotStarted;
};

// ---- the lobby's load step --------------------------------------------------------

// The table-wide values that the load step sets beside GameSettings.
struct TableWideValues {
    uint32_t SeatLabelColor = 0; // 24-bit, red in the low byte
    bool UnpublishDone = false;  // no withdrawal from the registry is pending
};

// red 85, green 106, blue 110, packed with red in the low byte.
inline constexpr uint32_t kSeatLabelColorLook1 = 85u | (106u << 8) | (110u << 16);

// Each hook is one window's share of the load step; RunLobbyLoad calls them in
// the start-up order and does the settings work between them. An empty hook is
// skipped, so the program can be assembled one window at a time.
struct LobbyLoadHooks {
    std::function<void(const std::string& versionText)> showVersion; // `VersionLBL`
    std::function<void()> readySearchPanel;     // searching allowed, search timer 1000 ms, stopped
    std::function<void()> createSupportWindows; // send list, connection manager, web client, address lookup
    std::function<void()> openGame;             // connection manager: `GameClosed` := false
    std::function<std::vector<std::string>()> localAddresses; // the connection manager's list
    std::function<void(const std::string&)> addToIPList;      // lobby `IPList`, non-empty entries only
    std::function<void()> resetConnection;                    // `ResetConnection`
    std::function<void()> createHiddenWindows;     // history, table, options, bot mind; `SetFirstCall`
    std::function<bool()> loadConfigs;             // `LoadConfigs`; answers `WholeSkinSeen`
    std::function<void(int16_t)> changeWholeSkin;  // `ChangeWholeSkin`
    std::function<void(int)> selectWholeSkinEntry; // the table's whole-skin list, entry 1 or 2
    std::function<void()> copyIPListToOptions;
    std::function<void()> prepareTable;   // `ResetCTT`, `ChangeSkinOnLoad`, `ResetPlaying`, `ResetSpecs`
    std::function<void()> selectFirstIP;  // only when `IPList` holds an entry
    std::function<void()> clearSeatNames; // the table's eight name labels
    std::function<void(const QString&)> setSoundsDir; // `SetSoundsDir`
    std::function<void()> showLobby;
    std::function<void()> playLoadingSound; // "Loading Game"
};

// `dataDir` holds the game's read-only data; the sounds folder is "Sounds" inside it.
void RunLobbyLoad(GameSettings& settings, TableWideValues& values, const QString& dataDir,
                  const LobbyLoadHooks& hooks);

} // namespace zolu
