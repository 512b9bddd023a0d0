#pragma once

#include "game/net/GameSession.h"
#include "lobby/ui/TableWindowLink.h"
#include "net/ConnectionLinks.h"
#include "options/ConfigFile.h"
#include "registry/News.h"
#include "ui/FramelessWindow.h"
#include "ui/NewSkin.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace zolu {

class FilteredLineEdit;
class NewsBox;
class ImageButton;
class SearchPanel;

// The other windows and services the lobby calls. Each is optional: an unset
// one is a part this build does not have yet, and the lobby does without it.
struct LobbyPeers {
    // Options dialog: opened on its game panel or its connection panel.
    std::function<void(bool connectionPanel)> openOptions;
    std::function<void()> hideOptions;
    // Both win-mode and both game-mode choices of the options dialog.
    std::function<void()> enableModeChoices;
    // Sounds and music of the table.
    std::function<void(const std::string& soundName)> playSound;
    std::function<void()> stopMusic;
    // Registry: publish the hosted game, withdraw it. (The news box asks the
    // search panel's registry client for the news itself.)
    std::function<void()> publishGame;
    std::function<void()> unPostMe;
    // Hosting began (the table is open) and ended (back in the lobby): the
    // router's port follows them.
    std::function<void()> hostingStarted;
    std::function<void()> hostingStopped;
    // Search panel: ResetConnection's reset, and ReturnHere's (resting text,
    // message timer stopped, running search cancelled).
    std::function<void()> resetSearchFlags;
    std::function<void()> returnSearchPanel;
    // The close button: write the configuration and end the program. The lobby
    // asks once; whoever ends the program must still cope with being asked twice.
    std::function<void()> closeProgram;
    // Hands a page to the desktop's browser; unset: QDesktopServices.
    std::function<bool(const QUrl&)> openUrl;
};

// The lobby `PreGame`: the player's name, the host's address, hosting,
// joining, leaving, this machine's addresses, the news and the way out of the
// program. The game itself is behind the session; the lobby only drives it.
class PreGame : public FramelessWindow, public LobbyLink {
    Q_OBJECT

  public:
    static constexpr QSize kSize{600, 620};

    // Status line texts and colours.
    static constexpr const char* kDisconnected = "Disconnected";
    static constexpr const char* kConnecting = "Connecting...";
    static constexpr const char* kListening = "Listening...";
    static constexpr const char* kPleaseWait = "Please Wait...";
    static constexpr const char* kCannotHost =
        "Can not host. try hosting using another port (check Connection Options)";
    static constexpr const char* kNameMissing = "Please type a User Name before joining a game";

    // All must outlive the lobby. The lobby is created hidden, in `look`.
    PreGame(GameSession& session, GameSettings& settings, ConfigModel& config, LobbyPeers peers = {},
            QWidget* parent = nullptr, int16_t look = 1);
    ~PreGame() override;

    void SetTableWindow(TableWindowLink* table) { tableWindow_ = table; }

    // ---- operations other parts call ----------------------------------------------
    void ResetConnection();
    void YouAreConnected() override;
    void ReturnHere() override;
    void ShowError(const std::string& text) override;
    // A game has opened for this player: the table shows, the lobby hides. A
    // build without a table window keeps the lobby in view.
    void OpenTableWindow();
    void CheckUserName();
    void ReloadNews();
    void NewsError();
    // The news arrived: text, addresses, and the page and forum buttons in
    // place of the gathering pictures.
    void ShowNews(const zolu::News& news);
    void SetZOLUPAGEaddress(const std::string& address);
    void SetZOLUForumaddress(const std::string& address);
    // The game search panel takes the lower part of the lobby; the lobby owns
    // it from here on, follows the look with it and joins what it double-clicks.
    void PlaceSearchPanel(SearchPanel* panel);
    // A game picked from the search panel: "Connecting..." and the connection,
    // on the listed port (the options' port stays as it is). Without a player
    // name the player is told so and the name field takes the keys.
    void JoinListedGame(const QString& address, qint16 port);
    // A lobby on its own changing look: it paints its pictures for the look and
    // places everything. In the program the look change exchanges the pictures
    // with the picture store and calls SetNewSizes (lobby/ui/WholeSkin).
    void ChangeWholeSkin(int16_t look);
    int16_t Look() const { return look_; }
    // The layout of a look: places, field colours, which labels show.
    void SetNewSizes(int16_t look);
    // The lobby's pictures of a look, by store set number, with its background
    // and the gathering picture.
    static void PaintLookPictures(int look, LookPictures& into);
    // The control that shows store set `set`, or null when it is not the lobby's.
    ImageButton* SkinControl(int set) const;
    // While hosting starts DisconnectCMD shows CancelButton's pictures.
    bool ShowsCancelPictures() const { return cancelPicturesShown_; }

