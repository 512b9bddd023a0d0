#pragma once

#include <QPixmap>
#include <QWidget>

namespace zolu {

// One card place of the table: the pile, the draw pile or a picture of the
// hand view. It shows a card picture centred in its box (skins may be
// narrower than the box) or nothing at all, and reports a left click while it
// is enabled and shows a card. A raised edge under the pointer tells the player
// the card can be clicked.
class CardPicture : public QWidget {
    Q_OBJECT

  public:
    explicit CardPicture(QWidget* parent = nullptr);

    // A null picture shows nothing and takes no clicks.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    bool ShowsNothing() const { return picture_.isNull(); }

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QPixmap picture_;
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace zolu
