/*
 * Builds and runs the card table window. Widgets are made once in Build, then a look (1 or 2)
 * paints their pictures and colours and a TableLayout places them. The window shows whatever
 * table_.View() reports, redrawing on each TableChanged call, and passes clicks on to table_ or to
 * the optional callbacks in hooks_. Which menu frames show is decided by menus_, and FollowMenus
 * applies that to the widgets. layout_ stays null until SetNewSizes runs, and Redraw and
 * ReplaceFrames do nothing before then.
 */
#include "game/ui/MainGame.h"

#include "cards/Cards.h"
#include "cards/ui/History.h"
#include "common/Text1255.h"
#include "game/ChatText.h"
#include "game/Hand.h"
#include "game/Table.h"
#include "game/menus/ui/MenuPanel.h"
#include "game/ui/CardPicture.h"
#include "game/ui/ChartLabel.h"
#include "game/ui/CoverLabel.h"
#include "game/ui/MenuFramePicture.h"
#include "game/ui/TableArt.h"
#include "game/ui/TableLayout.h"
#include "options/KeyFilters.h"
#include "options/ui/FilteredLineEdit.h"
#include "ui/ImageButton.h"
#include "ui/Messages.h"
#include "ui/SkinSet.h"
#include "ui/WindowArt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>

namespace zolu {
namespace {

// Two rows of eight card pictures show the hand; scrolling moves by whole rows over the hand's
// Hand::kSlots slots.
constexpr int kHandPictures = 16;
constexpr int kPicturesPerRow = 8;
// The chat output drops its oldest lines once it holds more than this many (see
// setMaximumBlockCount in BuildChat).
constexpr int kChatLinesKept = 1000;

const QString kWindowTitle = QStringLiteral("ZOLU Table");

// Sizes are set in pixels, so text keeps its size against the fixed pixel layout of each look.
QFont UiFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// The observer is set before SetLook because SetNewSizes already calls table_.SetSeatLabelColor
// and Redraw, which read table_.View().
MainGame::MainGame(Table& table, Cards& cardPack, QWidget* parent, int look)
    : FramelessWindow(parent), table_(table), cardPack_(cardPack) {
    setObjectName(QStringLiteral("MainGame"));
    setWindowTitle(kWindowTitle);
    // -1 marks every card as not yet converted, so the first CardPixmap call for each card builds
    // its pixmap.
    cardKeys_.fill(-1);
    history_ = new History(historyModel_, cardPack_, this, look);
    Build();
    table_.SetObserver(this);
    SetLook(look);
    ReplaceFrames();
    Redraw();
}

// Detaches from the table so the table no longer calls a window that is being destroyed.
MainGame::~MainGame() {
    table_.SetObserver(nullptr);
}

// ---- building ------------------------------------------------------------------

void MainGame::Build() {
    // The close button does not close the window; like closeEvent, it asks the leaveTable hook to
    // leave the table.
    xButton_ = AddCloseButton(QStringLiteral("XButton"));
    minButton2_ = AddMinimiseButton(QStringLiteral("MinButton2"));
    connect(xButton_, &ImageButton::Click, this, [this] {
        if (hooks_.leaveTable) hooks_.leaveTable();
    });
    BuildChart();
    BuildPile();
    BuildHand();
    BuildChat();
    BuildMenu();
    BuildKick();
}

void MainGame::BuildChart() {
    // Header 0 (player names) is left-aligned and the two number columns are centred, all sitting
    // on the bottom edge above the first row.
    const char* headers[] = {"Player", "Cards", "Score"};
    for (size_t i = 0; i < chartHeader_.size(); ++i) {
        chartHeader_[i] = new QLabel(QString::fromLatin1(headers[i]), this);
        chartHeader_[i]->setFont(UiFont(11, true));
        chartHeader_[i]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignBottom
                                             : Qt::AlignCenter | Qt::AlignBottom);
    }
    // Eight seat rows, each with a turn arrow and name, cards-left and score labels; object names
    // end in the seat number 0 to 7.
    for (size_t s = 0; s < 8; ++s) {
        const QString n = QString::number(s);
        turnIMG_[s] = new QLabel(this);
        turnIMG_[s]->setObjectName(QStringLiteral("TurnIMG") + n);
        turnIMG_[s]->setAlignment(Qt::AlignCenter);
        turnIMG_[s]->hide();

        auto* name = new ChartLabel(this);
        name->setObjectName(QStringLiteral("UserNameLBL") + n);
        name->setFont(UiFont(12, true));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setIndent(7);
        userNameLBL_[s] = name;

        auto* cards = new ChartLabel(this);
        cards->setObjectName(QStringLiteral("CardsLeftLBL") + n);
        cards->setFont(UiFont(12, true));
        cards->setAlignment(Qt::AlignCenter);
        cardsLeftLBL_[s] = cards;

        auto* score = new ChartLabel(this);
        score->setObjectName(QStringLiteral("ScoreLBL") + n);
        score->setFont(UiFont(12, true));
        score->setAlignment(Qt::AlignCenter);
        scoreLBL_[s] = score;
    }
}

void MainGame::BuildPile() {
    gameIMG_ = new CardPicture(this);
    gameIMG_->setObjectName(QStringLiteral("GameIMG"));
    gameIMG_->setToolTip(QStringLiteral("Action History"));
    // The pile picture and the History button open the same history window and raise it over
    // others.
    connect(gameIMG_, &CardPicture::Clicked, this, [this] {
        history_->show();
        history_->raise();
    });

    takeCardIMG_ = new CardPicture(this);
    takeCardIMG_->setObjectName(QStringLiteral("TakeCardIMG"));
    // The clicks here only call the table; what the player then sees is redrawn from
    // table_.View().
    connect(takeCardIMG_, &CardPicture::Clicked, this, [this] { table_.DrawFromPile(); });

    takeCardLBL_ = new QLabel(this);
    takeCardLBL_->setObjectName(QStringLiteral("TakeCardLBL"));
    takeCardLBL_->setAlignment(Qt::AlignCenter);
    takeCardLBL_->setFont(UiFont(12, true));

    historyCMD_ = new ImageButton(this);
    historyCMD_->setObjectName(QStringLiteral("HistoryCMD"));
    connect(historyCMD_, &ImageButton::Click, this, [this] {
        history_->show();
        history_->raise();
    });

    yourTurnLBL_ = new ImageButton(this);
    yourTurnLBL_->setObjectName(QStringLiteral("YourTurnLBL"));

    endTurnCMD_ = new ImageButton(this);
    endTurnCMD_->setObjectName(QStringLiteral("EndTurnCMD"));
    connect(endTurnCMD_, &ImageButton::Click, this, [this] { table_.EndRun(); });

    dealCMD_ = new ImageButton(this);
    dealCMD_->setObjectName(QStringLiteral("DealCMD"));
    connect(dealCMD_, &ImageButton::Click, this, [this] { table_.Deal(); });

    colorChangerLBL_ = new QLabel(QStringLiteral("Color Changer"), this);
    colorChangerLBL_->setObjectName(QStringLiteral("ColorChangerLBL"));
    colorChangerLBL_->setAlignment(Qt::AlignCenter);
    colorChangerLBL_->setFont(UiFont(12, true));
    for (size_t i = 0; i < colorChangerCMD_.size(); ++i) {
        colorChangerCMD_[i] = new ImageButton(this);
        colorChangerCMD_[i]->setObjectName(QStringLiteral("ColorChangerCMD%1").arg(i));
        // Button i passes colour number i (0 to 3) to the table.
        connect(colorChangerCMD_[i], &ImageButton::Click, this,
                [this, i] { table_.ChooseColor(static_cast<int>(i)); });
    }

    creditsCMD_ = new ImageButton(this);
    creditsCMD_->setObjectName(QStringLiteral("CreditsCMD"));
    connect(creditsCMD_, &ImageButton::Click, this, [this] { OpenCredits(false); });

    menuCMD_ = new ImageButton(this);
    menuCMD_->setObjectName(QStringLiteral("MenuCMD"));
    connect(menuCMD_, &ImageButton::Click, this, [this] { PressMenu(MenuPress::MenuCMD); });
}

void MainGame::BuildHand() {
    for (size_t k = 0; k < cardPic_.size(); ++k) {
        cardPic_[k] = new CardPicture(this);
        cardPic_[k]->setObjectName(QStringLiteral("CardPic%1").arg(k + 1));
        const int picture = static_cast<int>(k) + 1;
        // picture is 1-based and counts from the first visible row, so the hand slot is 8 ×
        // handRow + picture; with handRow 1, picture 3 means slot 11.
        connect(cardPic_[k], &CardPicture::Clicked, this, [this, picture] {
            // Near the end of a full hand the second row reaches past the last
            // slot; those places are empty and lay nothing.
            if (kPicturesPerRow * table_.View().handRow + picture > Hand::kSlots) return;
            table_.ClickCardPic(picture);
        });
    }
    cardsScroll_ = new QScrollBar(Qt::Vertical, this);
    cardsScroll_->setObjectName(QStringLiteral("CardsScroll"));
    // Single and page steps of 1 move one row of eight cards; a user change reaches the table
    // through ScrollHand, while DrawHand sets the value with signals blocked.
    cardsScroll_->setSingleStep(1);
    cardsScroll_->setPageStep(1);
    connect(cardsScroll_, &QScrollBar::valueChanged, this, [this](int row) { table_.ScrollHand(row); });
}

void MainGame::BuildChat() {
    // The cover and its two pictures; it lies over the chat output (see PlaceControls).
    normalPic_ = new QLabel(this);
    normalPic_->setObjectName(QStringLiteral("NormalPic"));
    // Never shown; this label and mutePic_ only hold the normal and muted cover pictures that
    // DrawChatCover copies onto chatPicture_.
    normalPic_->hide();
    mutePic_ = new QLabel(this);
    mutePic_->setObjectName(QStringLiteral("MutePic"));
    mutePic_->hide();
    // The hook runs first, then the input line takes the focus.
    chatPicture_ = new CoverLabel(
        [this] {
            if (hooks_.chatCoverClicked) hooks_.chatCoverClicked();
            chatMessageTXT_->setFocus(); // "Click to chat": the line is ready for typing
        },
        this);
    chatPicture_->setObjectName(QStringLiteral("RN8WChat"));

    chatTXT_ = new QPlainTextEdit(this);
    chatTXT_->setObjectName(QStringLiteral("ChatTXT"));
    chatTXT_->setReadOnly(true);
    chatTXT_->setUndoRedoEnabled(false);
    chatTXT_->setMaximumBlockCount(kChatLinesKept);
    chatTXT_->setFont(UiFont(12, false));
    chatTXT_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The viewport receives the mouse events, so the filter is installed there to catch
    // double-clicks (see eventFilter).
    chatTXT_->viewport()->installEventFilter(this);

    // The chat takes no longer text than the host passes on.
    chatMessageTXT_ = new FilteredLineEdit(this);
    // Each typed character passes FilterTextKey, and the line holds at most kMaxChatText
    // characters.
    chatMessageTXT_->SetRule(FilterTextKey, static_cast<int>(kMaxChatText));
    chatMessageTXT_->setObjectName(QStringLiteral("ChatMessageTXT"));
    chatMessageTXT_->setFont(UiFont(12, false));
    chatMessageTXT_->setPlaceholderText(QStringLiteral("Type here and press Enter"));
    // Enter sends the line through SendChatLine, which ignores it while the chat is muted.
    connect(chatMessageTXT_, &QLineEdit::returnPressed, this, &MainGame::SendChatLine);
}

void MainGame::BuildMenu() {
    menuFRM_ =
        new MenuPanel(QStringLiteral("MenuFRM"), QStringLiteral("Menu"), this, MenuPanel::Kind::TableFrame);
    menuFRM_->hide();
    menuFrame_ = new MenuFramePicture(this);
    menuFrame_->hide();

    // Every menu button is a child of menuFRM_, so it shows and hides with the menu frame.
    auto make = [this](const char* name) {
        auto* b = new ImageButton(menuFRM_);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    soundAndSkinCMD_ = make("SoundAndSkinCMD");
    addBotCMD_ = make("AddBotCMD");
    serverInfoCMD_ = make("ServerInfoCMD");
    optionsCMD_ = make("OptionsCMD");
    specCMD_ = make("SpecCMD");
    unSpecCMD_ = make("UnSpecCMD");
    kickMenuCMD_ = make("KickMenuCMD");
    closeMenuCMD_ = make("CloseMenuCMD");

    connect(soundAndSkinCMD_, &ImageButton::Click, this, [this] { PressMenu(MenuPress::SoundAndSkinCMD); });
    // Each menu button runs its hook when one is set and then reports the press to menus_, which
    // decides which frames stay open.
    connect(addBotCMD_, &ImageButton::Click, this, [this] {
        if (hooks_.addBot) hooks_.addBot();
        PressMenu(MenuPress::AddBotCMD);
    });
    connect(serverInfoCMD_, &ImageButton::Click, this, [this] {
        // Without a serverInfoText hook the notice shows empty text.
        const std::string text = hooks_.serverInfoText ? hooks_.serverInfoText() : std::string();
        ShowZoluMessage(this, MessageKind::Notice, std::string_view(text));
        PressMenu(MenuPress::ServerInfoCMD);
    });
    connect(optionsCMD_, &ImageButton::Click, this, [this] {
        if (hooks_.options) hooks_.options();
        PressMenu(MenuPress::OptionsCMD);
    });
    connect(specCMD_, &ImageButton::Click, this, [this] {
        if (hooks_.spectate) hooks_.spectate();
        PressMenu(MenuPress::SpecCMD);
    });
    connect(unSpecCMD_, &ImageButton::Click, this, [this] {
        if (hooks_.unSpectate) hooks_.unSpectate();
        PressMenu(MenuPress::UnSpecCMD);
    });
    // The list is refilled at every opening so it shows the entries the hook gives now; the kick
    // frame is raised over the other frames.
    connect(kickMenuCMD_, &ImageButton::Click, this, [this] {
        PlaySound("Select Target");
        FillKickList();
        kickFRM_->show();
        kickFRM_->raise();
        PressMenu(MenuPress::KickMenuCMD);
    });
    connect(closeMenuCMD_, &ImageButton::Click, this, [this] { PressMenu(MenuPress::CloseMenuCMD); });

    // Filled by the sound and skin menus; empty until then.
    soundAndSkinFRM_ =
        new MenuPanel(QStringLiteral("SoundAndSkinFRM"), QStringLiteral("Sound and Skin Configurations"),
                      this, MenuPanel::Kind::TableFrame);
    // The sound and skins frames have no title.
    soundFRM_ = new MenuPanel(QStringLiteral("SoundFRM"), QString(), this, MenuPanel::Kind::TableFrame);
    skinsFRM_ = new MenuPanel(QStringLiteral("SkinsFRM"), QString(), this, MenuPanel::Kind::TableFrame);
    for (MenuPanel* f : {soundAndSkinFRM_, soundFRM_, skinsFRM_})
        f->hide();
}

void MainGame::BuildKick() {
    kickFRM_ =
        new MenuPanel(QStringLiteral("KickFRM"), QStringLiteral("Kick"), this, MenuPanel::Kind::TableFrame);
    kickFRM_->hide();

    kickCoMBo_ = new QComboBox(kickFRM_);
    kickCoMBo_->setObjectName(QStringLiteral("KickCoMBo"));
    kickCoMBo_->setEditable(false); // typing into the list changes nothing
    kickCoMBo_->setFont(UiFont(12, false));
    // The Kick button follows the chosen entry through UpdateKickButton.
    connect(kickCoMBo_, &QComboBox::currentIndexChanged, this, [this] { UpdateKickButton(); });

    banCHK_ = new QCheckBox(QStringLiteral("Ban User"), kickFRM_);
    banCHK_->setObjectName(QStringLiteral("BanCHK"));
    banCHK_->setFont(UiFont(12, true));

    kickCMD_ = new ImageButton(kickFRM_);
    kickCMD_->setObjectName(QStringLiteral("KickCMD"));
    connect(kickCMD_, &ImageButton::Click, this, [this] {
        // Entry 0 is the "Users:" heading, so nothing is kicked for it; the item data holds the
        // bytes the kickEntries hook gave, so the hook gets back that exact string, not the
        // decoded display text.
        const int entry = kickCoMBo_->currentIndex();
        if (entry <= 0 || !hooks_.kick) return;
        const QByteArray bytes = kickCoMBo_->itemData(entry).toByteArray();
        hooks_.kick(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), banCHK_->isChecked());
    });

    closeKickCMD_ = new ImageButton(kickFRM_);
    closeKickCMD_->setObjectName(QStringLiteral("CloseKickCMD"));
    // Closing hides only the kick frame; menus_ is not told.
    connect(closeKickCMD_, &ImageButton::Click, kickFRM_, &QWidget::hide);
}

// ---- looks ------------------------------------------------------------------------

namespace {

// Two columns in the menu frame: 12 px margins on each side and an 8 px gap, halved; a 300 px
// frame gives (300 − 32) / 2 = 134 px buttons.
QSize MenuButtonSize(const TableLayout& L) {
    return QSize((L.menuFrame.width() - 24 - 8) / 2, 30);
}

// The background of a look with a panel behind the seat chart, the pile, the
// hand and the colour choices.
QPixmap TableBackground(int look, const TableLayout& L) {
    // Look 2 uses the felt plate and rim colours; every other look uses the second pair.
    const bool felt = look == 2;
    QPixmap back = art::WindowBackground(look, L.window, kWindowTitle);
    QPainter p(&back);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor plate = felt ? QColor(10, 40, 14, 70) : QColor(6, 2, 30, 110);
    const QColor rim = felt ? QColor(246, 212, 126, 90) : QColor(232, 193, 90, 80);
    auto panel = [&](QRectF r) {
        p.setBrush(plate);
        p.setPen(QPen(rim, 1));
        p.drawRoundedRect(r, 10, 10);
    };
    // The chart panel runs from 8 px left of the first row to 8 px past the score column, and
    // starts 26 px above the first row to hold the headers; its height is 7 row pitches plus one
    // row for the eight seats, plus margins.
    panel(QRectF(L.chartFirstRow.x() - 8, L.chartFirstRow.y() - 26,
                 L.scoreLeft + L.scoreWidth - L.chartFirstRow.x() + 16, 7 * L.rowPitch + L.rowHeight + 34));
    const QRect pile = L.gameCardPos.united(L.takeCardPos).united(L.takeCardCaption).united(L.deal);
    panel(QRectF(pile).adjusted(-14, -6, 14, 8));
    // Eight card cells and seven gaps, plus 24 px past the eighth card where the scroll bar
    // stands.
    const int handWidth = kPicturesPerRow * L.cardCell.width() + (kPicturesPerRow - 1) * L.cardGap + 24;
    panel(QRectF(L.cardsPanel.x() - 8, L.cardsPanel.y() - 8, handWidth + 16,
                 2 * L.cardCell.height() + L.cardGap + 16));
    const QRect colours(L.colorButtons, QSize(2 * L.colorButton.width() + L.colorGap,
                                              2 * L.colorButton.height() + L.colorGap));
    // One panel behind the colour buttons (and their caption when the layout shows it), End Turn,
    // Credits and Menu.
    const QRect side = (L.colorCaptionShown ? colours.united(L.colorCaption) : colours)
                           .united(L.endTurn)
                           .united(L.credits)
                           .united(L.menuButton);
    panel(QRectF(side).adjusted(-8, -8, 8, 8));
    return back;
}

} // namespace

void MainGame::PaintLookPictures(int look, LookPictures& into) {
    // Any look other than 2 is painted as look 1; the pictures are stored in into.sets under set
    // numbers that SkinControl maps to buttons.
    look = look == 2 ? 2 : 1;
    const TableLayout& L = LayoutOf(look);
    into.MainPic = TableBackground(look, L);
    // Only the normal chat cover is painted here; the muted one is painted per look in
    // SetNewSizes.
    into.ChatPic = art::ChatCover(look, L.chatBox.size(), false);
    into.ArrowPic = art::TurnArrow(look, QSize(L.arrowWidth, L.rowHeight - 4));
    auto text = [&](int set, const char* caption, QSize size) {
        into.sets[set] = art::TextButton(look, QString::fromLatin1(caption), size);
    };
    for (int i = 0; i < 4; ++i)
        into.sets[kColorSet + i] = art::ColorChoice(look, i, L.colorButton);
    text(kDealSet, "Deal", L.deal.size());
    text(kMenuSet, "Menu", L.menuButton.size());
    const QSize menuButton = MenuButtonSize(L);
    text(kTableOptionsSet, "Options", menuButton);
    text(kServerInfoSet, "Server Info", menuButton);
    text(kUnSpecSet, "Play Again", menuButton);
    text(kSpecSet, "Spectate", menuButton);
    text(kSoundAndSkinSet, "Sound & Skin", menuButton);
    text(kAddBotSet, "Add Bot", menuButton);
    text(kKickMenuSet, "Kick...", menuButton);
    // Fixed size, the same 110 × 28 that PlaceControls gives closeMenuCMD_.
    text(kCloseMenuSet, "Close", QSize(110, 28));
    text(kKickSet, "Kick", menuButton);
    text(kCloseKickSet, "Close", menuButton);
    text(kEndTurnSet, "End Turn", L.endTurn.size());
    text(kCreditsSet, "Credits", L.credits.size());
    into.sets[kYourTurnSet] = art::YourTurnSign(look, L.yourTurn.size());
    into.sets[kTableCloseSet] = art::CloseButton(look);
    into.sets[kTableMinimiseSet] = art::MinimiseButton(look);
    text(kHistorySet, "History", L.historyButton.size());
}

// Maps a picture set to the button that shows it; sets kColorSet to kColorSet + 3 are the four
// colour buttons, and an unknown set gives nullptr, which PaintLook skips.
ImageButton* MainGame::SkinControl(int set) const {
    if (set >= kColorSet && set < kColorSet + 4)
        return colorChangerCMD_[static_cast<size_t>(set - kColorSet)];
    switch (set) {
    case kDealSet:
        return dealCMD_;
    case kMenuSet:
        return menuCMD_;
    case kTableOptionsSet:
        return optionsCMD_;
    case kServerInfoSet:
        return serverInfoCMD_;
    case kUnSpecSet:
        return unSpecCMD_;
    case kSpecSet:
        return specCMD_;
    case kSoundAndSkinSet:
        return soundAndSkinCMD_;
    case kAddBotSet:
        return addBotCMD_;
    case kKickMenuSet:
        return kickMenuCMD_;
    case kCloseMenuSet:
        return closeMenuCMD_;
    case kKickSet:
        return kickCMD_;
    case kCloseKickSet:
        return closeKickCMD_;
    case kEndTurnSet:
        return endTurnCMD_;
    case kCreditsSet:
        return creditsCMD_;
    case kYourTurnSet:
        return yourTurnLBL_;
    case kTableCloseSet:
        return xButton_;
    case kTableMinimiseSet:
        return minButton2_;
    case kHistorySet:
        return historyCMD_;
    default:
        return nullptr;
    }
}

QLabel* MainGame::TurnIMG(int seat) const {
    // A seat outside 0 to 7 gives nullptr.
    return seat >= 0 && seat < 8 ? turnIMG_[static_cast<size_t>(seat)] : nullptr;
}

void MainGame::OpenCredits(bool hiddenPicture) {
    if (hooks_.credits) hooks_.credits(hiddenPicture);
}

void MainGame::SetLook(int look) {
    // PaintLook runs before SetNewSizes; both read look_, and SetNewSizes then places and redraws
    // everything.
    look_ = look == 2 ? 2 : 1;
    PaintLook();
    SetNewSizes(look_);
}

// The pictures of the look: the background, every button, the arrows.
void MainGame::PaintLook() {
    LookPictures pictures;
    PaintLookPictures(look_, pictures);
    // Each set's up, down and disabled pictures go to its button; all eight turn arrows share one
    // ArrowPic.
    for (const auto& [set, pics] : pictures.sets)
        if (ImageButton* control = SkinControl(set)) control->SetPictures(pics.up, pics.down, pics.dis);
    SetBackground(pictures.MainPic);
    normalPic_->setPixmap(pictures.ChatPic);
    for (QLabel* a : turnIMG_)
        a->setPixmap(pictures.ArrowPic);
}

void MainGame::SetNewSizes(int look) {
    look_ = look == 2 ? 2 : 1;
    // layout_ is set before PaintColours, PlaceControls, ReplaceFrames and Redraw because all of
    // them read it.
    layout_ = &LayoutOf(look_);
    setFixedSize(layout_->window);
    // The muted cover is not one of the pictures the look change exchanges;
    // each look paints its own once.
    QPixmap& muted = mutePictures_[static_cast<size_t>(look_ - 1)];
    if (muted.isNull()) muted = art::ChatCover(look_, layout_->chatBox.size(), true);
    mutePic_->setPixmap(muted);
    PaintColours();
    PlaceControls();
    ReplaceFrames();
    // An open menu gains or loses look 2's picture behind it.
    const MenuState before = menus_;
    menus_.SetLook(look_);
    // FollowMenus compares against the saved state so that only frames which newly open are
    // raised.
    FollowMenus(before);
    // The look decides the seat labels' normal colour; the table keeps it.
    table_.SetSeatLabelColor(layout_->seatLabelColor);
    Redraw();
    // Emitted after every control has been placed and redrawn in the new look.
    emit LookChanged(look_);
}

// Colours of the look: captions and the text fields.
void MainGame::PaintColours() {
    const bool felt = look_ == 2;
    const art::LookColors colours = art::ColorsOf(look_);
    for (QLabel* h : chartHeader_) {
        QPalette pal = h->palette();
        pal.setColor(QPalette::WindowText, colours.accent);
        h->setPalette(pal);
    }
    for (QLabel* l : {takeCardLBL_, colorChangerLBL_}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colours.accent);
        // The pile and colour captions are disabled along with their controls in DrawButtons and
        // then take this dimmer colour.
        pal.setColor(QPalette::Disabled, QPalette::WindowText,
                     felt ? QColor(150, 180, 140) : QColor(120, 112, 170));
        l->setPalette(pal);
    }
    QPalette checkPal = banCHK_->palette();
    checkPal.setColor(QPalette::WindowText, colours.text);
    banCHK_->setPalette(checkPal);

