/*
 * Shows a red strip across the top of a window that counts down a reconnect attempt; a negative
 * count hides it. The label is a child of the window, so the window deletes it, and the QPointer
 * then makes every method do nothing or answer empty.
 */
#include "game/ui/ReconnectBanner.h"

#include <QLabel>
#include <QWidget>

namespace zolu {

ReconnectBanner::ReconnectBanner(QWidget& window) : label_(new QLabel(&window)) {
    label_->setObjectName("ReconnectBanner");
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(
        "QLabel { background: rgb(150, 0, 0); color: white; font-weight: bold; padding: 6px; }");
    label_->hide();
}

std::string ReconnectBanner::Text(int secondsLeft) {
    return "Connection lost - reconnecting... " + std::to_string(secondsLeft) + " s";
}

void ReconnectBanner::ShowReconnecting(int secondsLeft) {
    if (!label_) return;
    if (secondsLeft < 0) {
        label_->hide();
        return;
    }
    // Plain ASCII: the same bytes in every code page.
    label_->setText(QString::fromLatin1(Text(secondsLeft)));
    QWidget* window = label_->parentWidget();
    // The strip is resized on each call to span the window's current width, or 400 pixels when the
    // label has no parent.
    const int width = window ? window->width() : 400;
    label_->setGeometry(0, 0, width, label_->sizeHint().height());
    // Raised so that controls created after the banner do not cover it.
    label_->raise();
    label_->show();
}

bool ReconnectBanner::Shown() const {
    return label_ && !label_->isHidden();
}

std::string ReconnectBanner::ShownText() const {
    return label_ ? label_->text().toStdString() : std::string{};
}

} // namespace zolu
