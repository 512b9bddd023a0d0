/*
 * Builds the options dialog as a frameless window: a title strip over a stack of four pages (game,
 * connection, proxy, ban list), with OK and Cancel picture buttons underneath. Edits and clicks go
 * straight to the OptionsController, which holds all the state. When the controller calls Changed,
 * ShowState copies the title, texts, checks, choices, enabled states, the visible page, both lists
 * and the visibility back into the widgets. Text passes between the window and the controller as
 * wire bytes through ToWire and FromWire. A window look sets the style sheet, the box palettes,
 * the title-button and OK/Cancel pictures, the placement of the OK row, and a painted background.
 */
#include "options/ui/Options.h"

#include "common/Text1255.h"
#include "options/ui/FilteredLineEdit.h"
#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zolu {
namespace {

// Reads a literal as Latin-1; it is used for the fixed captions and object names below.
QString Q(const char* text) {
    return QString::fromLatin1(text);
}

// Turns an enum value into its index in the matching array (fields_, boxes_, pages_), so each
// enum's values must count up from 0 in step with those arrays.
std::size_t At(OptionsField f) {
    return static_cast<std::size_t>(f);
}
std::size_t At(OptionsBox b) {
    return static_cast<std::size_t>(b);
}
std::size_t At(OptionsPanel p) {
    return static_cast<std::size_t>(p);
}

// The colours of one window look.
struct LookColours {
    QColor top, bottom; // background gradient
    QColor text;        // captions
    QColor field, fieldText, fieldBorder;
    QColor button, buttonHover, buttonText;
    QColor frame; // group frames and the window's edge
};

// Look 1 is night blue, look 2 table green; the field colours are the lobby's.
const LookColours& ColoursOf(int look) {
    // The initialisers follow member order: top, bottom, text, field, fieldText, fieldBorder,
    // button, buttonHover, buttonText, frame.
    static const LookColours blue{QColor(52, 38, 140),  QColor(18, 9, 72),     QColor(236, 234, 255),
                                  QColor(20, 7, 102),   QColor(255, 255, 255), QColor(128, 118, 214),
                                  QColor(84, 66, 186),  QColor(112, 94, 214),  QColor(255, 255, 255),
                                  QColor(118, 106, 204)};
    static const LookColours green{QColor(46, 92, 50),   QColor(16, 44, 20),    QColor(238, 248, 236),
                                   QColor(76, 133, 78),  QColor(255, 255, 255), QColor(160, 206, 160),
                                   QColor(58, 118, 62),  QColor(80, 148, 84),   QColor(255, 255, 255),
                                   QColor(120, 178, 122)};
    // Any look other than 2, including 0 or 7, gets the blue colours.
    return look == 2 ? green : blue;
}

QString StyleSheetOf(const LookColours& c) {
    const auto rgb = [](const QColor& colour) { return colour.name(QColor::HexRgb); };
    // The nine arguments fill %1 to %9 in order: text, field, fieldText, fieldBorder, button,
    // buttonHover (also the selection background), buttonText (also the selection text), frame,
    // and the frame lightened to 115 percent for disabled captions and borders.
    return QStringLiteral(
               "QLabel, QGroupBox { color: %1; }"
               "QGroupBox:disabled, QLabel:disabled { color: %9; }"
               "QGroupBox { border: 1px solid %8; border-radius: 4px; margin-top: 8px; padding: 6px 4px 2px "
               "4px; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"
               "QLineEdit, QListWidget { background: %2; color: %3; border: 1px solid %4; border-radius: 2px;"
               " selection-background-color: %6; selection-color: %7; }"
               "QLineEdit { padding: 1px 3px; }"
               "QLineEdit:disabled { color: %9; border-color: %8; }"
               "QPushButton { background: %5; color: %7; border: 1px solid %4; border-radius: 4px;"
               " padding: 3px 12px; min-width: 64px; min-height: 18px; }"
               "QPushButton:hover { background: %6; }"
               "QPushButton:pressed { background: %2; }"
               "QPushButton:disabled { background: transparent; color: %9; border-color: %8; }")
        .arg(rgb(c.text), rgb(c.field), rgb(c.fieldText), rgb(c.fieldBorder), rgb(c.button),
             rgb(c.buttonHover), rgb(c.buttonText), rgb(c.frame), rgb(c.frame.lighter(115)));
}

QLabel* Caption(const char* text, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // presses on it move the window
    return label;
}

} // namespace

