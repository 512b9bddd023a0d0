/*
 * The lobby window. It builds its controls once, then lays out and paints them for look 1 or look
 * 2 from a fixed layout table; any other look is treated as 1. The name and address fields are
 * copied into config_.Lobby in wire form on every change, and they decide which of host and
 * connect are enabled. While locked_ marks a connection attempt, the buttons stay as the attempt
 * set them. Host, connect and disconnect drive GameSession and swap this window for the table
 * window and back. Everything beyond the lobby goes through the peers_ callbacks, each called only
 * if set: options, publishing, the search panel, sound and closing.
 */
#include "lobby/ui/PreGame.h"

#include "common/Text1255.h"
#include "game/protocol/Names.h"
#include "lobby/LobbyRules.h"
#include "lobby/ui/LobbyArt.h"
#include "options/KeyFilters.h"
#include "options/ui/FilteredLineEdit.h"
#include "registry/ui/NewsBox.h"
#include "registry/ui/SearchPanel.h"
#include "ui/ImageButton.h"
#include "ui/Messages.h"
#include "ui/NewsArt.h"
#include "ui/SkinSet.h"
#include "ui/WindowArt.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zolu {
namespace {

// Status colours: red for disconnected, yellow for an attempt under way or a doubtful note, green
// for connected or a good note.
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);

// The values index both labels_ and the captions array. Slots 0 and 1 get no label, and every loop
// over labels_ skips empty slots.
enum Label { kIPLabel = 2, kYourIPLabel = 3, kStatusLabel = 4, kUserLabel = 5 };

// Where everything stands in one look. Look 1 names its fields with labels;
// look 2 has the captions painted into its background instead.
struct LookLayout {
    // False in look 2: its captions are engraved into the background and the label controls are
    // hidden.
    bool labelsShown;
    QColor fieldBack;
    QColor fieldText;
    QColor versionText;
    QRect userLabel, userName, ipLabel, ipText, statusLabel, status;
    QRect host, connect, disconnect, options, connectionOptions;
    QRect ipListLabel, ipList, news;
    int newsButtonWidth;
    QRect search; // the game search panel, below everything else
    QRect version, emblem;
    // One rounded panel is painted behind each rectangle; the list also goes into the background's
    // cache key.
    std::vector<QRect> panels;
};

// Both layouts are function statics, built on first use and shared after that. Any look other than
// 2 gets look 1.
const LookLayout& LayoutOf(int look) {
    static const LookLayout kLook1{
        .labelsShown = true,
        .fieldBack = QColor(20, 7, 102),
        .fieldText = QColor(255, 255, 255),
        .versionText = QColor(255, 255, 255),
        .userLabel = {24, 44, 230, 18},
        .userName = {24, 64, 230, 26},
        .ipLabel = {24, 98, 230, 18},
        .ipText = {24, 118, 230, 26},
        .statusLabel = {24, 152, 230, 18},
        .status = {24, 172, 230, 26},
        .host = {24, 212, 112, 30},
        .connect = {142, 212, 112, 30},
        .disconnect = {24, 248, 230, 30},
        .options = {24, 298, 112, 30},
        .connectionOptions = {142, 298, 112, 30},
        .ipListLabel = {292, 44, 284, 18},
        .ipList = {292, 64, 284, 60},
        .news = {286, 130, 296, 222},
        .newsButtonWidth = 88,
        .search = {18, 372, 564, 234},
        .version = {24, 348, 230, 18},
        .emblem = {},
        .panels = {{14, 38, 250, 248}, {14, 290, 250, 46}, {282, 38, 304, 318}, {14, 366, 572, 244}},
    };
    // Look 2 reuses the label rectangles as the places where its captions are engraved.
    static const LookLayout kLook2{
        .labelsShown = false,
        .fieldBack = QColor(76, 133, 78),
        .fieldText = QColor(255, 250, 232),
        .versionText = QColor(0, 0, 0),
        .userLabel = {24, 48, 142, 26},
        .userName = {168, 48, 152, 26},
        .ipLabel = {24, 82, 142, 26},
        .ipText = {168, 82, 152, 26},
        .statusLabel = {24, 116, 142, 26},
        .status = {168, 116, 152, 26},
        .host = {24, 160, 96, 32},
        .connect = {124, 160, 96, 32},
        .disconnect = {224, 160, 98, 32},
        .options = {24, 202, 147, 30},
        .connectionOptions = {175, 202, 147, 30},
        .ipListLabel = {348, 42, 228, 18},
        .ipList = {348, 62, 228, 60},
        .news = {342, 128, 240, 226},
        .newsButtonWidth = 69,
        .search = {20, 372, 560, 234},
        .version = {30, 344, 140, 18},
        .emblem = {40, 250, 270, 80},
        .panels = {{16, 40, 314, 202}, {338, 36, 246, 320}, {16, 366, 568, 244}},
    };
    return look == 2 ? kLook2 : kLook1;
}

