#pragma once

#include "net/ConnectionLinks.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zolu {

// What a client's message handling needs from the windows: the lobby's name
// field, an input box, message boxes and the ways back to the lobby. The lobby
// and table windows implement it; the dedicated host and tests use their own.
// As a LobbyLink it also hears the transport (YouAreConnected, ReturnHere,
// ShowError).
class ClientUi : public LobbyLink {
  public:
    enum class BoxKind { Refusal, Notice }; // warning icon / information icon

    // The player name typed in the lobby (UserNameTXT).
    virtual std::string PlayerName() const = 0;
    // An input box titled "ZOLU" with the prompt. The answer comes back through
    // the callback, at once or later; nullopt when the box was cancelled.
    using PasswordAnswer = std::function<void(std::optional<std::string>)>;
    virtual void AskPassword(std::string_view prompt, PasswordAnswer answer) = 0;
    // A message box titled "ZOLU".
    virtual void ShowMessage(BoxKind kind, std::string_view text) = 0;
    // The same box, whose OK runs `dismissed` (exactly once). Where nobody
    // reads a box, it runs at once.
    virtual void ShowMessageThen(BoxKind kind, std::string_view text, std::function<void()> dismissed) {
        ShowMessage(kind, text);
        dismissed();
    }
    // Runs `then` once the sound effect playing now has been heard to its end;
    // at once where nothing sounds.
    virtual void AfterSound(std::function<void()> then) { then(); }
    // Give up the connection attempt; the lobby goes back to idle.
    virtual void ResetConnection() = 0;
};

} // namespace zolu