    // ---- start-up and Configs.ini ---------------------------------------------------
    void SetVersionText(const std::string& text);
    // What the router said about the hosted game's port: the status line
    // takes `text` (nothing while empty), and the address list shows
    // "Internet: A.B.C.D" while `internetAddress` is not empty.
    void ShowRouterStatus(const std::string& text, bool opened, const std::string& internetAddress);
    // A note on the status line: green when all is well, yellow when the
    // player has something to do.
    void ShowStatusNote(const std::string& text, bool good);
    void AddToIPList(const std::string& address);
    void SelectFirstIP();
    // The name or address as Configs.ini gives it; the name passes the same
    // filter and check as a typed one. `name` receives what the field holds.
    void UserNameLoaded(std::string& name);
    void AddressLoaded(const std::string& address);

    // ---- the buttons ----------------------------------------------------------------
    void HostCMDClick();
    void ConnectCMDClick();
    void DisconnectCMDClick();
    void XButtonClick();

    // ---- controls, for the program and its tests --------------------------------------
    FilteredLineEdit* UserNameTXT() const { return userName_; }
    FilteredLineEdit* IPText() const { return ipText_; }
    QLabel* ConnectionStatus() const { return status_; }
    QColor StatusColor() const { return statusColor_; }
    QListWidget* IPList() const { return ipList_; }
    ImageButton* HostCMD() const { return hostCMD_; }
    ImageButton* ConnectCMD() const { return connectCMD_; }
    ImageButton* DisconnectCMD() const { return disconnectCMD_; }
    ImageButton* OptionsCMD() const { return optionsCMD_; }
    ImageButton* ConnectionOptionsCMD() const { return connectionOptionsCMD_; }
    ImageButton* DisconnectButton() const { return disconnectButton_; }
    ImageButton* CancelButton() const { return cancelButton_; }
    ImageButton* ZOLUPAGECMD() const;
    ImageButton* ZOLUFORUMCMD() const;
    ImageButton* ReloadNewsCMD() const;
    ImageButton* XButton() const { return xButton_; }
    QPlainTextEdit* NewsTXT() const;
    NewsBox* News() const { return newsBox_; }
    SearchPanel* GameSearch() const { return searchPanel_; }
    ImageButton* MinButton2() const { return minButton_; }
    QLabel* PageGathering() const;
    QLabel* ForumGathering() const;
    QLabel* VersionLBL() const { return version_; }
    // The field labels by their place in the label array: 2 " IP Address:",
    // 3 " Your IP Address:", 4 "Connection Status:", 5 " User Name:".
    QLabel* FieldLabel(int index) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void NameChanged();
    void AddressChanged();
    void LockConnectionFields();
    void UnlockConnectionFields();
    void SetStatus(const char* text, QColor colour);
    void CopyIPEntry(QListWidgetItem* item);
    void PlaceControls();
    void PaintPictures();
    void Call(const std::function<void()>& peer) const;

    GameSession& session_;
    GameSettings& settings_;
    ConfigModel& config_;
    LobbyPeers peers_;
    TableWindowLink* tableWindow_ = nullptr;
    int16_t look_ = 1;
    bool cancelPicturesShown_ = false;
    bool locked_ = false; // a connection attempt holds the fields
    QColor statusColor_;

    std::array<QLabel*, 6> labels_{};
    FilteredLineEdit* userName_ = nullptr;
    FilteredLineEdit* ipText_ = nullptr;
    QLabel* status_ = nullptr;
    QListWidget* ipList_ = nullptr;
    ImageButton* hostCMD_ = nullptr;
    ImageButton* connectCMD_ = nullptr;
    ImageButton* disconnectCMD_ = nullptr;
    ImageButton* optionsCMD_ = nullptr;
    ImageButton* connectionOptionsCMD_ = nullptr;
    QWidget* pictureHolders_ = nullptr; // hidden: only keeps picture sets
    ImageButton* disconnectButton_ = nullptr;
    ImageButton* cancelButton_ = nullptr;
    QPushButton* focusGrabber_ = nullptr;
    NewsBox* newsBox_ = nullptr;
    SearchPanel* searchPanel_ = nullptr;
    QLabel* version_ = nullptr;
    ImageButton* xButton_ = nullptr;
    ImageButton* minButton_ = nullptr;
};

} // namespace zolu