// The look's accent colour is used for both the field border and the selection background.
QString FieldStyle(const LookLayout& layout, const art::LookColors& colours) {
    return QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                          " padding: 2px 5px; font: 13px 'DejaVu Sans';"
                          " selection-background-color: %3; selection-color: black;")
        .arg(layout.fieldBack.name(), layout.fieldText.name(), colours.accent.name());
}

} // namespace

PreGame::PreGame(GameSession& session, GameSettings& settings, ConfigModel& config, LobbyPeers peers,
                 QWidget* parent, int16_t look)
    : FramelessWindow(parent), session_(session), settings_(settings), config_(config),
      peers_(std::move(peers)) {
    setObjectName(QStringLiteral("PreGame"));
    setWindowTitle(QStringLiteral("ZOLU - Menu"));
    setFixedSize(kSize);
    // The controls must exist before ChangeWholeSkin, which sets their pictures, styles and
    // geometry.
    BuildControls();
    ChangeWholeSkin(look);
    // The session learns of the lobby only once it is fully built; the destructor takes it back.
    session_.SetLobby(this);
}

PreGame::~PreGame() {
    session_.SetLobby(nullptr);
}

void PreGame::BuildControls() {
    // Indexed by the Label values, so only entries 2 to 5 are used.
    const char* captions[6] = {
        "", "", " IP Address:", " Your IP Address:", "Connection Status:", " User Name:"};
    for (int i : {kIPLabel, kYourIPLabel, kStatusLabel, kUserLabel}) {
        labels_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i));
    }

    userName_ = new FilteredLineEdit(this);
    userName_->setObjectName(QStringLiteral("UserNameTXT"));
    // A host keeps no more of a name than this; the field takes no more either.
    userName_->SetRule(FilterNameKey, static_cast<int>(proto::kMaxNameLength));
    userName_->SetRefusalTip(QStringLiteral("A name holds up to %1 letters, digits or signs, without spaces.")
                                 .arg(proto::kMaxNameLength));
    ipText_ = new FilteredLineEdit(this);
    ipText_->setObjectName(QStringLiteral("IPText"));
    ipText_->SetRule(FilterNameKey, 0);
    connect(userName_, &QLineEdit::textChanged, this, &PreGame::NameChanged);
    // Leaving the name field runs the name check, which may rewrite the text.
    connect(userName_, &FilteredLineEdit::Left, this, &PreGame::CheckUserName);
    connect(ipText_, &QLineEdit::textChanged, this, &PreGame::AddressChanged);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ConnectionStatus"));
    status_->setAlignment(Qt::AlignCenter);

    ipList_ = new QListWidget(this);
    ipList_->setObjectName(QStringLiteral("IPList"));
    ipList_->setToolTip(QStringLiteral("Double-click an address to copy it"));
    connect(ipList_, &QListWidget::itemDoubleClicked, this, &PreGame::CopyIPEntry);

    const auto makeButton = [this](const char* name) {
        auto* button = new ImageButton(this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    hostCMD_ = makeButton("HostCMD");
    connectCMD_ = makeButton("ConnectCMD");
    disconnectCMD_ = makeButton("DisconnectCMD");
    optionsCMD_ = makeButton("OptionsCMD");
    connectionOptionsCMD_ = makeButton("ConnectionOptionsCMD");
    connect(hostCMD_, &ImageButton::Click, this, &PreGame::HostCMDClick);
    connect(connectCMD_, &ImageButton::Click, this, &PreGame::ConnectCMDClick);
    connect(disconnectCMD_, &ImageButton::Click, this, &PreGame::DisconnectCMDClick);
    // Both options buttons do nothing if no options peer is set; false opens the game panel and
    // true the connection panel.
    connect(optionsCMD_, &ImageButton::Click, this, [this] {
        if (peers_.openOptions) peers_.openOptions(false);
    });
    connect(connectionOptionsCMD_, &ImageButton::Click, this, [this] {
        if (peers_.openOptions) peers_.openOptions(true);
    });

    // The two picture sets DisconnectCMD switches between live in hidden buttons.
    pictureHolders_ = new QWidget(this);
    pictureHolders_->setObjectName(QStringLiteral("PictureHolders"));
    pictureHolders_->hide();
    // These two never show. They only hold the picture sets that ImageButton::SetPics copies into
    // DisconnectCMD.
    disconnectButton_ = new ImageButton(pictureHolders_);
    disconnectButton_->setObjectName(QStringLiteral("DisconnectButton"));
    cancelButton_ = new ImageButton(pictureHolders_);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));

    // Outside the visible area: somewhere for the keyboard focus to go.
    focusGrabber_ = new QPushButton(this);
    focusGrabber_->setObjectName(QStringLiteral("FocusGrabber"));
    focusGrabber_->setGeometry(-40, -40, 10, 10);

    // The news with its page, forum and reload buttons; until the news client
    // sets their addresses there is nowhere to go.
    newsBox_ = new NewsBox(this, peers_.openUrl ? peers_.openUrl
                                                : NewsBox::UrlOpener(NewsBox::OpenInDesktopBrowser));

    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("VersionLBL"));

    xButton_ = AddCloseButton(QStringLiteral("XButton"));
    minButton_ = AddMinimiseButton(QStringLiteral("MinButton2"));
    connect(xButton_, &ImageButton::Click, this, &PreGame::XButtonClick);

    // Starting state: disconnected and red, disconnect disabled. NameChanged copies the empty
    // fields into config and sets host and connect from them.
    SetStatus(kDisconnected, kRed);
    disconnectCMD_->SetEnabled(false);
    NameChanged();
}

