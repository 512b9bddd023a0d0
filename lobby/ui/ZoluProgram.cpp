#include "lobby/ui/ZoluProgram.h"

#include "cards/ui/History.h"
#include "common/Numbers.h"
#include "common/Text1255.h"
#include "game/QtTimers.h"
#include "game/sound/SoundFolder.h"
#include "game/ui/MainGame.h"
#include "game/ui/ReconnectBanner.h"
#include "lobby/ui/Credits.h"
#include "lobby/ui/TableSounds.h"
#include "lobby/ui/TableWiring.h"
#include "options/AppPaths.h"
#include "options/ui/FilteredLineEdit.h"
#include "options/ui/Options.h"
#include "registry/ui/SearchPanel.h"
#include "ui/Messages.h"
#include "ui/SkinSet.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>

#include <memory>
#include <utility>

namespace zolu {

namespace {
// Where the program found its files. Only a shortfall is shown unless asked
// for (QT_LOGGING_RULES="zolu.files.info=true").
Q_LOGGING_CATEGORY(lcFiles, "zolu.files", QtWarningMsg)

void ReportSoundsFolder(const QString& folder) {
    const SoundFilesFound found = CountSoundFiles(folder);
    const QString counts = QStringLiteral("%1 of %2 effects, %3 of %4 songs")
                               .arg(found.effects)
                               .arg(found.effectsWanted)
                               .arg(found.songs)
                               .arg(found.songsWanted);
    if (found.Complete())
        qCInfo(lcFiles).noquote() << "sounds:" << folder << counts;
    else
        qCWarning(lcFiles).noquote() << "sounds missing in" << folder << "(" + counts
                                     << "found); the missing ones stay silent";
}

std::vector<std::string> LookUpAddresses(std::unique_ptr<AddressSource> source) {
    IPFRM lookup(source ? std::move(source) : std::make_unique<SystemAddressSource>());
    std::vector<std::string> list;
    for (int i = 0; i < lookup.ReturnIPcount(); ++i)
        list.push_back(lookup.ReturnSpecificIP(i));
    return list;
}

Cards MakeCardPack(const QString& skinsBase) {
    return skinsBase.isEmpty() ? Cards() : Cards(skinsBase);
}

// The look the start-up will end in, read ahead by the same reader on things
// of its own (no events, nothing kept): windows are then built in that look
// at once instead of being built in look 1 and painted over.
int16_t LookAfterLoading(const QString& configPath) {
    GameSettings settings;
    settings.WholeSkin = 1; // what the load step sets before reading
    ConfigModel model;
    ConfigFile reader(settings, model, [] { return 0.0; });
    reader.LoadConfigs(configPath);
    return reader.WholeSkinSeen() ? settings.WholeSkin : int16_t{2};
}

} // namespace

// The game window as the lobby opens and closes it: opening builds it the
// first time; closing one never built has nothing to hide.
class ZoluProgram::WindowLink final : public TableWindowLink {
  public:
    explicit WindowLink(ZoluProgram& program) : program_(program) {}
    void ShowTable() override {
        if (MainGame* window = program_.TableWindow()) window->ShowTable();
    }
    void HideTable() override {
        if (MainGame* window = program_.BuiltTableWindow()) {
            window->HistoryWindow().hide();
            window->hide();
        }
    }

  private:
    ZoluProgram& program_;
};

// What a client's message handling asks of the windows.
class ZoluProgram::ClientSide final : public ClientUi {
  public:
    explicit ClientSide(ZoluProgram& program) : program_(program) {}

