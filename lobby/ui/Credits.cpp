/*
 * Paints the credits window's pictures, builds the window that shows them, and provides an opener
 * that creates that window on demand. BackgroundOf draws over the shared window art in one of two
 * looks: look 2 is landscape, with the fan and name on the left and a slate of credit lines on the
 * right; any other look is portrait, with these stacked. The window has two image buttons, where
 * the first deletes the window and the second only hides it, plus a hidden frame holding a star
 * card; showing that frame widens the window to kVuzarWidth. CreditsOpener paints the background
 * once, creates the window on first use and passes look changes and both show calls on to it.
 */
#include "lobby/ui/Credits.h"

#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zolu {
namespace {

const QString kTitle = QStringLiteral("ZOLU - Credits");
// Both buttons share this size. The first is centred horizontally by CentreImageButton1, and the
// second sits at kImageButton2At.
constexpr QSize kButtonSize{96, 30};
constexpr int kButtonBottomGap = 16;

// All credits text uses this family, and setPixelSize keeps sizes in pixels whatever the screen's
// dots per inch.
QFont CreditsFont(int pixelSize, bool bold, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

struct Line {
    const char* heading;
    const char* text;
};
// PaintCreditLines divides its box height by the count of these entries, so adding an entry
// narrows the spacing of every row.
constexpr Line kLines[] = {
    {"Game design and programming", "The ZOLU team"},
    {"Window looks and card pictures", "Painted by the program"},
    {"Music and sound effects", "The ZOLU team"},
    {"Testing", "Every player at every table"},
};

// Four small cards fanned out in the four card colours.
void PaintFan(QPainter& p, QPointF pivot, double height) {
    const QColor colours[4] = {QColor(38, 96, 206), QColor(36, 150, 64), QColor(206, 40, 40),
                               QColor(236, 192, 32)};
    // Each card is 0.7 times as wide as it is tall: 84 by 120 for the landscape fan.
    const QSizeF card(height * 0.7, height);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(pivot);
        // The cards are turned -30, -10, 10 and 30 degrees about the pivot. Each face rises upward
        // from the pivot with its bottom edge centred on it, so the four spread from one point
        // like a held hand.
        p.rotate(-30 + i * 20);
        const QRectF face(-card.width() / 2, -card.height(), card.width(), card.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // A translucent black copy, offset 3 pixels right and down, is drawn first as the shadow.
        p.drawRoundedRect(face.translated(3, 3), 6, 6);
        p.setPen(QPen(QColor(255, 255, 255, 235), 2.5));
        p.setBrush(colours[i]);
        p.drawRoundedRect(face, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawEllipse(face.center(), card.width() * 0.3, card.height() * 0.2);
        p.restore();
    }
}

void PaintCreditLines(QPainter& p, QRectF box, QColor heading, QColor text, Qt::Alignment align) {
    double y = box.top();
    // Rows are spaced evenly: the portrait look's 172-pixel box gives 43 pixels per entry.
    const double step = box.height() / std::size(kLines);
    for (const Line& line : kLines) {
        p.setFont(CreditsFont(12, false, true));
        p.setPen(heading);
        p.drawText(QRectF(box.left(), y, box.width(), 18), align | Qt::AlignVCenter,
                   QString::fromLatin1(line.heading));
        p.setFont(CreditsFont(15, true));
        // Each line of text is drawn twice: first a translucent black copy one pixel right and
        // down, then the coloured text over it.
        p.setPen(QColor(0, 0, 0, 120));
        p.drawText(QRectF(box.left() + 1, y + 19, box.width(), 22), align | Qt::AlignVCenter,
                   QString::fromLatin1(line.text));
        p.setPen(text);
        p.drawText(QRectF(box.left(), y + 18, box.width(), 22), align | Qt::AlignVCenter,
                   QString::fromLatin1(line.text));
        y += step;
    }
}

void PaintName(QPainter& p, QRectF box, int pixelSize, QColor top, QColor bottom, QColor outline,
               Qt::Alignment align) {
    QPainterPath path;
    const QFont font = CreditsFont(pixelSize, true);
    // The path is built at the origin so its bounding rectangle can place it. With AlignHCenter it
    // is centred in box; otherwise its left edge goes on box's left. Either way it is centred
    // vertically.
    path.addText(0, 0, font, QStringLiteral("ZOLU"));
    const QRectF bounds = path.boundingRect();
    const double x =
        (align & Qt::AlignHCenter) ? box.center().x() - bounds.center().x() : box.left() - bounds.left();
    path.translate(x, box.center().y() - bounds.center().y());
    p.setPen(QPen(QColor(0, 0, 0, 100), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A wide translucent black stroke, offset 2 right and 3 down, lays the shadow under the
    // gradient fill and outline.
    p.drawPath(path.translated(2, 3));
    // The gradient spans the top to the bottom of the path after it has been moved, so it covers
    // the letters wherever they land.
    QLinearGradient fill(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setPen(QPen(outline, 2));
    p.setBrush(fill);
    p.drawPath(path);
}

} // namespace

QSize Credits::SizeOf(int look) {
    // Integer division gives 567 by 454 for look 2 and 460 by 520 for any other look.
    return look == 2 ? QSize(8505 / 15, 6810 / 15) : QSize(6900 / 15, 7800 / 15);
}

QPixmap Credits::BackgroundOf(int look) {
    look = look == 2 ? 2 : 1;
    const QSize size = SizeOf(look);
    QPixmap picture = art::WindowBackground(look, size, kTitle);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (look == 2) {
        // Landscape: the fan and the name on the left, the lines on a slate to the right.
        PaintFan(p, QPointF(140, 250), 120);
        PaintName(p, QRectF(40, 270, 200, 70), 50, QColor(255, 238, 190), QColor(214, 160, 64),
                  QColor(64, 36, 8), Qt::AlignHCenter);
        p.setPen(QColor(250, 240, 210));
        p.setFont(CreditsFont(12, false));
        p.drawText(QRectF(40, 336, 200, 20), Qt::AlignHCenter, QStringLiteral("version 1.09a"));
        const QRectF slate(258, 44, 290, 340);
        p.setPen(QPen(QColor(214, 170, 84, 200), 1.5));
        p.setBrush(QColor(12, 40, 16, 120));
        p.drawRoundedRect(slate, 10, 10);
        PaintCreditLines(p, slate.adjusted(14, 16, -10, -10), QColor(246, 212, 126), QColor(255, 250, 232),
                         Qt::AlignLeft);
    } else {
        PaintFan(p, QPointF(size.width() / 2.0, 170), 108);
        PaintName(p, QRectF(0, 176, size.width(), 70), 58, QColor(255, 240, 180), QColor(214, 156, 40),
                  QColor(40, 20, 4), Qt::AlignHCenter);
        p.setPen(QColor(210, 200, 255));
        p.setFont(CreditsFont(12, false));
        p.drawText(QRectF(0, 244, size.width(), 18), Qt::AlignHCenter, QStringLiteral("version 1.09a"));
        p.setPen(QPen(QColor(232, 193, 90, 120), 1));
        p.drawLine(QPointF(90, 272), QPointF(size.width() - 90, 272));
        PaintCreditLines(p, QRectF(20, 284, size.width() - 40, 172), QColor(240, 208, 120),
                         QColor(240, 236, 255), Qt::AlignHCenter);
    }
    return picture;
}

QPixmap Credits::HiddenPicture() {
    const QSize size(78, 108);
    // Starts transparent so the corners outside the rounded card let the frame behind show
    // through.
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the 2-pixel outline is not clipped at the pixmap's edges.
    const QRectF card = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(232, 193, 90), 2));
    QLinearGradient night(card.topLeft(), card.bottomLeft());
    night.setColorAt(0.0, QColor(30, 10, 60));
    night.setColorAt(1.0, QColor(4, 2, 14));
    p.setBrush(night);
    p.drawRoundedRect(card, 7, 7);
    // A golden star with a glow.
    const QPointF c(card.center().x(), card.top() + 44);
    QRadialGradient glow(c, 34);
    glow.setColorAt(0.0, QColor(255, 220, 120, 140));
    glow.setColorAt(1.0, QColor(255, 220, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 34, 34);
    QPolygonF star;
    // Ten points alternate between radius 22 and radius 9, 36 degrees apart and starting straight
    // up, which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 9.0 : 22.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        star << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    QLinearGradient gold(c - QPointF(0, 22), c + QPointF(0, 22));
    gold.setColorAt(0.0, QColor(255, 244, 190));
    gold.setColorAt(1.0, QColor(214, 150, 30));
    p.setBrush(gold);
    p.setPen(QPen(QColor(120, 70, 10), 1));
    p.drawPolygon(star);
    p.setPen(QColor(255, 226, 150));
    p.setFont(CreditsFont(14, true));
    p.drawText(QRectF(card.left(), card.bottom() - 34, card.width(), 24), Qt::AlignCenter,
               QStringLiteral("VUZAR"));
    return picture;
}

Credits::Credits(int look, const QPixmap& background, QWidget* parent) : FramelessWindow(parent) {
    setObjectName(QStringLiteral("Credits"));
    setWindowTitle(kTitle);
    look_ = look == 2 ? 2 : 1;
    SetBackground(background);

    imageButton1_ = new ImageButton(this);
    imageButton1_->setObjectName(QStringLiteral("ImageButton1"));
    // Only resized here. SetNewSizes later sets its height from the bottom edge and centres it.
    imageButton1_->resize(kButtonSize);
    imageButton2_ = new ImageButton(this);
    imageButton2_->setObjectName(QStringLiteral("ImageButton2"));
    imageButton2_->setGeometry(QRect(kImageButton2At, kButtonSize));
    // The first button deletes the window once the event loop runs again. The second only hides
    // it, so it can be shown again unchanged.
    connect(imageButton1_, &ImageButton::Click, this, &QObject::deleteLater);
    connect(imageButton2_, &ImageButton::Click, this, &QWidget::hide);

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    // Presses on the frame move the window as presses on the background do.
    frame1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image1_ = new QLabel(frame1_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setPixmap(HiddenPicture());
    image1_->setAlignment(Qt::AlignCenter);
    frame1_->hide();

    // The look's own first choice of button until a preparation says otherwise.
    imageButton1_->setVisible(look_ == 1);
    imageButton2_->setVisible(look_ == 2);
    setFixedSize(SizeOf(look_));
    SetNewSizes(look_);
}

void Credits::PaintButtons(int look) {
    const art::ButtonPictures close = art::TextButton(look, QStringLiteral("Close"), kButtonSize);
    imageButton1_->SetPictures(close.up, close.down, close.dis);
    const art::ButtonPictures ok = art::TextButton(look, QStringLiteral("OK"), kButtonSize);
    imageButton2_->SetPictures(ok.up, ok.down, ok.dis);
}

void Credits::SetNewSizes(int look) {
    look_ = look == 2 ? 2 : 1;
    const QSize size = SizeOf(look_);
    // isVisibleTo asks whether the frame would show along with this window, so the wide width
    // holds even while the window itself is hidden.
    setFixedSize(frame1_->isVisibleTo(this) ? kVuzarWidth : size.width(), size.height());
    PaintButtons(look_);
    // Past the credits picture (the hidden picture's strip) the window shows its own colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look_ == 2 ? QColor(62, 36, 14) : QColor(8, 4, 34));
    setPalette(pal);
    // The frame fills the strip to the right of the picture, with 6-pixel side margins and
    // 40-pixel top and bottom margins; for look 1 it starts at x 466.
    frame1_->setGeometry(size.width() + 6, 40, kVuzarWidth - size.width() - 12, size.height() - 80);
    frame1_->setStyleSheet(
        look_ == 2 ? QStringLiteral("QFrame#Frame1 { background: rgba(20, 50, 22, 200);"
                                    " border: 2px solid rgb(214, 170, 84); border-radius: 8px; }")
                   : QStringLiteral("QFrame#Frame1 { background: rgba(30, 14, 90, 200);"
                                    " border: 1px solid rgb(232, 193, 90); border-radius: 8px; }"));
    image1_->setGeometry(frame1_->rect());
    // The first button's top is set from the bottom edge: 520 - 30 - 16 = 474 for look 1.
    imageButton1_->move(imageButton1_->x(), size.height() - kButtonSize.height() - kButtonBottomGap);
    CentreImageButton1();
    PlaceTitleButtons();
}

void Credits::UnShowVuzar(int look) {
    look_ = look == 2 ? 2 : 1;
    if (look_ == 1) {
        imageButton1_->show();
        imageButton2_->hide();
    } else {
        imageButton2_->move(kImageButton2At);
        imageButton2_->show();
        imageButton1_->hide();
    }
    frame1_->hide();
    SetNewSizes(look_); // the look's width, now that the hidden picture is gone
}

void Credits::ShowVuzar() {
    frame1_->show();
    // Only the width changes and the height stays the look's. The first button is then recentred
    // at kVuzarWidth / 2 - 48.
    setFixedWidth(kVuzarWidth);
    CentreImageButton1();
}

void Credits::CentreImageButton1() {
    // Uses integer halves and keeps the current y: a 460-wide window gives 230 - 48 = 182.
    imageButton1_->move(width() / 2 - imageButton1_->width() / 2, imageButton1_->y());
}

// ---- the opener ------------------------------------------------------------------------

CreditsOpener::CreditsOpener(int look) : look_(look == 2 ? 2 : 1) {}

QPixmap& CreditsOpener::CreditsPic() {
    // Painted when first needed: by the first look change or the first opening.
    if (picture_.isNull()) picture_ = Credits::BackgroundOf(look_);
    return picture_;
}

CreditsOpener::~CreditsOpener() {
    Unload();
}

Credits& CreditsOpener::Prepared() {
    // A window is created only when window_ holds none; it gets the cached background and no
    // parent.
    if (!window_) window_ = new Credits(look_, CreditsPic());
    return *window_;
}

void CreditsOpener::UnShowVuzar() {
    Credits& window = Prepared();
    window.UnShowVuzar(look_);
    window.show();
    window.raise();
}

void CreditsOpener::ShowVuzar() {
    Credits& window = Prepared();
    window.ShowVuzar();
    window.show();
    window.raise();
}

void CreditsOpener::SetNewSizes(int look) {
    look_ = look == 2 ? 2 : 1;
    // Without a window only the look is kept, and Prepared later builds the window with it.
    if (!window_) return;
    window_->SetBackground(CreditsPic());
    window_->SetNewSizes(look_);
}

void CreditsOpener::Unload() {
    // Deletes whatever window_ still holds; when it holds none, deleting a null pointer does
    // nothing.
    delete window_.data();
}

} // namespace zolu
