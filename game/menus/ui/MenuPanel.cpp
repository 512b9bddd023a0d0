/*
 * Draws the two kinds of panel, table frame and menu, and keeps every picture button made through
 * AddButton or AddCloseButton so that a look change can repaint it. It also supplies the style
 * sheet and check-box palette that other menus use. A menu is sized, made translucent and styled
 * when built. A table frame takes none of these and gets its size from the table. SetLook settles
 * the look, restyles menus only, repaints the recorded buttons not handed away, calls the
 * LookChanged hook, and schedules a paint. paintEvent then picks the drawing for the kind.
 */
#include "game/menus/ui/MenuPanel.h"

#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QApplication>
#include <QCheckBox>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>

namespace zolu {
namespace {

// Height of the title band in pixels. Body starts 6 pixels below it, and the close button is
// centred in it.
constexpr int kTitleBand = 30;
constexpr int kMargin = 12;
// The faint gold rule under a table frame's title, the same in both looks.
const QColor kTableFrameRule(232, 193, 90, 90);

QFont TitleFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The look's colours for the plate, its title and the lists inside it. MenuPanelStyle and
// PaintBoxes use these too, so controls match their plate.
struct PanelColours {
    QColor top, bottom; // the fill
    QColor edge;        // the border
    QColor title;
    QColor list, listText, select;
};

// Look 2 gets its own set; any other value, including out-of-range ones, gets the look-1 set.
PanelColours ColoursOf(int look) {
    // One set for every frame opened at the menu's spot, so that they look one of a kind.
    if (look == 2)
        return {QColor(92, 58, 28),  QColor(58, 34, 14),    QColor(214, 170, 84), QColor(246, 212, 126),
                QColor(76, 133, 78), QColor(255, 255, 255), QColor(196, 160, 84)};
    return {QColor(40, 24, 120), QColor(14, 8, 56),     QColor(232, 193, 90), QColor(240, 208, 120),
            QColor(20, 7, 102),  QColor(255, 255, 255), QColor(112, 94, 214)};
}

} // namespace

// QString::arg with several strings fills the lowest markers in order: %1 text, %2 edge, %3 list,
// %4 list text, %5 selection, %6 the edge darkened by 150 for disabled labels.
QString MenuPanelStyle(int look) {
    const PanelColours c = ColoursOf(look);
    const QColor text = art::ColorsOf(look).text;
    const auto rgb = [](const QColor& colour) { return colour.name(QColor::HexRgb); };
    return QStringLiteral("QLabel { color: %1; background: transparent; }"
                          "QLabel:disabled { color: %6; }"
                          "QListWidget { background: %3; color: %4; border: 1px solid %2; border-radius: 3px;"
                          " outline: 0; padding: 2px; }"
                          "QListWidget::item { border: none; }"
                          "QListWidget::item:selected { background: %5; color: %4; }")
        .arg(rgb(text), rgb(c.edge), rgb(c.list), rgb(c.listText), rgb(c.select), rgb(c.edge.darker(150)));
}

// Starts from the application palette so the boxes keep the style's own marks. findChildren
// searches the whole tree, so boxes inside nested body widgets are reached. Buttons that are
// neither check boxes nor option boxes are left alone.
void PaintBoxes(QWidget* holder, int look) {
    // Check and option boxes keep the style's own marks, dark on white squares;
    // only their captions take the look's colour.
    QPalette boxes = QApplication::palette();
    boxes.setColor(QPalette::WindowText, art::ColorsOf(look).text);
    boxes.setColor(QPalette::Disabled, QPalette::WindowText, ColoursOf(look).edge.darker(150));
    boxes.setColor(QPalette::Text, QColor(20, 20, 30));
    boxes.setColor(QPalette::Base, QColor(255, 255, 255));
    for (QAbstractButton* box : holder->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box)) box->setPalette(boxes);
}

// A table frame returns early: it gets no fixed size, no translucency and no style sheet, since
// the table sizes and fills it.
MenuPanel::MenuPanel(const QString& objectName, const QString& title, QWidget* parent, Kind kind)
    : QFrame(parent), title_(title), kind_(kind) {
    setObjectName(objectName);
    if (kind_ == Kind::TableFrame) return;
    setFixedSize(kSize);
    setAttribute(Qt::WA_TranslucentBackground); // the rounded corners show the table
    setStyleSheet(MenuPanelStyle(look_));
}

// With the menu size 284x219 this gives QRect(12, 36, 260, 171): the margin on the sides and
// bottom, and 6 pixels clear of the title band.
QRect MenuPanel::Body() const {
    return QRect(kMargin, kTitleBand + 6, width() - 2 * kMargin, height() - kTitleBand - 6 - kMargin);
}

