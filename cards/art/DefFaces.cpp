/*
 * Draws the "ZOLU Classic" set at 75 x 100, all in code. DrawDefSet calls DrawCard for each index,
 * and DrawCard gets the kind, number and colour slot from LookOf. The back goes to PaintBack
 * alone. Cards with colour -1 get a dark panel, a medallion and PaintMulti. Coloured cards get a
 * panel shaded in their colour, a medallion ringed in its darker shade, and PaintSymbol. Corner
 * marks are painted last on every face.
 */
#include "cards/art/Faces.h"
#include "cards/art/Shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

// "ZOLU Classic": a bold coloured face, a white medallion in the middle that
// carries the number or the symbol, and the same mark small in two corners.
namespace zolu::art {
namespace {

constexpr int kW = kDefCardSize.width(), kH = kDefCardSize.height();
// The centre is (37.5, 50); a medallion radius of 27 leaves 10.5 pixels on each side of the
// 75-pixel width.
const QPointF kCentre(kW / 2.0, kH / 2.0);
constexpr qreal kMedallion = 27; // radius

// The same slot order as the rest of the art (0 blue, 1 green, 2 red, 3 yellow), with this set's
// own shades.
const QColor kColours[4] = {QColor(30, 94, 204), QColor(22, 150, 72), QColor(216, 36, 44),
                            QColor(246, 190, 12)};
const QColor kNight(36, 36, 46);
const QColor kInk(28, 28, 34);
const QString kSans = QStringLiteral("DejaVu Sans");

QColor Edge(const QColor& c) {
    return c.darker(175);
}

// White only shows in the 3-pixel margin and outside the rounded corners. The gradient runs
// diagonally from (0, 3) to (30, 97), so for coloured cards the lighter top colour sits at the
// upper left.
void PaintPanel(QPainter& p, const QColor& top, const QColor& bottom) {
    p.fillRect(QRectF(0, 0, kW, kH), Qt::white);
    p.setPen(QPen(QColor(70, 70, 76), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kW - 1, kH - 1));
    QLinearGradient shade(0, 3, kW * 0.4, kH - 3);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(3, 3, kW - 6, kH - 6), 6, 6);
}

void PaintMedallion(QPainter& p, const QColor& ring) {
    // The highlight is shifted up and left, and the 43.2-pixel radius (27 x 1.6) keeps the whole
    // disc near white.
    QRadialGradient light(kCentre - QPointF(8, 10), kMedallion * 1.6);
    light.setColorAt(0, Qt::white);
    light.setColorAt(1, QColor(232, 232, 236));
    p.setPen(QPen(ring, 1.6));
    p.setBrush(light);
    p.drawEllipse(kCentre, kMedallion, kMedallion);
}

QRectF Box(QPointF centre, qreal side) {
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

// 6 and 9 are underlined so they read the right way up from either corner.
QPainterPath Numeral(int n, const QFont& font, QPointF centre, qreal maxWidth) {
    QPainterPath digit = TextShape(QString::number(n), font, centre, maxWidth);
    // An empty digit, when there is no QGuiApplication, is returned as it is rather than given a
    // bar with no bounds to place it by.
    if ((n == 6 || n == 9) && !digit.isEmpty()) {
        const QRectF r = digit.boundingRect();
        // The bar is at least 1.2 pixels thick or 8% of the digit height; a 33-pixel digit gives
        // 2.64. It spans the middle 76% of the width, and the whole numeral is then lifted by that
        // thickness to stay about centred.
        const qreal t = std::max<qreal>(1.2, r.height() * 0.08);
        QPainterPath bar;
        bar.addRect(QRectF(r.left() + r.width() * 0.12, r.bottom() + t * 0.9, r.width() * 0.76, t));
        digit = digit.united(bar).translated(0, -t);
    }
    return digit;
}

// The corner mark: what the card is, small enough for a fanned hand.
QPainterPath CornerMark(const Look& look, QPointF at) {
    // Marks are built around the corner point, with the last value of each call as the box side or
    // the width cap.
    switch (look.kind) {
    case Kind::Number:
        return Numeral(look.number, CardFont(kSans, 16), at, 13);
    case Kind::Plus:
        return PlusShape(Box(at, 10));
    case Kind::Stop:
        return StopShape(Box(at, 11));
    case Kind::Turn:
        return TurnShape(Box(at, 12));
    case Kind::PassHands:
        return CircleArrowShape(Box(at, 12), look.colour == 0);
    case Kind::Run:
        return TextShape(QStringLiteral("Z"), CardFont(kSans, 14), at, 12);
    case Kind::SuperRun:
        return StarShape(Box(at, 13));
    case Kind::PlusThree:
        return TextShape(QStringLiteral("+3"), CardFont(kSans, 12), at, 14);
    default:
        return {};
    }
}

void PaintCorners(QPainter& p, const Look& look) {
    const QPointF at(11.5, 13);
    // The wheel gets a white disc of radius 6.2 behind it and white gaps, so it stands out on the
    // dark multi-coloured panel.
    if (look.kind == Kind::ColourChoice) {
        const QColor gap = Qt::white;
        for (int turn = 0; turn < 2; ++turn) {
            p.save();
            if (turn) {
                p.translate(kW, kH);
                p.rotate(180);
            }
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(at, 6.2, 6.2);
            PaintWheel(p, Box(at, 11), kColours, gap, 1.0);
            p.restore();
        }
        return;
    }
    const QPainterPath mark = CornerMark(look, at);
    // No mark (Blank, or text marks without a QGuiApplication) means no corners.
    if (mark.isEmpty()) return;
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn) {
            p.translate(kW, kH);
            p.rotate(180);
        }
        // Marks are white with a translucent black outline so they read on every panel colour.
        Paint(p, mark, Qt::white, QColor(0, 0, 0, 150), 1.0);
        p.restore();
    }
}

