/*
 * Paints the table's generated pictures in code: the colour-choice buttons, the "Your Turn!" sign,
 * the chat cover and the turn arrow. Each is drawn with QPainter on a transparent image of the
 * requested size and returned as a pixmap. Look 2 takes the felt palette and any other look number
 * takes the other one. ColorChoice and YourTurnSign each return three pictures in up, down,
 * disabled order, painted by the private helpers per State.
 */
#include "game/ui/TableArt.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace zolu::art {
namespace {

// Only look 2 is felt; look 1 and any other number share the non-felt colours.
bool IsFelt(int look) {
    return look == 2;
}

// Every picture starts fully transparent, so its rounded corners, shadows and glows blend over the
// table.
QImage Canvas(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Pixel size rather than point size, so the text keeps its proportion to the picture whatever the
// screen's DPI.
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
    // Indexed by color & 3, so any int picks one of the four entries; ChoiceName uses the same
    // index.
    static constexpr std::array<QRgb, 4> kBody = {0xff2f6fd8, 0xff2fa44f, 0xffd83a3a, 0xffe8bf2a};
    const QColor body = QColor::fromRgb(kBody[static_cast<size_t>(color & 3)]);
    // Colour 3 gets dark brown text, every other colour white.
    const QColor text = color == 3 ? QColor(60, 40, 0) : QColor(255, 255, 255);
    // The gradient runs from the body lightened to 135% down to the body darkened to 125%.
    return {body.lighter(135), body.darker(125), text};
}

const char* ChoiceName(int color) {
    static constexpr std::array<const char*, 4> kNames = {"Blue", "Green", "Red", "Yellow"};
    return kNames[static_cast<size_t>(color & 3)];
}

// Up is the resting button, Down the pressed one, Dis the disabled one.
enum class State { Up, Down, Dis };

QPixmap PaintChoice(int look, int color, QSize size, State state) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The insets are half a pixel at the top and sides and one and a half at the bottom, leaving a
    // row for the drop shadow under the Up state.
    const QRectF outer = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -1.5);
    // When pressed, the body drops one pixel onto where the shadow would be.
    const QRectF body = outer.translated(0, state == State::Down ? 1.0 : 0.0);
    // The radius is at most 9 and otherwise a third of the height: a 24-pixel button gets 8.
    const double radius = std::min(9.0, size.height() / 3.0);

    ChoiceColours c = ChoiceOf(color);
    if (state == State::Dis) {
        // Washed out, still recognisably its colour.
        const int grey = qGray(c.top.rgb());
        c.top = QColor((c.top.red() + 2 * grey) / 3, (c.top.green() + 2 * grey) / 3,
                       (c.top.blue() + 2 * grey) / 3, 150);
        // The bottom is three quarters of the washed-out top, not of the original bottom colour.
        c.bottom = QColor(c.top.red() * 3 / 4, c.top.green() * 3 / 4, c.top.blue() * 3 / 4, 150);
        c.text = QColor(235, 235, 235, 150);
    }
    // Swapping the gradient's ends makes the pressed button look pushed in.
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
        // The gloss covers the upper half of the body, 3 pixels in from each side and 2 from the
        // top.
        const QRectF gloss = body.adjusted(3, 2, -3, -body.height() / 2);
        QLinearGradient g(gloss.topLeft(), gloss.bottomLeft());
        g.setColorAt(0.0, QColor(255, 255, 255, 120));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(gloss, radius - 2, radius - 2);
    }
    // The caption is 40% of the height, clamped to 9..16: a 30-pixel button gets 12.
    p.setFont(Bold(std::clamp(size.height() * 4 / 10, 9, 16)));
    const QString caption = QString::fromLatin1(ChoiceName(color));
    if (state != State::Dis) {
        // A copy one pixel lower acts as the caption's shadow: light under colour 3's dark text,
        // dark under white text. Disabled captions get no shadow.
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
    // A radius of half the body's height makes both ends fully round.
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
        // Out of turn the sign is a faint ghost of itself: an empty dashed
        // outline and a caption barely lifted off the cloth, never to be read
        // as a call to play.
        p.setBrush(IsFelt(look) ? QColor(20, 50, 24, 70) : QColor(10, 6, 40, 70));
        p.setPen(QPen(IsFelt(look) ? QColor(120, 160, 110, 90) : QColor(120, 110, 170, 90), 1, Qt::DashLine));
    }
    p.drawRoundedRect(body, radius, radius);
    // The caption is half the height, clamped to 10..18: a 28-pixel sign gets 14.
    p.setFont(Bold(std::clamp(size.height() / 2, 10, 18)));
    const QString caption = QStringLiteral("Your Turn!");
    if (lit) {
        p.setPen(QColor(255, 255, 230, 170));
        p.drawText(body.translated(0, 1), Qt::AlignCenter, caption);
        // The light copy one pixel lower shows as a highlight under this dark caption.
        p.setPen(QColor(70, 30, 0));
    } else {
        p.setPen(IsFelt(look) ? QColor(170, 200, 160, 55) : QColor(150, 140, 200, 55));
    }
    p.drawText(body, Qt::AlignCenter, caption);
    p.end();
    return QPixmap::fromImage(img);
}