QLabel* PreGame::FieldLabel(int index) const {
    // Out-of-range indices give null instead of reading past the array.
    return index >= 0 && index < static_cast<int>(labels_.size()) ? labels_[index] : nullptr;
}

// ---- looks -------------------------------------------------------------------------------

void PreGame::PaintLookPictures(int look, LookPictures& into) {
    // Any look other than 2 is painted as look 1.
    look = look == 2 ? 2 : 1;
    const LookLayout& l = LayoutOf(look);
    std::vector<art::Engraving> engravings;
    // Captions are engraved only in a look without label controls.
    if (!l.labelsShown) {
        engravings = {{l.userLabel, QStringLiteral("User Name:")},
                      {l.ipLabel, QStringLiteral("IP Address:")},
                      {l.statusLabel, QStringLiteral("Connection Status:")},
                      {l.ipListLabel, QStringLiteral("Your IP Address:")}};
    }
    into.PrePic = art::LobbyBackground(look, kSize, l.panels, engravings, l.emblem);
    const QSize newsButton(l.newsButtonWidth, NewsBox::kButtonHeight);
    into.GatheringPic = art::GatheringPicture(look, newsButton);
    const auto text = [&](int set, const QString& caption, QRect place) {
        into.sets[set] = art::TextButton(look, caption, place.size());
    };
    text(kConnectSet, QStringLiteral("Connect"), l.connect);
    text(kHostSet, QStringLiteral("Host"), l.host);
    text(kDisconnectSet, QStringLiteral("Disconnect"), l.disconnect);
    text(kLobbyOptionsSet, QStringLiteral("Options"), l.options);
    // Look 1's button is 112 pixels wide against look 2's 147, so it gets the shorter caption.
    text(kConnectionOptionsSet,
         look == 2 ? QStringLiteral("Connection Options") : QStringLiteral("Connection"),
         l.connectionOptions);
    into.sets[kPageSet] = NewsBox::PageButtonPictures(look, newsButton);
    into.sets[kForumSet] = NewsBox::ForumButtonPictures(look, newsButton);
    into.sets[kLobbyCloseSet] = art::CloseButton(look);
    into.sets[kLobbyMinimiseSet] = art::MinimiseButton(look);
    // The hidden holders are painted at DisconnectCMD's size, since their pictures end up on it.
    text(kDisconnectButtonSet, QStringLiteral("Disconnect"), l.disconnect);
    text(kCancelButtonSet, QStringLiteral("Cancel"), l.disconnect);
}