Options::Options(OptionsController& controller, QWidget* parent, int look)
    : FramelessWindow(parent), controller_(controller) {
    setObjectName(QStringLiteral("Options"));

    // The title strip: the caption on the left, the window's own minimise and
    // close buttons on the right (placed by the window base).
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Caption"));
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents); // presses on it move the window
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    minimiseButton_ = AddMinimiseButton(QStringLiteral("MinButton"));
    closeButton_ = AddCloseButton(QStringLiteral("XButton"));
    // The title-strip close button acts exactly like Cancel.
    connect(closeButton_, &ImageButton::Click, this, [this] { controller_.CancelCMD(); });
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("Body"));
    auto* titleRow = new QHBoxLayout;
    // The wide right margin keeps the caption clear of the minimise and close buttons that the
    // window base places on the right.
    titleRow->setContentsMargins(10, 6, 60, 2);
    titleRow->addWidget(caption_);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(titleRow);
    root->addWidget(body_, 1);

    panels_ = new QStackedWidget(body_);
    panels_->setObjectName(QStringLiteral("Panels"));
    // pages_ keeps each page by its OptionsPanel index, so ShowState can pick a page from the
    // controller's VisiblePanel.
    pages_[At(OptionsPanel::Game)] = BuildGamePanel();
    pages_[At(OptionsPanel::Connection)] = BuildConnectionPanel();
    pages_[At(OptionsPanel::Proxy)] = BuildProxyPanel();
    pages_[At(OptionsPanel::BanList)] = BuildBanListPanel();
    for (QWidget* page : pages_)
        panels_->addWidget(page);

    ok_ = new ImageButton(body_);
    ok_->setObjectName(QStringLiteral("OKCMD"));
    cancel_ = new ImageButton(body_);
    cancel_->setObjectName(QStringLiteral("CancelCMD"));
    // Both buttons are fixed at kOkSize, the size OKPictures and CancelPictures paint at.
    for (ImageButton* button : {ok_, cancel_})
        button->setFixedSize(kOkSize);
    // The row is left empty here; SetNewSizes fills it with the buttons and stretches for the
    // current look.
    okRow_ = new QHBoxLayout;
    okRow_->setSpacing(8);

    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(12, 4, 12, 10);
    body->setSpacing(8);
    body->addWidget(panels_, 1);
    body->addLayout(okRow_);

    connect(ok_, &ImageButton::Click, this, [this] { controller_.OKCMD(); });
    connect(cancel_, &ImageButton::Click, this, [this] { controller_.CancelCMD(); });

    // This runs only after every panel exists, because SetNewSizes hands its palette to each check
    // and radio box found among the children at that moment.
    SetLook(look);
    // From here on the controller can reach this window as its view; the destructor clears this
    // link again.
    controller_.SetView(this);
    // The window never resizes: it takes its layout hint, widened to at least 420 pixels. The
    // background painted by SetLook was drawn at the old size, so it is painted again.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
    SetPicture(PaintPicture(look_)); // at the final size
}

Options::~Options() {
    controller_.SetView(nullptr);
}

