#include "ui/ImageButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zolu {

ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    // Nothing but the pictures is drawn; whatever is behind shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    ApplyLook();
}

void ImageButton::SetPicUp(const QPixmap& pic) {
    picUp_ = pic;
    ApplyLook();
}

void ImageButton::SetPicDown(const QPixmap& pic) {
    picDown_ = pic;
    ApplyLook();
}

void ImageButton::SetPicDis(const QPixmap& pic) {
    picDis_ = pic;
    ApplyLook();
}

void ImageButton::SetPictures(const QPixmap& up, const QPixmap& down, const QPixmap& dis) {
    picUp_ = up;
    picDown_ = down;
    picDis_ = dis;
    ApplyLook();
}

void ImageButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

ImageButton::Shown ImageButton::ShownPicture() const {
    if (!isEnabled()) return Shown::Dis;
    return pressButton_ != Qt::NoButton && pointerInside_ ? Shown::Down : Shown::Up;
}

void ImageButton::SetPics(ImageButton& destination, const ImageButton& source) {
    destination.SetPictures(source.picUp_, source.picDown_, source.picDis_);
}

void ImageButton::SetPicUp(ImageButton& destination, const ImageButton& source) {
    destination.SetPicUp(source.picUp_);
}
void ImageButton::SetPicDown(ImageButton& destination, const ImageButton& source) {
    destination.SetPicDown(source.picDown_);
}
void ImageButton::SetPicDis(ImageButton& destination, const ImageButton& source) {
    destination.SetPicDis(source.picDis_);
}

QSize ImageButton::sizeHint() const {
    return size();
}

const QPixmap& ImageButton::CurrentPixmap() const {
    switch (ShownPicture()) {
    case Shown::Dis:
        return picDis_;
    case Shown::Down:
        return picDown_;
    case Shown::Up:
        break;
    }
    return picUp_;
}

// The control takes the size of its resting picture (up or disabled), never of
// the pressed one, so a press cannot make a window's layout jump. Without a
// picture it keeps the size it has.
void ImageButton::ApplyLook() {
    const QPixmap& resting = isEnabled() ? picUp_ : picDis_;
    if (!resting.isNull()) {
        const QSize size = resting.deviceIndependentSize().toSize();
        if (size != this->size() || minimumSize() != size || maximumSize() != size) setFixedSize(size);
    }
    update();
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (color_.isValid() && color_.alpha() > 0) painter.fillRect(rect(), color_);
    const QPixmap& pic = CurrentPixmap();
    if (!pic.isNull()) painter.drawPixmap(0, 0, pic);
}

void ImageButton::EndPress() {
    pressButton_ = Qt::NoButton;
    pointerInside_ = false;
    update();
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    // Any button shows the pressed picture; only the left one can click.
    event->accept();
    if (pressButton_ != Qt::NoButton) return;
    pressButton_ = event->button();
    pointerInside_ = true;
    update();
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (pressButton_ == Qt::NoButton) return;
    // The pressed picture follows the pointer, so the player sees that letting
    // go outside the button will not click it.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != pointerInside_) {
        pointerInside_ = inside;
        update();
    }
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != pressButton_) return;
    const bool clicks = pressButton_ == Qt::LeftButton && rect().contains(event->position().toPoint());
    EndPress();
    // Emitted last: a handler may hide, disable or delete this very button.
    if (clicks) emit Click();
}

void ImageButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling drops a press in progress: the disabled picture shows at once
        // and the release that follows clicks nothing.
        if (!isEnabled()) EndPress();
        ApplyLook();
    }
    QWidget::changeEvent(event);
}

void ImageButton::hideEvent(QHideEvent* event) {
    EndPress();
    QWidget::hideEvent(event);
}

} // namespace zolu