// Unknown sets give null, so PaintPictures skips them.
ImageButton* PreGame::SkinControl(int set) const {
    switch (set) {
    case kConnectSet:
        return connectCMD_;
    case kHostSet:
        return hostCMD_;
    case kDisconnectSet:
        return disconnectCMD_;
    case kLobbyOptionsSet:
        return optionsCMD_;
    case kConnectionOptionsSet:
        return connectionOptionsCMD_;
    case kPageSet:
        return newsBox_->ZOLUPAGECMD();
    case kForumSet:
        return newsBox_->ZOLUFORUMCMD();
    case kLobbyCloseSet:
        return xButton_;
    case kLobbyMinimiseSet:
        return minButton_;
    case kDisconnectButtonSet:
        return disconnectButton_;
    case kCancelButtonSet:
        return cancelButton_;
    default:
        return nullptr;
    }
}

void PreGame::ChangeWholeSkin(int16_t look) {
    look_ = look == 2 ? 2 : 1;
    // Painting comes before sizing; SetNewSizes then styles and places the controls the pictures
    // went onto.
    PaintPictures();
    SetNewSizes(look_);
}

void PreGame::PaintPictures() {
    LookPictures pictures;
    PaintLookPictures(look_, pictures);
    // Sets with no control are skipped.
    for (const auto& [set, pics] : pictures.sets)
        if (ImageButton* control = SkinControl(set)) control->SetPictures(pics.up, pics.down, pics.dis);
    // Repainting just gave DisconnectCMD the Disconnect pictures. While a hosting shows Cancel,
    // the cancel pictures are copied back over them.
    ImageButton::SetPics(*disconnectCMD_, cancelPicturesShown_ ? *cancelButton_ : *disconnectButton_);
    SetBackground(pictures.PrePic);
    newsBox_->PageGathering()->setPixmap(pictures.GatheringPic);
    newsBox_->ForumGathering()->setPixmap(pictures.GatheringPic);
}

void PreGame::SetNewSizes(int16_t look) {
    look_ = look == 2 ? 2 : 1;
    const LookLayout& l = LayoutOf(look_);
    const art::LookColors colours = art::ColorsOf(look_);
    const QString field = FieldStyle(l, colours);
    userName_->setStyleSheet(QStringLiteral("QLineEdit { %1 } QLineEdit:disabled { color: %2; }")
                                 .arg(field, colours.text.darker(140).name()));
    ipText_->setStyleSheet(userName_->styleSheet());
    ipList_->setStyleSheet(QStringLiteral("QListWidget { %1 }").arg(field));
    newsBox_->NewsTXT()->setStyleSheet(
        QStringLiteral("QPlainTextEdit { %1 font: 12px 'DejaVu Sans'; }").arg(field));
    newsBox_->SetButtonWidth(l.newsButtonWidth);
    newsBox_->SetColours(look_);
    if (searchPanel_) searchPanel_->SetNewSizes(look_);
    for (QLabel* label : labels_) {
        if (!label) continue;
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; font: bold 13px 'DejaVu Sans'; }"
                                            " QLabel:disabled { color: %2; }")
                                 .arg(colours.text.name(), colours.text.darker(170).name()));
    }
    version_->setStyleSheet(QStringLiteral("color: %1; font: 11px 'DejaVu Sans';").arg(l.versionText.name()));
    // Re-applied so the status label takes the new look's style while keeping its current text and
    // colour. The text goes back through Latin-1 because SetStatus takes a Latin-1 string.
    SetStatus(status_->text().toLatin1().constData(), statusColor_);
    hostCMD_->setGeometry(l.host);
    connectCMD_->setGeometry(l.connect);
    disconnectButton_->setGeometry(l.disconnect);
    cancelButton_->setGeometry(l.disconnect);
    optionsCMD_->setGeometry(l.options);
    connectionOptionsCMD_->setGeometry(l.connectionOptions);
    PlaceControls();
}

