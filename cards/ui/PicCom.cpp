#include "cards/ui/PicCom.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zolu {

PicCom::PicCom(QWidget* parent) : QWidget(parent) {
    // Nothing but the pictures is drawn; whatever is behind shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    ApplyLook();
}

void PicCom::SetPicUp(const QPixmap& pic) {
    picUp_ = pic;
    ApplyLook();
}

void PicCom::SetPicDown(const QPixmap& pic) {
    picDown_ = pic;
    ApplyLook();
}

void PicCom::SetPicDis(const QPixmap& pic) {
    picDis_ = pic;
    ApplyLook();
}

void PicCom::SetPictures(const QPixmap& up, const QPixmap& down, const QPixmap& dis) {
    picUp_ = up;
    picDown_ = down;
    picDis_ = dis;
    ApplyLook();
}

void PicCom::SetColor(const QColor& color) {
    color_ = color;
    update();
}

PicCom::Shown PicCom::ShownPicture() const {
    if (!isEnabled()) return Shown::Dis;
    return pressButton_ != Qt::NoButton && pointerInside_ ? Shown::Down : Shown::Up;
}

void PicCom::SetPics(PicCom& destination, const PicCom& source) {
    destination.SetPictures(source.picUp_, source.picDown_, source.picDis_);
}

void PicCom::SetPicUp(PicCom& destination, const PicCom& source) {
    destination.SetPicUp(source.picUp_);
}
void PicCom::SetPicDown(PicCom& destination, const PicCom& source) {
    destination.SetPicDown(source.picDown_);
}
void PicCom::SetPicDis(PicCom& destination, const PicCom& source) {
    destination.SetPicDis(source.picDis_);
}

QSize PicCom::sizeHint() const {
    return size();
}

const QPixmap& PicCom::CurrentPixmap() const {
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
void PicCom::ApplyLook() {
    const QPixmap& resting = isEnabled() ? picUp_ : picDis_;
    if (!resting.isNull()) {
        const QSize size = resting.deviceIndependentSize().toSize();
        if (size != this->size() || minimumSize() != size || maximumSize() != size) setFixedSize(size);
    }
    update();
}

void PicCom::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (color_.isValid() && color_.alpha() > 0) painter.fillRect(rect(), color_);
    const QPixmap& pic = CurrentPixmap();
    if (!pic.isNull()) painter.drawPixmap(0, 0, pic);
}

void PicCom::EndPress() {
    pressButton_ = Qt::NoButton;
    pointerInside_ = false;
    update();
}

void PicCom::mousePressEvent(QMouseEvent* event) {
    // Any button shows the pressed picture; only the left one can click.
    event->accept();
    if (pressButton_ != Qt::NoButton) return;
    pressButton_ = event->button();
    pointerInside_ = true;
    update();
}

void PicCom::mouseMoveEvent(QMouseEvent* event) {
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

void PicCom::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != pressButton_) return;
    const bool clicks = pressButton_ == Qt::LeftButton && rect().contains(event->position().toPoint());
    EndPress();
    // Emitted last: a handler may hide, disable or delete this very button.
    if (clicks) emit Click();
}

void PicCom::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling drops a press in progress: the disabled picture shows at once
        // and the release that follows clicks nothing.
        if (!isEnabled()) EndPress();
        ApplyLook();
    }
    QWidget::changeEvent(event);
}

void PicCom::hideEvent(QHideEvent* event) {
    EndPress();
    QWidget::hideEvent(event);
}

} // namespace zolu
