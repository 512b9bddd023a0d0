#pragma once

#include "game/ClientHandler.h"
#include "game/ClientUi.h"
#include "game/HostHandler.h"
#include "game/Table.h"
#include "net/ConFRM.h"
#include "options/BanList.h"

#include <memory>
#include <string>

namespace zolu {

// The host's own settings that joining players meet, beside GameSettings.
struct HostSetup {
    std::string password; // PasswordTXT; empty: none
    std::string gameName; // GameNameTXT, for the server information
};

// One copy of the program's game: the table, the connection manager and the
// two message handlers, wired together. Hosting or connecting makes the same
// object a host or a client; the table window, the dedicated host and the
// tests all drive this class.
//
//   NetworkTable net(settings, timers, random, ui, banList);
//   net.table().SetPlayerName("Dan");
//   net.host(port)            -> listening; the table opens as the host's
//   net.Connect(address, port) -> the lobby hears YouAreConnected / ReturnHere;
//                                "[JOINGAME]" opens the table (ShowTable)
//   net.table().SetObserver(window) -> everything to show
//   net.SetEvents(log)          -> one call per host-side event
class NetworkTable final : public TableLink,
                           public ConnectionTable,
                           private AdmissionFacts,
                           private HostServices,
                           private ClientTransport {
  public:
    NetworkTable(const GameSettings& settings, TimerSource& timers, RandomSource& random, ClientUi& ui,
                 ::zolu::BanList& banList, TransportConfig config = {},
                 std::unique_ptr<QueueTicker> ticker = nullptr);
    ~NetworkTable() override;
    NetworkTable(const NetworkTable&) = delete;
    NetworkTable& operator=(const NetworkTable&) = delete;

    Table& table() { return table_; }
    const Table& table() const { return table_; }
    HostHandler& Host() { return host_; }
    ClientHandler& Client() { return client_; }
    ConFRM& Transport() { return *con_; }

    void SetEvents(HostEvents* events) { host_.SetEvents(events); }
    void SetHostSetup(HostSetup setup) { setup_ = std::move(setup); }
    const HostSetup& Setup() const { return setup_; }

    // Listens on the port (0: any free one) and opens the table as its host.
    // The key scrambles the game's messages; empty makes one from the name.
    bool host(uint16_t port, std::string key = {});
    // The port the game really listens on; 0 when not hosting.
    uint16_t ListeningPort() const { return con_->ListeningPort(); }
    void Connect(const std::string& address, uint16_t port);
    // Back to the lobby: every connection closes, the transport starts afresh
    // on the same port.
    void ResetTransport();
    // No more players are admitted (existing ones stay).
    void SetLocked(bool locked) { con_->SetGameClosed(locked); }

    // ---- TableLink -------------------------------------------------------------
    void SendData(const std::string& text, int16_t seat) override;
    void SendToEverybody(const std::string& text, int16_t except = 0) override;
    bool AmIHosting() const override;
    bool GetConnected(int16_t seat) const override;
    void SetConnected(int16_t seat, bool connected) override;

    // ---- ConnectionTable ---------------------------------------------------------
    void ProcessServerData(int16_t Index, const std::string& ComType, const std::string& TheCommand) override;
    void ProcessClientData(const std::string& ComType, const std::string& TheCommand) override;
    void RemovePlayer(int16_t Index, bool Error) override;
    int16_t NumberOfPlayers() const override { return table_.NumberOfPlayers(); }
    bool GetBot(int16_t Index) const override { return table_.GetBot(Index); }
    std::string GetConName(int16_t Index) const override { return table_.GetConName(Index); }
    void PlaySound(const std::string& SoundName) override;

  private:
    // AdmissionFacts
    std::vector<std::string> BanList() const override { return banList_.Entries(); }
    int16_t MaxPlayers() const override { return settings_.MaxPlayers; }
    std::string GameVersion() const override { return settings_.GameVersion; }
    // HostServices
    std::string PeerAddress(int16_t seat) const override { return con_->GetIPAddressRisk(seat); }
    bool ConnectionOpen(int16_t seat) const override { return !con_->GetIPAddressRisk(seat).empty(); }
    void CloseConnection(int16_t seat) override { con_->ConClosed(seat, false); }
    bool IsBanned(const std::string& address) const override { return banList_.Contains(address); }
    void AddBannedIP(const std::string& address) override { banList_.AddBannedIP(address); }
    std::string Password() const override { return setup_.password; }
    bool GameLocked() const override { return con_->GetGameClosed(); }
    proto::ServerInfoInput ServerInfo() const override;
    // ClientTransport
    void CloseLink() override { con_->ResetAll(); }
    std::string HostAddress() const override { return hostAddress_; }

    std::unique_ptr<ConFRM> MakeTransport(uint16_t port, std::unique_ptr<QueueTicker> ticker);

    const GameSettings& settings_;
    RandomSource& random_;
    ClientUi& ui_;
    ::zolu::BanList& banList_;
    TransportConfig config_;
    HostSetup setup_;
    std::string hostAddress_;
    std::unique_ptr<ConFRM> con_;
    Table table_;
    HostHandler host_;
    ClientHandler client_;
};

} // namespace zolu