// Records the caption and size with the button so that SetLook can redraw its pictures later.
ImageButton* MenuPanel::AddButton(const QString& objectName, const QString& caption, QSize size) {
    auto* button = new ImageButton(this);
    button->setObjectName(objectName);
    button->setFixedSize(size);
    buttons_.push_back({button, caption, size});
    Paint(buttons_.back());
    return button;
}

// Placed from width() at the time of the call. For a 284-wide menu it sits at x 257 and y
// (30-21)/2+1 = 5. The empty caption recorded with it is what marks it as the close button.
ImageButton* MenuPanel::AddCloseButton(const QString& objectName) {
    auto* button = new ImageButton(this);
    button->setObjectName(objectName);
    button->setFixedSize(21, 21);
    button->move(width() - 21 - 6, (kTitleBand - 21) / 2 + 1);
    buttons_.push_back({button, QString(), QSize(21, 21)});
    Paint(buttons_.back());
    return button;
}

// The kind of picture is chosen by caption alone, so a button added with an empty caption is also
// drawn as a close button.
void MenuPanel::Paint(const Button& b) const {
    const art::ButtonPictures pics =
        b.caption.isEmpty() ? art::CloseButton(look_) : art::TextButton(look_, b.caption, b.size);
    b.button->SetPictures(pics.up, pics.down, pics.dis);
}

// Any value but 2 is taken as 1. Table frames keep their look-free styling; only the plate colours
// and the buttons change for them. LookChanged runs after the buttons are repainted, and the plate
// itself is redrawn on the next paint.
void MenuPanel::SetLook(int look) {
    look_ = look == 2 ? 2 : 1;
    if (kind_ == Kind::Menu) {
        setStyleSheet(MenuPanelStyle(look_));
        PaintBoxes(this, look_);
    }
    for (const Button& b : buttons_)
        if (b.painted) Paint(b);
    LookChanged();
    update();
}

// Clears the flag on every matching entry. A button this panel did not make changes nothing.
void MenuPanel::HandPicturesToLookChange(ImageButton* button) {
    for (Button& b : buttons_)
        if (b.button == button) b.painted = false;
}

void MenuPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind_ == Kind::TableFrame)
        PaintTableFrame(p);
    else
        PaintMenu(p);
}

// Insetting by 1 pixel keeps the 1.5-pixel border inside the widget. With an empty title only the
// plate is drawn. Otherwise the title sits in a 22-pixel strip, with the rule 27 pixels below the
// top.
void MenuPanel::PaintTableFrame(QPainter& p) const {
    const PanelColours c = ColoursOf(look_);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, c.top);
    fill.setColorAt(1.0, c.bottom);
    p.setBrush(fill);
    p.setPen(QPen(c.edge, 1.5));
    p.drawRoundedRect(box, 8, 8);
    if (title_.isEmpty()) return; // a holder: the menu put into it has its own title
    p.setFont(TitleFont(13));
    p.setPen(c.title);
    p.drawText(QRectF(box.left() + 12, box.top() + 4, box.width() - 24, 22), Qt::AlignLeft | Qt::AlignVCenter,
               title_);
    p.setPen(QPen(kTableFrameRule, 1));
    p.drawLine(QPointF(box.left() + 10, box.top() + 27), QPointF(box.right() - 10, box.top() + 27));
}

void MenuPanel::PaintMenu(QPainter& p) const {
    const PanelColours c = ColoursOf(look_);
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);

    // The gradient runs down the widget's full height, from the top colour to the bottom colour.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setPen(QPen(c.edge, 2));
    p.setBrush(fill);
    p.drawRoundedRect(outer, 8, 8);

    // The title band: a slightly lighter strip under a thin rule.
    QPainterPath band;
    // The rounded shape is intersected with the top kTitleBand strip, so the band keeps rounded
    // upper corners and a straight lower edge.
    band.addRoundedRect(outer.adjusted(1, 1, -1, 0), 7, 7);
    QPainterPath top;
    top.addRect(QRectF(0, 0, width(), kTitleBand));
    QColor lighter = c.top.lighter(125);
    lighter.setAlpha(150);
    p.fillPath(band.intersected(top), lighter);
    p.setPen(QPen(c.edge, 1));
    p.drawLine(QPointF(8, kTitleBand), QPointF(width() - 8, kTitleBand));

    // A long title takes two lines of a smaller letter rather than losing words.
    const QRect titleBox(kMargin, 0, width() - 2 * kMargin - 22, kTitleBand);
    QFont font = TitleFont(13);
    int flags = Qt::AlignVCenter | Qt::AlignLeft;
    if (QFontMetrics(font).horizontalAdvance(title_) > titleBox.width()) {
        font.setPixelSize(11);
        flags |= Qt::TextWordWrap;
    }
    p.setFont(font);
    p.setPen(c.title);
    p.drawText(titleBox, flags, title_);
}

} // namespace zolu
