/*
 * Builds a fixed-size window with HistoryModel::kPlaces card places, each a picture label over a
 * name label, plus a horizontal scroll bar and a close button, and keeps them in step with a
 * HistoryModel. The model's change callback runs Redraw. Redraw reads each place from the model,
 * takes ordinary card pictures from the active set and the end picture from a hidden label, then
 * sets the scroll bar from the model's range and offset. Moving the scroll bar writes the offset
 * back to the model, and the redraw that follows shows the older cards.
 */
#include "cards/ui/History.h"

#include "cards/Cards.h"
#include "common/Text1255.h"
#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace zolu {

namespace {
// Places start at 14 + i*85, so the sixth ends at 439 + 75 = 514. That leaves the same 14 pixels
// before the right edge of the 528-wide window.
constexpr int kMargin = 14;
constexpr int kCardWidth = 75;
constexpr int kCardHeight = 100;
constexpr int kGap = 10;
constexpr int kCardsTop = 38;
constexpr int kNameHeight = 18;

// The scroll bar sits on either look's background, so it is drawn in neutral
// translucent tones rather than the desktop's own colours.
constexpr const char* kScrollerStyle = R"(
QScrollBar:horizontal { background: rgba(0,0,0,70); height: 14px; border-radius: 7px; margin: 0 16px; }
QScrollBar::handle:horizontal { background: rgba(255,236,180,200); border-radius: 6px; min-width: 30px; margin: 1px; }
QScrollBar::handle:horizontal:disabled { background: rgba(255,255,255,40); }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal {
    background: rgba(255,236,180,150); width: 14px; border-radius: 7px; subcontrol-origin: margin; }
QScrollBar::add-line:horizontal { subcontrol-position: right; }
QScrollBar::sub-line:horizontal { subcontrol-position: left; }
QScrollBar::add-line:horizontal:disabled, QScrollBar::sub-line:horizontal:disabled { background: rgba(255,255,255,40); }
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }
)";
} // namespace

History::History(HistoryModel& model, const Cards& cardPack, QWidget* parent, int look)
    : FramelessWindow(parent), model_(model), cardPack_(cardPack) {
    setObjectName(QStringLiteral("History"));
    setWindowTitle(QStringLiteral("Action History"));
    setFixedSize(kWidth, kHeight);
    // Any look other than 2 is treated as 1, so the art lookups only ever see those two values.
    look = look == 2 ? 2 : 1;
    SetBackground(art::WindowBackground(look, size(), QStringLiteral("Action History")));

    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(11);
    nameFont.setBold(true);
    for (int i = 0; i < HistoryModel::kPlaces; ++i) {
        const int left = kMargin + i * (kCardWidth + kGap);
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("HistoryPic%1").arg(i + 1));
        pic->setGeometry(left, kCardsTop, kCardWidth, kCardHeight);
        pic->setAlignment(Qt::AlignCenter);
        pics_[static_cast<std::size_t>(i)] = pic;

        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("PutName%1").arg(i + 1));
        // Each name label is kGap wider than its card and shifted left by half a gap. Neighbouring
        // names then meet at the middle of the gap without overlapping: place 1 spans 9..94 and
        // place 2 spans 94..179.
        name->setGeometry(left - kGap / 2, kCardsTop + kCardHeight + 4, kCardWidth + kGap, kNameHeight);
        name->setAlignment(Qt::AlignCenter);
        name->setFont(nameFont);
        names_[static_cast<std::size_t>(i)] = name;
    }

    scroller_ = new QScrollBar(Qt::Horizontal, this);
    scroller_->setObjectName(QStringLiteral("Scroller"));
    // The bar sits below the names at y = 38 + 100 + 18 + 10 = 166, so its 14 pixels end at 180,
    // inside the 196-high window.
    scroller_->setGeometry(kMargin, kCardsTop + kCardHeight + kNameHeight + 10, kWidth - 2 * kMargin, 14);
    scroller_->setStyleSheet(QString::fromLatin1(kScrollerStyle));
    // With both steps set to one, an arrow click or a page click moves the view by one card.
    scroller_->setSingleStep(1);
    scroller_->setPageStep(1);
    connect(scroller_, &QScrollBar::valueChanged, this, [this](int value) { model_.SetViewOffset(value); });

    // This label stays hidden and only holds the end picture. Redraw copies it into any place
    // showing kGameOverCard, so that picture does not change with the card skin.
    gameOverPic_ = new QLabel(this);
    gameOverPic_->setObjectName(QStringLiteral("GameOverPic"));
    gameOverPic_->setPixmap(art::GameOverPicture());
    gameOverPic_->setGeometry(0, 0, kCardWidth, kCardHeight);
    gameOverPic_->hide();

    closeCMD_ = AddCloseButton(QStringLiteral("CloseHistoryCMD"));
    // Look 1 keeps the pictures AddCloseButton gave; any other look replaces them.
    if (look != 1) {
        const art::ButtonPictures close = art::CloseButton(look);
        closeCMD_->SetPictures(close.up, close.down, close.dis);
    }
    // Closing only hides the window, so the places and the model keep their contents for the next
    // show().
    connect(closeCMD_, &ImageButton::Click, this, &QWidget::hide);

    model_.SetOnChange([this] { Redraw(); });
    // Draws once now, so the places show the model's current contents before any change arrives.
    Redraw();
}

