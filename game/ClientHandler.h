#pragma once

#include "game/ClientUi.h"
#include "game/Table.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zolu {

class Chat;

// The client's hold on its connection to the host.
class ClientTransport {
  public:
    virtual ~ClientTransport() = default;
    virtual void CloseLink() = 0;
    // The address the client connected to, as the player typed it.
    virtual std::string HostAddress() const = 0;
};

// A client's handling of every message from the host: the answers of the join
// handshake, then a mirror of the host's table. A client holds no authority;
// apart from its own hand it shows what the host says.
class ClientHandler {
  public:
    static constexpr std::string_view kPasswordPrompt =
        "Server is password protected. Enter the server's password to log in:";
    static constexpr std::string_view kBanned = "You are banned from this game!";
    static constexpr std::string_view kHostClosed = "The host closed the game.";
    static constexpr std::string_view kSeatGivenUp =
        "Your seat was given up after 60 seconds without a connection.";

    // Why a stay at the table ended without the player choosing it; each has
    // its own sound and words.
    enum class Ending { SeatGivenUp, Banned, HostClosed };

    ClientHandler(Table& table, TableLink& link, ClientUi& ui, ClientTransport& transport);

    // The table's chat, when the client has a window with one (null: none).
    // The host's lines and its mutes then reach the chat input the way the
    // player's own actions do.
    void SetChat(zolu::Chat* chat) { chat_ = chat; }

    void ProcessClientData(std::string_view ComType, std::string_view TheCommand);

    // Coming back after the link to the host dropped. The host gave this
    // table a private token when it was admitted; a new connection made
    // while rejoining answers the host's name request with it (and the
    // password with the one given before). `done` hears whether the host
    // took the seat back (on "[JOINGAME]") or refused the token, and then why.
    bool CanRejoin() const { return atTable_ && !token_.empty(); }
    using RejoinDone = std::function<void(bool taken, Ending why)>;
    void BeginRejoin(RejoinDone done);
    void EndRejoin();
    bool Rejoining() const { return static_cast<bool>(rejoinDone_); }
    // The table was left: the token and the password are forgotten.
    void ForgetTable();
    // The stay is over: the link goes, the player hears and reads why, and
    // then the lobby comes back.
    void Farewell(Ending why);
    // Stores a server information text with the host's address put in.
    void ProcessServerInfo(std::string_view text);
    const std::string& ServerInfoText() const { return serverInfo_; }

  private:
    void AnswerPassword(std::optional<std::string> typed);
    void FinishRejoin(bool taken, Ending why = Ending::SeatGivenUp);
    void Leave(std::string_view sound, ClientUi::BoxKind kind, std::string_view text);
    void Sound(std::string_view name);

    Table& table_;
    TableLink& link_;
    ClientUi& ui_;
    ClientTransport& transport_;
    zolu::Chat* chat_ = nullptr;
    std::string serverInfo_;
    std::string token_;    // never shown: it lets the holder take this seat
    std::string password_; // the one the player gave for this table
    bool atTable_ = false;
    RejoinDone rejoinDone_;
    // The password box may answer after this handler is gone.
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

} // namespace zolu
