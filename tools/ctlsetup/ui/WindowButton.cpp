/*
 * Draws one flat title-bar button, either a cross (close) or a low bar (minimise), at a fixed 26 x
 * 22 px and never taking focus. Enter and leave set hovered_ and repaint, and paintEvent picks the
 * fill and the colour of the mark from hovered_, isDown() and the kind.
 */
#include "tools/ctlsetup/ui/WindowButton.h"

#include <QPainter>

namespace ctlsetup {

WindowButton::WindowButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(kind == Kind::Close ? tr("Close") : tr("Minimise"));
    setFixedSize(sizeHint());
}

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // A fill appears only while hovered or pressed, and pressing darkens it by about 15%.
    if (hovered_ || isDown()) {
        const QColor fill = kind_ == Kind::Close ? QColor(196, 43, 28) : colours.color(QPalette::Midlight);
        painter.fillRect(rect(), isDown() ? fill.darker(115) : fill);
    }
    // The mark turns white only on the hovered close button's red fill; every other state uses the
    // palette's text colour.
    const bool light = hovered_ && kind_ == Kind::Close;
    painter.setPen(QPen(light ? QColor(Qt::white) : colours.color(QPalette::WindowText), 1.4));
    const QPointF centre = QRectF(rect()).center();
    constexpr qreal half = 4.5;
    if (kind_ == Kind::Close) {
        painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
        painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    } else {
        // The minimise bar sits 3.5 px below the centre, in the lower part of the button.
        painter.drawLine(centre + QPointF(-half, half - 1), centre + QPointF(half, half - 1));
    }
}

void WindowButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace ctlsetup
