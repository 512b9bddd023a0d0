#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ctlsetup {

class RegistrationTool;

// The registration window. It runs the tool's start-up checks when it is built and shows
// what the tool decided; its buttons are forwarded to the tool.
class RegistrationWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit RegistrationWindow(RegistrationTool& tool, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ShowState();
    void Started(bool started);
    void CentreOnScreen();

    RegistrationTool& tool_;
    QLineEdit* Text1 = nullptr;
    QPushButton* RegCMD = nullptr;
    QPushButton* UnRegCMD = nullptr;
    QPushButton* RegInfo = nullptr;
    QPushButton* DownloadCMD = nullptr;
    QLabel* Label1 = nullptr;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace ctlsetup
