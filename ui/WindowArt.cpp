/*
 * Paints every look-dependent picture of the windows: backgrounds, text buttons, round close and
 * minimise buttons, the start-up picture and the game-over card. Look 2 is drawn as felt cloth in
 * a wooden frame and any other look as a midnight field with gold borders, so the public functions
 * fold a look to 1 or 2 before building keys. Painting goes onto transparent premultiplied images.
 * Cached pictures are requested from CachedImage with a key naming every input and the painting
 * function, and a button's three states are stacked in one strip so one entry serves all three.
 */
#include "ui/WindowArt.h"

#include "pictures/PictureCache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdint>
#include <functional>

namespace zolu::art {
namespace {

// Only look 2 is felt; every other number, 0 and unknown ones included, paints the midnight look.
bool IsFelt(int look) {
    return look == 2;
}

// Pixel sizes rather than point sizes keep the art the same size on any screen; `wide` adds 12
// percent letter spacing for titles.
QFont ArtFont(int pixelSize, bool bold, bool wide = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    if (wide) font.setLetterSpacing(QFont::PercentageSpacing, 112);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Every picture starts fully transparent, so rounded corners and shadows leave clear pixels around
// them.
QImage Canvas(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A small deterministic generator: the cloth grain must look the same on every run.
class Grain {
  public:
    explicit Grain(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        // A linear congruential step that wraps in 32 bits; the low 8 bits, the least random ones,
        // are dropped.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // n must be above zero; the result lies in 0..n-1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t state_;
};

// ---- backgrounds ------------------------------------------------------------

void PaintMidnight(QPainter& p, QRect r) {
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(38, 22, 118));
    sky.setColorAt(0.55, QColor(20, 9, 78));
    sky.setColorAt(1.0, QColor(8, 4, 34));
    p.fillRect(r, sky);

    // A faint lattice of small diamonds gives the dark field some depth.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int step = 22;
    // Rows every 22 pixels, with each second row shifted half a step, make the diamonds stagger.
    // The loops run one step past each edge, so partly cut diamonds reach the borders.
    for (int y = r.top(); y < r.bottom() + step; y += step) {
        const int shift = ((y - r.top()) / step) % 2 ? step / 2 : 0;
        for (int x = r.left() - step + shift; x < r.right() + step; x += step) {
            // Opacity fades from 26 at the top to 10 at the bottom; a row halfway down gets 18.
            // The max keeps a zero-high rectangle from dividing by zero.
            const double fade = 1.0 - double(y - r.top()) / std::max(1, r.height());
            p.setBrush(QColor(150, 130, 255, int(10 + 16 * fade)));
            QPolygonF d;
            d << QPointF(x, y - 3) << QPointF(x + 3, y) << QPointF(x, y + 3) << QPointF(x - 3, y);
            p.drawPolygon(d);
        }
    }
    // Soft glow from the top centre.
    QRadialGradient glow(QPointF(r.center().x(), r.top()), r.width() * 0.7);
    glow.setColorAt(0.0, QColor(120, 90, 255, 60));
    glow.setColorAt(1.0, QColor(120, 90, 255, 0));
    p.fillRect(r, glow);
    p.restore();
}

void PaintFelt(QPainter& p, QRect r) {
    // The cloth is lightest at the centre and darkens towards the edges over three quarters of the
    // longer side.
    QRadialGradient cloth(QPointF(r.center()), std::max(r.width(), r.height()) * 0.75);
    cloth.setColorAt(0.0, QColor(86, 148, 88));
    cloth.setColorAt(0.6, QColor(60, 116, 64));
    cloth.setColorAt(1.0, QColor(30, 70, 36));
    p.fillRect(r, cloth);

    // Fine grain of lighter and darker fibres, from one small tile: drawn point
    // by point over a whole window it would cost more than the rest of the art.
    static constexpr int kTile = 97;
    QImage tile(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter t(&tile);
        Grain grain(0x5eed1u);
        // A 97x97 tile takes 1045 points, each chosen light or dark by the generator.
        for (int i = 0; i < kTile * kTile / 9; ++i) {
            const bool light = grain.Below(2) == 0;
            t.setPen(light ? QColor(255, 255, 220, 14) : QColor(0, 30, 0, 22));
            t.drawPoint(grain.Below(kTile), grain.Below(kTile));
        }
    }
    p.save();
    // Setting the brush origin to r's corner starts the tiling at the rectangle rather than at the
    // painter's origin, so the grain does not shift with r's position.
    p.setBrushOrigin(r.topLeft());
    p.fillRect(r, QBrush(tile));
    p.restore();
}

void PaintWoodFrame(QPainter& p, QRect r, int width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    outer.addRect(r);
    QPainterPath inner;
    // The frame is the whole rect less a rounded rect inset by width, so only that border band is
    // filled with wood.
    inner.addRoundedRect(QRectF(r.adjusted(width, width, -width, -width)), 6, 6);
    QLinearGradient wood(r.topLeft(), r.bottomRight());
    wood.setColorAt(0.0, QColor(122, 74, 36));
    wood.setColorAt(0.35, QColor(92, 52, 22));
    wood.setColorAt(0.65, QColor(112, 66, 30));
    wood.setColorAt(1.0, QColor(70, 38, 16));
    p.fillPath(outer.subtracted(inner), wood);
    // Grain lines along the frame.
    Grain grain(0xb0a7du + uint32_t(r.width()));
    // Clipping to the band keeps the grain lines off the cloth. Each of the 40 rounds draws four
    // lines at one random depth below width, one in from each edge.
    p.setClipPath(outer.subtracted(inner));
    for (int i = 0; i < 40; ++i) {
        p.setPen(QPen(QColor(50, 26, 8, 40 + grain.Below(40)), 1));
        const int o = grain.Below(std::max(1, width));
        p.drawLine(r.left(), r.top() + o, r.right(), r.top() + o);
        p.drawLine(r.left(), r.bottom() - o, r.right(), r.bottom() - o);
        p.drawLine(r.left() + o, r.top(), r.left() + o, r.bottom());
        p.drawLine(r.right() - o, r.top(), r.right() - o, r.bottom());
    }
    // Clipping is turned off before the inlay because its stroke straddles the band's inner edge
    // and would otherwise be cut in half.
    p.setClipping(false);
    // Brass inlay where the wood meets the cloth.
    p.setPen(QPen(QColor(214, 170, 84), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(inner);
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    p.drawRoundedRect(QRectF(r.adjusted(width + 2, width + 2, -width - 2, -width - 2)), 5, 5);
    p.restore();
}

void PaintGoldBorder(QPainter& p, QRect r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(232, 193, 90, 200), 1.5));
    // Two rounded rules are drawn, a strong one 1.5 in from the edge and a faint one 5.5 in.
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    p.setPen(QPen(QColor(232, 193, 90, 90), 1));
    p.drawRoundedRect(QRectF(r).adjusted(5.5, 5.5, -5.5, -5.5), 4, 4);
    p.restore();
}

// Text with a dark outline and a fill gradient, for titles.
void PaintTitleText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                    Qt::Alignment align, const QColor& top, const QColor& bottom, const QColor& outline) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The text is laid out at the origin first so its bounding box can be measured, then it is
    // moved into the box.
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    double x = box.left() - bounds.left();
    // Left alignment is the default, and HCenter or Right override it. Vertically the glyphs are
    // always centred on their own ink, not on the font's ascent.
    if (align & Qt::AlignHCenter) x = box.center().x() - bounds.center().x();
    if (align & Qt::AlignRight) x = box.right() - bounds.right();
    double y = box.center().y() - bounds.center().y();
    path.translate(x, y);
    // A wide, translucent black stroke offset by 1.5 and 2 forms the drop shadow; the outline and
    // gradient fill are drawn over it.
    p.setPen(QPen(QColor(0, 0, 0, 90), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(1.5, 2));
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The gradient spans the moved glyphs' own height, so the top and bottom colours land on the
    // letters whatever the box.
    QLinearGradient fill(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// ---- the small fanned cards of the start-up pictures -------------------------

QColor Suit(int i) {
    static constexpr QRgb kColours[] = {0xff2f6fd8, 0xff2fa44f, 0xffd83a3a, 0xffe8bf2a};
    // The modulo maps any index to one of the four colours.
    return QColor::fromRgb(kColours[i % 4]);
}

void PaintFanCard(QPainter& p, QPointF pivot, double angle, QSizeF size, int colour, bool multi) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(pivot);
    p.rotate(angle);
    // The card is drawn above the pivot with the centre of its bottom edge on it, so rotating
    // about the pivot fans the cards out from one point.
    const QRectF card(-size.width() / 2, -size.height(), size.width(), size.height());
    // Shadow
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(card.translated(3, 4), 7, 7);
    // White rim
    p.setBrush(QColor(250, 248, 240));
    p.setPen(QPen(QColor(40, 30, 20, 120), 1));
    p.drawRoundedRect(card, 7, 7);
    const QRectF face = card.adjusted(4, 4, -4, -4);
    // The multi card blends all four colours from corner to corner, at stops 0, 1/3, 2/3 and 1.
    if (multi) {
        QLinearGradient g(face.topLeft(), face.bottomRight());
        for (int i = 0; i < 4; ++i) {
            g.setColorAt(i / 3.0, Suit(i));
        }
        p.setBrush(g);
    } else {
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        g.setColorAt(0.0, Suit(colour).lighter(125));
        g.setColorAt(1.0, Suit(colour).darker(115));
        p.setBrush(g);
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(face, 5, 5);
    // A gem in the middle with the monogram.
    const QPointF c = face.center();
    // The gem is 72 percent of the face wide and 60 percent high, and the monogram's pixel size is
    // 95 percent of its half-height. For a 104-high card the face is about 66.9 by 96, and the
    // font is 27 pixels.
    const double w = face.width() * 0.36;
    const double h = face.height() * 0.30;
    QPolygonF gem;
    gem << QPointF(c.x(), c.y() - h) << QPointF(c.x() + w, c.y()) << QPointF(c.x(), c.y() + h)
        << QPointF(c.x() - w, c.y());
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPolygon(gem);
    p.setPen(multi ? QColor(40, 30, 60) : Suit(colour).darker(130));
    p.setFont(ArtFont(int(h * 0.95), true));
    p.drawText(QRectF(c.x() - w, c.y() - h, 2 * w, 2 * h), Qt::AlignCenter, QStringLiteral("Z"));
    // Corner pips
    p.setPen(QColor(255, 255, 255, 220));
    p.setFont(ArtFont(int(size.height() * 0.13), true));
    p.drawText(face.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Z"));
    p.restore();
}

void PaintFan(QPainter& p, QPointF pivot, double cardHeight) {
    // Cards are 72 percent as wide as they are high.
    const QSizeF size(cardHeight * 0.72, cardHeight);
    // Five cards at 16-degree steps from -32 to 32. Later cards are painted over earlier ones, so
    // the multicoloured fifth lies on top at the right.
    const double angles[] = {-32, -16, 0, 16, 32};
    for (int i = 0; i < 5; ++i)
        PaintFanCard(p, pivot, angles[i], size, i, i == 4);
}

// ---- buttons ------------------------------------------------------------------

enum class State { Up, Down, Dis };

// Shrinks one pixel at a time from `start` until the caption fits `room`. It stops at 8 pixels
// even if the caption still spills, and a start of 8 or less is returned unchanged.
int FittedCaptionSize(const QString& caption, double room, int start) {
    QFont font = ArtFont(start, true);
    // Long captions shrink rather than spill over the rim.
    while (QFontMetricsF(font).horizontalAdvance(caption) > room && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    return font.pixelSize();
}

int LargestCaptionSize(QSize size) {
    // The caption is 45 percent of the button height, held within 9..18: a 30-high button gives 13
    // and a 50-high one 18.
    return std::clamp(int(size.height() * 0.45), 9, 18);
}

// The room a caption has: the body less the rim.
double CaptionRoom(QSize size) {
    // A 120-wide button leaves 103 pixels for its caption.
    return size.width() - 1.0 - 16.0;
}

QImage PaintButton(int look, const QString& caption, QSize size, State state, int captionPixelSize) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The bottom is trimmed by 1.5, so the shadow below and the pressed state's one-pixel sink
    // both stay inside the picture.
    const QRectF outer = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -1.5);
    // Corners are rounded to a third of the height, at most 8; a 21-high button gets 7.
    const double radius = std::min(8.0, size.height() / 3.0);
    const double sink = state == State::Down ? 1.0 : 0.0;
    const QRectF body = outer.translated(0, sink);

    // Drop shadow under a raised button.
    if (state != State::Down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 80));
        p.drawRoundedRect(outer.translated(0, 1.5), radius, radius);
    }

    // Both switches cover every State, so each colour is set before it is used.
    QColor top, bottom, border, text, textShadow;
    if (IsFelt(look)) {
        switch (state) {
        case State::Up:
            top = QColor(246, 212, 126), bottom = QColor(186, 128, 44), border = QColor(92, 56, 16);
            text = QColor(58, 34, 8), textShadow = QColor(255, 240, 200, 160);
            break;
        case State::Down:
            top = QColor(168, 112, 34), bottom = QColor(222, 172, 82), border = QColor(70, 40, 10);
            text = QColor(40, 22, 4), textShadow = QColor(255, 230, 170, 90);
            break;
        case State::Dis:
            top = QColor(150, 146, 128), bottom = QColor(112, 108, 94), border = QColor(80, 76, 64);
            text = QColor(74, 72, 62), textShadow = QColor(200, 196, 180, 80);
            break;
        }
    } else {
        switch (state) {
        case State::Up:
            top = QColor(104, 76, 226), bottom = QColor(40, 22, 132), border = QColor(232, 193, 90);
            text = QColor(255, 244, 214), textShadow = QColor(10, 0, 40, 200);
            break;
        case State::Down:
            top = QColor(28, 14, 96), bottom = QColor(70, 46, 180), border = QColor(255, 216, 120);
            text = QColor(255, 226, 150), textShadow = QColor(10, 0, 40, 200);
            break;
        case State::Dis:
            top = QColor(78, 74, 100), bottom = QColor(50, 47, 66), border = QColor(110, 106, 130);
            text = QColor(140, 136, 160), textShadow = QColor(0, 0, 0, 0);
            break;
        }
    }
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setBrush(fill);
    p.setPen(QPen(border, 1.2));
    p.drawRoundedRect(body, radius, radius);

    // Gloss on the upper half of a raised button.
    if (state == State::Up) {
        // The gloss covers the upper half of the body, inset 2 at each side.
        QRectF gloss = body.adjusted(2, 1.5, -2, -body.height() / 2);
        QLinearGradient g(gloss.topLeft(), gloss.bottomLeft());
        g.setColorAt(0.0, QColor(255, 255, 255, IsFelt(look) ? 110 : 70));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(gloss, radius - 1, radius - 1);
    }
    if (state == State::Down) {
        // An inner shadow along the top edge reads as pressed in.
        QLinearGradient g(body.topLeft(), body.topLeft() + QPointF(0, 6));
        g.setColorAt(0.0, QColor(0, 0, 0, 90));
        g.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(body.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    if (!caption.isEmpty()) {
        // A positive captionPixelSize, such as one from CaptionPixelSize, forces a shared size so
        // a row of buttons matches. A value of 0 or less fits this caption alone.
        const QFont font = ArtFont(
            captionPixelSize > 0 ? captionPixelSize
                                 : FittedCaptionSize(caption, CaptionRoom(size), LargestCaptionSize(size)),
            true);
        p.setFont(font);
        const QRectF textBox = body.adjusted(4, 0, -4, 0);
        // The disabled midnight button has a fully transparent text shadow, so its shadow pass is
        // skipped.
        if (textShadow.alpha() > 0) {
            p.setPen(textShadow);
            p.drawText(textBox.translated(0, IsFelt(look) ? 1 : 1), Qt::AlignCenter, caption);
        }
        p.setPen(text);
        p.drawText(textBox, Qt::AlignCenter, caption);
    }
    p.end();
    return img;
}

enum class Glyph { Close, Minimise };

QImage PaintRoundButton(int look, Glyph glyph, State state) {
    // Round buttons are fixed at 21 by 21 for every look; the 19-wide disc leaves a pixel around
    // it for the rim and shadow.
    const QSize size(21, 21);
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double sink = state == State::Down ? 0.8 : 0.0;
    const QRectF disc = QRectF(1, 1, 19, 19).translated(0, sink);

    QColor top, bottom, rim, mark;
    const bool close = glyph == Glyph::Close;
    if (IsFelt(look)) {
        top = close ? QColor(196, 84, 52) : QColor(236, 196, 110);
        bottom = close ? QColor(120, 34, 18) : QColor(168, 112, 38);
        rim = QColor(70, 38, 12);
        mark = close ? QColor(255, 240, 214) : QColor(60, 34, 8);
    } else {
        top = close ? QColor(170, 60, 120) : QColor(104, 76, 226);
        bottom = close ? QColor(90, 16, 60) : QColor(40, 22, 132);
        rim = QColor(232, 193, 90);
        mark = QColor(255, 236, 180);
    }
    // Pressing swaps the gradient ends so the disc looks lit from below. The disabled state then
    // overrides every colour for both glyphs.
    if (state == State::Down) std::swap(top, bottom);
    if (state == State::Dis) {
        top = QColor(120, 118, 128), bottom = QColor(80, 78, 88), rim = QColor(100, 98, 110);
        mark = QColor(160, 158, 170);
    }
    if (state != State::Down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(disc.translated(0, 1.2));
    }
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setBrush(fill);
    p.setPen(QPen(rim, 1.2));
    p.drawEllipse(disc);
    if (state == State::Up) {
        QRadialGradient g(disc.center() - QPointF(0, 4), 8);
        g.setColorAt(0.0, QColor(255, 255, 255, 90));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(disc.adjusted(2, 1, -2, -8));
    }
    p.setPen(QPen(mark, 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = disc.center();
    // The close mark is an 8-by-8 cross on the centre, and the minimise mark is a 9-wide bar 2.5
    // below it.
    if (close) {
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    } else {
        p.drawLine(c + QPointF(-4.5, 2.5), c + QPointF(4.5, 2.5));
    }
    p.end();
    return img;
}

// A button's three pictures are kept as one: up, down and disabled, one under
// the other. `key` names everything they are painted from.
ButtonPictures KeptButton(const QString& key, QSize size, const std::function<QImage(State)>& paint) {
    // The strip is three button heights tall, with up at 0, down at h and disabled at 2h; a 120x30
    // button keeps one 120x90 image.
    const int h = size.height();
    const QImage strip = CachedImage(key, QSize(size.width(), 3 * h), [&] {
        QImage all = Canvas(QSize(size.width(), 3 * h));
        QPainter p(&all);
        // Source composition copies each state's pixels, transparency included, instead of
        // blending them onto the strip.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const State states[] = {State::Up, State::Down, State::Dis};
        for (int i = 0; i < 3; ++i)
            p.drawImage(0, i * h, paint(states[i]));
        return all;
    });
    // Each state is cut back out of the strip, so the three pixmaps have the button's own size.
    return {QPixmap::fromImage(strip.copy(0, 0, size.width(), h)),
            QPixmap::fromImage(strip.copy(0, h, size.width(), h)),
            QPixmap::fromImage(strip.copy(0, 2 * h, size.width(), h))};
}

} // namespace

ButtonPictures TextButton(int look, const QString& caption, QSize size, int captionPixelSize) {
    // The key holds the folded look, the size, the forced caption size and the caption, so buttons
    // differing in any of them get their own key. For example, look 2 at 120x30 with size 0 and
    // caption Deal gives "button 2 120x30 0 Deal".
    const QString key = QStringLiteral("button %1 %2x%3 %4 %5")
                            .arg(IsFelt(look) ? 2 : 1)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(captionPixelSize)
                            .arg(caption);
    return KeptButton(key, size,
                      [&](State state) { return PaintButton(look, caption, size, state, captionPixelSize); });
}

// Returns a caption size at which every caption fits, for buttons that must share one caption
// size. Each fit starts from the smallest size found so far, so the result never grows, and an
// empty list gives the largest size.
int CaptionPixelSize(const QStringList& captions, QSize size) {
    int pixels = LargestCaptionSize(size);
    for (const QString& caption : captions)
        pixels = std::min(pixels, FittedCaptionSize(caption, CaptionRoom(size), pixels));
    return pixels;
}

ButtonPictures CloseButton(int look) {
    // Look numbers other than 2 all share key 1, matching IsFelt's folding.
    return KeptButton(QStringLiteral("close button %1").arg(IsFelt(look) ? 2 : 1), QSize(21, 21),
                      [&](State state) { return PaintRoundButton(look, Glyph::Close, state); });
}

ButtonPictures MinimiseButton(int look) {
    return KeptButton(QStringLiteral("minimise button %1").arg(IsFelt(look) ? 2 : 1), QSize(21, 21),
                      [&](State state) { return PaintRoundButton(look, Glyph::Minimise, state); });
}

namespace {

QImage PaintSplashPicture(int look) {
    if (IsFelt(look)) {
        // The felt splash is 425x227 and the midnight one 300x400. SplashPicture passes the same
        // sizes to CachedImage, so these must change together.
        const QSize size(425, 227);
        QImage img = Canvas(size);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        PaintFelt(p, img.rect());
        // The fan stands on the left and the title on the right; the wooden frame is painted last
        // so it covers the edges of the cloth and cards.
        PaintFan(p, QPointF(112, 196), 104);
        PaintTitleText(p, QRectF(206, 44, 190, 90), QStringLiteral("ZOLU"), ArtFont(58, true, true),
                       Qt::AlignHCenter, QColor(255, 238, 190), QColor(214, 160, 64), QColor(64, 36, 8));
        p.setPen(QColor(250, 240, 210));
        p.setFont(ArtFont(13, false));
        p.drawText(QRectF(206, 130, 190, 20), Qt::AlignHCenter, QStringLiteral("cards for up to eight"));
        p.setPen(QColor(255, 226, 150));
        p.setFont(ArtFont(12, true));
        p.drawText(QRectF(206, 166, 190, 20), Qt::AlignHCenter, QStringLiteral("Loading..."));
        PaintWoodFrame(p, img.rect(), 10);
        p.end();
        return img;
    }
    const QSize size(300, 400);
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    PaintMidnight(p, img.rect());
    // In the midnight look the fan stands above a title that spans the whole width.
    PaintFan(p, QPointF(150, 236), 120);
    PaintTitleText(p, QRectF(0, 250, 300, 80), QStringLiteral("ZOLU"), ArtFont(72, true, true),
                   Qt::AlignHCenter, QColor(255, 240, 180), QColor(214, 156, 40), QColor(40, 20, 4));
    p.setPen(QColor(210, 200, 255));
    p.setFont(ArtFont(13, false));
    p.drawText(QRectF(0, 328, 300, 20), Qt::AlignHCenter, QStringLiteral("cards for up to eight"));
    p.setPen(QColor(232, 193, 90));
    p.setFont(ArtFont(12, true));
    p.drawText(QRectF(0, 362, 300, 20), Qt::AlignHCenter, QStringLiteral("Loading..."));
    PaintGoldBorder(p, img.rect());
    p.end();
    return img;
}

QImage PaintWindowBackground(int look, QSize size, const QString& title) {
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect all = img.rect();
    if (IsFelt(look)) {
        PaintFelt(p, all);
        PaintWoodFrame(p, all, 8);
        if (!title.isEmpty()) {
            // A brass plate carries the title.
            const QFont font = ArtFont(13, true);
            // The brass plate is sized to the measured title plus 14 pixels at each side and sits
            // 14 in from the left.
            const double width = QFontMetricsF(font).horizontalAdvance(title) + 28;
            const QRectF plate(14, 3, width, 22);
            QLinearGradient brass(plate.topLeft(), plate.bottomLeft());
            brass.setColorAt(0.0, QColor(246, 212, 126));
            brass.setColorAt(1.0, QColor(176, 122, 42));
            p.setPen(QPen(QColor(70, 40, 10), 1));
            p.setBrush(brass);
            p.drawRoundedRect(plate, 5, 5);
            p.setFont(font);
            p.setPen(QColor(255, 240, 200, 150));
            // A pale copy one pixel lower is drawn first, giving the dark letters an engraved
            // edge.
            p.drawText(plate.translated(0, 1), Qt::AlignCenter, title);
            p.setPen(QColor(58, 34, 8));
            p.drawText(plate, Qt::AlignCenter, title);
        }
    } else {
        PaintMidnight(p, all);
        if (!title.isEmpty()) {
            // A darker title band with a gold rule under it.
            const QRectF band(0, 0, size.width(), 28);
            QLinearGradient g(band.topLeft(), band.bottomLeft());
            g.setColorAt(0.0, QColor(12, 6, 48, 230));
            g.setColorAt(1.0, QColor(24, 12, 80, 200));
            p.fillRect(band, g);
            p.setPen(QPen(QColor(232, 193, 90, 170), 1));
            // The gold rule runs along the band's bottom, 8 pixels in from each side.
            p.drawLine(QPointF(8, band.bottom()), QPointF(size.width() - 8, band.bottom()));
            p.setFont(ArtFont(13, true, true));
            p.setPen(QColor(0, 0, 0, 160));
            // A dark copy one pixel right and down is drawn first as the title's shadow.
            p.drawText(band.adjusted(15, 1, 0, 1), Qt::AlignLeft | Qt::AlignVCenter, title);
            p.setPen(QColor(240, 208, 120));
            p.drawText(band.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
        }
        // The border is drawn last, so it lies over the title band too.
        PaintGoldBorder(p, all);
    }
    p.end();
    return img;
}

} // namespace

// Both are painted once per build and look, and read back on later starts.
QPixmap SplashPicture(int look) {
    // Folding here means every look number other than 2 shares look 1's key and picture.
    const int shown = IsFelt(look) ? 2 : 1;
    const QSize size = shown == 2 ? QSize(425, 227) : QSize(300, 400);
    return QPixmap::fromImage(CachedImage(QStringLiteral("splash %1").arg(shown), size,
                                          [shown] { return PaintSplashPicture(shown); }));
}

QPixmap WindowBackground(int look, QSize size, const QString& title) {
    const int shown = IsFelt(look) ? 2 : 1;
    // The title is appended after the space, so any title text, spaces included, stays part of the
    // key; for example, look 1 at 300x200 with the title Options gives "window 1 300x200 Options".
    const QString key =
        QStringLiteral("window %1 %2x%3 ").arg(shown).arg(size.width()).arg(size.height()) + title;
    return QPixmap::fromImage(
        CachedImage(key, size, [&] { return PaintWindowBackground(shown, size, title); }));
}

// The game-over card is the same for every look and is not cached: each call paints it anew.
QPixmap GameOverPicture() {
    const QSize size(75, 100);
    QImage img = Canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0.5, 0.5, 74, 99);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(card, 6, 6);
    const QRectF face = card.adjusted(4, 4, -4, -4);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0.0, QColor(52, 52, 60));
    g.setColorAt(1.0, QColor(18, 18, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(face, 4, 4);
    // A chequered band across the middle: the finish line.
    const double cell = face.width() / 8.0;
    const double bandTop = face.center().y() - cell;
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(face, 4, 4);
    // Clipping to the rounded face makes the band's end cells follow the face's rounded corners.
    p.setClipPath(clip);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 8; ++col) {
            p.setBrush((row + col) % 2 ? QColor(20, 20, 20) : QColor(245, 245, 245));
            // Each cell is half a pixel oversized so neighbouring antialiased cells leave no seam.
            p.drawRect(QRectF(face.left() + col * cell, bandTop + row * cell, cell + 0.5, cell + 0.5));
        }
    }
    p.restore();
    p.setFont(ArtFont(15, true));
    p.setPen(QColor(255, 214, 90));
    // GAME is centred in the space above the band and OVER in the space below it, each kept 4
    // pixels from the face's edge.
    p.drawText(QRectF(face.left(), face.top() + 4, face.width(), bandTop - face.top() - 4), Qt::AlignCenter,
               QStringLiteral("GAME"));
    p.drawText(QRectF(face.left(), bandTop + 2 * cell, face.width(), face.bottom() - bandTop - 2 * cell - 4),
               Qt::AlignCenter, QStringLiteral("OVER"));
    p.end();
    return QPixmap::fromImage(img);
}

LookColors ColorsOf(int look) {
    // Look 2 has its own three colours; every other look gets the second set.
    if (IsFelt(look)) return {QColor(250, 240, 210), QColor(246, 212, 126), QColor(76, 133, 78)};
    return {QColor(235, 230, 255), QColor(240, 208, 120), QColor(20, 7, 102)};
}

} // namespace zolu::art