// A speech bubble with its tail at the lower left, centred on `centre`.
QPainterPath Bubble(QPointF centre, double width, double height) {
    // The body takes the top 78% of the height and the tail reaches the full height. With height
    // 50 and centre y 100, the body spans 75..114 and the tail tip is at 125.
    const QRectF body(centre.x() - width / 2, centre.y() - height / 2, width, height * 0.78);
    QPainterPath bubble;
    bubble.addRoundedRect(body, height * 0.26, height * 0.26);
    QPainterPath tail;
    // The tail's base starts 22% across and 2 pixels above the body's bottom, so it overlaps the
    // body and the united outline has no seam.
    const double x = body.left() + width * 0.22, y = body.bottom() - 2;
    tail.moveTo(x, y);
    tail.lineTo(x - width * 0.08, centre.y() + height / 2);
    tail.lineTo(x + width * 0.16, y);
    tail.closeSubpath();
    return bubble.united(tail);
}

} // namespace

// The cover over the chat output, drawn in the look's cloth colours, or in greys with a
// struck-through bubble and its own wording when muted.
QPixmap ChatCover(int look, QSize size, bool muted) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool felt = IsFelt(look);
    const QRectF box = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    // What shows when the cover is at its shortest, above its bottom rim.
    const QRectF face(box.left(), box.top(), box.width(),
                      std::max(40.0, box.height() - kChatCoverSpare - kChatCoverRim));

    // The panel: the look's cloth, dimmed, and greyer while muted.
    QColor top = felt ? QColor(30, 74, 36) : QColor(34, 20, 104);
    QColor bottom = felt ? QColor(12, 40, 18) : QColor(10, 4, 46);
    if (muted) {
        top = felt ? QColor(54, 60, 54) : QColor(52, 48, 72);
        bottom = felt ? QColor(26, 30, 26) : QColor(22, 20, 34);
    }
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    const QColor rim = muted ? QColor(150, 146, 160) : felt ? QColor(214, 170, 84) : QColor(232, 193, 90);
    p.setPen(QPen(rim, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(box, 7, 7);
    // A second outline in the rim colour at alpha 70, 3 pixels in.
    p.setPen(QPen(QColor(rim.red(), rim.green(), rim.blue(), 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 5, 5);

    // A soft light behind the bubble.
    const double unit = std::min(face.width() / 5.0, face.height() / 3.4);
    const QPointF centre(face.center().x(), face.top() + face.height() * 0.40);
    QRadialGradient glow(centre, unit * 1.9);
    const QColor light = muted ? QColor(200, 200, 210) : felt ? QColor(255, 232, 150) : QColor(255, 214, 110);
    glow.setColorAt(0.0, QColor(light.red(), light.green(), light.blue(), muted ? 40 : 70));
    glow.setColorAt(1.0, QColor(light.red(), light.green(), light.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, unit * 1.9, unit * 1.9);

    // The bubble, with three dots of someone typing.
    // Smaller while muted, to sit inside the ring that strikes it through.
    const double scale = muted ? 0.8 : 1.0;
    // The bubble is 2.2 by 1.6 units, scaled to 0.8 when muted.
    const QPainterPath bubble = Bubble(centre, unit * 2.2 * scale, unit * 1.6 * scale);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is the same path shifted 1.5 right and 2 down, drawn first.
    p.drawPath(bubble.translated(1.5, 2));
    QLinearGradient body(centre - QPointF(0, unit), centre + QPointF(0, unit));
    if (muted) {
        body.setColorAt(0.0, QColor(170, 170, 178));
        body.setColorAt(1.0, QColor(110, 110, 120));
    } else {
        body.setColorAt(0.0, felt ? QColor(255, 240, 180) : QColor(255, 244, 200));
        body.setColorAt(1.0, felt ? QColor(222, 170, 70) : QColor(236, 184, 70));
    }
    p.setBrush(body);
    p.setPen(QPen(muted ? QColor(60, 60, 70) : felt ? QColor(92, 56, 16) : QColor(90, 50, 0), 1.4));
    p.drawPath(bubble);
    // The bounding box includes the tail, so its centre lies below the body's. Lifting by 0.16
    // unit brings the dots back near the body's middle.
    const QPointF dots = bubble.boundingRect().center() - QPointF(0, unit * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(muted ? QColor(70, 70, 80) : felt ? QColor(70, 40, 8) : QColor(60, 30, 90));
    // Three dots at -0.5, 0 and +0.5 unit from that point.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(dots + QPointF(i * unit * 0.5 * scale, 0), unit * 0.14 * scale, unit * 0.14 * scale);

    if (muted) {
        // Struck through: a red ring and bar over the bubble.
        const double r = unit * 1.02;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 110), unit * 0.2 + 2));
        p.drawEllipse(centre, r, r);
        p.setPen(QPen(QColor(214, 48, 40), unit * 0.2, Qt::SolidLine, Qt::FlatCap));
        p.drawEllipse(centre, r, r);
        // 0.7071 is about 1/√2, so the bar's ends lie on the ring at 45°, from top left to bottom
        // right.
        const QPointF d(r * 0.7071, r * 0.7071);
        p.drawLine(centre - d, centre + d);
    }

    // The caption under the motif, and a smaller word on what the cover does.
    const double captionTop = centre.y() + unit * 1.15;
    const QRectF caption(face.left() + 8, captionTop, face.width() - 16, 22);
    // The title is 0.42 unit, clamped to 12..17: a unit of 40 gives 16.
    p.setFont(Bold(std::clamp(static_cast<int>(unit * 0.42), 12, 17)));
    const QString title = muted ? QStringLiteral("Chat is muted") : QStringLiteral("Click to chat");
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(caption.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, title);
    p.setPen(muted ? QColor(236, 150, 140) : felt ? QColor(246, 212, 126) : QColor(240, 208, 120));
    p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, title);
    // Bold(10) with bold removed gives a plain 10-pixel font.
    QFont small = Bold(10);
    small.setBold(false);
    p.setFont(small);
    p.setPen(muted ? QColor(190, 186, 200) : felt ? QColor(200, 220, 190) : QColor(190, 182, 230));
    const QString hint = muted ? QStringLiteral("Lines from the table still arrive underneath")
                               : QStringLiteral("Double-click the chat to cover it again");
    p.drawText(caption.translated(0, 19), Qt::AlignHCenter | Qt::AlignTop, hint);
    p.end();
    return QPixmap::fromImage(img);
}

// The arrow points right. Its shaft spans 22% to 78% of the height and reaches 45% of the width,
// and the head's tip meets the right edge at mid-height.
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
    // A wider, translucent black copy shifted down and right is drawn first as the arrow's shadow.
    p.setPen(QPen(QColor(0, 0, 0, 90), 2.5));
    p.drawPath(arrow.translated(0.8, 1.2));
    p.setPen(QPen(IsFelt(look) ? QColor(80, 44, 8) : QColor(60, 30, 0), 1.1));
    p.setBrush(fill);
    p.drawPath(arrow);
    p.end();
    return QPixmap::fromImage(img);
}

// Returns the three states in up, down, disabled order, each painted separately.
ButtonPictures ColorChoice(int look, int color, QSize size) {
    return {PaintChoice(look, color, size, State::Up), PaintChoice(look, color, size, State::Down),
            PaintChoice(look, color, size, State::Dis)};
}

ButtonPictures YourTurnSign(int look, QSize size) {
    // The lit sign serves as both up and down, so pressing it does not change how it looks.
    const QPixmap lit = PaintSign(look, size, State::Up);
    return {lit, lit, PaintSign(look, size, State::Dis)};
}

} // namespace zolu::art