    const QString field =
        felt ? QStringLiteral("rgba(18, 52, 22, 215)") : QStringLiteral("rgba(10, 4, 52, 215)");
    const QString border = felt ? QStringLiteral("rgb(214, 170, 84)") : QStringLiteral("rgb(232, 193, 90)");
    const QString ink = felt ? QStringLiteral("rgb(250, 240, 210)") : QStringLiteral("rgb(235, 230, 255)");
    // One style string for both text fields: %1 is the fill, %2 the text colour and %3 the border,
    // also used for the selection.
    const QString box = QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 6px;"
                                       " selection-background-color: %3; selection-color: black;")
                            .arg(field, ink, border);
    chatTXT_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 padding: 2px; }").arg(box));
    // A read-only line (muted chat) shows grey text.
    chatMessageTXT_->setStyleSheet(QStringLiteral("QLineEdit { %1 padding: 1px 6px; }"
                                                  " QLineEdit:read-only { color: gray; }")
                                       .arg(box));
    // Zero-height add-line and sub-line remove the arrow buttons, and a disabled bar hides its
    // handle, so a hand that cannot scroll shows only the empty track.
    cardsScroll_->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { background: %1; border: 1px solid %2; border-radius: 6px; width: 16px; }"
            " QScrollBar::handle:vertical { background: %2; border-radius: 5px; min-height: 24px;"
            " margin: 2px; }"
            " QScrollBar::handle:vertical:disabled { background: transparent; }"
            " QScrollBar::add-line, QScrollBar::sub-line { height: 0px; }"
            " QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(field, border));
    for (MenuPanel* f : {menuFRM_, kickFRM_, soundAndSkinFRM_, soundFRM_, skinsFRM_})
        f->SetLook(look_);
}

