/*
 * Paints the news panel's pictures on transparent pixmaps. One is a rounded, dashed plate with
 * three dots, shown while news is gathered. The others are the reload button's up, down and
 * disabled pictures, all drawn by PaintReload: the state picks the colours and gives the pressed
 * picture a one-pixel sink. The plate follows the look's colours; the reload button ignores the
 * look.
 */
#include "ui/NewsArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zolu::art {
namespace {

QFont NewsFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QPixmap GatheringPicture(int look, QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const LookColors colours = ColorsOf(look);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // Look 2 has its own plate colour; every other look shares the second one.
    p.fillPath(plate, look == 2 ? QColor(20, 50, 22, 170) : QColor(10, 4, 40, 170));
    p.setPen(QPen(colours.accent, 1, Qt::DashLine));
    p.drawPath(plate);
    // Three dots of rising brightness: something is on its way.
    const double r = size.height() * 0.1;
    for (int i = 0; i < 3; ++i) {
        QColor dot = colours.accent;
        dot.setAlpha(90 + 80 * i);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(size.width() / 2.0 + (i - 1) * r * 3.2, size.height() / 2.0), r, r);
    }
    return picture;
}

namespace {

QPixmap PaintReload(QSize size, int state) { // 0 up, 1 down, 2 disabled
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The pressed picture shifts the body one pixel down and leaves out the shadow, so it reads as
    // pushed in while keeping the same size.
    const double sink = state == 1 ? 1.0 : 0.0;
    const QRectF body = QRectF(picture.rect()).adjusted(0.5, 0.5 + sink, -0.5, -1.5 + sink);
    if (state != 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(body.translated(0, 1.5), 7, 7);
    }
    QLinearGradient glass(body.topLeft(), body.bottomLeft());
    glass.setColorAt(0.0, state == 1 ? QColor(10, 10, 14, 220) : QColor(60, 60, 70, 215));
    glass.setColorAt(1.0, state == 1 ? QColor(50, 50, 60, 220) : QColor(14, 14, 20, 225));
    p.setBrush(glass);
    const QColor ink = state == 2 ? QColor(120, 120, 128) : QColor(236, 236, 240);
    // The disabled picture gets grey ink and rim; the up and down pictures share the light ones.
    p.setPen(QPen(state == 2 ? QColor(90, 90, 96) : QColor(200, 200, 210, 180), 1));
    p.drawRoundedRect(body, 7, 7);
    // The turning arrow: three quarters of a circle with a head.
    const double r = body.height() * 0.24;
    // The arrow's centre stands 0.58 body heights in from the left edge, so it sits at the left
    // end whatever the width.
    const QPointF c(body.left() + body.height() * 0.58, body.center().y());
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 280, leaving
    // its gap at the upper right. The head is placed at the arc's 60-degree end.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60 * 16, 280 * 16);
    const QPointF tip(c.x() + r * 0.5, c.y() - r * 0.87);
    QPolygonF head;
    head << tip + QPointF(-1, -3.5) << tip + QPointF(4, 1) << tip + QPointF(-2.5, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(head);
    p.setPen(ink);
    p.setFont(NewsFont());
    // The text box starts just past the arrow's area, so the caption centres in the space the
    // arrow leaves.
    p.drawText(body.adjusted(body.height() * 1.05, 0, -4, 0), Qt::AlignCenter, QStringLiteral("Reload"));
    return picture;
}

} // namespace

ButtonPictures ReloadButton(QSize size) {
    return {PaintReload(size, 0), PaintReload(size, 1), PaintReload(size, 2)};
}

} // namespace zolu::art
