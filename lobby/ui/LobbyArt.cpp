#include "lobby/ui/LobbyArt.h"

#include "ui/WindowArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zolu::art {
namespace {

QFont LobbyFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void PaintPanel(QPainter& p, int look, QRect r) {
    p.save();
    QPainterPath path;
    path.addRoundedRect(QRectF(r), 8, 8);
    if (look == 2) {
        p.fillPath(path, QColor(10, 40, 14, 70));
        p.setPen(QPen(QColor(220, 180, 100, 120), 1));
    } else {
        p.fillPath(path, QColor(6, 2, 30, 110));
        p.setPen(QPen(QColor(240, 208, 120, 90), 1));
    }
    p.drawPath(path);
    p.restore();
}

// Four card shapes fanned out in the four card colours, and the name beside them.
void PaintEmblem(QPainter& p, int look, QRect r) {
    if (r.isEmpty()) return;
    p.save();
    const QColor colours[4] = {QColor(38, 96, 206), QColor(36, 150, 64), QColor(206, 40, 40),
                               QColor(236, 192, 32)};
    const QSizeF card(r.height() * 0.48, r.height() * 0.66);
    const QPointF pivot(r.left() + r.height() * 0.55, r.bottom() - 6);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(pivot);
        p.rotate(-27 + i * 18);
        const QRectF face(-card.width() / 2, -card.height() - 4, card.width(), card.height());
        p.setPen(QPen(QColor(255, 255, 255, 230), 2));
        p.setBrush(colours[i]);
        p.drawRoundedRect(face, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(face.center(), card.width() * 0.3, card.height() * 0.22);
        p.restore();
    }
    const QColor ink = look == 2 ? QColor(246, 226, 170) : QColor(240, 208, 120);
    const QRectF word(r.left() + r.height() * 1.15, r.top(), r.width() - r.height() * 1.15, r.height());
    p.setFont(LobbyFont(int(r.height() * 0.42), true));
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(word.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZOLU"));
    p.setPen(ink);
    p.drawText(word, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZOLU"));
    p.restore();
}

} // namespace

QPixmap LobbyBackground(int look, QSize size, const std::vector<QRect>& panels,
                        const std::vector<Engraving>& engravings, QRect emblem) {
    QPixmap picture = WindowBackground(look, size, QStringLiteral("ZOLU - Menu"));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const QRect& panel : panels)
        PaintPanel(p, look, panel);
    PaintEmblem(p, look, emblem);
    // Captions cut into the cloth: a dark shadow under light ink.
    p.setFont(LobbyFont(13, true));
    for (const Engraving& e : engravings) {
        p.setPen(QColor(0, 0, 0, 140));
        p.drawText(e.place.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, e.text);
        p.setPen(QColor(250, 236, 196));
        p.drawText(e.place, Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
    return picture;
}

QPixmap GatheringPicture(int look, QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const LookColors colours = ColorsOf(look);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(plate, look == 2 ? QColor(20, 50, 22, 170) : QColor(10, 4, 40, 170));
    p.setPen(QPen(colours.accent, 1, Qt::DashLine));
    p.drawPath(plate);
    // Three dots of rising brightness: something is on its way.
    const double r = size.height() * 0.1;
    for (int i = 0; i < 3; ++i) {
        QColor dot = colours.accent;
        dot.setAlpha(90 + 80 * i);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(size.width() / 2.0 + (i - 1) * r * 3.2, size.height() / 2.0), r, r);
    }
    return picture;
}

namespace {

QPixmap PaintReload(QSize size, int state) { // 0 up, 1 down, 2 disabled
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double sink = state == 1 ? 1.0 : 0.0;
    const QRectF body = QRectF(picture.rect()).adjusted(0.5, 0.5 + sink, -0.5, -1.5 + sink);
    if (state != 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(body.translated(0, 1.5), 7, 7);
    }
    QLinearGradient glass(body.topLeft(), body.bottomLeft());
    glass.setColorAt(0.0, state == 1 ? QColor(10, 10, 14, 220) : QColor(60, 60, 70, 215));
    glass.setColorAt(1.0, state == 1 ? QColor(50, 50, 60, 220) : QColor(14, 14, 20, 225));
    p.setBrush(glass);
    const QColor ink = state == 2 ? QColor(120, 120, 128) : QColor(236, 236, 240);
    p.setPen(QPen(state == 2 ? QColor(90, 90, 96) : QColor(200, 200, 210, 180), 1));
    p.drawRoundedRect(body, 7, 7);
    // The turning arrow: three quarters of a circle with a head.
    const double r = body.height() * 0.24;
    const QPointF c(body.left() + body.height() * 0.58, body.center().y());
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60 * 16, 280 * 16);
    const QPointF tip(c.x() + r * 0.5, c.y() - r * 0.87);
    QPolygonF head;
    head << tip + QPointF(-1, -3.5) << tip + QPointF(4, 1) << tip + QPointF(-2.5, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(head);
    p.setPen(ink);
    p.setFont(LobbyFont(12, true));
    p.drawText(body.adjusted(body.height() * 1.05, 0, -4, 0), Qt::AlignCenter, QStringLiteral("Reload"));
    return picture;
}

} // namespace

ButtonPictures ReloadButton(QSize size) {
    return {PaintReload(size, 0), PaintReload(size, 1), PaintReload(size, 2)};
}

} // namespace zolu::art
