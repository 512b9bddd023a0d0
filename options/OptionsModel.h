#pragma once

#include "options/BanList.h"

#include <string>

namespace zolu {

// The values of the options dialog that outlive it: the dialog shows and edits
// them, Configs.ini stores them, the connection manager reads the ban list.
// Texts are Windows-1255 bytes. The numeric settings (start cards, time-out,
// ...) live in GameSettings; the dialog's own text boxes for them are its
// business.
struct OptionsModel {
    // Connection panel
    std::string GameName;           // GameNameTXT
    std::string Password;           // PasswordTXT
    std::string PortText = "20000"; // PortTXT, as typed
    bool PublishGame = true;        // "Publish Your Game Online"
    // "Open the port on my router (UPnP / NAT-PMP)"; off unless the player
    // turned it on, since it talks to the router.
    bool OpenRouterPort = false;

    // Game panel
    bool DisablePlusThree = false;    // Plus3CHK "Disable Plus Three"
    bool DisableCardsChanger = false; // CardChangerCHK "Disable Cards Changer"
    bool Taunts = true;               // TauntCHK; read by the bots, never stored
    // "Bot Level": what each bot added from now on plays like; 0 Easy,
    // 1 Normal, 2 Hard (see bots/BotLevel.h). Stored as BOTLEVEL=.
    int BotLevel = 1;

    // Proxy panel (stored, not used by any download)
    bool ProxyEnabled = false;   // ProxyCHK "Enable Proxy"
    std::string ProxyServer;     // ProxyServerTXT
    std::string ProxyPort = "0"; // ProxyPortTXT, as typed

    BanList Bans; // "Bans List"
};

} // namespace zolu
