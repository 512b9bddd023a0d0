/*
 * Draws the one placeholder picture: a grey 75 x 100 card with a dashed inner frame, a pale disc
 * holding a question mark, and a small caption. It uses the shared Paint, TextShape and CardFont
 * helpers. Without a QGuiApplication both text shapes are empty, leaving only the card, frame and
 * disc.
 */
#include "cards/art/Faces.h"
#include "cards/art/Shapes.h"

#include <QPainter>

namespace zolu::art {

// The placeholder that skin number 0 shows on every card: plainly not a card
// face, so nobody mistakes it for one.
QImage DrawMissingCard() {
    constexpr int kW = 75, kH = 100;
    QImage card(kW, kH, QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, kW, kH), QColor(214, 214, 218));
    p.setPen(QPen(QColor(96, 96, 104), 1));
    p.drawRect(QRectF(0.5, 0.5, kW - 1, kH - 1));
    p.setPen(QPen(QColor(120, 120, 128), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 5, kW - 10, kH - 10), 5, 5);
    // The centre is raised 4 pixels, so the disc ends at y 68 and the caption at y 84 sits clear
    // below it.
    const QPointF centre(kW / 2.0, kH / 2.0 - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 244));
    p.drawEllipse(centre, 22, 22);
    const QString sans = QStringLiteral("DejaVu Sans");
    Paint(p, TextShape(QStringLiteral("?"), CardFont(sans, 34), centre, 30), QColor(110, 110, 120),
          QColor(110, 110, 120), 0);
    Paint(p, TextShape(QStringLiteral("NO PICTURE"), CardFont(sans, 8), QPointF(kW / 2.0, 84), kW - 16),
          QColor(90, 90, 98), QColor(90, 90, 98), 0);
    return card;
}

} // namespace zolu::art
