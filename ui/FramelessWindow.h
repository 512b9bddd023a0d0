#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace zolu {

class ImageButton;

// The base of every window of the game: no system title bar, its own close and
// minimise buttons, and a press of the left button on the background drags the
// window. The background picture belongs to the window look and is exchanged
// whole when the look changes.
class FramelessWindow : public QWidget {
    Q_OBJECT

  public:
    explicit FramelessWindow(QWidget* parent = nullptr);

    void SetBackground(const QPixmap& picture);
    const QPixmap& Background() const { return background_; }

    // The close button only reports its click: what closing means (hide, return
    // to the lobby, end the program) is the window's own business.
    ImageButton* AddCloseButton(const QString& objectName);
    // The minimise button minimises the window by itself.
    ImageButton* AddMinimiseButton(const QString& objectName);

    // Puts the title-bar buttons made above in the top-right corner. It runs on
    // every resize, so a look that places them elsewhere moves them after sizing.
    void PlaceTitleButtons();

    bool IsDragging() const { return dragging_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPixmap background_;
    ImageButton* closeButton_ = nullptr;
    ImageButton* minimiseButton_ = nullptr;
    bool dragging_ = false; // moving by hand: the window system could not take the move
    QPoint dragOffset_;
};

} // namespace zolu
