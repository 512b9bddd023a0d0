/*
 * A Qt widget that paints its pixmap centred with a rounded shadow beneath it and, while the
 * pointer is over it and it is enabled, raises the card, deepens the shadow and rings it with a
 * gold outline. A left press followed by a left release inside the widget emits Clicked, but only
 * when it is enabled and holds a picture. The hover state comes from enter and leave events, the
 * press state from the mouse events, and a change of enabled state drops any press in progress.
 */
#include "game/ui/CardPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zolu {

CardPicture::CardPicture(QWidget* parent) : QWidget(parent) {
    // Asks Qt to treat hovering as a state of the widget, so entering and leaving it bring a
    // repaint.
    setAttribute(Qt::WA_Hover);
}

void CardPicture::SetPicture(const QPixmap& picture) {
    // A pixmap with the same cache key holds the same picture, so no repaint is needed.
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    update();
}

void CardPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The device-independent size lays out a high-DPI pixmap in logical pixels, so the card keeps
    // its size on any screen.
    const QSize size = picture_.deviceIndependentSize().toSize();
    const bool lifted = hovered_ && isEnabled();
    // A lifted card sits two pixels higher over its own shadow.
    const QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2 - (lifted ? 2 : 0));
    p.setPen(Qt::NoPen);
    // The lifted shadow is darker (alpha 100 against 60) and falls further away, (2,4) against
    // (1.5,2), so the card seems to rise.
    p.setBrush(QColor(0, 0, 0, lifted ? 100 : 60));
    p.drawRoundedRect(QRectF(QPointF(at) + (lifted ? QPointF(2, 4) : QPointF(1.5, 2)), QSizeF(size)), 6, 6);
    p.drawPixmap(at, picture_);
    if (lifted) {
        p.setPen(QPen(QColor(255, 222, 110), 2));
        p.setBrush(Qt::NoBrush);
        // The outline is inset by one pixel so the two-pixel pen stays on the card and inside its
        // corners.
        p.drawRoundedRect(QRectF(QPointF(at), QSizeF(size)).adjusted(1, 1, -1, -1), 5, 5);
    }
}

void CardPicture::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CardPicture::mouseReleaseEvent(QMouseEvent* event) {
    // It only counts as a click if the press began with the left button and the release lands
    // inside the widget, so dragging off the card cancels it.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && isEnabled() && !picture_.isNull()) emit Clicked();
}

void CardPicture::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void CardPicture::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void CardPicture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A press that was under way when the widget was enabled or disabled can no longer end in
        // a click.
        pressed_ = false;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zolu
