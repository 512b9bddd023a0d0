#pragma once

#include <QAbstractButton>

namespace ctlsetup {

// The close and minimise buttons the window draws itself, having no system title bar.
class WindowButton final : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Kind { Minimise, Close };

    WindowButton(Kind kind, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {26, 22}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Kind kind_;
    bool hovered_ = false;
};

} // namespace ctlsetup