FilteredLineEdit* Options::MakeField(OptionsField field, const char* name, QWidget* parent) {
    auto* edit = new FilteredLineEdit(parent);
    edit->setObjectName(Q(name));
    const OptionsFieldRule rule = RuleOf(field);
    edit->SetRule(rule.filter, rule.maxLength);
    // Only limits of 1 to 5 get a fixed width. A limit of 5 fits "88888" plus 22 pixels for
    // padding and border. Longer or unlimited fields keep the width the layout gives them.
    if (rule.maxLength > 0 && rule.maxLength <= 5) {
        // Wide enough for its longest number, no wider.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(rule.maxLength, u'8')) + 22);
    }
    // textEdited fires only for user edits, not for setText, so the values ShowState writes are
    // not echoed back to the controller.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { controller_.SetText(field, ToWire(text)); });
    connect(edit, &FilteredLineEdit::Left, this, [this, field] { controller_.LeaveField(field); });
    // The field is stored by its OptionsField index so that ShowState can walk all fields in one
    // loop.
    fields_[At(field)] = edit;
    return edit;
}

QCheckBox* Options::MakeBox(OptionsBox box, const char* name, const char* caption, QWidget* parent) {
    auto* check = new QCheckBox(Q(caption), parent);
    check->setObjectName(Q(name));
    // The box is connected on clicked rather than toggled, so a setChecked from ShowState sends
    // nothing back to the controller.
    connect(check, &QCheckBox::clicked, this, [this, box](bool set) { controller_.SetBox(box, set); });
    boxes_[At(box)] = check;
    return check;
}

