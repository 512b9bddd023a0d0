#pragma once

#include <QLabel>

#include <functional>

namespace zolu {

// The picture over the chat output (RN8WChat); a left click on it calls
// `clicked`. The chat output gives up its bottom to the writing-direction
// row, so the cover may be shorter than its picture: it then leaves out rows
// just above the picture's bottom rim, where the art keeps nothing but the panel.
class CoverLabel : public QLabel {
  public:
    CoverLabel(std::function<void()> clicked, QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> clicked_;
};

} // namespace zolu