// Places every control from layout_; it needs a layout and every widget that Build creates.
void MainGame::PlaceControls() {
    const TableLayout& L = *layout_;
    const int x0 = L.chartFirstRow.x();
    const int headerTop = L.chartFirstRow.y() - 20;
    for (QLabel* h : chartHeader_)
        h->setVisible(L.chartHeader);
    chartHeader_[0]->setGeometry(L.nameLeft + 4, headerTop, L.nameWidth, 18);
    chartHeader_[1]->setGeometry(L.cardsLeft, headerTop, L.cardsWidth, 18);
    chartHeader_[2]->setGeometry(L.scoreLeft, headerTop, L.scoreWidth, 18);
    for (size_t s = 0; s < 8; ++s) {
        // Seat s sits s row pitches below the first row; with a 30 px pitch, seat 3 is 90 px down.
        const int y = L.chartFirstRow.y() + static_cast<int>(s) * L.rowPitch;
        turnIMG_[s]->setGeometry(x0, y, L.arrowWidth, L.rowHeight);
        userNameLBL_[s]->setGeometry(L.nameLeft, y, L.nameWidth, L.rowHeight);
        cardsLeftLBL_[s]->setGeometry(L.cardsLeft, y, L.cardsWidth, L.rowHeight);
        scoreLBL_[s]->setGeometry(L.scoreLeft, y, L.scoreWidth, L.rowHeight);
    }

    gameIMG_->setGeometry(L.gameCardPos);
    takeCardIMG_->setGeometry(L.takeCardPos);
    takeCardLBL_->setGeometry(L.takeCardCaption);
    historyCMD_->setGeometry(L.historyButton);
    yourTurnLBL_->setGeometry(L.yourTurn);
    endTurnCMD_->setGeometry(L.endTurn);
    dealCMD_->setGeometry(L.deal);

    const QSize cell = L.cardCell;
    for (int k = 0; k < kHandPictures; ++k) {
        // Picture k goes to row k / 8 and column k % 8, so k = 10 lands in row 1, column 2.
        const int row = k / kPicturesPerRow, col = k % kPicturesPerRow;
        const QPoint at =
            L.cardsPanel + QPoint(col * (cell.width() + L.cardGap), row * (cell.height() + L.cardGap));
        // Two pixels of room on each side for the lifted card and its shadow.
        cardPic_[static_cast<size_t>(k)]->setGeometry(QRect(at, cell).adjusted(-2, -3, 2, 3));
    }
    const int handRight =
        L.cardsPanel.x() + kPicturesPerRow * cell.width() + (kPicturesPerRow - 1) * L.cardGap;
    // An 18 px scroll bar one gap to the right of the eighth card, as tall as both card rows and
    // the gap between them.
    cardsScroll_->setGeometry(handRight + L.cardGap, L.cardsPanel.y(), 18, 2 * cell.height() + L.cardGap);

    colorChangerLBL_->setGeometry(L.colorCaption);
    colorChangerLBL_->setVisible(L.colorCaptionShown);
    for (int i = 0; i < 4; ++i) {
        // A 2 × 2 grid: button 3 is in column 1, row 1.
        const QPoint at = L.colorButtons + QPoint((i % 2) * (L.colorButton.width() + L.colorGap),
                                                  (i / 2) * (L.colorButton.height() + L.colorGap));
        colorChangerCMD_[static_cast<size_t>(i)]->setGeometry(QRect(at, L.colorButton));
    }
    menuCMD_->setGeometry(L.menuButton);

    chatTXT_->setGeometry(L.chatBox);
    chatMessageTXT_->setGeometry(L.chatLine);
    creditsCMD_->setGeometry(L.credits);
    // PlaceChatDirection may shrink chatTXT_ after its setGeometry above, and the cover then
    // copies that geometry, so this order keeps the cover off the direction row.
    PlaceChatDirection();
    // Over the chat output alone; the menu frames open over it.
    chatPicture_->setGeometry(chatTXT_->geometry());
    chatPicture_->stackUnder(menuFRM_);

    // The menu's buttons: two columns under its title, Close at the bottom.
    const int w = FrameSize(menuFRM_).width();
    const int half = (w - 24 - 8) / 2;
    for (ImageButton* b : {soundAndSkinCMD_, addBotCMD_, optionsCMD_, serverInfoCMD_, specCMD_, unSpecCMD_,
                           kickMenuCMD_, kickCMD_, closeKickCMD_})
        b->resize(MenuButtonSize(L));
    closeMenuCMD_->resize(110, 28);
    // Cells start 12 px in and 36 px down below the title, columns are half + 8 px apart and rows
    // 38 px; cell (2, 1) is at (20 + half, 112).
    auto cell2 = [&](int row, int col) { return QPoint(12 + col * (half + 8), 36 + row * 38); };
    soundAndSkinCMD_->move(cell2(0, 0));
    addBotCMD_->move(cell2(0, 1));
    optionsCMD_->move(cell2(1, 0));
    serverInfoCMD_->move(cell2(1, 0)); // only one of the pair shows
    specCMD_->move(cell2(1, 1));
    unSpecCMD_->move(cell2(1, 1)); // only one of the pair shows
    kickMenuCMD_->move(cell2(2, 0));
    // Close is centred, 12 px above the frame's bottom.
    closeMenuCMD_->move((w - closeMenuCMD_->width()) / 2,
                        FrameSize(menuFRM_).height() - closeMenuCMD_->height() - 12);

    // The kick frame uses the same grid: list across the top within 12 px margins, the ban box
    // under it, and Kick and Close on row 2.
    kickCoMBo_->setGeometry(12, 36, w - 24, 26);
    banCHK_->setGeometry(14, 70, w - 28, 24);
    kickCMD_->move(cell2(2, 0));
    closeKickCMD_->move(cell2(2, 1));
}

