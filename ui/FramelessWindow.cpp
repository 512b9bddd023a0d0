/*
 * Implements the frameless base window. paintEvent fills the palette colour and then draws the
 * background picture. The optional close and minimise buttons are pinned to the top-right corner
 * whenever one is added and on every resize. A left press on the background is first offered to
 * the window system as a move; only when that is refused does the window follow the pointer
 * itself, with dragging_ and dragOffset_ carrying the drag from press through move to release.
 */
#include "ui/FramelessWindow.h"

#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zolu {

namespace {
constexpr int kButtonMargin = 8;
constexpr int kButtonGap = 4;

void ApplyPictures(ImageButton& button, const art::ButtonPictures& pics) {
    button.SetPictures(pics.up, pics.down, pics.dis);
}
} // namespace

FramelessWindow::FramelessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // The opaque-paint promise holds because paintEvent fills the whole rect before drawing the
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FramelessWindow::SetBackground(const QPixmap& picture) {
    background_ = picture;
    update();
}

ImageButton* FramelessWindow::AddCloseButton(const QString& objectName) {
    closeButton_ = new ImageButton(this);
    closeButton_->setObjectName(objectName);
    // Windows are created in look 1; a look change exchanges the pictures later.
    ApplyPictures(*closeButton_, art::CloseButton(1));
    PlaceTitleButtons();
    return closeButton_;
}

ImageButton* FramelessWindow::AddMinimiseButton(const QString& objectName) {
    minimiseButton_ = new ImageButton(this);
    minimiseButton_->setObjectName(objectName);
    ApplyPictures(*minimiseButton_, art::MinimiseButton(1));
    connect(minimiseButton_, &ImageButton::Click, this, &QWidget::showMinimized);
    PlaceTitleButtons();
    return minimiseButton_;
}

void FramelessWindow::PlaceTitleButtons() {
    // Worked example: a 400-wide window with 21-wide buttons puts close at x 371 and minimise at
    // 346, both at y 5; a missing close button lets minimise take the corner.
    int right = width() - kButtonMargin;
    if (closeButton_) {
        closeButton_->move(right - closeButton_->width(), kButtonMargin / 2 + 1);
        right -= closeButton_->width() + kButtonGap;
    }
    if (minimiseButton_) minimiseButton_->move(right - minimiseButton_->width(), kButtonMargin / 2 + 1);
}

void FramelessWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceTitleButtons();
}

void FramelessWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!background_.isNull()) painter.drawPixmap(0, 0, background_);
}

void FramelessWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The window system moves the window as if its title bar were pressed;
    // where it cannot (some platforms, the offscreen one), the window follows
    // the pointer by itself.
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemMove()) return;
    dragging_ = true;
    // The pointer's offset from the frame's top-left is kept so each move sets the frame to the
    // pointer minus this offset, and the window does not jump under the pointer.
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void FramelessWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // A move with the left button no longer held ends the hand drag, so the window stops following
    // a free pointer.
    if (!(event->buttons() & Qt::LeftButton)) {
        dragging_ = false;
        return;
    }
    window()->move(event->globalPosition().toPoint() - dragOffset_);
}

void FramelessWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release that ends a hand drag is consumed; every other release goes to QWidget.
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zolu
