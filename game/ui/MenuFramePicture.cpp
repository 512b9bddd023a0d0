/*
 * Paints the wooden border that look 2 lays around the open menu: a rounded ring cut from the
 * widget's rect, filled with a diagonal wood gradient, scored with grain lines and edged with two
 * brass beads. Outside the ring the widget stays see-through, and clicks pass to whatever lies
 * beneath.
 */
#include "game/ui/MenuFramePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zolu {

MenuFramePicture::MenuFramePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MenuFrame"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MenuFramePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts one-pixel strokes on pixel centres, so antialiasing keeps them
    // sharp.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath ring;
    ring.addRoundedRect(outer, 12, 12);
    QPainterPath hole;
    // With kBorder 10 the hole sits 8 pixels in, so the ring is 8 wide.
    hole.addRoundedRect(outer.adjusted(kBorder - 2, kBorder - 2, -(kBorder - 2), -(kBorder - 2)), 9, 9);
    ring = ring.subtracted(hole);

    // Dark walnut with a warm sheen along the top and left.
    QLinearGradient wood(0, 0, width(), height());
    wood.setColorAt(0.0, QColor(134, 88, 46));
    wood.setColorAt(0.45, QColor(96, 58, 28));
    wood.setColorAt(1.0, QColor(62, 36, 16));
    p.fillPath(ring, wood);

    // Fine grain lines following the frame.
    p.setClipPath(ring);
    p.setPen(QPen(QColor(40, 22, 8, 70), 1));
    // With kBorder 10, i takes 2 and 5: two grain lines, each radius shrunk by half its inset; the
    // clip keeps them on the wood.
    for (int i = 2; i < kBorder - 2; i += 3)
        p.drawRoundedRect(outer.adjusted(i, i, -i, -i), 12 - i / 2.0, 12 - i / 2.0);
    p.setClipping(false);

    // Brass beads on the inner and outer edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 178, 96), 1.5));
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 11, 11);
    p.setPen(QPen(QColor(236, 204, 128), 1));
    p.drawRoundedRect(outer.adjusted(kBorder - 3, kBorder - 3, -(kBorder - 3), -(kBorder - 3)), 9, 9);
}

} // namespace zolu
