/*
 * Paints the lobby's background picture for a look. The look's window background is drawn on
 * first, then a translucent rounded panel for each given rectangle, then the fanned-card emblem
 * with the word beside it, and last the engraved captions. LobbyBackground is the only way in. It
 * builds a cache key from every input it paints from and hands CachedImage that key, the size, and
 * a lambda that paints the picture. A layout or caption that differs in any way therefore gets its
 * own cache entry.
 */
#include "lobby/ui/LobbyArt.h"

#include "pictures/PictureCache.h"
#include "ui/WindowArt.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zolu::art {
namespace {

// Sized in pixels rather than points, to match the fixed pixel rectangles the lobby lays out;
// every font painted here comes from this helper.
QFont LobbyFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Any look other than 2 gets look 1's deep-blue fill and gold edge; look 2 gets a faint green
// fill. save/restore keeps the pen change from leaking into the emblem and captions painted after
// it.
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
    // Look 1's layout gives an empty emblem rectangle, so look 1 paints no emblem at all.
    if (r.isEmpty()) return;
    p.save();
    const QColor colours[4] = {QColor(38, 96, 206), QColor(36, 150, 64), QColor(206, 40, 40),
                               QColor(236, 192, 32)};
    // Cards scale with the emblem's height. For look 2's 80-pixel-high emblem each card is 38.4 x
    // 52.8 and the pivot sits 44 pixels in from the left edge, 6 above the bottom.
    const QSizeF card(r.height() * 0.48, r.height() * 0.66);
    const QPointF pivot(r.left() + r.height() * 0.55, r.bottom() - 6);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(pivot);
        // Angles -27, -9, 9 and 27 degrees, so the fan is symmetric about the vertical.
        p.rotate(-27 + i * 18);
        // Each face stands 4 pixels above the pivot and is centred on it, so the rotation swings
        // the card about a point just below its bottom edge.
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
    // The word starts 1.15 emblem-heights from the left, clear of the fan. For an 80-pixel emblem
    // that is 92 pixels in, in a bold 33-pixel font (80 x 0.42 = 33.6, truncated).
    const QRectF word(r.left() + r.height() * 1.15, r.top(), r.width() - r.height() * 1.15, r.height());
    p.setFont(LobbyFont(int(r.height() * 0.42), true));
    p.setPen(QColor(0, 0, 0, 110));
    // The dark copy goes down first, 2 pixels right and down, so the ink drawn over it reads as
    // raised.
    p.drawText(word.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZOLU"));
    p.setPen(ink);
    p.drawText(word, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZOLU"));
    p.restore();
}

QImage PaintLobbyBackground(int look, QSize size, const std::vector<QRect>& panels,
                            const std::vector<Engraving>& engravings, QRect emblem) {
    // Painted as a QImage, the form the cache lambda returns.
    QImage picture = WindowBackground(look, size, QStringLiteral("ZOLU - Menu")).toImage();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const QRect& panel : panels)
        PaintPanel(p, look, panel);
    PaintEmblem(p, look, emblem);
    // Captions cut into the cloth: a dark shadow under light ink.
    for (const Engraving& e : engravings) {
        // A caption is never cut: a long one is cut smaller instead.
        QFont font = LobbyFont(13, true);
        // Shrinks one pixel at a time from 13 and stops at 9 whatever the width. A caption 150
        // pixels wide at 13 in a 142-pixel place is tried again at 12, then 11, and so on.
        while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(e.text) > e.place.width())
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.setPen(QColor(0, 0, 0, 140));
        p.drawText(e.place.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, e.text);
        p.setPen(QColor(250, 236, 196));
        p.drawText(e.place, Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
    // The painter must end before the image is returned, or the image would still be in use.
    p.end();
    return picture;
}

// Everything the picture is painted from names it in the cache.
QString LobbyKey(int look, QSize size, const std::vector<QRect>& panels,
                 const std::vector<Engraving>& engravings, QRect emblem) {
    // Looks other than 2 are keyed as 1, matching how they are painted. Each rectangle is appended
    // as " x,y,w,h". An example start of a key is "lobby 2 WxH 16,40,314,202 …".
    QString key =
        QStringLiteral("lobby %1 %2x%3").arg(look == 2 ? 2 : 1).arg(size.width()).arg(size.height());
    const auto rect = [](QRect r) {
        return QStringLiteral(" %1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const QRect& panel : panels)
        key += rect(panel);
    key += QStringLiteral(" emblem") + rect(emblem);
    // Each caption ends with a newline, so the text of one caption cannot run on into the next
    // rectangle's numbers.
    for (const Engraving& e : engravings)
        key += rect(e.place) + QLatin1Char(' ') + e.text + QLatin1Char('\n');
    return key;
}

} // namespace

QPixmap LobbyBackground(int look, QSize size, const std::vector<QRect>& panels,
                        const std::vector<Engraving>& engravings, QRect emblem) {
    // The lambda captures by reference, so the inputs it paints from are the same ones the key was
    // built from.
    return QPixmap::fromImage(CachedImage(LobbyKey(look, size, panels, engravings, emblem), size, [&] {
        return PaintLobbyBackground(look, size, panels, engravings, emblem);
    }));
}

} // namespace zolu::art
