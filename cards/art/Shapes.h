#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// Vector shapes the built-in card faces are made of. Each fills the given box
// (centred, keeping its proportions), so one design can draw a symbol large in
// the middle of a card and small in its corner.
namespace zolu::art {

QPainterPath PlusShape(const QRectF& box);
// A ring crossed by a bar: the next player is skipped.
QPainterPath StopShape(const QRectF& box);
// Two arrows pointing opposite ways: the direction of play turns.
QPainterPath TurnShape(const QRectF& box);
// Two small hands of cards inside a circling arrow: the hands move on a seat.
QPainterPath PassHandsShape(const QRectF& box, bool clockwise);
// The circling arrow alone, for corners.
QPainterPath CircleArrowShape(const QRectF& box, bool clockwise);
QPainterPath StarShape(const QRectF& box);
// A fanned run of three cards, as outlines.
QPainterPath RunShape(const QRectF& box);
// An arc of a circle, `thickness` wide, with an arrowhead at its end.
QPainterPath ArcArrow(QPointF centre, qreal radius, qreal startDegrees, qreal sweepDegrees, qreal thickness);

// Fonts exist only once a QGuiApplication does; without one, faces come
// without their letters rather than bringing the process down.
bool CanLetter();
// Text as a shape whose box is centred on `centre`, shrunk to `maxWidth` if wider.
QPainterPath TextShape(const QString& text, const QFont& font, QPointF centre, qreal maxWidth);
QFont CardFont(const QString& family, int pixelSize, bool bold = true);

// Fills a shape and draws its outline (none when `outlineWidth` is 0).
void Paint(QPainter& p, const QPainterPath& shape, const QColor& fill, const QColor& outline,
           qreal outlineWidth);
// A disc cut into four quarters of the four card colours.
void PaintWheel(QPainter& p, const QRectF& box, const QColor colours[4], const QColor& gap, qreal gapWidth);

} // namespace zolu::art
