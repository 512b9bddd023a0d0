/*
 * Draws every card picture of the "Classic" set in code, with nothing read from a file.
 * DrawRealOneSet asks DrawCard for each index, and DrawCard gets the kind, number and colour slot
 * from LookOf. The back goes to PaintBack alone. Every other card gets paper and frame, then pips
 * or a special symbol, then its corner marks last so they sit on top. Shapes and letters come from
 * the Shapes.h builders and Paint; without a QGuiApplication every text shape is empty, so
 * numerals, words and captions drop out.
 */
#include "cards/art/Faces.h"
#include "cards/art/Shapes.h"

#include <QPainter>
#include <QRadialGradient>
#include <array>

// "Classic": cream card stock, a thin coloured frame, number cards laid out
// with pips like old playing cards, specials with a symbol and a caption.
namespace zolu::art {
namespace {

// The set size from Faces.h, 65 x 100; kCentre sits at y 46, above the middle, so the caption at y
// 77.5 fits below the symbol.
constexpr int kW = kRealOneCardSize.width(), kH = kRealOneCardSize.height();
const QPointF kCentre(kW / 2.0, 46);

const QColor kPaper(251, 247, 234);
// Indexed by a Look's colour slot: 0 blue, 1 green, 2 red, 3 yellow. The multi-coloured frame and
// the wheel walk it in the same order.
const QColor kColours[4] = {QColor(26, 72, 168), QColor(18, 122, 58), QColor(190, 28, 36),
                            QColor(226, 160, 0)};
const QColor kInk(40, 34, 30);
const QString kSerif = QStringLiteral("DejaVu Serif");

// Outline shade for pips and symbols; QColor::darker(165) divides the brightness by 1.65.
QColor Edge(const QColor& c) {
    return c.darker(165);
}
// A square of the given side centred on a point, e.g. Box((10, 10), 4) is the rectangle (8, 8, 4,
// 4).
QRectF Box(QPointF centre, qreal side) {
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void PaintPaper(QPainter& p) {
    p.fillRect(QRectF(0, 0, kW, kH), kPaper);
    p.setPen(QPen(QColor(90, 84, 76), 1));
    p.setBrush(Qt::NoBrush);
    // The 0.5 offsets put the 1-pixel border on pixel centres so antialiasing keeps it one pixel
    // wide.
    p.drawRect(QRectF(0.5, 0.5, kW - 1, kH - 1));
}

void PaintFrame(QPainter& p, int colour) {
    const QRectF frame(3.5, 3.5, kW - 7, kH - 7);
    p.setBrush(Qt::NoBrush);
    // A colour of -1 marks the multi-coloured cards; any other value is used directly as an index
    // into kColours.
    if (colour >= 0) {
        p.setPen(QPen(kColours[colour], 1.2));
        p.drawRoundedRect(frame, 3, 3);
        return;
    }
    // The multi-coloured cards: one side per colour.
    const std::array<QLineF, 4> sides = {
        QLineF(frame.topLeft(), frame.topRight()), QLineF(frame.topRight(), frame.bottomRight()),
        QLineF(frame.bottomRight(), frame.bottomLeft()), QLineF(frame.bottomLeft(), frame.topLeft())};
    // Sides go top, right, bottom, left in slot order (top blue, right green, bottom red, left
    // yellow); square caps make the corners meet.
    for (int k = 0; k < 4; ++k) {
        p.setPen(QPen(kColours[k], 2.0, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(sides[k]);
    }
}

void PaintPip(QPainter& p, QPointF at, qreal radius, const QColor& colour) {
    // The gradient's centre is shifted up and left of the pip to give a highlight, fading to a
    // slightly darker rim.
    QRadialGradient shine(at - QPointF(radius * 0.35, radius * 0.4), radius * 1.3);
    shine.setColorAt(0, colour.lighter(150));
    shine.setColorAt(0.55, colour);
    shine.setColorAt(1, colour.darker(115));
    p.setPen(QPen(Edge(colour), 0.9));
    p.setBrush(shine);
    p.drawEllipse(at, radius, radius);
}

// Pip places for 1..9, in the middle field between the corner indices.
std::vector<QPointF> PipPlaces(int n) {
    // Columns l, c and r; rows run from 21 to 79, so mid is 50 and the thirds q1 and q2 are about
    // 40.3 and 59.7.
    const qreal l = 24, c = kW / 2.0, r = kW - 24;
    const qreal top = 21, bottom = 79, mid = (top + bottom) / 2;
    const qreal q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
    switch (n) {
    case 1:
        return {{c, mid}};
    case 2:
        return {{c, top}, {c, bottom}};
    case 3:
        return {{c, top}, {c, mid}, {c, bottom}};
    case 4:
        return {{l, top}, {r, top}, {l, bottom}, {r, bottom}};
    case 5:
        return {{l, top}, {r, top}, {c, mid}, {l, bottom}, {r, bottom}};
    case 6:
        return {{l, top}, {r, top}, {l, mid}, {r, mid}, {l, bottom}, {r, bottom}};
    case 7:
        // The extra centre pips of 7 and 8 sit halfway between rows: (21 + 50) / 2 = 35.5 and (50
        // + 79) / 2 = 64.5.
        return {{l, top}, {r, top}, {c, (top + mid) / 2}, {l, mid}, {r, mid}, {l, bottom}, {r, bottom}};
    case 8:
        return {{l, top},    {r, top},   {c, (top + mid) / 2}, {l, mid}, {r, mid}, {c, (mid + bottom) / 2},
                {l, bottom}, {r, bottom}};
    case 9:
        return {{l, top}, {r, top}, {l, q1}, {r, q1}, {c, mid}, {l, q2}, {r, q2}, {l, bottom}, {r, bottom}};
    default:
        // Any count outside 1..9 gets no pips.
        return {};
    }
}

// The mark is built around the corner point; the last TextShape argument caps its width, so wider
// text is scaled down, never up.
QPainterPath CornerMark(const Look& look, QPointF at) {
    const QFont font = CardFont(kSerif, 14);
    switch (look.kind) {
    case Kind::Number: {
        QPainterPath digit = TextShape(QString::number(look.number), font, at, 11);
        // 6 and 9 get a 1.2-pixel bar one pixel under the digit so they still read right way up in
        // the rotated corner.
        if (look.number == 6 || look.number == 9) {
            const QRectF r = digit.boundingRect();
            QPainterPath bar;
            bar.addRect(QRectF(r.left(), r.bottom() + 1.0, r.width(), 1.2));
            digit = digit.united(bar);
        }
        return digit;
    }
    case Kind::Plus:
        return PlusShape(Box(at, 9));
    case Kind::Stop:
        return StopShape(Box(at, 10));
    case Kind::Turn:
        return TurnShape(Box(at, 11));
    case Kind::PassHands:
        // Colour slot 0 (blue) gets the clockwise arrow, every other slot the anticlockwise one.
        return CircleArrowShape(Box(at, 11), look.colour == 0);
    case Kind::Run:
        return TextShape(QStringLiteral("Z"), font, at, 11);
    case Kind::SuperRun:
        return StarShape(Box(at, 11));
    case Kind::PlusThree:
        return TextShape(QStringLiteral("+3"), CardFont(kSerif, 11), at, 12);
    // ColourChoice, Blank and Back have no path here; PaintCorners draws a wheel for ColourChoice
    // instead.
    default:
        return {};
    }
}

void PaintCorners(QPainter& p, const Look& look) {
    const QPointF at(9.5, 12.5);
    const QColor ink = look.colour >= 0 ? kColours[look.colour] : kInk;
    const QPainterPath mark = CornerMark(look, at);
    // With an empty mark and no wheel, the whole corner is skipped, including the colour pip. That
    // covers Blank, and number, Run and PlusThree marks too when there is no QGuiApplication.
    if (mark.isEmpty() && look.kind != Kind::ColourChoice) return;
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        // The second pass turns the card half round its centre: translating by (65, 100) then
        // rotating 180 degrees sends the corner point (9.5, 12.5) to (55.5, 87.5).
        if (turn) {
            p.translate(kW, kH);
            p.rotate(180);
        }
        if (look.kind == Kind::ColourChoice) {
            PaintWheel(p, Box(at, 10), kColours, kPaper, 1.0);
        } else {
            // An outline width of 0 makes Paint fill only.
            Paint(p, mark, ink, ink, 0);
            // A small pip under the index names the colour even where the
            // mark is black.
            if (look.colour >= 0) PaintPip(p, at + QPointF(0, 12), 2.6, kColours[look.colour]);
        }
        p.restore();
    }
}

void PaintCaption(QPainter& p, const QString& text, const QColor& ink) {
    // Narrow enough to pass between the corner marks.
    const QPainterPath caption = TextShape(text, CardFont(kSerif, 9), QPointF(kW / 2.0, 77.5), kW - 33);
    Paint(p, caption, ink, ink, 0);
}

void PaintBack(QPainter& p) {
    const QColor wine(122, 26, 42), light(160, 58, 72);
    p.fillRect(QRectF(0, 0, kW, kH), kPaper);
    p.setPen(QPen(QColor(90, 84, 76), 1));
    p.drawRect(QRectF(0.5, 0.5, kW - 1, kH - 1));
    const QRectF field(4, 4, kW - 8, kH - 8);
    p.fillRect(field, wine);
    // A lattice of fine lines, crossed both ways.
    p.save();
    p.setClipRect(field);
    p.setPen(QPen(light, 0.8));
    // Starting at -kH and running to kW + kH lets the 45-degree lines in both directions reach
    // every part of the clipped field; they are 6 pixels apart.
    for (int x = -kH; x < kW + kH; x += 6) {
        p.drawLine(QPointF(x, 0), QPointF(x + kH, kH));
        p.drawLine(QPointF(x, 0), QPointF(x - kH, kH));
    }
    p.restore();
    p.setPen(QPen(kPaper, 1.0));
    p.setBrush(Qt::NoBrush);
    // A cream rule 2.5 pixels inside the wine field frames the lattice.
    p.drawRect(field.adjusted(2.5, 2.5, -2.5, -2.5));
    const QPointF centre(kW / 2.0, kH / 2.0);
    p.setPen(QPen(QColor(212, 170, 80), 1.4));
    p.setBrush(kPaper);
    p.drawEllipse(centre, 15, 15);
    // The letter is capped at 20 pixels wide so it fits inside the 15-pixel-radius medallion.
    Paint(p, TextShape(QStringLiteral("Z"), CardFont(kSerif, 22), centre, 20), wine, wine, 0);
}

void PaintNumber(QPainter& p, const Look& look) {
    const QColor colour = kColours[look.colour];
    // A lone pip has radius 12; eight and nine pips shrink to 4.7 so neighbours at 19.3 pixels
    // apart do not crowd; the rest use 5.2.
    const qreal radius = look.number == 1 ? 12 : look.number >= 8 ? 4.7 : 5.2;
    for (const QPointF& at : PipPlaces(look.number))
        PaintPip(p, at, radius, colour);
}

void PaintSpecial(QPainter& p, const Look& look) {
    const QColor colour = look.colour >= 0 ? kColours[look.colour] : kInk;
    const QColor edge = Edge(colour);
    switch (look.kind) {
    case Kind::Plus:
        Paint(p, PlusShape(Box(kCentre, 30)), colour, edge, 0.8);
        PaintCaption(p, QStringLiteral("PLUS"), colour);
        break;
    case Kind::Stop:
        Paint(p, StopShape(Box(kCentre, 34)), colour, edge, 0.8);
        PaintCaption(p, QStringLiteral("STOP"), colour);
        break;
    case Kind::Turn:
        Paint(p, TurnShape(Box(kCentre, 36)), colour, edge, 0.8);
        PaintCaption(p, QStringLiteral("TURN"), colour);
        break;
    case Kind::PassHands:
        Paint(p, PassHandsShape(Box(kCentre, 40), look.colour == 0), colour, edge, 0.8);
        PaintCaption(p, QStringLiteral("PASS"), colour);
        break;
    case Kind::Run:
        Paint(p, RunShape(QRectF(kCentre.x() - 16, kCentre.y() - 20, 32, 20)), colour, edge, 0.6);
        Paint(p, TextShape(QStringLiteral("ZOLU"), CardFont(kSerif, 14), kCentre + QPointF(0, 10), 42),
              colour, edge, 0.6);
        PaintCaption(p, QStringLiteral("RUN"), colour);
        break;
    case Kind::PlusThree:
        // A PlusThree without a colour slot gets the four-colour wheel with a cream "+3" outlined
        // in ink; a coloured one gets a large "+3" in its colour.
        if (look.colour < 0) {
            PaintWheel(p, Box(kCentre, 40), kColours, kPaper, 1.6);
            Paint(p, TextShape(QStringLiteral("+3"), CardFont(kSerif, 26), kCentre, 38), kPaper, kInk, 1.4);
        } else {
            Paint(p, TextShape(QStringLiteral("+3"), CardFont(kSerif, 30), kCentre, 44), colour, edge, 0.8);
        }
        PaintCaption(p, QStringLiteral("PLUS 3"), colour);
        break;
    case Kind::ColourChoice:
        PaintWheel(p, Box(kCentre, 40), kColours, kPaper, 2.0);
        PaintCaption(p, QStringLiteral("COLOR"), kInk);
        break;
    case Kind::SuperRun: {
        // The star is gold on every SuperRun card, whatever its colour slot.
        Paint(p, StarShape(Box(kCentre - QPointF(0, 12), 20)), QColor(232, 180, 30), QColor(140, 90, 0), 0.8);
        const QString word = QStringLiteral("ZOLU");
        for (int k = 0; k < 4; ++k) {
            // The four letters sit 11 pixels apart, at x offsets -16.5, -5.5, 5.5 and 16.5 from
            // the centre, each in its own slot colour.
            const QPointF at = kCentre + QPointF((k - 1.5) * 11, 9);
            Paint(p, TextShape(word.mid(k, 1), CardFont(kSerif, 15), at, 11), kColours[k], Edge(kColours[k]),
                  0.5);
        }
        PaintCaption(p, QStringLiteral("SUPER"), kInk);
        break;
    }
    case Kind::Blank: {
        const QRectF swatch = Box(kCentre + QPointF(0, 2), 34);
        QRadialGradient paint(swatch.center() - QPointF(6, 7), 28);
        paint.setColorAt(0, colour.lighter(140));
        paint.setColorAt(1, colour);
        p.setPen(QPen(edge, 1.0));
        p.setBrush(paint);
        p.drawRoundedRect(swatch, 5, 5);
        // The caption names the colour slot, using the same 0..3 order as kColours.
        static const char* const names[4] = {"BLUE", "GREEN", "RED", "YELLOW"};
        PaintCaption(p, QString::fromLatin1(names[look.colour]), colour);
        break;
    }
    default:
        break;
    }
}

QImage DrawCard(int index) {
    // RGB32 has no alpha; the paper or back fill covers every pixel before anything else is drawn.
    QImage card(kW, kH, QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const Look look = LookOf(index);
    // The back skips frame, symbol and corners.
    if (look.kind == Kind::Back) {
        PaintBack(p);
        return card;
    }
    PaintPaper(p);
    PaintFrame(p, look.colour);
    if (look.kind == Kind::Number)
        PaintNumber(p, look);
    else
        PaintSpecial(p, look);
    // Corners come last so they are drawn over the symbol and the pips.
    PaintCorners(p, look);
    return card;
}

} // namespace

// The set is indexed by card index from 0 to kCardKinds - 1, one picture per index.
PictureSet DrawRealOneSet() {
    PictureSet set;
    for (int i = 0; i < kCardKinds; ++i)
        set[static_cast<std::size_t>(i)] = DrawCard(i);
    return set;
}

} // namespace zolu::art