    std::string PlayerName() const override {
        return program_.lobby_ ? ToWire(program_.lobby_->UserNameTXT()->text()) : std::string();
    }
    void AskPassword(std::string_view prompt, PasswordAnswer answer) override {
        auto* box = new QInputDialog(program_.lobby_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(QStringLiteral("ZOLU"));
        box->setLabelText(FromWire(prompt));
        box->setTextEchoMode(QLineEdit::Password);
        // Exactly one answer, whichever way the box ends.
        auto once = std::make_shared<PasswordAnswer>(std::move(answer));
        QObject::connect(box, &QInputDialog::textValueSelected, box, [once](const QString& text) {
            if (*once) std::exchange(*once, nullptr)(ToWire(text));
        });
        QObject::connect(box, &QDialog::rejected, box, [once] {
            if (*once) std::exchange(*once, nullptr)(std::nullopt);
        });
        box->open();
    }
    void ShowMessage(BoxKind kind, std::string_view text) override {
        ShowZoluMessage(program_.lobby_,
                        kind == BoxKind::Refusal ? MessageKind::Refusal : MessageKind::Notice, text);
    }
    void ShowMessageThen(BoxKind kind, std::string_view text, std::function<void()> dismissed) override {
        // Read where the player is looking: the table, while it is still up.
        QWidget* parent = program_.mainGame_ && program_.mainGame_->isVisible()
                              ? static_cast<QWidget*>(program_.mainGame_.data())
                              : program_.lobby_.data();
        QMessageBox* box = ShowZoluMessage(
            parent, kind == BoxKind::Refusal ? MessageKind::Refusal : MessageKind::Notice, text);
        QObject::connect(box, &QMessageBox::finished, box, std::move(dismissed));
    }
    void AfterSound(std::function<void()> then) override {
        if (program_.sounds_)
            program_.sounds_->AfterSound(std::move(then));
        else
            then();
    }
    void ResetConnection() override {
        if (program_.lobby_) program_.lobby_->ResetConnection();
    }
    void YouAreConnected() override {
        if (program_.lobby_) program_.lobby_->YouAreConnected();
    }
    void ReturnHere() override {
        if (program_.lobby_) program_.lobby_->ReturnHere();
    }
    void ShowError(const std::string& text) override {
        if (program_.lobby_) program_.lobby_->ShowError(text);
    }

  private:
    ZoluProgram& program_;
};

ZoluProgram::ZoluProgram(ProgramSetup setup)
    : setup_(std::move(setup)), nameRandom_(setup_.seed), tableRandom_(setup_.seed ^ 0x5a0b1e5u),
      botRandom_(setup_.seed ^ 0xb075u),
      timers_(setup_.timers ? std::move(setup_.timers) : std::make_unique<QtTimers>()),
      cardPack_(MakeCardPack(setup_.skinsBase)),
      startUp_({.showSplash = [this] { splash_->show(); },
                .loadLobby = [this] { LoadLobby(); },
                .closeSplash =
                    [this] {
                        if (splash_) splash_->close(); // deletes itself later
                    },
                .afterShown =
                    [this] {
                        if (setup_.afterLobbyShown) setup_.afterLobbyShown();
                    },
                .reloadNews =
                    [this] {
                        if (lobby_) lobby_->ReloadNews();
                    }},
               setup_.schedule ? setup_.schedule : QtScheduleOnce(&context_)) {
    clientSide_ = std::make_unique<ClientSide>(*this);
    session_ = std::make_unique<GameSession>(
        settings_, config_.Options,
        GameSession::Parts{.timers = *timers_,
                           .random = tableRandom_,
                           .transport = setup_.transport,
                           .localAddresses = LookUpAddresses(std::move(setup_.addresses)),
                           .ui = clientSide_.get(),
                           .botRandom = &botRandom_});
    session_->GetTable().SetObserver(static_cast<TableObserver*>(this));
    // Messages keep to the session's own host and client handling.
    session_->SetMessageHandlers(
        {.playSound = [this](const std::string& soundName) { PlaySound(soundName); }});
    online_ = std::make_unique<OnlineWiring>(
        OnlineWiring::Parts{.session = *session_,
                            .settings = settings_,
                            .config = config_,
                            .timers = *timers_,
                            .setup = std::move(setup_.online),
                            .seed = static_cast<uint32_t>(setup_.seed ^ 0x0b1e5u),
                            .tableWindow = [this]() -> QWidget* { return mainGame_.data(); },
                            .optionsBuilt = [this](Options& options) { JoinLooks(options); }});
    // The router's answers come back on this thread, and not at all once the program is gone.
    router_ =
        std::make_unique<PortOpener>(std::move(setup_.router), *timers_, [this](std::function<void()> f) {
            QMetaObject::invokeMethod(&context_, std::move(f), Qt::QueuedConnection);
        });
    router_->SetListener([this](const RouterStatus& status) { RouterChanged(status); });
    // The registry tries to reach a published game: it must not try while the
    // router is still being asked to open the port.
    online_->HoldPublishing([this] { return router_->Status().phase == RouterStatus::Phase::Opening; });
    online_->SetReachListener([this](const ReachAnswer& answer) { ReachTold(answer); });
    configFile_ = std::make_unique<ConfigFile>(
        settings_, config_, [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(nameRandom_); },
        static_cast<ConfigEvents*>(this));
}

ZoluProgram::~ZoluProgram() {
    router_->SetListener(nullptr);
    router_.reset();      // takes a mapping still open back
    tableWiring_.reset(); // before the window and the handlers it joins
    session_->SetRejoinView(nullptr);
    delete mainGame_.data();
    session_->GetTable().SetObserver(nullptr);
    delete lobby_.data();
    delete splash_.data();
}

void ZoluProgram::Begin() {
    if (startUp_.CurrentStage() != StartUp::Stage::NotStarted) return;
    splash_ = new LoadingForm(setup_.configPath);
    startUp_.Begin();
}

MainGame* ZoluProgram::TableWindow() {
    // Not before the lobby (whose load makes the sounds and the looks the
    // window joins), and not once the program is closing.
    if (!mainGame_ && lobby_ && sounds_ && !closing_) BuildTableWindow();
    return mainGame_.data();
}

MainGame* ZoluProgram::BuiltTableWindow() const {
    return mainGame_.data();
}

// The start leaves this to the first need: the window, its history window and
// its menus are built in the look shown at that moment, with the hooks below.
void ZoluProgram::BuildTableWindow() {
    Table& table = session_->GetTable();
    mainGame_ = new MainGame(table, cardPack_, nullptr, wholeSkin_ ? wholeSkin_->Shown() : buildLook_);
    // The window takes the table's events for itself; they come through the
    // program, which opens the table window when a game starts.
    table.SetObserver(static_cast<TableObserver*>(this));
    MainGame::Hooks hooks;
    hooks.addBot = [this] {
        // Each bot takes the level chosen in the options at the moment it is added.
        session_->Bots().SetLevel(BotLevelFromNumber(config_.Options.BotLevel));
        session_->Bots().AddBot();
    };
    // Leaving the table is the lobby's way back: the game closes, the lobby shows.
    hooks.leaveTable = [this] {
        if (lobby_) lobby_->ReturnHere();
    };
    hooks.tableShown = [this] {
        if (lobby_) lobby_->hide();
    };
    hooks.credits = [this](bool hiddenPicture) {
        if (credits_) credits_->Open(hiddenPicture);
    };
    hooks.options = [this] { OpenOptions(); };
    tableWiring_ = std::make_unique<TableWiring>(TableWiring::Parts{.window = *mainGame_,
                                                                    .session = *session_,
                                                                    .client = session_->Client(),
                                                                    .cardPack = cardPack_,
                                                                    .settings = settings_,
                                                                    .config = config_,
                                                                    .sounds = *sounds_,
                                                                    .changeWholeSkin = [this](int look) {
                                                                        if (wholeSkin_)
                                                                            wholeSkin_->ChangeFromMenu(
                                                                                static_cast<int16_t>(look));
                                                                    }});
    tableWiring_->AddHooks(hooks);
    mainGame_->SetHooks(std::move(hooks));
    reconnectBanner_ = std::make_unique<ReconnectBanner>(*mainGame_);
    session_->SetRejoinView(reconnectBanner_.get());
    if (wholeSkin_) {
        wholeSkin_->JoinTable(*mainGame_);
        tableWiring_->JoinLooks(*wholeSkin_);
    }
}

void ZoluProgram::LoadLobby() {
    LobbyPeers peers;
    peers.closeProgram = [this] { CloseProgram(); };
    online_->FillPeers(peers);
    peers.hostingStarted = [this] {
        online_->HostingStarted();
        if (config_.Options.OpenRouterPort) router_->Open(session_->ListeningPort());
    };
    peers.hostingStopped = [this] { router_->Close(); };
    peers.playSound = [this](const std::string& soundName) { PlaySound(soundName); };
    peers.stopMusic = [this] { // on every return to the lobby
        sounds_->StopMusic();
        // The picture lies over the chat again, its timer stopped.
        session_->Talk().GetChat().ResetCover();
    };
    // The sound menu shows what the music does once the table window is built.
    if (!sounds_)
        sounds_ =
            std::make_unique<TableSounds>(config_.Sounds, static_cast<uint32_t>(setup_.seed), setup_.effects);
    buildLook_ = LookAfterLoading(setup_.configPath);
    lobby_ = new PreGame(*session_, settings_, config_, std::move(peers), nullptr, buildLook_);
    online_->JoinLobby(*lobby_);
    windowLink_ = std::make_unique<WindowLink>(*this);
    lobby_->SetTableWindow(windowLink_.get());
    ConnectLooks();

    LobbyLoadHooks hooks;
    hooks.showVersion = [this](const std::string& text) { lobby_->SetVersionText(text); };
    hooks.openGame = [this] { session_->Con().SetGameClosed(false); };
    hooks.localAddresses = [this] { return session_->LocalAddresses(); };
    hooks.addToIPList = [this](const std::string& address) { lobby_->AddToIPList(address); };
    hooks.resetConnection = [this] { lobby_->ResetConnection(); };
    hooks.loadConfigs = [this] {
        configFile_->LoadConfigs(setup_.configPath);
        // The defaults that reading puts back reach the fields without an
        // event of their own: give the lobby what the model holds now.
        lobby_->UserNameLoaded(config_.Lobby.UserName);
        lobby_->AddressLoaded(config_.Lobby.IPText);
        // A port the options dialog accepted in an earlier run is used again.
        if (const auto port = ParseInt16(config_.Options.PortText); port && *port >= 1)
            session_->Con().ChangePort(static_cast<uint16_t>(*port));
        online_->ApplyGameOptions();
        // The look the reading ended in; the windows were made in it unless
        // the file changed since it was read ahead.
        if (configFile_->WholeSkinSeen() && wholeSkin_->Shown() != settings_.WholeSkin)
            wholeSkin_->ChangeWholeSkin(settings_.WholeSkin);
        return configFile_->WholeSkinSeen();
    };
    hooks.changeWholeSkin = [this](int16_t look) { wholeSkin_->ChangeWholeSkin(look); };
    hooks.copyIPListToOptions = [this] { online_->SetIPList(session_->LocalAddresses()); };
    hooks.prepareTable = [this] {
        Table& table = session_->GetTable();
        table.ResetCTT();
        cardPack_.CheckSkinsFromHardDisk();
        cardPack_.LoadSkin(settings_.CurrentSkin);
        table.ResetPlaying();
        table.ResetSpecs();
        if (mainGame_) mainGame_->SkinUpdated();
    };
    hooks.selectFirstIP = [this] { lobby_->SelectFirstIP(); };
    hooks.clearSeatNames = [this] {
        for (int seat = 0; seat < kSeats; ++seat)
            session_->GetTable().SetConName("", seat);
    };
    hooks.setSoundsDir = [this](const QString& folder) {
        soundsDir_ = folder;
        ReportSoundsFolder(folder);
        sounds_->SetSoundsDir(folder);
    };
    hooks.showLobby = [this] { lobby_->show(); };
    hooks.playLoadingSound = [this] { PlaySound("Loading Game"); };
    RunLobbyLoad(settings_, wide_, DataFolder(setup_.appPath), hooks);
    wholeSkin_->ApplyValues();                    // the load step set look 1's on its way
    const uint32_t packed = wide_.SeatLabelColor; // red in the low byte
    session_->GetTable().SetSeatLabelColor(Rgb{static_cast<uint8_t>(packed & 0xFF),
                                               static_cast<uint8_t>((packed >> 8) & 0xFF),
                                               static_cast<uint8_t>((packed >> 16) & 0xFF)});
}

// The windows, made in the look the start ends in, take part in the look
// change; the credits and table windows are made on demand, in the look shown
// then, and join it when made.
void ZoluProgram::ConnectLooks() {
    if (!credits_) credits_ = std::make_unique<CreditsOpener>(buildLook_);
    if (!wholeSkin_) {
        wholeSkin_ = std::make_unique<WholeSkin>(settings_, wide_);
        wholeSkin_->StartIn(buildLook_);
    }
    wholeSkin_->SetWindows({.lobby = lobby_.data(),
                            .table = mainGame_.data(),
                            .history = mainGame_ ? &mainGame_->HistoryWindow() : nullptr,
                            .credits = credits_.get()});
    // The parts the lobby and the table hold for others join with their own pictures.
    if (SearchPanel* panel = lobby_ ? lobby_->GameSearch() : nullptr) {
        wholeSkin_->AddButton(kSearchGamesSet, panel->SearchGamesCMD(), [panel](int look) {
            return panel->Searching() ? SearchPanel::CancelButtonPictures(look)
                                      : SearchPanel::SearchButtonPictures(look);
        });
        wholeSkin_->AddButton(kSearchGameButtonSet, panel->SearchGameButton(),
                              &SearchPanel::SearchButtonPictures);
        wholeSkin_->AddButton(kCancelSearchButtonSet, panel->CancelSearchButton(),
                              &SearchPanel::CancelButtonPictures);
    }
}

// The options window is built when first opened, in the look shown then; from
// there on it takes part in the look change like the windows built at the start.
void ZoluProgram::JoinLooks(Options& options) {
    if (!wholeSkin_) return;
    Options* window = &options;
    wholeSkin_->AddBackground(
        &SinglePictures::OptionsPic, [window](int look) { return window->PaintPicture(look); },
        [window] { return window->Picture(); }, [window](const QPixmap& p) { window->SetPicture(p); });
    wholeSkin_->AddFollower([window](int16_t look) { window->SetNewSizes(look); });
    wholeSkin_->AddButton(kOptionsCancelSet, window->CancelCMD(), &Options::CancelPictures);
    wholeSkin_->AddButton(kOptionsOKSet, window->OKCMD(), &Options::OKPictures);
}

void ZoluProgram::CloseProgram() {
    if (closing_) return;
    closing_ = true;
    configFile_->SaveConfigs(setup_.configPath);
    // A withdrawal from the registry, or the router's port being taken back,
    // may still be on its way: the shutdown window lets them arrive before
    // everything goes.
    router_->Close();
    online_->ShowCloser(
        lobby_ ? lobby_->Look() : settings_.WholeSkin, [this] { UnloadWindows(); },
        [this] { return router_->Done(); });
}

void ZoluProgram::Stop() {
    const StartUp::Stage stage = startUp_.CurrentStage();
    if (stage == StartUp::Stage::LobbyShown || stage == StartUp::Stage::NewsRequested) {
        // From the table the player's way out leads through the lobby: leaving
        // the table withdraws a published game (and stops hosting), and the
        // shutdown window then waits for that withdrawal as it does after a
        // return. Closing straight away would leave the game listed.
        if (!closing_ && lobby_ && AtTable()) lobby_->ReturnHere();
        CloseProgram();
    } else if (!closing_) {
        closing_ = true;
        if (setup_.quit)
            setup_.quit();
        else
            QCoreApplication::quit();
    }
}

bool ZoluProgram::AtTable() const {
    return session_->Con().AmIHosting() || (mainGame_ && mainGame_->isVisible());
}

void ZoluProgram::UnloadWindows() {
    // The registry client and the dialog go before the connections close; the
    // table and the lobby after them, the shutdown window last.
    WindowUnloads unloads;
    unloads.History = [this] {
        if (credits_) credits_->Unload();
        if (mainGame_) mainGame_->HistoryWindow().hide();
    };
    unloads.FindGames = [this] { online_->UnloadFindGames(); };
    unloads.Options = [this] { online_->UnloadOptions(); };
    unloads.ConnectionManager = [this] {
        session_->SayGoodbye();
        session_->Con().CancelHost();
        session_->Con().ResetAll();
    };
    unloads.MainGame = [this] {
        if (windowLink_) windowLink_->HideTable();
    };
    unloads.PreGame = [this] {
        if (lobby_) {
            lobby_->hide();
            lobby_->deleteLater();
        }
    };
    unloads.Closer = [this] { online_->UnloadCloser(); };
    UnloadAllWindows(unloads);
    if (setup_.quit)
        setup_.quit();
    else
        QCoreApplication::quit();
}

void ZoluProgram::RouterChanged(const RouterStatus& status) {
    const bool said =
        status.phase == RouterStatus::Phase::Opened || status.phase == RouterStatus::Phase::Failed;
    if (lobby_)
        lobby_->ShowRouterStatus(said ? status.text : std::string(),
                                 status.phase == RouterStatus::Phase::Opened, status.externalAddress);
    // The host is at the table by now: its chat tells, once per change.
    if (said && status.text != routerSaid_) AppendChat(status.text);
    routerSaid_ = said ? status.text : std::string();
    if (status.phase != RouterStatus::Phase::Opening) online_->ReleasePublishing();
}

// The registry's answer goes where the router's does: the host is at the
// table by now, whose chat keeps it, and the lobby's status line shows it.
void ZoluProgram::ReachTold(const ReachAnswer& answer) {
    const std::string text = ReachText(answer);
    if (lobby_) lobby_->ShowStatusNote(text, answer.Listed);
    AppendChat(text);
}

// ---- Configs.ini --------------------------------------------------------------------------

void ZoluProgram::UserNameLoaded(std::string& name) {
    if (lobby_) lobby_->UserNameLoaded(name);
}

void ZoluProgram::AddressChanged(const std::string& text) {
    if (lobby_) lobby_->AddressLoaded(text);
}

void ZoluProgram::WholeSkinChanged(int16_t look) {
    // While the lobby loads, the look the reading ends in is applied once the
    // reading is over: a file that names look 2 and then breaks (so look 1
    // comes back) must not paint the windows twice on the way.
    if (startUp_.CurrentStage() == StartUp::Stage::LobbyLoading) return;
    if (wholeSkin_) wholeSkin_->ChangeWholeSkin(look);
}

// ---- the table's events ----------------------------------------------------------------------
// A window built later draws the table as it is then, with an empty chat,
// history and kick list: the calls that only redraw or empty those go to a
// window already built. The calls that carry something (a chat line, a
// history entry, the table opening, its music) build it first.

void ZoluProgram::ShowTable() {
    if (MainGame* window = TableWindow()) window->ShowTable();
    if (lobby_) lobby_->OpenTableWindow();
}

void ZoluProgram::TableChanged() {
    if (mainGame_) mainGame_->TableChanged();
}
void ZoluProgram::PlaySound(std::string_view soundName) {
    if (sounds_) sounds_->PlaySound(soundName);
}
void ZoluProgram::AppendChat(std::string_view line) {
    if (MainGame* window = TableWindow()) window->AppendChat(line);
}
void ZoluProgram::ClearChat() {
    if (mainGame_) mainGame_->ClearChat();
}
void ZoluProgram::HistoryReset() {
    if (mainGame_) mainGame_->HistoryReset();
}
void ZoluProgram::HistoryCard(CardIndex card, std::string_view who) {
    if (MainGame* window = TableWindow()) window->HistoryCard(card, who);
}
void ZoluProgram::HistoryStart(int16_t value, std::string_view text) {
    if (MainGame* window = TableWindow()) window->HistoryStart(value, text);
}
// The sound menu shows the song chosen now.
void ZoluProgram::StartMusic() {
    if (MainGame* window = TableWindow()) window->StartMusic();
}
void ZoluProgram::RefillKickList() {
    if (mainGame_) mainGame_->RefillKickList();
}
void ZoluProgram::UpdateOnlineGame() {
    online_->UpdateOnlineGame();
    if (mainGame_) mainGame_->UpdateOnlineGame();
}

} // namespace zolu