History::~History() {
    // Clears the callback so that a model outliving this window never calls Redraw on a destroyed
    // object.
    model_.SetOnChange(nullptr);
}

QLabel* History::HistoryPic(int place) const {
    // Places count from 1; anything outside 1..kPlaces gives nullptr instead of indexing the
    // array.
    if (place < 1 || place > HistoryModel::kPlaces) return nullptr;
    return pics_[static_cast<std::size_t>(place - 1)];
}

QLabel* History::PutName(int place) const {
    if (place < 1 || place > HistoryModel::kPlaces) return nullptr;
    return names_[static_cast<std::size_t>(place - 1)];
}

void History::paintEvent(QPaintEvent* event) {
    FramelessWindow::paintEvent(event);
    // A soft shadow under each place lifts the cards off either look's background.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const QLabel* pic : pics_) {
        // The shadow is sized to the pixmap actually shown, which the label centres, so a skin
        // with narrower cards gets a narrower shadow. A label with no pixmap uses its full size.
        const QSize shown = pic->pixmap().isNull() ? pic->size() : pic->pixmap().size();
        QRectF card(QPointF(0, 0), QSizeF(shown));
        card.moveCenter(QRectF(pic->geometry()).center());
        // Four layers, each one pixel wider per side than the next, pile up to alpha 88 under the
        // card and fade out over 4 pixels. The shadow is offset 2 right and 3 down, and the child
        // labels paint over it.
        for (int spread = 4; spread >= 1; --spread) {
            painter.setBrush(QColor(0, 0, 0, 22));
            painter.drawRoundedRect(card.translated(2, 3).adjusted(-spread, -spread, spread, spread),
                                    6 + spread, 6 + spread);
        }
    }
}

void History::Redraw() {
    const PictureSet& set = cardPack_.ActiveSet();
    for (int i = 0; i < HistoryModel::kPlaces; ++i) {
        const HistoryEntry& entry = model_.Place(i + 1);
        QLabel* pic = pics_[static_cast<std::size_t>(i)];
        if (entry.card == HistoryModel::kGameOverCard) {
            pic->setPixmap(gameOverPic_->pixmap());
        } else {
            // Read straight from the active set: going through the catalogue's
            // register would overwrite the card the table has just selected.
            const int index = IsCardIndex(entry.card) ? entry.card : kCardBack;
            pic->setPixmap(QPixmap::fromImage(set[static_cast<std::size_t>(index)]));
        }

        QLabel* name = names_[static_cast<std::size_t>(i)];
        const QString text = FromWire(entry.name);
        // The name is elided to the label's width, while the tooltip keeps the full text.
        name->setText(name->fontMetrics().elidedText(text, Qt::ElideRight, name->width()));
        name->setToolTip(text);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, entry.highlight ? QColor(Qt::yellow) : QColor(Qt::white));
        name->setPalette(palette);
    }
    // Repaints so the shadows follow any change in pixmap size.
    update();

    // Blocks the bar's signals so that setting its range and value here does not call
    // SetViewOffset and start another redraw.
    const QSignalBlocker block(scroller_);
    scroller_->setRange(0, model_.ScrollMax());
    scroller_->setValue(model_.ViewOffset());
    scroller_->setEnabled(model_.ScrollEnabled());
}

} // namespace zolu
