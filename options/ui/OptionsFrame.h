#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

namespace zolu {

// A top-level window without the system's title bar: it draws its own caption
// with minimise and close buttons, and a left-button press on its background
// moves it. Subclasses put their controls into Body() and paint their own
// background.
class OptionsFrame : public QWidget {
    Q_OBJECT
  public:
    explicit OptionsFrame(QWidget* parent = nullptr);

    QWidget* Body() const { return body_; }
    // The caption of the title bar and of the window.
    void SetCaption(const QString& caption);
    // Caption colour, for windows whose background changes with the look.
    void SetCaptionColour(const QColor& colour);

  signals:
    // The close button was pressed; the window decides what closing means.
    void CloseRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QLabel* caption_ = nullptr;
    QWidget* body_ = nullptr;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace zolu