QPushButton* Options::MakeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(Q(caption), parent);
    button->setObjectName(Q(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* Options::BuildGamePanel() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("GameOptionsFRM"));

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(6);
    numbers->addWidget(Caption("Start With", page), 0, 0);
    numbers->addWidget(MakeField(OptionsField::StartCards, "StartCardsTXT", page), 0, 1);
    numbers->addWidget(Caption("Cards", page), 0, 2);
    numbers->addWidget(MakeBox(OptionsBox::Timeout, "TimeoutCHK", "Time Out", page), 1, 0);
    numbers->addWidget(MakeField(OptionsField::Timeout, "TimeoutTXT", page), 1, 1);
    numbers->addWidget(Caption(" Seconds", page), 1, 2);
    numbers->addWidget(MakeBox(OptionsBox::AutoDeal, "AutoDealCHK", "Auto Deal", page), 2, 0);
    numbers->addWidget(MakeField(OptionsField::AutoDeal, "AutoDealTXT", page), 2, 1);
    numbers->addWidget(Caption(" Seconds", page), 2, 2);
    // The empty fourth column takes the spare width, keeping the captions, fields and units packed
    // to the left.
    numbers->setColumnStretch(3, 1);

    ipList_ = new QListWidget(page);
    ipList_->setObjectName(QStringLiteral("IPList"));
    ipList_->setToolTip(QStringLiteral("Click an address to copy it"));
    ipList_->setFixedSize(124, 72);
    // Mouse events on the list's viewport pass through eventFilter, which is where a click copies
    // an address.
    ipList_->viewport()->installEventFilter(this);
    auto* addresses = new QVBoxLayout;
    addresses->setSpacing(2);
    addresses->addWidget(Caption(" Your IP Address:", page));
    addresses->addWidget(ipList_);

    auto* top = new QHBoxLayout;
    top->addLayout(numbers, 1);
    top->addLayout(addresses);

    // Builds one framed pair of radio buttons for a two-way choice. Button i is named `name` plus
    // i. Clicking it calls the controller member `choose` with i, so the choice is always 0 or 1.
    // The QButtonGroup keeps the pair exclusive.
    const auto modes = [this, page](const char* frameName, const char* title, const char* name,
                                    std::array<QRadioButton*, 2>& buttons, const char* first,
                                    const char* second, void (OptionsController::*choose)(int)) {
        auto* frame = new QGroupBox(Q(title), page);
        frame->setObjectName(Q(frameName));
        auto* group = new QButtonGroup(frame);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(6, 4, 6, 2);
        const char* captions[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            buttons[static_cast<std::size_t>(i)] = new QRadioButton(Q(captions[i]), frame);
            buttons[static_cast<std::size_t>(i)]->setObjectName(Q(name) + QString::number(i));
            group->addButton(buttons[static_cast<std::size_t>(i)], i);
            row->addWidget(buttons[static_cast<std::size_t>(i)]);
            connect(buttons[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                    [this, choose, i] { (controller_.*choose)(i); });
        }
        row->addStretch();
        return frame;
    };
    winModeFrame_ = modes("WinModeFRM", " Win Mode:", "WinModeCHK", winMode_, "One Winner", "One Loser",
                          &OptionsController::ChooseWinMode);
    gameModeFrame_ = modes("SpecialModeFRM", " Game Mode:", "GameModeCHK", gameMode_, "Normal", "Special",
                           &OptionsController::ChooseGameMode);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(winModeFrame_, 1);
    modeRow->addWidget(gameModeFrame_, 1);

    auto* cards = new QGridLayout;
    cards->setVerticalSpacing(4);
    cards->addWidget(MakeBox(OptionsBox::PlusThree, "Plus3CHK", "Disable Plus Three", page), 0, 0);
    cards->addWidget(MakeBox(OptionsBox::CardChanger, "CardChangerCHK", "Disable Cards Changer", page), 0, 1);
    cards->addWidget(MakeBox(OptionsBox::Taunt, "TauntCHK", "Enable Taunts (by bots)", page), 1, 0);
    auto* levelRow = new QHBoxLayout;
    levelRow->setSpacing(6);
    levelRow->addWidget(Caption("Bot Level", page));
    botLevel_ = new QComboBox(page);
    botLevel_->setObjectName(QStringLiteral("BotLevelCMB"));
    for (const char* level : {"Easy", "Normal", "Hard"})
        botLevel_->addItem(Q(level));
    // activated fires only on user choice, unlike currentIndexChanged, so the setCurrentIndex in
    // ShowState does not call back.
    connect(botLevel_, &QComboBox::activated, this, [this](int i) { controller_.ChooseBotLevel(i); });
    levelRow->addWidget(botLevel_);
    levelRow->addStretch();
    cards->addLayout(levelRow, 1, 1);
    // The lock box spans both columns of the third row.
    cards->addWidget(
        MakeBox(OptionsBox::LockGame, "LockGameCHK", "Lock Game (No new connection are allowed", page), 2, 0,
        1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addLayout(modeRow);
    layout->addLayout(cards);
    layout->addStretch();
    return page;
}

QWidget* Options::BuildConnectionPanel() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ConnectionOptionsFRM"));

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(7);
    // Each row puts a caption in column 0 and its field, left-aligned, in column 1, in the same
    // order as the table.
    const struct {
        const char* caption;
        OptionsField field;
        const char* name;
    } rows[] = {
        {" Game Name:", OptionsField::GameName, "GameNameTXT"},
        {" Password:", OptionsField::Password, "PasswordTXT"},
        {" Max Players:", OptionsField::MaxPlayers, "MaxPlayersTXT"},
        {" Port:", OptionsField::Port, "PortTXT"},
    };
    int row = 0;
    for (const auto& r : rows) {
        form->addWidget(Caption(r.caption, page), row, 0);
        form->addWidget(MakeField(r.field, r.name, page), row, 1, Qt::AlignLeft);
        ++row;
    }
    // These widths are set after MakeField, so they replace any width MakeField chose for these
    // two fields.
    fields_[At(OptionsField::GameName)]->setMinimumWidth(230);
    fields_[At(OptionsField::Password)]->setFixedWidth(150);
    // The password is shown only while its field has focus.
    fields_[At(OptionsField::Password)]->SetMaskedWhenIdle(true);
    form->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    auto* proxy = MakeButton("ProxyCMD", "Proxy Settings", page);
    auto* bans = MakeButton("BanListCMD", "Bans List", page);
    buttons->addWidget(proxy);
    buttons->addWidget(bans);
    buttons->addStretch();
    connect(proxy, &QPushButton::clicked, this, [this] { controller_.ProxyCMD(); });
    connect(bans, &QPushButton::clicked, this, [this] { controller_.BanListCMD(); });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(form);
    layout->addWidget(MakeBox(OptionsBox::Publish, "PublishGame", "Publish Your Game Online", page));
    layout->addWidget(
        MakeBox(OptionsBox::OpenPort, "OpenPortCHK", "Open the port on my router (UPnP / NAT-PMP)", page));
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget* Options::BuildProxyPanel() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ProxyFRM"));

    // The server and port sit in one frame, so that ShowState can enable or disable both with
    // ProxySettingsEnabled.
    proxySettings_ = new QGroupBox(QStringLiteral("Proxy Settings"), page);
    proxySettings_->setObjectName(QStringLiteral("ProxySettingsFRM"));
    auto* form = new QGridLayout(proxySettings_);
    form->setContentsMargins(8, 8, 8, 6);
    form->setHorizontalSpacing(8);
    form->addWidget(Caption(" Proxy Server:", proxySettings_), 0, 0);
    form->addWidget(MakeField(OptionsField::ProxyServer, "ProxyServerTXT", proxySettings_), 0, 1);
    form->addWidget(Caption("Port (HTTP):", proxySettings_), 1, 0);
    form->addWidget(MakeField(OptionsField::ProxyPort, "ProxyPortTXT", proxySettings_), 1, 1, Qt::AlignLeft);
    form->setColumnStretch(1, 1);

    auto* note =
        Caption("Note that these proxy settings only apply to HTML in order to retrieve the news behind "
                "a proxy server",
                page);
    note->setWordWrap(true);

    auto* close = MakeButton("CloseProxySettingsCMD", "Close", page);
    // This button leaves the proxy page through the controller, which decides the next visible
    // panel.
    connect(close, &QPushButton::clicked, this, [this] { controller_.CloseProxySettingsCMD(); });
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(MakeBox(OptionsBox::Proxy, "ProxyCHK", "Enable Proxy", page));
    layout->addWidget(proxySettings_);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(closeRow);
    return page;
}

QWidget* Options::BuildBanListPanel() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("BanListFRM"));

    auto* title = Caption("Bans List", page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    banList_ = new QListWidget(page);
    banList_->setObjectName(QStringLiteral("BanList"));
    auto* add = MakeButton("AddBanCMD", "Add", page);
    auto* remove = MakeButton("RemoveBanCMD", "Remove", page);
    auto* back = MakeButton("OKBanCMD", "Back", page);
    connect(add, &QPushButton::clicked, this, [this] { controller_.AddBanCMD(); });
    // The button passes the selected row, or -1 when nothing is selected.
    connect(remove, &QPushButton::clicked, this, [this] { controller_.RemoveBanCMD(SelectedRow(banList_)); });
    connect(back, &QPushButton::clicked, this, [this] { controller_.OKBanCMD(); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(back);

    auto* row = new QHBoxLayout;
    row->addWidget(banList_, 1);
    row->addLayout(buttons);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addLayout(row, 1);
    return page;
}

// Gives the row of the first selected item, or -1 when the selection is empty.
int Options::SelectedRow(const QListWidget* list) {
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void Options::SetLook(int look) {
    // SetNewSizes settles look_ first, so the background and both button pictures use the
    // normalised look: SetLook(7) paints look 1.
    SetNewSizes(look);
    SetPicture(PaintPicture(look_));
    for (const auto& [button, pictures] :
         {std::pair{ok_, OKPictures(look_)}, std::pair{cancel_, CancelPictures(look_)}})
        button->SetPictures(pictures.up, pictures.down, pictures.dis);
}

art::ButtonPictures Options::OKPictures(int look) {
    return art::TextButton(look, QStringLiteral("OK"), kOkSize);
}

art::ButtonPictures Options::CancelPictures(int look) {
    return art::TextButton(look, QStringLiteral("Cancel"), kOkSize);
}

void Options::SetNewSizes(int look) {
    // Look 2 stays 2; 0, 1, 3 or any other value becomes 1.
    look_ = look == 2 ? 2 : 1;
    const LookColours& colours = ColoursOf(look_);
    setStyleSheet(StyleSheetOf(colours));
    // Check and option boxes keep the style's own marks: light captions, dark
    // marks on white squares.
    QPalette boxes = QApplication::palette();
    boxes.setColor(QPalette::WindowText, colours.text);
    boxes.setColor(QPalette::Disabled, QPalette::WindowText, colours.frame.lighter(115));
    boxes.setColor(QPalette::Text, QColor(20, 20, 30));
    boxes.setColor(QPalette::Base, QColor(255, 255, 255));
    // The palette is set on each box by hand. Boxes created after this call keep the application
    // palette until the next look change.
    for (QAbstractButton* box : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box)) box->setPalette(boxes);
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, colours.text);
    caption_->setPalette(captionPalette);
    // The title-strip buttons get their pictures for the look here too, since SetLook relies on
    // this method for them.
    const art::ButtonPictures close = art::CloseButton(look_);
    const art::ButtonPictures minimise = art::MinimiseButton(look_);
    closeButton_->SetPictures(close.up, close.down, close.dis);
    minimiseButton_->SetPictures(minimise.up, minimise.down, minimise.dis);
    // The two looks place OK and Cancel differently: to the right in look 1,
    // centred in look 2.
    while (okRow_->count() > 0)
        delete okRow_->takeAt(0); // layout items only; the buttons stay
    okRow_->addStretch();
    okRow_->addWidget(ok_);
    okRow_->addWidget(cancel_);
    if (look_ == 2) okRow_->addStretch();
    update();
}

// The background of a look at the window's size: a gradient, a fan of faint
// cards, the title strip and the window's edge.
QPixmap Options::PaintPicture(int look) const {
    // The look is normalised the same way as in SetNewSizes, so an unknown look paints blue.
    look = look == 2 ? 2 : 1;
    const LookColours& c = ColoursOf(look);
    // The picture is drawn at the current size(), so one painted before the window's final size
    // would not fill it.
    QPixmap picture(size());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    painter.fillRect(picture.rect(), fill);

    // A fan of three faint cards in the free corner left of OK and Cancel.
    painter.save();
    // The origin sits 48 pixels from the left and 14 below the bottom edge. Each card spans 12 to
    // 52 pixels above that origin. Rotated by -22, 0 and 22 degrees, the cards fan upward, and the
    // lowest couple of pixels fall past the edge. Their opacity rises from 16 to 24 to 32, left to
    // right.
    painter.translate(48, height() + 14);
    QColor card = c.text;
    QColor edge = c.text;
    edge.setAlpha(40);
    for (int i = 0; i < 3; ++i) {
        painter.save();
        painter.rotate(-22 + 22 * i);
        card.setAlpha(16 + 8 * i);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(card);
        painter.drawRoundedRect(QRectF(-14, -52, 28, 40), 4, 4);
        painter.restore();
    }
    painter.restore();

    // The title strip and the window's edge.
    QColor strip = c.text;
    strip.setAlpha(22);
    // The strip reaches down to the top of body_, which is the height of the title row.
    painter.fillRect(QRect(0, 0, width(), body_->y()), strip);
    painter.setPen(QPen(c.frame, 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so that the right and bottom lines of the 1-pixel frame
    // fall inside the pixmap.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.end();
    return picture;
}

void Options::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Options::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole background comes from the cached picture, and the child widgets draw over it.
    painter.drawPixmap(0, 0, picture_);
}

// Clicks anywhere on the address list, items or not, copy an address.
bool Options::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ipList_->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        // The row sent is the list's selection when the mouse is released, or -1 with none. A
        // non-negative row returned by the controller becomes the current row.
        const int row = controller_.IPListClick(SelectedRow(ipList_));
        if (row >= 0) ipList_->setCurrentRow(row);
    }
    // The event is never swallowed here; it goes on to the base filter and the list.
    return FramelessWindow::eventFilter(watched, event);
}

