// Draws the programs' icons for the desktop menu: the game (a fan of cards
// with a Z on the front one) and the skin maker (a blank card being painted).
// Every size is drawn at its own resolution rather than scaled from one
// picture, so the small ones stay sharp.
//
//   zolu_icon OUTPUT_FOLDER GAME_NAME SKINMAKER_NAME
// writes OUTPUT_FOLDER/hicolor/NxN/apps/NAME.png for each size.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Everything is drawn on a 256 x 256 plan and scaled to the picture.
constexpr double kPlan = 256.0;

QPainterPath Card(double width, double height) {
    QPainterPath path;
    path.addRoundedRect(QRectF(-width / 2, -height / 2, width, height), width * 0.12, width * 0.12);
    return path;
}

void DrawBackground(QPainter& p) {
    QLinearGradient felt(0, 0, 0, kPlan);
    felt.setColorAt(0, QColor(38, 128, 74));
    felt.setColorAt(1, QColor(16, 82, 46));
    p.setPen(QPen(QColor(10, 52, 30), 6));
    p.setBrush(felt);
    p.drawRoundedRect(QRectF(8, 8, kPlan - 16, kPlan - 16), 44, 44);
}

void DrawCard(QPainter& p, double x, double y, double degrees, const QColor& face) {
    p.save();
    p.translate(x, y);
    p.rotate(degrees);
    p.setPen(QPen(QColor(30, 30, 30), 5));
    p.setBrush(face);
    p.drawPath(Card(112, 160));
    p.restore();
}

// A thick Z as one polygon, so no font is needed.
QPolygonF Zed(double width, double height, double stroke) {
    const double l = -width / 2, r = width / 2, t = -height / 2, b = height / 2;
    return QPolygonF({{l, t},
                      {r, t},
                      {r, t + stroke},
                      {l + stroke * 1.6, b - stroke},
                      {r, b - stroke},
                      {r, b},
                      {l, b},
                      {l, b - stroke},
                      {r - stroke * 1.6, t + stroke},
                      {l, t + stroke}});
}

void DrawGame(QPainter& p) {
    DrawBackground(p);
    DrawCard(p, 96, 138, -22, QColor(52, 104, 214));
    DrawCard(p, 160, 138, 20, QColor(238, 196, 40));
    p.save();
    p.translate(128, 126);
    p.setPen(QPen(QColor(30, 30, 30), 5));
    p.setBrush(QColor(250, 248, 240));
    p.drawPath(Card(112, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 40, 40));
    p.drawEllipse(QPointF(0, 0), 44, 62);
    p.setBrush(QColor(250, 248, 240));
    p.drawPolygon(Zed(52, 70, 15));
    p.restore();
}

void DrawSkinMaker(QPainter& p) {
    DrawBackground(p);
    p.save();
    p.translate(112, 132);
    p.rotate(-8);
    p.setPen(QPen(QColor(30, 30, 30), 5));
    p.setBrush(QColor(250, 248, 240));
    p.drawPath(Card(120, 170));
    // The four card colours as fresh paint on the card.
    const QColor paints[] = {{214, 40, 40}, {52, 104, 214}, {46, 160, 70}, {238, 196, 40}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(paints[i]);
        p.drawRoundedRect(QRectF(i % 2 == 0 ? -44 : 4, i < 2 ? -62 : 4, 40, 58), 10, 10);
    }
    p.restore();
    // The brush lies across the card's corner.
    p.save();
    p.translate(162, 102);
    p.rotate(45);
    p.setPen(QPen(QColor(30, 30, 30), 4));
    p.setBrush(QColor(150, 92, 42));
    p.drawRoundedRect(QRectF(-11, -20, 22, 124), 10, 10);
    p.setBrush(QColor(190, 190, 198));
    p.drawRect(QRectF(-14, -44, 28, 26));
    p.setBrush(QColor(214, 40, 40));
    QPainterPath tip;
    tip.moveTo(-14, -44);
    tip.cubicTo(-16, -70, -4, -84, 0, -92);
    tip.cubicTo(4, -84, 16, -70, 14, -44);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

bool Write(const QString& folder, const QString& name, const std::function<void(QPainter&)>& draw) {
    for (const int size : kSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / kPlan, size / kPlan);
        draw(p);
        p.end();
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + u'/' + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "zolu_icon: cannot write %s\n", qPrintable(dir));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER GAME_NAME SKINMAKER_NAME\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = Write(folder, QString::fromLocal8Bit(argv[2]), DrawGame) &&
                    Write(folder, QString::fromLocal8Bit(argv[3]), DrawSkinMaker);
    return ok ? 0 : 1;
}
