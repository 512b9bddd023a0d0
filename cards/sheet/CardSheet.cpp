// Draws every picture of the three built-in sets into one sheet per set, so
// the faces can be looked at side by side (see tools/screenshots.sh).
//   zolu_card_sheet OUTDIR [SCALE]
#include "cards/Cards.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

constexpr int kColumns = 11;
constexpr int kGap = 8;
constexpr int kLabel = 12;

// Lays the active set out in a grid of kColumns columns with a label under each card. Every cell
// takes the size of picture 0, so the sheet assumes all pictures of a set share that size.
QImage Sheet(zolu::Cards& cards, const char* title) {
    const QSize card = cards.ActiveSet()[0].size();
    // Rows are rounded up: with 66 kinds, (66 + 10) / 11 gives 6 rows.
    const int rows = (zolu::kCardKinds + kColumns - 1) / kColumns;
    const int top = 22;
    // A gap lies before each column and after the last: for a 75-wide card that is 8 + 11 * 83 =
    // 921 pixels across.
    QImage sheet(kGap + kColumns * (card.width() + kGap), top + rows * (card.height() + kLabel + kGap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(22, 92, 60)); // table felt, so card edges show
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(kGap, 4, sheet.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(title));
    for (int i = 0; i < zolu::kCardKinds; ++i) {
        // LoadPic fills MainPic, CardName and CardColor for index i, so it must run before the
        // drawing below reads them.
        cards.LoadPic(i);
        const int x = kGap + (i % kColumns) * (card.width() + kGap);
        const int y = top + (i / kColumns) * (card.height() + kLabel + kGap);
        p.drawImage(x, y, cards.MainPic());
        // The label is the index, the name cut to 6 letters and the colour cut to 2, so it fits
        // under a card.
        p.drawText(QRect(x, y + card.height(), card.width(), kLabel), Qt::AlignCenter,
                   QStringLiteral("%1 %2 %3")
                       .arg(i)
                       .arg(QString::fromStdString(cards.CardName()).left(6),
                            QString::fromStdString(cards.CardColor()).left(2)));
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    // The application must exist before any face is drawn, since lettering needs fonts.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [SCALE]\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // A scale below 1, or one atoi cannot read (giving 0), becomes 1.
    const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    if (!out.exists() && !QDir().mkpath(out.path())) return 1;
    const struct {
        int skin;
        const char* file;
        const char* title;
    } sets[] = {{1, "def.png", "Def (ZOLU Classic), 75 x 100"},
                {2, "realone.png", "RealOne (Classic), 65 x 100"},
                {0, "missing.png", "MissingCard, 75 x 100"}};
    zolu::Cards cards(out.path()); // no Skins/ there: only the built-in sets
    for (const auto& set : sets) {
        // Numbers 1, 2 and 0 select the built-in Def, RealOne and MissingCard sets.
        cards.LoadSkin(set.skin);
        QImage sheet = Sheet(cards, set.title);
        if (scale > 1)
            sheet = sheet.scaled(sheet.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path = out.filePath(QString::fromLatin1(set.file));
        // A failed write ends the run with 1 and leaves the later sets unwritten.
        if (!sheet.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