void Options::ShowWarning(const std::string& text) {
    // Modal: exec blocks until the player dismisses the box.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ZOLU"), FromWire(text), QMessageBox::Ok, this);
    box.exec();
}

std::optional<std::string> Options::AskText(const std::string& prompt) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, QStringLiteral("ZOLU"), FromWire(prompt),
                                                 QLineEdit::Normal, QString(), &ok);
    // Cancelling or closing the dialog gives nullopt; an accepted answer is returned as wire
    // bytes.
    if (!ok) return std::nullopt;
    return ToWire(answer);
}

void Options::CopyToClipboard(const std::string& text) {
    QApplication::clipboard()->setText(FromWire(text));
}

void Options::Changed() {
    // Showing the window can come back here; once is enough.
    if (showing_) return;
    // The flag is cleared once ShowState returns, so a later Changed shows the state again, while
    // a nested call during ShowState is dropped.
    showing_ = true;
    ShowState();
    showing_ = false;
}

void Options::SetCaption(const QString& caption) {
    caption_->setText(caption);
    setWindowTitle(caption);
}

void Options::ShowState() {
    SetCaption(FromWire(controller_.Title()));

    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QString want = FromWire(controller_.Text(static_cast<OptionsField>(i)));
        // The text is compared before it is set, because setText moves the cursor to the end and
        // clears undo history. An unchanged field keeps both.
        if (fields_[i]->text() != want) fields_[i]->setText(want);
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const bool set = controller_.Box(static_cast<OptionsBox>(i));
        // setChecked does not emit clicked, so this writes nothing back to the controller.
        if (boxes_[i]->isChecked() != set) boxes_[i]->setChecked(set);
    }
    // The choices index the two-element arrays directly, so the controller must answer 0 or 1.
    // Checking one button of an exclusive pair unchecks the other.
    winMode_[static_cast<std::size_t>(controller_.WinModeChoice())]->setChecked(true);
    gameMode_[static_cast<std::size_t>(controller_.GameModeChoice())]->setChecked(true);
    if (botLevel_->currentIndex() != controller_.BotLevelChoice()) botLevel_->setCurrentIndex(controller_.BotLevelChoice());
    winModeFrame_->setEnabled(controller_.WinModeEnabled());
    gameModeFrame_->setEnabled(controller_.GameModeEnabled());
    proxySettings_->setEnabled(controller_.ProxySettingsEnabled());
    // The picture button takes its enabled state from the controller, which blocks OK while it is
    // false.
    ok_->SetEnabled(controller_.OKEnabled());
    panels_->setCurrentWidget(pages_[At(controller_.VisiblePanel())]);

    // A list is rebuilt only when its count or any entry's text differs, so an unchanged list
    // keeps its selection and scroll. After a rebuild the old current row comes back if it still
    // exists: row 3 survives a rebuild to 5 entries but not to 3.
    const auto fill = [](QListWidget* list, const std::vector<std::string>& entries) {
        bool same = list->count() == static_cast<int>(entries.size());
        for (int i = 0; same && i < list->count(); ++i)
            same = list->item(i)->text() == FromWire(entries[static_cast<std::size_t>(i)]);
        if (same) return;
        const int row = list->currentRow();
        list->clear();
        for (const std::string& entry : entries)
            list->addItem(FromWire(entry));
        if (row >= 0 && row < list->count()) list->setCurrentRow(row);
    };
    fill(ipList_, controller_.IPList());
    fill(banList_, controller_.BanEntries());

    // Visibility is set last, after every widget holds the new state. Showing the window may lead
    // back into Changed, which showing_ then ignores.
    setVisible(controller_.Shown());
}

} // namespace zolu
