#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace zolu {

// The picture button of every window: it is drawn only from its three pictures
// (the caption, if a button needs one, is part of the pictures) and reports one
// `Click`. Window looks restyle buttons by copying picture sets between them.
class ImageButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap PicUp READ PicUp WRITE SetPicUp)
    Q_PROPERTY(QPixmap PicDown READ PicDown WRITE SetPicDown)
    Q_PROPERTY(QPixmap PicDis READ PicDis WRITE SetPicDis)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

  public:
    // Which picture the control shows right now.
    enum class Shown { Up, Down, Dis };

    explicit ImageButton(QWidget* parent = nullptr);

    const QPixmap& PicUp() const { return picUp_; }
    const QPixmap& PicDown() const { return picDown_; }
    const QPixmap& PicDis() const { return picDis_; }
    void SetPicUp(const QPixmap& pic);
    void SetPicDown(const QPixmap& pic);
    void SetPicDis(const QPixmap& pic);
    void SetPictures(const QPixmap& up, const QPixmap& down, const QPixmap& dis);

    // `Enabled` is the widget's own enabled state; a disabled parent disables it too.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    // Filled behind the picture; an invalid colour (the default) leaves the
    // control transparent so rounded pictures sit cleanly on any background.
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    Shown ShownPicture() const;

    // Picture copies between buttons; a missing source picture is copied as missing.
    static void SetPics(ImageButton& destination, const ImageButton& source);
    static void SetPicUp(ImageButton& destination, const ImageButton& source);
    static void SetPicDown(ImageButton& destination, const ImageButton& source);
    static void SetPicDis(ImageButton& destination, const ImageButton& source);

    // The look is always current, so there is nothing to refresh; kept for
    // callers that refresh every control of a window.
    void Refresh() {}

    QSize sizeHint() const override;

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ApplyLook();
    const QPixmap& CurrentPixmap() const;

    QPixmap picUp_;
    QPixmap picDown_;
    QPixmap picDis_;
    QColor color_;
    void EndPress();

    Qt::MouseButton pressButton_ = Qt::NoButton; // the button that went down on the control
    bool pointerInside_ = false;
};

} // namespace zolu