void PreGame::PlaceControls() {
    const LookLayout& l = LayoutOf(look_);
    labels_[kUserLabel]->setGeometry(l.userLabel);
    labels_[kIPLabel]->setGeometry(l.ipLabel);
    labels_[kStatusLabel]->setGeometry(l.statusLabel);
    labels_[kYourIPLabel]->setGeometry(l.ipListLabel);
    // In look 2 all four field labels are hidden.
    for (QLabel* label : labels_)
        if (label) label->setVisible(l.labelsShown);
    userName_->setGeometry(l.userName);
    ipText_->setGeometry(l.ipText);
    status_->setGeometry(l.status);
    ipList_->setGeometry(l.ipList);
    disconnectCMD_->setGeometry(l.disconnect);
    newsBox_->setGeometry(l.news);
    if (searchPanel_) searchPanel_->setGeometry(l.search);
    version_->setGeometry(l.version);
    PlaceTitleButtons();
}

// ---- name and address ------------------------------------------------------------------

void PreGame::NameChanged() {
    // The wire form is stored before the buttons are decided, so AddressChanged reads both fields
    // in their current state.
    config_.Lobby.UserName = ToWire(userName_->text());
    AddressChanged();
}

void PreGame::AddressChanged() {
    config_.Lobby.IPText = ToWire(ipText_->text());
    // While a connection is being made the buttons stay as the attempt left them.
    if (locked_) return;
    // Which of host and connect may be pressed follows from the name and address alone.
    const lobby::ConnectionButtons buttons = lobby::ButtonsFor(config_.Lobby.UserName, config_.Lobby.IPText);
    hostCMD_->SetEnabled(buttons.host);
    connectCMD_->SetEnabled(buttons.connect);
}

void PreGame::CheckUserName() {
    AddressChanged();
    const std::string checked = lobby::CheckedUserName(config_.Lobby.UserName);
    // The text is set only when the check changed the name. setText then runs NameChanged, which
    // stores the checked name, so a further check finds nothing to change.
    if (checked != config_.Lobby.UserName) userName_->setText(FromWire(checked));
}

void PreGame::UserNameLoaded(std::string& name) {
    // name is in and out: the loaded name arrives, and the checked name the field ended with goes
    // back to the caller.
    userName_->setText(FromWire(lobby::ArrivedName(name)));
    CheckUserName();
    name = config_.Lobby.UserName;
}

void PreGame::AddressLoaded(const std::string& address) {
    ipText_->setText(FromWire(lobby::ArrivedName(address)));
}

// ---- connection flow --------------------------------------------------------------------

void PreGame::SetStatus(const char* text, QColor colour) {
    statusColor_ = colour;
    status_->setText(QString::fromLatin1(text));
    status_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(0, 0, 0, 120);"
                                          " border-radius: 4px; font: bold 13px 'DejaVu Sans'; }")
                               .arg(colour.name()));
}

void PreGame::LockConnectionFields() {
    // First: disabling the name field takes its focus away, and leaving the
    // field runs the name check, which must not wake the buttons again.
    locked_ = true;
    connectCMD_->SetEnabled(false);
    hostCMD_->SetEnabled(false);
    connectionOptionsCMD_->SetEnabled(false);
    userName_->setEnabled(false);
    ipText_->setEnabled(false);
    labels_[kUserLabel]->setEnabled(false);
    labels_[kIPLabel]->setEnabled(false);
    disconnectCMD_->SetEnabled(true);
}

void PreGame::UnlockConnectionFields() {
    connectionOptionsCMD_->SetEnabled(true);
    userName_->setEnabled(true);
    ipText_->setEnabled(true);
    labels_[kUserLabel]->setEnabled(true);
    labels_[kIPLabel]->setEnabled(true);
    disconnectCMD_->SetEnabled(false);
    // locked_ must be cleared before AddressChanged, which returns early while it is set.
    locked_ = false;
    // Host and connect follow the fields: hosting with an empty name would
    // hand out an empty game key.
    AddressChanged();
}

