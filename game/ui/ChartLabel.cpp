/*
 * A QLabel that paints itself as a rounded tile with a vertical gradient taken from its palette's
 * window colour and draws its text in the palette's text colour. SetColours writes those two
 * palette entries, and paintEvent reads them back. The full text is kept apart from the shown
 * text: Refit cuts it with a right ellipsis to the width of TextRect and runs whenever the text
 * changes or the label is resized, and the full text becomes the tooltip only when something was
 * cut.
 */
#include "game/ui/ChartLabel.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace zolu {
namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

void ChartLabel::SetColours(const LabelLook& look) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(look.back));
    pal.setColor(QPalette::WindowText, ToQColor(look.text));
    setPalette(pal);
}

void ChartLabel::SetFullText(const QString& text) {
    // If the text is the same, no new refit is needed.
    if (text == full_) return;
    full_ = text;
    Refit();
}

void ChartLabel::resizeEvent(QResizeEvent* event) {
    // The base resize runs first, so contentsRect already has the new size when Refit measures it.
    QLabel::resizeEvent(event);
    Refit();
}

void ChartLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels so it is drawn sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor back = palette().color(QPalette::Window);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    // The top is 12% lighter and the bottom 8% darker than the window colour.
    fill.setColorAt(0.0, back.lighter(112));
    fill.setColorAt(1.0, back.darker(108));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.drawRoundedRect(box, 4, 4);
    // Absolute alignment: a Hebrew name starts at the same edge as a Latin
    // one in the same column (a plain label would turn it to the right).
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    p.drawText(TextRect(), static_cast<int>(alignment() | Qt::AlignAbsolute), text());
}

QRect ChartLabel::TextRect() const {
    // The indent only applies to the side the text is aligned to, and a negative indent counts as
    // none.
    const int side = std::max(indent(), 0);
    return contentsRect().adjusted(alignment() & Qt::AlignLeft ? side : 0, 0,
                                   alignment() & Qt::AlignRight ? -side : 0, 0);
}

void ChartLabel::Refit() {
    // The width is the same TextRect that paintEvent draws into, so the cut text always fits where
    // it is painted.
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, TextRect().width());
    setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}

} // namespace zolu