void MainGame::ReplaceFrames() {
    // Nothing is placed until SetNewSizes has chosen a layout.
    if (!layout_) return;
    for (MenuPanel* f : {menuFRM_, kickFRM_, soundAndSkinFRM_, soundFRM_, skinsFRM_})
        f->setGeometry(QRect(layout_->menuStart, FrameSize(f)));
    const int border = MenuFramePicture::kBorder;
    // The picture around the menu frame reaches kBorder pixels past it on each side.
    menuFrame_->setGeometry(menuFRM_->geometry().adjusted(-border, -border, border, border));
    for (const auto& [frame, content] : frameContents_)
        if (content) content->move((frame->width() - content->width()) / 2, 0);
}

void MainGame::SetChatRightToLeft(bool rightToLeft) {
    chatRightToLeft_ = rightToLeft;
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment side = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // The document's default option sets direction and alignment for chat lines, and the widgets'
    // own direction is set as well.
    QTextOption option = chatTXT_->document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setAlignment(side);
    chatTXT_->document()->setDefaultTextOption(option);
    chatTXT_->setLayoutDirection(direction);
    chatMessageTXT_->setLayoutDirection(direction);
    chatMessageTXT_->setAlignment(side | Qt::AlignVCenter);
}

void MainGame::SkinUpdated() {
    // Resetting the keys makes CardPixmap convert every card again from the pack's current
    // picture, even when the cache keys match.
    cardKeys_.fill(-1);
    Redraw();
    history_->SkinUpdated();
}