void PreGame::ResetConnection() {
    // The transport is reset before the fields unlock, so host and connect come back only after
    // the old connection is gone.
    session_.ResetTransport();
    ImageButton::SetPics(*disconnectCMD_, *disconnectButton_);
    cancelPicturesShown_ = false;
    UnlockConnectionFields();
    SetStatus(kDisconnected, kRed);
    Call(peers_.resetSearchFlags);
    // The table no longer counts a round as in progress after a reset.
    session_.GetTable().SetRoundInProgress(false);
}

void PreGame::HostCMDClick() {
    const std::string name = config_.Lobby.UserName;
    // Guards apply to clicks that arrive while the button is already disabled.
    if (name.empty() || locked_) return;
    ConnectionManager& con = session_.Con();
    // The first host call takes the plain name; an answer of 0 refuses hosting before anything in
    // the lobby changes.
    if (con.host(name) == 0) {
        ShowZoluMessage(this, MessageKind::Refusal, kCannotHost);
        return;
    }
    // While hosting, DisconnectCMD shows Cancel, and the flag lets a repaint keep it that way.
    ImageButton::SetPics(*disconnectCMD_, *cancelButton_);
    cancelPicturesShown_ = true;
    LockConnectionFields();
    SetStatus(kListening, kYellow);
    // The game's own key: nobody who only knows the name can read the game.
    if (con.host(lobby::MakeHostKey(name, session_.Random())) == 0) {
        // Nobody could join a table opened now; the player stays here instead.
        ResetConnection();
        ShowZoluMessage(this, MessageKind::Refusal, kCannotHost);
        return;
    }
    // Only after both host calls succeed does the game start and the table window open. The
    // hosting peer is told next, and publishing is asked for only when the options say to publish.
    session_.StartHostedGame(name);
    OpenTableWindow();
    Call(peers_.hostingStarted);
    if (config_.Options.PublishGame) Call(peers_.publishGame);
}

void PreGame::ConnectCMDClick() {
    if (config_.Lobby.IPText.empty() || config_.Lobby.UserName.empty() || locked_) return;
    SetStatus(kConnecting, kYellow);
    LockConnectionFields();
    // The port is the one the connection manager currently holds.
    session_.Connect(config_.Lobby.IPText, session_.Con().GetPort());
}

void PreGame::DisconnectCMDClick() {
    ResetConnection();
}

void PreGame::YouAreConnected() {
    SetStatus(kPleaseWait, kGreen);
    if (peers_.playSound) peers_.playSound("Connected");
}

void PreGame::ShowError(const std::string& text) {
    ShowZoluMessage(this, MessageKind::Error, std::string_view(text));
}

void PreGame::OpenTableWindow() {
    if (!tableWindow_) return;
    // The lobby hides before the table shows.
    hide();
    tableWindow_->ShowTable();
}

void PreGame::ReturnHere() {
    // The table forgets the game before the transport does: its hands are the
    // host's only while it still hosts.
    session_.CloseTable();
    if (session_.Con().AmIHosting()) session_.Con().CancelHost();
    Call(peers_.hostingStopped);
    ResetConnection();
    Call(peers_.stopMusic);
    if (tableWindow_) tableWindow_->HideTable();
    // The options dialog is hidden and the held windows released before the lobby shows again.
    Call(peers_.hideOptions);
    show();
    raise();
    activateWindow();
    Call(peers_.returnSearchPanel);
    Call(peers_.enableModeChoices);
    if (peers_.playSound) peers_.playSound("Exit Game");
    // Withdrawal comes last, after the lobby is back.
    Call(peers_.unPostMe);
}

// ---- start-up ------------------------------------------------------------------------------

void PreGame::SetVersionText(const std::string& text) {
    version_->setText(FromWire(text));
}

void PreGame::AddToIPList(const std::string& address) {
    ipList_->addItem(FromWire(address));
}

void PreGame::ShowRouterStatus(const std::string& text, bool opened, const std::string& internetAddress) {
    const QString prefix = QStringLiteral("Internet: ");
    // Rows are scanned from the end, so taking one out does not shift the rows still to be
    // checked. takeItem hands the item back, and it is deleted here.
    for (int row = ipList_->count() - 1; row >= 0; --row)
        if (ipList_->item(row)->text().startsWith(prefix)) delete ipList_->takeItem(row);
    if (!internetAddress.empty()) ipList_->addItem(prefix + FromWire(internetAddress));
    // An empty text leaves the status as it was.
    if (!text.empty()) SetStatus(text.c_str(), opened ? kGreen : kYellow);
}

