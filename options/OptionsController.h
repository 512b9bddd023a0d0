#pragma once

#include "options/ConfigFile.h"
#include "options/GameSettings.h"
#include "options/KeyFilters.h"
#include "options/OptionsTarget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// The four panels of the dialog; they share one place, one shows at a time.
enum class OptionsPanel { Game, Connection, Proxy, BanList };

// The dialog's text fields.
enum class OptionsField {
    StartCards,  // StartCardsTXT
    Timeout,     // TimeoutTXT
    AutoDeal,    // AutoDealTXT
    MaxPlayers,  // MaxPlayersTXT
    GameName,    // GameNameTXT
    Password,    // PasswordTXT
    Port,        // PortTXT
    ProxyServer, // ProxyServerTXT
    ProxyPort,   // ProxyPortTXT
};

// The dialog's check boxes.
enum class OptionsBox {
    Timeout,     // TimeoutCHK "Time Out"
    AutoDeal,    // AutoDealCHK "Auto Deal"
    PlusThree,   // Plus3CHK "Disable Plus Three"
    CardChanger, // CardChangerCHK "Disable Cards Changer"
    Taunt,       // TauntCHK "Enable Taunts (by bots)"
    LockGame,    // LockGameCHK
    Publish,     // PublishGame "Publish Your Game Online"
    Proxy,       // ProxyCHK "Enable Proxy"
    OpenPort,    // OpenPortCHK "Open the port on my router (UPnP / NAT-PMP)"
};

// Per field: how many characters it holds (0: no limit) and which key filter
// guards it (null: none).
struct OptionsFieldRule {
    int maxLength;
    KeyFilter filter;
};
OptionsFieldRule RuleOf(OptionsField field);

// The options dialog without its window: every field, box and choice, the
// checks of OK and what OK does to the settings and the running game. The
// window shows this state and forwards the player's edits and clicks.
//
// The text fields for the game name, password, port and proxy, the check boxes
// that Configs.ini stores and the ban list live in the ConfigModel (the dialog
// is their store); the other fields are the controller's own and reach
// GameSettings only through OK.
class OptionsController {
  public:
    // All three must outlive the controller.
    OptionsController(GameSettings& settings, ConfigModel& config, OptionsTarget& target);

    // The window, or null for none. Must outlive the controller while set.
    void SetView(OptionsView* view);

    // --- Opening and closing -------------------------------------------------
    // Fills the fields from the settings and the running game.
    void LoadingScreen();
    // What the lobby's and the table's options buttons do: prepare, title, the
    // chosen panel, show.
    void Open(OptionsPanel panel, std::string title);
    // Hidden without a word (the program going back to its lobby).
    void Hide();
    bool Shown() const { return shown_; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);

    // --- Panels ----------------------------------------------------------------
    OptionsPanel VisiblePanel() const;
    void ShowPanel(OptionsPanel panel);
    void ProxyCMD();
    void CloseProxySettingsCMD();
    void BanListCMD();
    void OKBanCMD(); // "Back"

    // --- Fields --------------------------------------------------------------
    const std::string& Text(OptionsField field) const;
    // An edit by the player. Whatever the field's filter refuses is dropped and
    // the text is cut to the field's length, however it arrived.
    void SetText(OptionsField field, std::string_view text);
    // The field lost the focus: empty numbers get their value back, names lose
    // their outer spaces.
    void LeaveField(OptionsField field);

    bool Box(OptionsBox box) const;
    // A click on the box (or the same change made by the program).
    void SetBox(OptionsBox box, bool set);
    bool ProxySettingsEnabled() const { return Box(OptionsBox::Proxy); }

    // Chosen option of " Win Mode:" / " Game Mode:" (0 or 1).
    int WinModeChoice() const { return winMode_; }
    int GameModeChoice() const { return gameMode_; }
    void ChooseWinMode(int option);
    void ChooseGameMode(int option);
    // "Bot Level": 0 Easy, 1 Normal, 2 Hard; each bot added afterwards plays
    // at it. Kept in the ConfigModel at once, as the stored boxes are.
    int BotLevelChoice() const;
    void ChooseBotLevel(int level);
    // The table fixes the modes while a round or a game runs.
    bool WinModeEnabled() const { return winModeEnabled_; }
    bool GameModeEnabled() const { return gameModeEnabled_; }
    void SetWinModeEnabled(bool enabled);
    void SetGameModeEnabled(bool enabled);

    // --- OK and Cancel -------------------------------------------------------
    bool OKEnabled() const { return okEnabled_; }
    void UpdateOKButton();
    // Checks and corrects the numbers, applies everything, tells the game.
    // Answers whether the dialog closed (false: OK was disabled, or a number
    // field holds something that is not a number; nothing was applied then).
    bool OKCMD();
    // Closes; the edits stay in the fields.
    void CancelCMD();

    // --- Ban list ------------------------------------------------------------
    // Adds a dotted address once; answers whether it had the dotted form.
    bool AddBannedIP(const std::string& address);
    // "Add": asks for an address and adds it, or says "Invalid IP Address".
    void AddBanCMD();
    // "Remove": the entry at `selected`; nothing when none is selected.
    void RemoveBanCMD(int selected);
    const std::vector<std::string>& BanEntries() const;

    // --- This machine's addresses ---------------------------------------------
    void SetIPList(std::vector<std::string> addresses);
    const std::vector<std::string>& IPList() const { return ipList_; }
    // A click on the list: the selected entry (the first when none is) goes to
    // the clipboard. Answers the entry now selected, or -1 for an empty list.
    int IPListClick(int selected);

  private:
    template <class Self> static auto& StoreOf(Self& self, OptionsField field);
    template <class Self> static auto& BoxOf(Self& self, OptionsBox box);
    std::string& Store(OptionsField field);
    void Changed();
    bool NumbersReadable();
    void CorrectRanges();

    GameSettings& settings_;
    ConfigModel& config_;
    OptionsTarget& target_;
    OptionsView* view_ = nullptr;

    std::string title_ = "ZOLU - Options";
    bool shown_ = false;
    OptionsPanel base_ = OptionsPanel::Connection; // game or connection
    OptionsPanel over_ = OptionsPanel::Connection; // proxy or ban list above it, else == base_

    std::string startCards_ = "8";
    std::string timeout_ = "0";
    std::string autoDeal_ = "0";
    std::string maxPlayers_ = "0";
    bool timeoutBox_ = false;
    bool autoDealBox_ = false;
    bool lockGame_ = false;
    int winMode_ = 0;
    int gameMode_ = 0;
    bool winModeEnabled_ = true;
    bool gameModeEnabled_ = true;
    bool okEnabled_ = false;
    std::vector<std::string> ipList_;
};

} // namespace zolu