void MainGame::SetSoundAndSkinReady(bool ready) {
    // Stored because DrawButtons reapplies it on every redraw.
    soundAndSkinReady_ = ready;
    soundAndSkinCMD_->SetEnabled(ready);
}

// ---- pieces that others build for the table ------------------------------------------

void MainGame::FillFrame(QFrame* frame, QWidget* content) {
    // Only the sound and skin, sound and skins frames take content; a null content or any other
    // frame is ignored.
    if (!content || (frame != soundAndSkinFRM_ && frame != soundFRM_ && frame != skinsFRM_)) return;
    content->setParent(frame);
    content->show();
    frameContents_.emplace_back(frame, content);
    // FrameSize may have grown with the new content, so the menu buttons and frames are placed
    // again.
    PlaceControls();
    ReplaceFrames();
}

// The menu frames lie on top of each other, so every one takes the size of
// the largest: the frame opened last hides the others whole.
QSize MainGame::FrameSize(const QFrame*) const {
    // The frame argument is not used: the size is the layout's menu frame grown to the largest
    // content, so 300 × 260 with a 320 × 240 content gives 320 × 260.
    QSize size = layout_->menuFrame;
    for (const auto& [holder, content] : frameContents_)
        if (content) size = size.expandedTo(content->size());
    return size;
}