void PaintBack(QPainter& p) {
    PaintPanel(p, QColor(34, 44, 92), QColor(16, 20, 48));
    // Fine diagonal lines give the back a texture without a picture.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(3, 3, kW - 6, kH - 6), 6, 6);
    p.setClipPath(clip);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    // Lines at 45 degrees every 5 pixels, starting at -kH so the lower left of the card is covered
    // too; the clip keeps them inside the rounded panel.
    for (int x = -kH; x < kW; x += 5)
        p.drawLine(QPointF(x, 0), QPointF(x + kH, kH));
    p.restore();

    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7, 7, kW - 14, kH - 14), 4, 4);

    // Four coloured quarters of a ring round the name.
    const QRectF ring = Box(kCentre, 52);
    for (int k = 0; k < 4; ++k) {
        p.setPen(QPen(kColours[k], 5, Qt::SolidLine, Qt::FlatCap));
        // Qt measures arcs in sixteenths of a degree, anticlockwise. Each quarter starts 6 degrees
        // past its 90-degree mark and spans 78, leaving 12-degree gaps; for k = 0 it runs from 96
        // to 174 degrees.
        p.drawArc(ring, (90 + 90 * k + 6) * 16, 78 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 14, 34));
    // The dark disc of radius 21 sits inside the ring, whose centre line has radius 26 and is 5
    // pixels wide.
    p.drawEllipse(kCentre, 21, 21);
    const QPainterPath name = TextShape(QStringLiteral("ZOLU"), CardFont(kSans, 16), kCentre, 38);
    Paint(p, name, QColor(255, 214, 90), QColor(0, 0, 0), 1.0);
}

