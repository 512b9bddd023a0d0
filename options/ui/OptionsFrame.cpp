/*
 * Builds a frameless top-level window with its own title bar above a body widget that takes the
 * rest of the height. The title bar holds a bold caption, a stretch, and minimise and close
 * buttons drawn from antialiased lines. Minimise calls showMinimized directly, while close only
 * emits CloseRequested, so the owner decides what closing does. The caption colour is set once on
 * the title bar's palette and reaches the label and both buttons through palette inheritance. A
 * left press that no child takes starts a system move where the platform allows it; otherwise the
 * press, move and release handlers drag the window by a stored offset.
 */
#include "options/ui/OptionsFrame.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace zolu {
namespace {

// The two buttons of the title bar, drawn from lines so that they follow the
// caption colour of any background.
class TitleButton final : public QAbstractButton {
  public:
    enum class Kind { Minimise, Close };

    TitleButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
        // With no focus policy, a click on a title button leaves keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setToolTip(kind == Kind::Close ? QStringLiteral("Close") : QStringLiteral("Minimise"));
        setFixedSize(24, 20);
        // WA_Hover repaints the button when the pointer enters and leaves, so the hot fill in
        // paintEvent follows the pointer.
        setAttribute(Qt::WA_Hover);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The button is hot while hovered or held. Close fills red and minimise a translucent
        // white, and both fills are darkened with darker(120) while the button is held down.
        const bool hot = underMouse() || isDown();
        if (hot) {
            const QColor fill = kind_ == Kind::Close ? QColor(196, 43, 28) : QColor(255, 255, 255, 60);
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? fill.darker(120) : fill);
            // The fill is inset by one pixel on each side, so the rounded fill stays inside the 24
            // x 20 button.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
        }
        // The glyph takes the palette's WindowText, which SetCaptionColour sets on the title bar.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.6));
        const QPointF c = QRectF(rect()).center();
        // h is the half-length: the cross spans 8 x 8 around the centre, and the minimise bar is
        // as wide, 4 pixels below the centre.
        constexpr qreal h = 4.0;
        if (kind_ == Kind::Close) {
            painter.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
            painter.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
        } else {
            painter.drawLine(c + QPointF(-h, h), c + QPointF(h, h));
        }
    }

  private:
    Kind kind_;
};

} // namespace

OptionsFrame::OptionsFrame(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("TitleBar"));
    caption_ = new QLabel(titleBar);
    caption_->setObjectName(QStringLiteral("Caption"));
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    auto* minimise = new TitleButton(TitleButton::Kind::Minimise, titleBar);
    minimise->setObjectName(QStringLiteral("MinButton"));
    auto* close = new TitleButton(TitleButton::Kind::Close, titleBar);
    close->setObjectName(QStringLiteral("XButton"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(10, 4, 4, 0);
    titleLayout->setSpacing(2);
    titleLayout->addWidget(caption_);
    titleLayout->addStretch();
    titleLayout->addWidget(minimise);
    titleLayout->addWidget(close);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("Body"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(titleBar);
    // Stretch 1 gives the body all the height that the title bar does not need.
    root->addWidget(body_, 1);

    connect(minimise, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(close, &QAbstractButton::clicked, this, &OptionsFrame::CloseRequested);
}

void OptionsFrame::SetCaption(const QString& caption) {
    caption_->setText(caption);
    setWindowTitle(caption);
}

void OptionsFrame::SetCaptionColour(const QColor& colour) {
    // The caption and both buttons take it from the title bar.
    QWidget* titleBar = caption_->parentWidget();
    // The palette is copied, changed and set back, which leaves the title bar's other roles
    // untouched.
    QPalette p = titleBar->palette();
    p.setColor(QPalette::WindowText, colour);
    titleBar->setPalette(p);
}

// A press that no control took moves the window: handed to the window system
// where it can, followed by hand otherwise.
void OptionsFrame::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves the window; other buttons go to the base class unchanged.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    // startSystemMove returns false where the window system cannot move windows for the program,
    // and only then does the manual drag below begin.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The offset is measured from the frame's top-left, because move() places the frame. For
    // example, a press at global (500, 300) on a frame at (420, 280) stores (80, 20).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void OptionsFrame::mouseMoveEvent(QMouseEvent* event) {
    // The window follows only during a manual drag with the left button still held. A move without
    // the button is passed on.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - dragOffset_);
}

void OptionsFrame::mouseReleaseEvent(QMouseEvent* event) {
    // This ends the manual drag; a system move never sets dragging_.
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace zolu