void MainGame::SetChatDirectionRow(QWidget* row) {
    chatDirectionRow_ = row;
    // A null row is stored and nothing else is placed.
    if (!row) return;
    row->setParent(this);
    row->show();
    PlaceControls();
}

void MainGame::PlaceChatDirection() {
    if (!chatDirectionRow_) return;
    // The chat box gives up its bottom for the row, so nothing else moves.
    const QRect box = layout_->chatBox;
    const int height = chatDirectionRow_->sizeHint().height();
    // Example: a box at y 400, 200 px high, with a 24 px row gives chat output rows 400–573 and
    // the row at 576–599, with 2 px between them.
    chatTXT_->setGeometry(box.adjusted(0, 0, 0, -(height + 2)));
    chatDirectionRow_->setGeometry(box.left(), box.bottom() - height + 1, box.width(), height);
    chatDirectionRow_->stackUnder(menuFRM_); // the menu frames open over it
}

// ---- drawing the table ---------------------------------------------------------------

const QPixmap& MainGame::CardPixmap(CardIndex card) {
    // An invalid index shows the card back; the pack loads the picture into its MainPic, which is
    // converted only when its cache key differs from the one kept for that card.
    if (!IsCardIndex(card)) card = kCardBack;
    cardPack_.LoadPic(card);
    const QImage& image = cardPack_.MainPic();
    const auto i = static_cast<size_t>(card);
    if (cardKeys_[i] != image.cacheKey()) {
        cardPixmaps_[i] = QPixmap::fromImage(image);
        cardKeys_[i] = image.cacheKey();
    }
    return cardPixmaps_[i];
}