void PaintSymbol(QPainter& p, const Look& look, const QColor& colour) {
    const QColor edge = Edge(colour);
    switch (look.kind) {
    case Kind::Number:
        // The numeral is 46 pixels tall, capped at 40 wide, and set one pixel low in the
        // medallion.
        Paint(p, Numeral(look.number, CardFont(kSans, 46), kCentre + QPointF(0, 1), 40), colour, edge, 1.3);
        break;
    case Kind::Plus:
        Paint(p, PlusShape(Box(kCentre, 32)), colour, edge, 1.2);
        break;
    case Kind::Stop:
        Paint(p, StopShape(Box(kCentre, 38)), colour, edge, 1.1);
        break;
    case Kind::Turn:
        Paint(p, TurnShape(Box(kCentre, 40)), colour, edge, 1.1);
        break;
    case Kind::PassHands:
        Paint(p, PassHandsShape(Box(kCentre, 44), look.colour == 0), colour, edge, 1.0);
        break;
    case Kind::Run:
        Paint(p, RunShape(QRectF(kCentre.x() - 20, kCentre.y() - 22, 40, 21)), colour, edge, 0.9);
        Paint(p, TextShape(QStringLiteral("ZOLU"), CardFont(kSans, 15), kCentre + QPointF(0, 10), 44), colour,
              edge, 1.1);
        break;
    case Kind::PlusThree:
        Paint(p, TextShape(QStringLiteral("+3"), CardFont(kSans, 34), kCentre, 46), colour, edge, 1.3);
        break;
    case Kind::Blank: {
        // A Blank card shows only a shaded disc of radius 18 in its colour.
        QRadialGradient paint(kCentre - QPointF(5, 6), 22);
        paint.setColorAt(0, colour.lighter(135));
        paint.setColorAt(1, colour);
        p.setPen(QPen(edge, 1.4));
        p.setBrush(paint);
        p.drawEllipse(kCentre, 18, 18);
        break;
    }
    default:
        break;
    }
}

// Only ColourChoice, PlusThree and SuperRun draw anything here; any other kind with colour -1
// leaves the medallion empty.
void PaintMulti(QPainter& p, const Look& look) {
    switch (look.kind) {
    case Kind::ColourChoice:
        PaintWheel(p, Box(kCentre, 46), kColours, Qt::white, 2.5);
        break;
    case Kind::PlusThree:
        PaintWheel(p, Box(kCentre, 46), kColours, Qt::white, 2.0);
        Paint(p, TextShape(QStringLiteral("+3"), CardFont(kSans, 30), kCentre, 44), Qt::white, kInk, 1.6);
        break;
    case Kind::SuperRun: {
        Paint(p, StarShape(Box(kCentre - QPointF(0, 13), 20)), QColor(255, 204, 40), QColor(150, 100, 0),
              0.9);
        const QFont font = CardFont(kSans, 14);
        const QString word = QStringLiteral("ZOLU");
        const qreal step = 10.5;
        for (int k = 0; k < 4; ++k) {
            // Letters 10.5 pixels apart fall at x offsets -15.75, -5.25, 5.25 and 15.75, each in
            // its own slot colour.
            const QPointF at = kCentre + QPointF((k - 1.5) * step, 6);
            Paint(p, TextShape(word.mid(k, 1), font, at, 11), kColours[k], Edge(kColours[k]), 0.9);
        }
        Paint(p, TextShape(QStringLiteral("SUPER"), CardFont(kSans, 8), kCentre + QPointF(0, 18), 30), kInk,
              kInk, 0);
        break;
    }
    default:
        break;
    }
}

QImage DrawCard(int index) {
    QImage card(kW, kH, QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const Look look = LookOf(index);
    if (look.kind == Kind::Back) {
        PaintBack(p);
        return card;
    }
    // Colour -1 selects the dark multi-coloured face; any other value is used as an index into
    // kColours.
    if (look.colour < 0) {
        PaintPanel(p, QColor(58, 58, 70), kNight.darker(150));
        PaintMedallion(p, QColor(20, 20, 24));
        PaintMulti(p, look);
    } else {
        const QColor colour = kColours[look.colour];
        PaintPanel(p, colour.lighter(118), colour.darker(118));
        PaintMedallion(p, Edge(colour));
        // Yellow ink needs more depth than the yellow face to stand out on white.
        PaintSymbol(p, look, look.colour == 3 ? QColor(238, 168, 0) : colour);
    }
    PaintCorners(p, look);
    return card;
}

} // namespace

// One picture per card index from 0 to kCardKinds - 1.
PictureSet DrawDefSet() {
    PictureSet set;
    for (int i = 0; i < kCardKinds; ++i)
        set[static_cast<std::size_t>(i)] = DrawCard(i);
    return set;
}

} // namespace zolu::art
