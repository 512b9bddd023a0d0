/*
 * Builds the card symbols as painter paths fitted to a box, and paints them. Each symbol is made
 * from filled regions: lines thickened by Band, triangular heads, rounded card outlines, then
 * united or cut through Stack, so the result is one path that can be filled in one colour. Most
 * builders first reduce the box to its centred square. Paint and PaintWheel draw onto a QPainter.
 * TextShape turns text into a path and yields an empty one unless a QGuiApplication exists.
 */
#include "cards/art/Shapes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <QtMath>
#include <algorithm>

namespace zolu::art {
namespace {

// The square of side min(w, h) centred in the box.
QRectF Square(const QRectF& box) {
    // A 40 x 30 box at the origin gives the square (5, 0, 30, 30).
    const qreal side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

QPainterPath Band(const QPainterPath& line, qreal width, Qt::PenCapStyle cap = Qt::FlatCap) {
    // The stroker turns a line into a filled outline of the given width, so the result can be
    // united or subtracted like any shape.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPointF OnCircle(QPointF centre, qreal radius, qreal degrees) {
    const qreal a = qDegreesToRadians(degrees);
    // The sine is subtracted because screen y grows downwards; angles then run anticlockwise on
    // screen, as Qt's arc angles do.
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// An arrowhead whose tip is at `tip`, pointing along `direction` (unit vector).
QPainterPath Head(QPointF tip, QPointF direction, qreal length, qreal halfWidth) {
    // The normal is the direction turned a quarter round; the base corners lie `length` back from
    // the tip, halfWidth to each side.
    const QPointF normal(-direction.y(), direction.x());
    const QPointF base = tip - direction * length;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + normal * halfWidth);
    head.lineTo(base - normal * halfWidth);
    head.closeSubpath();
    return head;
}

QPainterPath StraightArrow(QPointF from, QPointF to, qreal thickness) {
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length;
    const qreal headLength = thickness * 1.9;
    QPainterPath shaft;
    shaft.moveTo(from);
    // The shaft stops 0.8 head lengths short of the tip, so it ends inside the head instead of
    // poking through its point.
    shaft.lineTo(to - unit * (headLength * 0.8));
    QPainterPath shape = Band(shaft, thickness, Qt::RoundCap);
    return shape.united(Head(to, unit, headLength, thickness * 1.45));
}

QPainterPath RoundedCard(QPointF centre, qreal w, qreal h, qreal degrees) {
    QPainterPath card;
    // Built around the origin so the rotation turns it about its own centre; corner radius is 14%
    // of the width.
    card.addRoundedRect(QRectF(-w / 2, -h / 2, w, h), w * 0.14, w * 0.14);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t.map(card);
}

// `front` laid over `under`, with a thin gap round it so both stay readable in one colour.
QPainterPath Stack(const QPainterPath& under, const QPainterPath& front, qreal gap) {
    // A band of width 2 x gap on the front's outline grows it by gap on every side; cutting that
    // from `under` leaves the gap.
    const QPainterPath grown = front.united(Band(front, 2 * gap));
    return under.subtracted(grown).united(front);
}

} // namespace

QPainterPath PlusShape(const QRectF& box) {
    const QRectF s = Square(box);
    // Each bar is 30% of the side. Both sit in one winding-fill path, and simplified() merges them
    // into a single outline.
    const qreal bar = s.width() * 0.3;
    QPainterPath plus;
    plus.setFillRule(Qt::WindingFill);
    const qreal r = bar * 0.18;
    plus.addRoundedRect(QRectF(s.left(), s.center().y() - bar / 2, s.width(), bar), r, r);
    plus.addRoundedRect(QRectF(s.center().x() - bar / 2, s.top(), bar, s.height()), r, r);
    return plus.simplified();
}

QPainterPath StopShape(const QRectF& box) {
    const QRectF s = Square(box);
    // The ring is 15% of the side; the slash runs from 135 to -45 degrees along a circle through
    // the middle of the ring.
    const qreal ring = s.width() * 0.15;
    QPainterPath outer;
    outer.addEllipse(s);
    QPainterPath inner;
    inner.addEllipse(s.adjusted(ring, ring, -ring, -ring));
    QPainterPath bar;
    const qreal r = s.width() / 2 - ring / 2;
    bar.moveTo(OnCircle(s.center(), r, 135));
    bar.lineTo(OnCircle(s.center(), r, -45));
    return outer.subtracted(inner).united(Band(bar, ring));
}

QPainterPath TurnShape(const QRectF& box) {
    const QRectF s = Square(box);
    const qreal t = s.width() * 0.13;
    const qreal left = s.left() + t * 0.2, right = s.right() - t * 0.2;
    const QPointF top(0, s.top() + s.height() * 0.3), bottom(0, s.top() + s.height() * 0.7);
    // The upper arrow points right at 30% of the height, the lower one left at 70%; each starts
    // 0.6 thickness in from its tail side.
    QPainterPath shape = StraightArrow(QPointF(left + t * 0.6, top.y()), QPointF(right, top.y()), t);
    return shape.united(StraightArrow(QPointF(right - t * 0.6, bottom.y()), QPointF(left, bottom.y()), t));
}

QPainterPath ArcArrow(QPointF centre, qreal radius, qreal startDegrees, qreal sweepDegrees, qreal thickness) {
    const qreal headLength = thickness * 1.8;
    // Leave room on the circle for the head so its tip ends where the arc would.
    const qreal headDegrees = qRadiansToDegrees(headLength * 0.8 / radius);
    const qreal bodySweep = sweepDegrees > 0 ? sweepDegrees - headDegrees : sweepDegrees + headDegrees;
    QPainterPath arc;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, bodySweep);
    const qreal end = startDegrees + sweepDegrees;
    const qreal a = qDegreesToRadians(end);
    // Tangent in screen coordinates (y grows downwards) for the way the arc runs.
    QPointF tangent(-std::sin(a), -std::cos(a));
    if (sweepDegrees < 0) tangent = -tangent;
    const QPointF tip = OnCircle(centre, radius, end) + tangent * (headLength * 0.2);
    return Band(arc, thickness).united(Head(tip, tangent, headLength, thickness * 1.35));
}

QPainterPath PassHandsShape(const QRectF& box, bool clockwise) {
    const QRectF s = Square(box);
    const qreal t = s.width() * 0.1;
    const qreal radius = s.width() / 2 - t * 1.3;
    // Clockwise on screen is a negative sweep in Qt's angles.
    const QPainterPath arrow = ArcArrow(s.center(), radius, clockwise ? 120 : 60, clockwise ? -300 : 300, t);
    const qreal w = s.width() * 0.27, h = s.width() * 0.38;
    const QPainterPath back = RoundedCard(s.center() + QPointF(-w * 0.3, 0), w, h, -14);
    const QPainterPath front = RoundedCard(s.center() + QPointF(w * 0.3, 0), w, h, 14);
    // Two cards tilted -14 and 14 degrees, the right one stacked over the left, inside the arrow's
    // circle.
    return arrow.united(Stack(back, front, s.width() * 0.04));
}

QPainterPath CircleArrowShape(const QRectF& box, bool clockwise) {
    const QRectF s = Square(box);
    const qreal t = s.width() * 0.16;
    return ArcArrow(s.center(), s.width() / 2 - t * 1.2, clockwise ? 120 : 60, clockwise ? -290 : 290, t);
}

QPainterPath StarShape(const QRectF& box) {
    const QRectF s = Square(box);
    const QPointF c = s.center() + QPointF(0, s.height() * 0.04);
    const qreal outer = s.width() / 2, inner = outer * 0.45;
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        // Ten points 36 degrees apart, starting straight up, alternating between the outer radius
        // and 45% of it.
        const QPointF pt = OnCircle(c, k % 2 ? inner : outer, 90 + 36 * k);
        if (k == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

QPainterPath RunShape(const QRectF& box) {
    const qreal h = box.height(), w = h * 0.62;
    QPainterPath run;
    for (int k = -1; k <= 1; ++k) {
        // Three cards fanned at -16, 0 and 16 degrees; the outer two are set 55% of a card width
        // aside and dropped 6% of the height, each stacked over those before it.
        const QPointF at = box.center() + QPointF(k * w * 0.55, std::abs(k) * h * 0.06);
        run = Stack(run, RoundedCard(at, w, h * 0.86, k * 16.0), std::max<qreal>(0.8, h * 0.06));
    }
    return run;
}

bool CanLetter() {
    // Text paths need fonts, which need a QGuiApplication; a plain QCoreApplication or none makes
    // this false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QPainterPath TextShape(const QString& text, const QFont& font, QPointF centre, qreal maxWidth) {
    QPainterPath path;
    if (!CanLetter()) return path;
    path.addText(0, 0, font, text);
    QRectF r = path.boundingRect();
    QTransform t;
    // Text is only ever shrunk to fit, scaled about its bounds' centre: a 22-pixel-wide path with
    // maxWidth 11 gets k = 0.5.
    if (r.width() > maxWidth && r.width() > 0) {
        const qreal k = maxWidth / r.width();
        t.translate(centre.x(), centre.y());
        t.scale(k, k);
        t.translate(-r.center().x(), -r.center().y());
    } else {
        t.translate(centre.x() - r.center().x(), centre.y() - r.center().y());
    }
    return t.map(path);
}

QFont CardFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    // Pixel size keeps letters the same on every screen DPI; no hinting keeps their shapes the
    // same in every picture.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void Paint(QPainter& p, const QPainterPath& shape, const QColor& fill, const QColor& outline,
           qreal outlineWidth) {
    // A width of 0 or less fills without any outline.
    if (outlineWidth > 0) {
        // Stroke first at double width, then fill over it: the outline stays
        // outside the shape and thin strokes keep their weight.
        p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
}

void PaintWheel(QPainter& p, const QRectF& box, const QColor colours[4], const QColor& gap, qreal gapWidth) {
    const QRectF s = Square(box);
    p.setPen(Qt::NoPen);
    // Blue top left, then round the clock: green, red, yellow... in index order.
    const int starts[4] = {90, 0, 270, 180};
    for (int k = 0; k < 4; ++k) {
        p.setBrush(colours[k]);
        p.drawPie(s, starts[k] * 16, 90 * 16);
    }
    // The gap is two crossing lines through the centre, drawn over the pies to split the quarters.
    if (gapWidth > 0) {
        p.setPen(QPen(gap, gapWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(s.center().x(), s.top()), QPointF(s.center().x(), s.bottom()));
        p.drawLine(QPointF(s.left(), s.center().y()), QPointF(s.right(), s.center().y()));
    }
}

} // namespace zolu::art