void MainGame::Redraw() {
    // Before a layout is chosen there is nothing to draw.
    if (!layout_) return;
    const TableView& view = table_.View();
    DrawChart(view);
    DrawHand(view);
    DrawButtons(view);
}

void MainGame::DrawChart(const TableView& view) {
    for (size_t s = 0; s < 8; ++s) {
        const SeatChartRow& row = view.chart[s];
        // Text arrives as wire bytes and is decoded; names and scores use the row's colours, while
        // the cards column has its own.
        static_cast<ChartLabel*>(userNameLBL_[s])->SetFullText(FromWire(row.name));
        static_cast<ChartLabel*>(scoreLBL_[s])->SetFullText(FromWire(row.score));
        static_cast<ChartLabel*>(cardsLeftLBL_[s])->SetFullText(FromWire(row.cardsLeft));
        static_cast<ChartLabel*>(userNameLBL_[s])->SetColours(row.look);
        static_cast<ChartLabel*>(scoreLBL_[s])->SetColours(row.look);
        static_cast<ChartLabel*>(cardsLeftLBL_[s])->SetColours(row.cardsLook);
        turnIMG_[s]->setVisible(row.turnArrow);
    }
}

void MainGame::DrawHand(const TableView& view) {
    {
        // Without the blocker, setRange and setValue would emit valueChanged and call
        // table_.ScrollHand while the table's view is being drawn.
        const QSignalBlocker quiet(cardsScroll_);
        cardsScroll_->setRange(0, view.handRowMax);
        cardsScroll_->setValue(view.handRow);
    }
    cardsScroll_->setEnabled(view.handScrollEnabled);
    for (int k = 1; k <= kHandPictures; ++k) {
        CardPicture* pic = cardPic_[static_cast<size_t>(k - 1)];
        // Pictures past the last hand slot (same sum as in BuildHand) are blanked and disabled.
        if (kPicturesPerRow * view.handRow + k > Hand::kSlots) {
            pic->SetPicture(QPixmap());
            pic->setEnabled(false);
            continue;
        }
        pic->SetPicture(CardPixmap(table_.HandPicture(k)));
        pic->setEnabled(view.cardPicEnabled[static_cast<size_t>(k - 1)]);
    }
}

void MainGame::DrawButtons(const TableView& view) {
    gameIMG_->SetPicture(CardPixmap(view.pileCard));
    takeCardIMG_->SetPicture(CardPixmap(kCardBack));
    takeCardIMG_->setEnabled(view.takeCardEnabled);
    // The caption is read as Latin-1 text.
    takeCardLBL_->setText(QString::fromLatin1(view.takeCardCaption.c_str()));
    takeCardLBL_->setEnabled(view.takeCardEnabled);
    endTurnCMD_->SetEnabled(view.endTurnEnabled);
    for (ImageButton* b : colorChangerCMD_)
        b->SetEnabled(view.colorButtonsEnabled);
    colorChangerLBL_->setEnabled(view.colorButtonsEnabled);
    yourTurnLBL_->SetEnabled(view.yourTurnLit);
    dealCMD_->SetEnabled(view.dealEnabled);

    // Spectate and Play Again share one cell, so the view decides which is visible.
    specCMD_->setVisible(view.specShown);
    unSpecCMD_->setVisible(view.unSpecShown);
    specCMD_->SetEnabled(view.specEnabled);
    unSpecCMD_->SetEnabled(view.unSpecEnabled);
    addBotCMD_->SetEnabled(view.addBotEnabled);
    kickMenuCMD_->SetEnabled(view.kickMenuEnabled);
    serverInfoCMD_->setVisible(view.serverInfoShown);
    optionsCMD_->setVisible(view.optionsShown);
    soundAndSkinCMD_->SetEnabled(soundAndSkinReady_);
    UpdateKickButton();

    // The line is cleared only when the chat turns muted, so text typed before muting is dropped
    // once; wasMuted_ holds the last state.
    if (view.muted && !wasMuted_) chatMessageTXT_->clear();
    chatMessageTXT_->setReadOnly(view.muted);
    chatMessageTXT_->setPlaceholderText(view.muted ? QStringLiteral("Chat is muted")
                                                   : QStringLiteral("Type here and press Enter"));
    wasMuted_ = view.muted;
    DrawChatCover(view.muted);
}

