/*
 * Shows the chat cover picture and turns a left-button release inside the label into a call to the
 * stored callback. When the label is shorter than its picture, painting keeps the picture's top
 * and its bottom rim and drops the rows between them.
 */
#include "game/ui/CoverLabel.h"

#include "game/ui/TableArt.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace zolu {

CoverLabel::CoverLabel(std::function<void()> clicked, QWidget* parent)
    : QLabel(parent), clicked_(std::move(clicked)) {
    // A click on the muted (disabled) cover must not start a window drag.
    setAttribute(Qt::WA_NoMousePropagation);
    setCursor(Qt::PointingHandCursor);
}

void CoverLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CoverLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release outside the label, after a press on it, cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
}

void CoverLabel::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width(), h = height(), ph = picture.height();
    // Example: label height 100, picture height 140, rim 20 gives bottom = 20, so picture rows
    // 0–80 and 120–140 are drawn and rows 80–120 are left out.
    const int bottom = std::min(h / 2, std::min(ph, art::kChatCoverRim));
    if (h >= ph) {
        p.drawPixmap(rect(), picture);
        return;
    }
    p.drawPixmap(QRect(0, 0, w, h - bottom), picture, QRect(0, 0, picture.width(), h - bottom));
    p.drawPixmap(QRect(0, h - bottom, w, bottom), picture, QRect(0, ph - bottom, picture.width(), bottom));
}

} // namespace zolu
