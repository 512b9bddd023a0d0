/*
 * Draws the two program icons with QPainter on a fixed 256-unit square plan, scaled to each
 * requested pixel size, so every size is rendered directly instead of resampled. Shared helpers
 * give the felt background, a rounded card shape and a Z polygon. DrawGame and DrawSkinMaker place
 * each element with save, translate, rotate and restore, so every shape is drawn around its own
 * origin. Picture renders a drawing into a transparent image, and ProgramIcon prefers the theme's
 * icon; otherwise it builds one from a cached Picture for each size in kSizes.
 */
#include "packaging/icon/IconArt.h"

#include "pictures/PictureCache.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace zolu::icon {
namespace {

// Everything is drawn on a 256 x 256 plan and scaled to the picture.
constexpr double kPlan = 256.0;

QPainterPath Card(double width, double height) {
    QPainterPath path;
    // The card is centred on the origin, so callers place it with translate and rotate. The corner
    // radius is 12% of the width, for example 13.44 for a 112-wide card.
    path.addRoundedRect(QRectF(-width / 2, -height / 2, width, height), width * 0.12, width * 0.12);
    return path;
}

void DrawBackground(QPainter& p) {
    QLinearGradient felt(0, 0, 0, kPlan);
    felt.setColorAt(0, QColor(38, 128, 74));
    felt.setColorAt(1, QColor(16, 82, 46));
    p.setPen(QPen(QColor(10, 52, 30), 6));
    p.setBrush(felt);
    // The 8-unit margin and the rounded corners leave the picture's corners transparent.
    p.drawRoundedRect(QRectF(8, 8, kPlan - 16, kPlan - 16), 44, 44);
}

void DrawCard(QPainter& p, double x, double y, double degrees, const QColor& face) {
    // save and restore keep one card's translation and rotation from reaching the next drawing.
    p.save();
    p.translate(x, y);
    p.rotate(degrees);
    p.setPen(QPen(QColor(30, 30, 30), 5));
    p.setBrush(face);
    p.drawPath(Card(112, 160));
    p.restore();
}

// A thick Z as one polygon, so no font is needed.
QPolygonF Zed(double width, double height, double stroke) {
    // l, r, t and b are the edges around the origin. The diagonal band joins the inner edges of
    // the top and bottom bars, and its ends are set in by 1.6 strokes from the sides.
    const double l = -width / 2, r = width / 2, t = -height / 2, b = height / 2;
    return QPolygonF({{l, t},
                      {r, t},
                      {r, t + stroke},
                      {l + stroke * 1.6, b - stroke},
                      {r, b - stroke},
                      {r, b},
                      {l, b},
                      {l, b - stroke},
                      {r - stroke * 1.6, t + stroke},
                      {l, t + stroke}});
}

} // namespace

void DrawGame(QPainter& p) {
    DrawBackground(p);
    // The two back cards, tilted -22 and 20 degrees, are drawn first, so the upright front card
    // covers their middle.
    DrawCard(p, 96, 138, -22, QColor(52, 104, 214));
    DrawCard(p, 160, 138, 20, QColor(238, 196, 40));
    p.save();
    p.translate(128, 126);
    p.setPen(QPen(QColor(30, 30, 30), 5));
    p.setBrush(QColor(250, 248, 240));
    p.drawPath(Card(112, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 40, 40));
    p.drawEllipse(QPointF(0, 0), 44, 62);
    p.setBrush(QColor(250, 248, 240));
    // The Z is filled in the card's face colour over the red ellipse.
    p.drawPolygon(Zed(52, 70, 15));
    p.restore();
}

void DrawSkinMaker(QPainter& p) {
    DrawBackground(p);
    p.save();
    p.translate(112, 132);
    p.rotate(-8);
    p.setPen(QPen(QColor(30, 30, 30), 5));
    p.setBrush(QColor(250, 248, 240));
    p.drawPath(Card(120, 170));
    // The four card colours as fresh paint on the card.
    const QColor paints[] = {{214, 40, 40}, {52, 104, 214}, {46, 160, 70}, {238, 196, 40}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(paints[i]);
        // i % 2 picks the column and i < 2 the row, giving a 2 x 2 grid of 40 x 58 patches: x is
        // -44 or 4, and y is -62 or 4.
        p.drawRoundedRect(QRectF(i % 2 == 0 ? -44 : 4, i < 2 ? -62 : 4, 40, 58), 10, 10);
    }
    p.restore();
    // The brush lies across the card's corner.
    p.save();
    p.translate(162, 102);
    // After a 45-degree turn, the tip, which lies along negative y, leans to the upper right and
    // the handle runs to the lower left.
    p.rotate(45);
    p.setPen(QPen(QColor(30, 30, 30), 4));
    p.setBrush(QColor(150, 92, 42));
    p.drawRoundedRect(QRectF(-11, -20, 22, 124), 10, 10);
    p.setBrush(QColor(190, 190, 198));
    p.drawRect(QRectF(-14, -44, 28, 26));
    p.setBrush(QColor(214, 40, 40));
    QPainterPath tip;
    tip.moveTo(-14, -44);
    tip.cubicTo(-16, -70, -4, -84, 0, -92);
    tip.cubicTo(4, -84, 16, -70, 14, -44);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

QImage Picture(int size, const Drawing& draw) {
    // The premultiplied image is cleared to transparent, so everything outside the felt stays
    // see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 256 maps the plan onto the picture, for example by 0.125 for 16 pixels.
    p.scale(size / kPlan, size / kPlan);
    draw(p);
    // Ending the painter finishes all drawing before the image is copied out.
    p.end();
    return image;
}

QIcon ProgramIcon(const QString& name, const Drawing& draw) {
    const QIcon themed = QIcon::fromTheme(name);
    // A theme icon that reports no sizes counts as missing, so the drawn one is used.
    if (!themed.isNull() && !themed.availableSizes().isEmpty()) return themed;
    // Drawn only where the theme has none; a program that keeps its pictures
    // (pictures/PictureCache.h) reads the sizes it drew on an earlier start.
    QIcon drawn;
    for (const int size : kSizes) {
        // The cache key joins the name and the size, as in "icon NAME 32"; the lambda supplies the
        // picture to draw when the cache does not give one.
        const QImage picture = art::CachedImage(QStringLiteral("icon %1 %2").arg(name).arg(size),
                                                QSize(size, size), [&] { return Picture(size, draw); });
        drawn.addPixmap(QPixmap::fromImage(picture));
    }
    return drawn;
}

} // namespace zolu::icon
