#pragma once

#include <QWidget>

namespace zolu {

// MenuFrame: the picture that look 2 puts around the open menu, a carved
// wooden border a little larger than the frame. It takes no clicks.
class MenuFramePicture : public QWidget {
  public:
    // How far the border reaches out around the menu frame, on every side.
    static constexpr int kBorder = 10;

    explicit MenuFramePicture(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zolu
