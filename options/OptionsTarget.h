#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zolu {

// The running game as the options dialog sees it: the connection manager, the
// table and the registry client. The program implements it over those three;
// tests record the calls.
class OptionsTarget {
  public:
    virtual ~OptionsTarget() = default;

    // Connection manager
    virtual int16_t GetPort() const = 0;
    // The next host or connect uses the new port; a listener already open keeps
    // its old one.
    virtual void ChangePort(int16_t port) = 0;
    // While closed the manager admits nobody new ("Lock Game").
    virtual bool GetGameClosed() const = 0;
    virtual void SetGameClosed(bool closed) = 0;
    virtual bool AmIHosting() const = 0;
    // One message, tag and payload, to every connected player.
    virtual void SendToEverybody(const std::string& message) = 0;

    // Table
    virtual bool RoundInProgress() const = 0;
    // The turn time-out timer; Start restarts it with the new interval.
    virtual void StopTurnTimer() = 0;
    virtual void StartTurnTimer(int32_t intervalMs) = 0;
    // The timer after which the host deals the next round by itself.
    virtual void StopAutoDealTimer() = 0;
    virtual void StartAutoDealTimer(int32_t intervalMs) = 0;
    // The server information text the clients keep (after "[GAMEINFO]").
    virtual std::string MakeServerInfoText() const = 0;
    // The dialog went away: the lobby and the table windows take input again.
    virtual void OptionsClosed() = 0;
    // OK has put the dialog's values into the settings and the model: the
    // running game takes up what it keeps of them (password, card options...).
    virtual void ApplyGameOptions() {}

    // Registry: publish or refresh the hosted game, or withdraw it.
    virtual void UpdateOnlineGame() = 0;
    virtual void UnPostMe() = 0;
};

// What the dialog's window does for its controller. A headless controller
// (no view) simply drops the messages and asks nobody.
class OptionsView {
  public:
    virtual ~OptionsView() = default;
    // A warning box titled "ZOLU".
    virtual void ShowWarning(const std::string& text) = 0;
    // An input box titled "ZOLU"; nothing when the player cancels it.
    virtual std::optional<std::string> AskText(const std::string& prompt) = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    // Something the window shows has changed.
    virtual void Changed() = 0;
};

} // namespace zolu
