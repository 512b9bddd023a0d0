#include "game/ui/TableArt.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace zolu::art {
namespace {

bool IsFelt(int look) {
    return look == 2;
}

QImage Canvas(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QFont Bold(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

struct ChoiceColours {
    QColor top, bottom, text;
};

// The same four colours the cards use, so a choice looks like the suit it names.
ChoiceColours ChoiceOf(int color) {
    static constexpr std::array<QRgb, 4> kBody = {0xff2f6fd8, 0xff2fa44f, 0xffd83a3a, 0xffe8bf2a};
    const QColor body = QColor::fromRgb(kBody[static_cast<size_t>(color & 3)]);
    const QColor text = color == 3 ? QColor(60, 40, 0) : QColor(255, 255, 255);
    return {body.lighter(135), body.darker(125), text};
}

const char* ChoiceName(int color) {
    static constexpr std::array<const char*, 4> kNames = {"Blue", "Green", "Red", "Yellow"};
    return kNames[static_cast<size_t>(color & 3)];
}

enum class State { Up, Down, Dis };

QPixmap PaintChoice(int look, int color, QSize size, State state) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF outer = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -1.5);
    const QRectF body = outer.translated(0, state == State::Down ? 1.0 : 0.0);
    const double radius = std::min(9.0, size.height() / 3.0);

    ChoiceColours c = ChoiceOf(color);
    if (state == State::Dis) {
        // Washed out, still recognisably its colour.
        const int grey = qGray(c.top.rgb());
        c.top = QColor((c.top.red() + 2 * grey) / 3, (c.top.green() + 2 * grey) / 3,
                       (c.top.blue() + 2 * grey) / 3, 150);
        c.bottom = QColor(c.top.red() * 3 / 4, c.top.green() * 3 / 4, c.top.blue() * 3 / 4, 150);
        c.text = QColor(235, 235, 235, 150);
    }
    if (state == State::Down) std::swap(c.top, c.bottom);

    if (state == State::Up) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(outer.translated(0, 1.5), radius, radius);
    }
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, c.top);
    fill.setColorAt(1.0, c.bottom);
    p.setBrush(fill);
    const QColor rim = state == State::Dis ? QColor(110, 110, 120, 160)
                       : IsFelt(look)      ? QColor(92, 56, 16)
                                           : QColor(232, 193, 90);
    p.setPen(QPen(rim, 1.4));
    p.drawRoundedRect(body, radius, radius);
    if (state == State::Up) {
        const QRectF gloss = body.adjusted(3, 2, -3, -body.height() / 2);
        QLinearGradient g(gloss.topLeft(), gloss.bottomLeft());
        g.setColorAt(0.0, QColor(255, 255, 255, 120));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(gloss, radius - 2, radius - 2);
    }
    p.setFont(Bold(std::clamp(size.height() * 4 / 10, 9, 16)));
    const QString caption = QString::fromLatin1(ChoiceName(color));
    if (state != State::Dis) {
        p.setPen(color == 3 ? QColor(255, 255, 220, 160) : QColor(0, 0, 0, 110));
        p.drawText(body.translated(0, 1), Qt::AlignCenter, caption);
    }
    p.setPen(c.text);
    p.drawText(body, Qt::AlignCenter, caption);
    p.end();
    return QPixmap::fromImage(img);
}

QPixmap PaintSign(int look, QSize size, State state) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF body = QRectF(0, 0, size.width(), size.height()).adjusted(1, 1, -1, -2);
    const double radius = body.height() / 2;
    const bool lit = state != State::Dis;
    if (lit) {
        // A warm glow around the lit sign.
        QRadialGradient glow(body.center(), body.width() / 2);
        glow.setColorAt(0.0, IsFelt(look) ? QColor(255, 236, 150, 120) : QColor(255, 210, 90, 110));
        glow.setColorAt(1.0, QColor(255, 210, 90, 0));
        p.fillRect(img.rect(), glow);
        QLinearGradient fill(body.topLeft(), body.bottomLeft());
        fill.setColorAt(0.0, QColor(255, 236, 140));
        fill.setColorAt(0.5, QColor(246, 190, 50));
        fill.setColorAt(1.0, QColor(200, 130, 20));
        p.setBrush(fill);
        p.setPen(QPen(IsFelt(look) ? QColor(92, 56, 16) : QColor(255, 246, 210), 1.5));
    } else {
        p.setBrush(IsFelt(look) ? QColor(20, 50, 24, 150) : QColor(10, 6, 40, 150));
        p.setPen(QPen(IsFelt(look) ? QColor(120, 160, 110, 150) : QColor(120, 110, 170, 150), 1));
    }
    p.drawRoundedRect(body, radius, radius);
    p.setFont(Bold(std::clamp(size.height() / 2, 10, 18)));
    const QString caption = QStringLiteral("Your Turn!");
    if (lit) {
        p.setPen(QColor(255, 255, 230, 170));
        p.drawText(body.translated(0, 1), Qt::AlignCenter, caption);
        p.setPen(QColor(70, 30, 0));
    } else {
        p.setPen(IsFelt(look) ? QColor(170, 200, 160) : QColor(150, 140, 200));
    }
    p.drawText(body, Qt::AlignCenter, caption);
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

QPixmap TurnArrow(int look, QSize size) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath arrow;
    arrow.moveTo(2, h * 0.22);
    arrow.lineTo(w * 0.45, h * 0.22);
    arrow.lineTo(w * 0.45, 2);
    arrow.lineTo(w - 1.5, h / 2);
    arrow.lineTo(w * 0.45, h - 2);
    arrow.lineTo(w * 0.45, h * 0.78);
    arrow.lineTo(2, h * 0.78);
    arrow.closeSubpath();
    QLinearGradient fill(0, 0, 0, h);
    if (IsFelt(look)) {
        fill.setColorAt(0.0, QColor(255, 232, 150));
        fill.setColorAt(1.0, QColor(200, 130, 30));
    } else {
        fill.setColorAt(0.0, QColor(255, 240, 170));
        fill.setColorAt(1.0, QColor(226, 160, 40));
    }
    p.setPen(QPen(QColor(0, 0, 0, 90), 2.5));
    p.drawPath(arrow.translated(0.8, 1.2));
    p.setPen(QPen(IsFelt(look) ? QColor(80, 44, 8) : QColor(60, 30, 0), 1.1));
    p.setBrush(fill);
    p.drawPath(arrow);
    p.end();
    return QPixmap::fromImage(img);
}

ButtonPictures ColorChoice(int look, int color, QSize size) {
    return {PaintChoice(look, color, size, State::Up), PaintChoice(look, color, size, State::Down),
            PaintChoice(look, color, size, State::Dis)};
}

ButtonPictures YourTurnSign(int look, QSize size) {
    const QPixmap lit = PaintSign(look, size, State::Up);
    return {lit, lit, PaintSign(look, size, State::Dis)};
}

} // namespace zolu::art