void PreGame::ShowStatusNote(const std::string& text, bool good) {
    SetStatus(text.c_str(), good ? kGreen : kYellow);
}

void PreGame::SelectFirstIP() {
    // An empty list is left with no row selected.
    if (ipList_->count() > 0) ipList_->setCurrentRow(0);
}

void PreGame::CopyIPEntry(QListWidgetItem* item) {
    if (!item) return;
    QApplication::clipboard()->setText(item->text());
    // Focus moves to the off-screen button after the copy.
    focusGrabber_->setFocus();
}

// ---- news ------------------------------------------------------------------------------------

void PreGame::ReloadNews() {
    // The news calls from here to the end of the section only forward to newsBox_, which holds the
    // news controls.
    newsBox_->ReloadNews();
}

void PreGame::NewsError() {
    newsBox_->NewsError();
}

void PreGame::ShowNews(const zolu::News& news) {
    newsBox_->ShowNews(news);
}

void PreGame::SetZOLUPAGEaddress(const std::string& address) {
    newsBox_->SetZOLUPAGEaddress(address);
}

void PreGame::SetZOLUForumaddress(const std::string& address) {
    newsBox_->SetZOLUForumaddress(address);
}

ImageButton* PreGame::ZOLUPAGECMD() const {
    return newsBox_->ZOLUPAGECMD();
}

ImageButton* PreGame::ZOLUFORUMCMD() const {
    return newsBox_->ZOLUFORUMCMD();
}

ImageButton* PreGame::ReloadNewsCMD() const {
    return newsBox_->ReloadNewsCMD();
}

QPlainTextEdit* PreGame::NewsTXT() const {
    return newsBox_->NewsTXT();
}

QLabel* PreGame::PageGathering() const {
    return newsBox_->PageGathering();
}

QLabel* PreGame::ForumGathering() const {
    return newsBox_->ForumGathering();
}

// ---- the game search panel -----------------------------------------------------------------

void PreGame::PlaceSearchPanel(SearchPanel* panel) {
    // Only the first panel is taken; null or a second panel is ignored.
    if (!panel || searchPanel_) return;
    searchPanel_ = panel;
    // Made a child of the lobby, which owns it from then on.
    panel->setParent(this);
    // The panel asks the connection manager at each use whether this machine hosts.
    panel->SetHostingCheck([this] { return session_.Con().AmIHosting(); });
    panel->AttachNewsBox(*newsBox_);
    connect(panel, &SearchPanel::JoinGame, this, &PreGame::JoinListedGame);
    panel->SetLook(look_);
    // Placed from the current look's layout; later SetNewSizes and PlaceControls calls keep it in
    // step.
    panel->setGeometry(LayoutOf(look_).search);
    panel->show();
}

void PreGame::JoinListedGame(const QString& address, qint16 port) {
    // The connect button's own conditions: no second attempt, and no player
    // without a name (the host would be asked to admit nobody).
    if (session_.Con().AmIHosting() || locked_ || port < 1) return;
    if (config_.Lobby.UserName.empty()) {
        ShowZoluMessage(this, MessageKind::Refusal, kNameMissing);
        userName_->setFocus(Qt::OtherFocusReason);
        return;
    }
    SetStatus(kConnecting, kYellow);
    LockConnectionFields();
    // The listed address is turned into wire form and used with the listed port, not the
    // configured one.
    session_.Connect(ToWire(address), static_cast<uint16_t>(port));
}

// ---- the way out ------------------------------------------------------------------------

void PreGame::XButtonClick() {
    Call(peers_.closeProgram);
}

void PreGame::closeEvent(QCloseEvent* event) {
    // The program ends only the lobby's way, whoever asks the window to close.
    event->ignore();
    // Any close request, from the window system or the X button alike, goes to the closeProgram
    // peer.
    XButtonClick();
}

void PreGame::Call(const std::function<void()>& peer) const {
    // An unset peer is skipped without effect.
    if (peer) peer();
}

} // namespace zolu