void MainGame::DrawChatCover(bool muted) {
    // The pixmap is set only when it differs, compared by cache key; a disabled cover takes no
    // clicks while muted.
    const QPixmap& picture = (muted ? mutePic_ : normalPic_)->pixmap();
    if (chatPicture_->pixmap().cacheKey() != picture.cacheKey()) chatPicture_->setPixmap(picture);
    chatPicture_->setEnabled(!muted);
    // An unmuted cover is left as it is; SetChatCoverShown decides whether it shows.
    if (muted) chatPicture_->show(); // a muted chat stays covered
}

void MainGame::SetChatCoverShown(bool shown) {
    // A muted chat keeps its cover whatever the caller asks.
    chatPicture_->setVisible(shown || table_.View().muted);
}

// ---- menus and chat -------------------------------------------------------------------

void MainGame::PressMenu(MenuPress press) {
    // The state is copied first so FollowMenus can tell which frames newly open.
    const MenuState before = menus_;
    menus_.Press(press);
    FollowMenus(before);
}

QWidget* MainGame::MenuWidget(MenuPart part) const {
    switch (part) {
    case MenuPart::MenuFRM:
        return menuFRM_;
    case MenuPart::MenuFrame:
        return menuFrame_;
    case MenuPart::SoundAndSkinFRM:
        return soundAndSkinFRM_;
    case MenuPart::SoundFRM:
        return soundFRM_;
    case MenuPart::SkinsFRM:
        return skinsFRM_;
    }
    // Reached only for a value outside the listed parts.
    return nullptr;
}

void MainGame::FollowMenus(const MenuState& before) {
    // A frame that opens comes to the top, where the player sees it; one that
    // stays open keeps its place in the stack.
    for (MenuPart part :
         {MenuPart::MenuFRM, MenuPart::SoundAndSkinFRM, MenuPart::SoundFRM, MenuPart::SkinsFRM}) {
        QWidget* frame = MenuWidget(part);
        frame->setVisible(menus_.Shown(part));
        if (menus_.Shown(part) && !before.Shown(part)) frame->raise();
    }
    menuFrame_->setVisible(menus_.Shown(MenuPart::MenuFrame));
    // The frame picture goes back under the menu panel each time, since raising frames can reorder
    // the stack.
    menuFrame_->stackUnder(menuFRM_);
    menuCMD_->SetEnabled(menus_.MenuCMDEnabled());
}

void MainGame::FillKickList() {
    // Signals are blocked while the list is rebuilt, and the Kick button is updated once at the
    // end.
    const QSignalBlocker quiet(kickCoMBo_);
    kickCoMBo_->clear();
    kickCoMBo_->addItem(QStringLiteral("Users:"));
    if (hooks_.kickEntries) {
        for (const std::string& entry : hooks_.kickEntries())
            kickCoMBo_->addItem(FromWire(entry),
                                QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    kickCoMBo_->setCurrentIndex(0);
    UpdateKickButton();
}

void MainGame::UpdateKickButton() {
    // Kick works only when the table allows it and a user, not the heading, is chosen.
    kickCMD_->SetEnabled(table_.View().kickEnabled && kickCoMBo_->currentIndex() > 0);
}

void MainGame::SendChatLine() {
    if (chatMessageTXT_->isReadOnly()) return;
    // The line is encoded and cleared before the hook runs; an empty line is passed on as well.
    const std::string line = ToWire(chatMessageTXT_->text());
    chatMessageTXT_->clear();
    if (hooks_.chatLine) hooks_.chatLine(line);
}

void MainGame::wheelEvent(QWheelEvent* event) {
    // The wheel over the hand turns its rows, as the scroll bar beside it does.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && cardsScroll_->isEnabled()) cardsScroll_->setValue(cardsScroll_->value() - steps);
    event->accept();
}

bool MainGame::eventFilter(QObject* watched, QEvent* event) {
    // A double-click on the chat output calls the hook, and the event still goes on to the base
    // class.
    if (watched == chatTXT_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        hooks_.chatDoubleClicked)
        hooks_.chatDoubleClicked();
    return FramelessWindow::eventFilter(watched, event);
}

void MainGame::closeEvent(QCloseEvent* event) {
    // The table is never closed by the window system: leaving goes back to the lobby.
    event->ignore();
    // Leaving goes through the same hook as the close button.
    if (hooks_.leaveTable) hooks_.leaveTable();
}

// ---- the table's calls ------------------------------------------------------------------

void MainGame::TableChanged() {
    // Called by the table when its view changes; the whole table is redrawn from it.
    Redraw();
}

void MainGame::PlaySound(std::string_view soundName) {
    if (hooks_.playSound) hooks_.playSound(soundName);
}

void MainGame::AppendChat(std::string_view line) {
    // Lines arrive as wire bytes; the output scrolls to the newest line before the hook is told.
    chatTXT_->appendPlainText(FromWire(line));
    QScrollBar* bar = chatTXT_->verticalScrollBar();
    bar->setValue(bar->maximum());
    if (hooks_.chatOutputChanged) hooks_.chatOutputChanged();
}

void MainGame::ClearChat() {
    // A new table's empty chat: nobody has said anything, so the cover stays.
    chatTXT_->clear();
    chatMessageTXT_->clear();
}

void MainGame::HistoryReset() {
    history_->ResetHistoryCards();
}

void MainGame::HistoryCard(CardIndex card, std::string_view who) {
    // false marks a played card; HistoryStart passes true for a start entry with its value.
    history_->AddCard(card, std::string(who), false);
}

void MainGame::HistoryStart(int16_t value, std::string_view text) {
    history_->AddCard(value, std::string(text), true);
}

void MainGame::ShowTable() {
    // Frames are placed again before showing, then the window is raised and activated before the
    // tableShown hook runs.
    ReplaceFrames();
    show();
    raise();
    activateWindow();
    if (hooks_.tableShown) hooks_.tableShown();
}

void MainGame::StartMusic() {
    if (hooks_.startMusic) hooks_.startMusic();
}

void MainGame::RefillKickList() {
    FillKickList();
}

void MainGame::UpdateOnlineGame() {
    if (hooks_.updateOnlineGame) hooks_.updateOnlineGame();
}

} // namespace zolu
